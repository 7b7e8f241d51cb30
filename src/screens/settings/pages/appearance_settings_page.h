#pragma once

#include "screens/settings/settings_page.h"

#include <QCoroTask>

namespace vorn {

class AppState;
class ListRow;
class RenderScheduler;
class Spinner;
class ThemedListSection;

// "Appearance": the theme this device shows. It follows the Core's theme unless
// the device chose one of the Core's themes for itself in the picker.
class AppearanceSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit AppearanceSettingsPage(AppState& state, QWidget* parent = nullptr);

    ListRow* themeRow() const { return themeRow_; }
    Spinner* spinner() const { return spinner_; }
    void flush();
    // The "Station Theme" action sheet.
    QCoro::Task<> pickTheme();

private:
    void render();

    AppState& state_;
    RenderScheduler* renderer_;
    Spinner* spinner_;
    ThemedListSection* section_;
    ListRow* themeRow_;
    bool picking_ = false;
};

}  // namespace vorn
