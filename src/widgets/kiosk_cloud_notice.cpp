/*
 * Tells kiosk guests, in a rounded box with an orange border, that recent online bookings may be
 * missing. New facts and palette changes both lead to refresh(), and render() answers from the
 * facts whether there is anything to show. The sentence itself is fixed, so only its visibility
 * and colours change.
 */
#include "widgets/kiosk_cloud_notice.h"

#include "kit/kit_style.h"
#include "kit/live_region.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorn {

namespace {
constexpr double kBorder = 1.5;
constexpr double kRadius = 14;
}  // namespace

KioskCloudNotice::KioskCloudNotice(QWidget* parent) : StateBanner(parent)
{
    auto* layout = new QHBoxLayout(this);
    // The top margin includes the gap that paintEvent() leaves unpainted, so the content sits 14
    // inside the box on both sides.
    layout->setContentsMargins(16, topGap + 14, 16, 14);
    layout->setSpacing(12);
    icon_ = new ThemedLabel(QString(QChar(icons::info)), TextRole::text, fonts::icon(22));
    icon_->setAlignment(Qt::AlignTop);
    // Read out as what it is, not as the icon font's private character.
    icon_->setAccessibleName(tr("Information"));
    layout->addWidget(icon_);
    text_ = new ThemedLabel(tr("Online bookings made recently may not show here. If you "
                               "can\u2019t find yours, please see a host."),
                            TextRole::text, fonts::sized(15));
    text_->setWordWrap(true);
    layout->addWidget(text_, 1);
    kit::followPalette(this);
    connect(&AppPalette::instance(), &AppPalette::changed, this, &KioskCloudNotice::refresh);
    // Needed for the first state, because setFacts() returns early when given facts equal to the
    // defaults. It comes last since render() uses both labels.
    refresh();
}

void KioskCloudNotice::setFacts(const CloudFacts& facts)
{
    if (facts == facts_) {
        return;
    }
    facts_ = facts;
    refresh();
}

QString KioskCloudNotice::text() const
{
    return text_->text();
}

bool KioskCloudNotice::render()
{
    if (!showsKioskCloudNotice(facts_.warning)) {
        // Announced afresh the next time it appears.
        setAccessibleName({});
        return false;
    }
    icon_->setColor(systemColor(SystemColor::orange));
    announce(this, text_->text());
    return true;
}

void KioskCloudNotice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the border width is taken off each side, as the pen is centred on the outline and would
    // otherwise be clipped.
    const QRectF box = QRectF(rect().adjusted(0, topGap, 0, 0))
                           .adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
    p.setPen(QPen(systemColor(SystemColor::orange), kBorder));
    p.setBrush(AppPalette::current().bgSecondary);
    p.drawRoundedRect(box, kRadius, kRadius);
}

}  // namespace vorn
