/*
 * Builds a one-line bar of icon, text and a trailing spinner or button, and fills it from the
 * connection facts. setFacts() refreshes only on a change, and render() turns the facts into a
 * view through offlineBannerView(), with no view meaning nothing to show. White is set on all
 * parts because the background is one fixed red that does not follow the palette.
 */
#include "widgets/offline_banner.h"

#include "kit/button.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorn {

OfflineBanner::OfflineBanner(QWidget* parent) : StateBanner(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 12, 6);
    layout->setSpacing(10);

    auto* icon = new ThemedLabel(QString(QChar(icons::wifiOff)), TextRole::text, fonts::icon(18));
    icon->setColor(Qt::white);
    icon->setAccessibleName(tr("Offline"));
    layout->addWidget(icon);

    text_ = new ThemedLabel({}, TextRole::text, fonts::sized(13));
    text_->setColor(Qt::white);
    text_->setWordWrap(true);
    text_->setMinimumHeight(32);
    layout->addWidget(text_, 1);

    spinner_ = new Spinner(16);
    spinner_->setColor(Qt::white);
    layout->addWidget(spinner_);

    relaunch_ = new Button(tr("Relaunch Core"), Button::Kind::tinted);
    relaunch_->setSize(Button::Size::small);
    relaunch_->setTint(Qt::white);
    layout->addWidget(relaunch_);
    connect(relaunch_, &QAbstractButton::clicked, this, &OfflineBanner::relaunchRequested);
    // Comes last because rendering uses the text, the spinner and the button created above.
    refresh();
}

void OfflineBanner::setFacts(const ConnectionFacts& facts)
{
    if (facts == facts_) {
        return;
    }
    facts_ = facts;
    refresh();
}

QString OfflineBanner::text() const
{
    return text_->text();
}

bool OfflineBanner::render()
{
    const auto view = offlineBannerView(facts_);
    if (!view) {
        return false;
    }
    text_->setText(view->text);
    // The two share the trailing place: at most one is visible, and any other trailing value hides
    // both.
    spinner_->setVisible(view->trailing == OfflineTrailing::spinner);
    relaunch_->setVisible(view->trailing == OfflineTrailing::relaunchButton);
    return true;
}

void OfflineBanner::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), background);
}

}  // namespace vorn
