#pragma once

#include <QCoroTask>
#include <QWidget>

namespace vorn {

class AppState;
class Button;
class TextField;
class ThemedLabel;

// The start screen's pairing step: the eight-digit code (sent as soon as it is
// complete, or with "Pair" or Return), an optional device name, and the Core's
// reason when it refused the code. Busy while the pairing is under way.
class PairingForm : public QWidget {
    Q_OBJECT
public:
    // `tint`: the colour of the pairing phase, for the "Pair" button.
    PairingForm(AppState& state, const QColor& tint, QWidget* parent = nullptr);

    // Brings the fields and the error line in line with the state.
    void render();

    bool isBusy() const { return busy_; }
    TextField* codeField() const { return code_; }
    TextField* deviceNameField() const { return deviceName_; }

private:
    void onCodeEdited(const QString& text);
    QCoro::Task<> submit();

    AppState& state_;
    bool busy_ = false;
    TextField* code_;
    TextField* deviceName_;
    ThemedLabel* error_;
    Button* pair_;
};

}  // namespace vorn
