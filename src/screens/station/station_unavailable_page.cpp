/*
 * Lays out a centred column with a station's icon, its name, a sentence and a filled button, all
 * settled at construction from the type passed in. The page does not navigate by itself: a click
 * on the button leaves it as settingsRequested, so whoever shows the page has to connect that
 * signal.
 */
#include "screens/station/station_unavailable_page.h"

#include "kit/button.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QVBoxLayout>

namespace vorn {

StationUnavailablePage::StationUnavailablePage(StationType type, QWidget* parent)
    : QWidget(parent), type_(type), settings_(new Button(tr("Open Settings"), Button::Kind::filled))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // This stretch and the one below the button share the spare height, which keeps the column in
    // the middle.
    column->addStretch(1);

    auto* icon = new ThemedLabel(QString(QChar(stationIcon(type))), TextRole::secondary,
                                 fonts::icon(48));
    icon->setAlignment(Qt::AlignCenter);
    // The icon is a character of the icon font, which means nothing when read aloud, so the label
    // is given in words.
    icon->setAccessibleName(stationLabel(type));
    column->addWidget(icon);

    auto* title = new ThemedLabel(stationLabel(type), TextRole::heading,
                                  fonts::sized(22, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* message = new ThemedLabel(tr("This station is not available on this device."),
                                    TextRole::secondary, fonts::sized(17));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);

    column->addSpacing(8);
    settings_->setIcon(icons::settings);
    column->addWidget(settings_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(settings_, &QAbstractButton::clicked, this, &StationUnavailablePage::settingsRequested);
}

}  // namespace vorn
