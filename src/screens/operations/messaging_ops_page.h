#pragma once

#include "screens/operations/messaging_ops_model.h"
#include "screens/settings/settings_page.h"

#include <QCoroTask>
#include <QList>

namespace vorn {

class AppState;
class Button;
class ListRow;
class StatusLine;
class TextField;
class ThemedListSection;
class WarningSection;

// "Messaging Ops": a manager finds one customer synced from the online bookings
// and texts them that the visit runs behind or ahead by some minutes, or that it
// is ready for them. Nothing is sent before the manager confirms it.
class MessagingOpsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit MessagingOpsPage(AppState& state, QWidget* parent = nullptr);

    const MessagingOpsState& model() const { return model_; }

    QCoro::Task<> loadCapabilities();
    QCoro::Task<> search();
    QCoro::Task<> pickKind();
    QCoro::Task<> pickMinutes();
    // Asks for confirmation, then sends the message to the selected customer.
    QCoro::Task<> send();
    void toggle(const CustomerEntry& entry);

    QWidget* progress() const { return progress_; }
    StatusLine* capabilitiesErrorLine() const { return capabilitiesError_; }
    WarningSection* warningSection() const { return warning_; }
    ThemedListSection* findSection() const { return findSection_; }
    TextField* searchField() const { return searchField_; }
    Button* searchButton() const { return searchButton_; }
    StatusLine* searchNoteLine() const { return searchNote_; }
    const QList<ListRow*>& resultRows() const { return resultRows_; }
    ThemedListSection* messageSection() const { return messageSection_; }
    ListRow* typeRow() const { return typeRow_; }
    ListRow* byRow() const { return byRow_; }
    StatusLine* sendResultLine() const { return sendResult_; }
    Button* sendButton() const { return sendButton_; }

private:
    void render();
    void renderResults();

    AppState& state_;
    MessagingOpsState model_;
    bool confirming_ = false;

    QWidget* progress_;
    ThemedListSection* capabilitiesErrorSection_;
    StatusLine* capabilitiesError_;
    WarningSection* warning_;
    ThemedListSection* findSection_;
    TextField* searchField_;
    Button* searchButton_;
    StatusLine* searchNote_;
    QList<CustomerEntry> shownResults_;
    QList<ListRow*> resultRows_;
    ThemedListSection* messageSection_;
    ListRow* typeRow_;
    ListRow* byRow_;
    StatusLine* sendResult_;
    Button* sendButton_;
};

}  // namespace vorn
