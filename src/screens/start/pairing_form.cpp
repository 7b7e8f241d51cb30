/*
 * Collects the pairing code and device name and sends them to the app state. Edits pass through
 * onCodeEdited(), which reduces the text to digits and submits once they make a whole code; Return
 * and the button call the same submit(). That coroutine holds busy_ while it waits for the answer,
 * and render() turns busy_ and the state's error into what the widgets show.
 */
#include "screens/start/pairing_form.h"

#include "kit/button.h"
#include "kit/themed_label.h"
#include "screens/start/start_look.h"
#include "screens/start/start_screen_model.h"
#include "services/app_state.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

PairingForm::PairingForm(AppState& state, const QColor& tint, QWidget* parent)
    : QWidget(parent),
      state_(state),
      code_(new GlassField(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"),
                           InputKind::number,
                           QStringLiteral("lineedit-password-character: 8226;"))),
      deviceName_(new GlassField(tr("Device name (e.g. Host iPad)"), InputKind::text)),
      error_(start_look::whiteLabel({}, fonts::sized(14), start_look::errorText)),
      pair_(new Button(tr("Pair")))
{
    code_->setEchoMode(QLineEdit::Password);
    // Room for a pasted "1234-5678" or "1234 5678"; the edit keeps the digits.
    code_->setMaxLength(32);
    code_->setAlignment(Qt::AlignCenter);
    QFont codeFont = fonts::sized(30, QFont::DemiBold);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    code_->setFont(codeFont);
    code_->setMinimumHeight(64);
    code_->setAccessibleName(tr("Pairing code"));
    connect(code_, &QLineEdit::textEdited, this, &PairingForm::onCodeEdited);
    connect(code_, &QLineEdit::returnPressed, this, [this] { submit(); });

    deviceName_->setAccessibleName(tr("Device name"));
    connect(deviceName_, &QLineEdit::returnPressed, this, [this] { submit(); });

    pair_->setIcon(icons::lockOpen);
    pair_->setTint(start_look::primaryTint(tint));
    connect(pair_, &QAbstractButton::clicked, this, [this] { submit(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(code_);
    layout->addWidget(deviceName_);
    layout->addWidget(error_);
    layout->addWidget(pair_);
}

// busy_ belongs to this form but the error to the state, so the start screen calls this from its
// own render() too.
void PairingForm::render()
{
    code_->setEnabled(!busy_);
    deviceName_->setEnabled(!busy_);
    pair_->setBusy(busy_);
    const std::optional<QString> error = state_.pairingError();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
}

void PairingForm::onCodeEdited(const QString& text)
{
    // The code is eight digits; a hyphen or space typed or pasted among them is dropped.
    const QString digits = pairingCodeInput(text);
    if (digits != text) {
        // setText() does not emit textEdited, so this cannot call the slot again. A pasted
        // "1234-5678" becomes "12345678" and is submitted below in the same pass.
        code_->setText(digits);
    }
    if (pairingCode(digits)) {
        submit();
    }
}

QCoro::Task<> PairingForm::submit()
{
    const std::optional<QString> code = pairingCode(code_->text());
    // Return, a click and a completed code can all arrive while an answer is pending; busy_ lets
    // one pairing run at a time.
    if (!code || busy_) {
        co_return;
    }
    code_->clearFocus();
    busy_ = true;
    render();
    // The form may be deleted during the wait, so no member may be touched after it until this
    // pointer has been checked.
    QPointer alive(this);
    const bool paired = co_await state_.pair(*code, deviceName_->text());
    if (!alive) {
        co_return;
    }
    busy_ = false;
    if (!paired) {
        // The Core's reason is shown from the state; a fresh code goes in an empty field.
        code_->clear();
    }
    render();
    // Focus comes after render(), which enables the field again: a disabled widget cannot take the
    // keyboard focus.
    if (!paired) {
        code_->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vorn
