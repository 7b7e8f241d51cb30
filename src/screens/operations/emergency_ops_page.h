#pragma once

#include "screens/operations/emergency_ops_model.h"
#include "screens/settings/settings_page.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

namespace vorn {

class AppState;
class Button;
class IconButton;
class ListRow;
class StatusLine;
class ThemedListSection;
class WarningSection;

// "Emergency Ops": a manager closes whole blocks of today's schedule. The Core
// cancels the remaining bookings of those blocks and notifies the customers with
// the message confirmed here. Offered only when the Core says this device is a
// manager device, training mode is off and cloud sync is ready.
class EmergencyOpsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit EmergencyOpsPage(AppState& state, QWidget* parent = nullptr);

    const EmergencyOpsState& model() const { return model_; }

    // Asks the Core what this device may do, then for the blocks when allowed.
    QCoro::Task<> loadCapabilities();
    QCoro::Task<> loadBlocks();
    QCoro::Task<> pickReason();
    // Asks for the customer message, then closes the ticked blocks.
    QCoro::Task<> declareClosure();
    void toggle(qint64 blockId);

    QWidget* progress() const { return progress_; }
    StatusLine* capabilitiesErrorLine() const { return capabilitiesError_; }
    WarningSection* warningSection() const { return warning_; }
    ThemedListSection* blocksSection() const { return blocksSection_; }
    ListRow* loadingRow() const { return loadingRow_; }
    StatusLine* blocksErrorLine() const { return blocksError_; }
    ListRow* emptyRow() const { return emptyRow_; }
    // The row of a listed block, or null.
    ListRow* blockRow(qint64 blockId) const;
    ListRow* reasonRow() const { return reasonRow_; }
    StatusLine* resultLine() const { return result_; }
    Button* closeButton() const { return close_; }
    IconButton* refreshButton() const { return refresh_; }

private:
    void render();
    void renderBlockRows();

    AppState& state_;
    EmergencyOpsState model_;
    bool askingMessage_ = false;

    QWidget* progress_;
    ThemedListSection* capabilitiesErrorSection_;
    StatusLine* capabilitiesError_;
    WarningSection* warning_;
    ThemedListSection* blocksSection_;
    ListRow* loadingRow_;
    StatusLine* blocksError_;
    ListRow* emptyRow_;
    QList<OperationsBlock> shownBlocks_;
    QList<ListRow*> blockRows_;
    ListRow* reasonRow_;
    StatusLine* result_;
    QWidget* buttonsRow_;
    Button* close_;
    IconButton* refresh_;
};

}  // namespace vorn
