#pragma once

#include "kit/sheet.h"

#include <QCoroTask>

#include <functional>

namespace vorn {

class Button;
class TextField;
class ThemedLabel;

// Asks the Core whether a typed station PIN is right: true only when it accepted
// it. The PIN is compared nowhere else.
using PinCheck = std::function<QCoro::Task<bool>(QString pin)>;

// Guards what only staff may do (leaving the kiosk, switching on the operations
// pages): a bottom sheet with "Cancel", the heading "Confirm Access" and "OK",
// the caller's title and message, and one obscured input. The typed PIN is handed
// to the check and to nothing else: it is never kept, written or logged, and the
// input is emptied when the sheet closes.
class PinEntrySheet : public Sheet {
    Q_OBJECT
public:
    PinEntrySheet(PinCheck check, const QString& title, const QString& message,
                  QWidget* parent = nullptr);
    ~PinEntrySheet() override;

    // True only when the sheet closed after the Core accepted the PIN; Cancel,
    // Escape and a tap outside give false.
    static QCoro::Task<bool> show(QWidget* context, PinCheck check, QString title,
                                  QString message);

    TextField* pinField() const { return pin_; }
    Button* okButton() const { return ok_; }
    Button* cancelButton() const { return cancel_; }
    ThemedLabel* errorLabel() const { return error_; }
    bool isVerifying() const { return verifying_; }

    // "OK" and Return.
    QCoro::Task<> confirm();

private:
    void setError(const QString& error);
    void setVerifying(bool verifying);

    PinCheck check_;
    TextField* pin_;
    Button* cancel_;
    Button* ok_;
    ThemedLabel* error_;
    bool verifying_ = false;
};

}  // namespace vorn
