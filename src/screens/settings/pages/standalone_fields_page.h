#pragma once

#include "screens/settings/settings_page.h"
#include "services/standalone_store.h"

namespace vorn {

class ListRow;
class RenderScheduler;
class SwitchRow;
class ThemedListSection;

// "Walk-In Fields": which optional fields the Add Walk-In form shows. It
// follows the store; a switch sets its flag and saves the fields.
class StandaloneFieldsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit StandaloneFieldsPage(StandaloneStore& store, QWidget* parent = nullptr);

    ListRow* nameRow() const { return name_; }
    SwitchRow* emailRow() const { return email_; }
    SwitchRow* phoneRow() const { return phone_; }
    SwitchRow* groupSizeRow() const { return groupSize_; }
    SwitchRow* notesRow() const { return notes_; }
    void flush();

private:
    void render();
    SwitchRow* addSwitch(const QString& title, bool StandaloneFields::*flag);

    StandaloneStore& store_;
    RenderScheduler* renderer_;
    ThemedListSection* section_;
    ListRow* name_;
    SwitchRow* email_;
    SwitchRow* phone_;
    SwitchRow* groupSize_;
    SwitchRow* notes_;
};

}  // namespace vorn
