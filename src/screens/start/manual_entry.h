#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorn {

class AppState;
class Button;
class TextField;

// "Enter the address manually" on the start screen: a link that fades the address
// field and its "Connect" in and out. A typed address that reads as a Core's
// becomes the state's server.
class ManualEntry : public QWidget {
    Q_OBJECT
public:
    // `tint`: the colour of the scanning phase, for the "Connect" button.
    ManualEntry(AppState& state, const QColor& tint, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    void setOpen(bool open);
    TextField* addressField() const { return address_; }

private:
    void connectToTyped();

    AppState& state_;
    bool open_ = false;
    Button* toggle_;
    QWidget* panel_;
    TextField* address_;
    QPointer<QVariantAnimation> fade_;
};

}  // namespace vorn
