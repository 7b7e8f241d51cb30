/*
 * Shows a warning about online bookings as an icon and a text above an orange bottom edge.
 * setFacts() stores what is known and asks for a refresh; render() fills the labels from the
 * stored facts, or returns false when there is nothing to show.
 */
#include "widgets/cloud_banner.h"

#include "kit/kit_style.h"
#include "kit/live_region.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorn {

CloudBanner::CloudBanner(QWidget* parent) : StateBanner(parent)
{
    auto* layout = new QHBoxLayout(this);
    // The bottom margin includes edgeWidth, so the labels stay clear of the edge that paintEvent()
    // draws there.
    layout->setContentsMargins(16, 10, 16, 10 + edgeWidth);
    layout->setSpacing(10);
    icon_ = new ThemedLabel({}, TextRole::text, fonts::icon(18));
    icon_->setAccessibleName(tr("Online bookings"));
    layout->addWidget(icon_);
    text_ = new ThemedLabel({}, TextRole::text, fonts::sized(13, QFont::DemiBold));
    text_->setWordWrap(true);
    layout->addWidget(text_, 1);
    kit::followPalette(this);
    // render() gives the icon an already resolved colour, which would not follow a palette change
    // by itself.
    connect(&AppPalette::instance(), &AppPalette::changed, this, &CloudBanner::refresh);
    // Has to come after both labels are made, since render() writes to them.
    refresh();
}

void CloudBanner::setFacts(const CloudFacts& facts)
{
    if (facts == facts_) {
        return;
    }
    facts_ = facts;
    refresh();
}

QString CloudBanner::text() const
{
    return text_->text();
}

char16_t CloudBanner::icon() const
{
    // front() needs a non-empty string, and the icon label has no text until a warning has been
    // rendered.
    return icon_->text().isEmpty() ? u'\0' : icon_->text().front().unicode();
}

bool CloudBanner::render()
{
    const std::optional<CloudStatus>& warning = facts_.warning;
    if (!showsCloudBanner(facts_.station, warning)) {
        setAccessibleName({});  // announced afresh the next time it appears
        return false;
    }
    // From here on `warning` is dereferenced, so showsCloudBanner() has to be false when it is
    // empty.
    icon_->setText(QString(QChar(cloudBannerIcon(warning->state))));
    icon_->setColor(systemColor(SystemColor::orange));
    text_->setText(warning->bannerText());
    announce(this, warning->bannerText());
    return true;
}

void CloudBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppPalette::current().bgSecondary);
    p.fillRect(QRect(0, height() - edgeWidth, width(), edgeWidth), systemColor(SystemColor::orange));
}

}  // namespace vorn
