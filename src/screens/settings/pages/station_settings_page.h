#pragma once

#include "models/station_type.h"
#include "screens/settings/settings_page.h"

#include <QList>

namespace vorn {

class AppState;
class ListRow;
class RenderScheduler;

// "Station": which job this device does, one row per station type with the
// current one checked. Choosing a row sets the station at once (also the current
// one). A station whose screen this device does not have says so in its row and
// cannot be chosen.
class StationSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit StationSettingsPage(AppState& state, QWidget* parent = nullptr);

    ListRow* row(StationType type) const;
    void flush();

private:
    void render();

    AppState& state_;
    RenderScheduler* renderer_;
    QList<ListRow*> rows_;  // in the order of allStationTypes()
};

}  // namespace vorn
