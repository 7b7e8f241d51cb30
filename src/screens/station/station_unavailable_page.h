#pragma once

#include "models/station_type.h"

#include <QWidget>

namespace vorn {

class Button;

// Stands in for a station whose screen is not on this device: the station's
// name, a plain word that it is not available here, and a way to the settings.
// The kiosk shows it alone, without the frame's gear, so it is never a dead end.
class StationUnavailablePage : public QWidget {
    Q_OBJECT
public:
    explicit StationUnavailablePage(StationType type, QWidget* parent = nullptr);

    StationType type() const { return type_; }
    Button* settingsButton() const { return settings_; }

Q_SIGNALS:
    void settingsRequested();

private:
    StationType type_;
    Button* settings_;
};

}  // namespace vorn
