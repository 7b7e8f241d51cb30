/*
 * Asks for a PIN in a bottom sheet and answers whether the caller's check accepted it. show() puts
 * up the sheet and waits; OK and Return both start confirm(), which refuses an empty input, awaits
 * the check, and then finishes with true or shows an error for another try. verifying_ holds back
 * a second check while one runs.
 */
#include "widgets/pin_entry_sheet.h"

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/live_region.h"
#include "kit/sheet_body.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPointer>

#include <exception>

namespace vorn {

PinEntrySheet::PinEntrySheet(PinCheck check, const QString& title, const QString& message,
                             QWidget* parent)
    : Sheet(parent),
      check_(std::move(check)),
      pin_(new TextField(tr("Station PIN"), InputKind::password)),
      cancel_(new Button(tr("Cancel"), Button::Kind::plain)),
      ok_(new Button(tr("OK"), Button::Kind::plain)),
      error_(new ThemedLabel({}, TextRole::text, fonts::sized(14)))
{
    auto* body = new SheetBody;

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    auto* heading = new ThemedLabel(tr("Confirm Access"), TextRole::heading,
                                    fonts::sized(17, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    // Equal widths at both ends keep the heading in the middle.
    const int side = std::max(cancel_->sizeHint().width(), ok_->sizeHint().width());
    cancel_->setMinimumWidth(side);
    ok_->setMinimumWidth(side);
    bar->addWidget(cancel_);
    bar->addWidget(heading, 1);
    bar->addWidget(ok_);
    body->addPart(bar);
    body->addSpacing(8);

    auto* titleLabel = new ThemedLabel(title, TextRole::heading, fonts::sized(20, QFont::DemiBold));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    body->addPart(titleLabel);
    auto* messageLabel = new ThemedLabel(message, TextRole::secondary, fonts::sized(15));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    body->addPart(messageLabel);
    body->addSpacing(8);

    pin_->setAlignment(Qt::AlignCenter);
    pin_->setAccessibleName(tr("Station PIN"));
    body->addPart(pin_);

    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->hide();
    body->addPart(error_);
    const auto recolour = [this] {
        error_->setColor(systemColor(SystemColor::red));
        cancel_->setTint(AppPalette::current().textSecondary);
    };
    // The signal reports only later palette changes, so the first colours are set by this direct
    // call.
    recolour();
    connect(&AppPalette::instance(), &AppPalette::changed, this, recolour);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);

    setInitialFocus(pin_);
    connect(cancel_, &QAbstractButton::clicked, this, &Sheet::dismiss);
    connect(ok_, &QAbstractButton::clicked, this, [this] { detach(confirm(), "checking a PIN"); });
    connect(pin_, &QLineEdit::returnPressed, this,
            [this] { detach(confirm(), "checking a PIN"); });
}

// Qt deletes child widgets in the QWidget base destructor, which runs after this body, so the
// input can still be used here.
PinEntrySheet::~PinEntrySheet()
{
    // The typed digits go with the sheet, not later with its memory.
    pin_->clear();
}

QCoro::Task<bool> PinEntrySheet::show(QWidget* context, PinCheck check, QString title,
                                      QString message)
{
    auto* sheet = new PinEntrySheet(std::move(check), title, message);
    // A sheet closed without a result gives nullopt, which becomes false below.
    const std::optional<bool> confirmed = co_await BottomSheet::show<bool>(context, sheet);
    co_return confirmed.value_or(false);
}

QCoro::Task<> PinEntrySheet::confirm()
{
    // Disabling OK does not stop Return in the input, so this flag is what keeps a second check
    // from starting.
    if (verifying_) {
        co_return;
    }
    // Blanks around the PIN are dropped, so an input of blanks alone counts as empty and never
    // reaches the check.
    const QString pin = pin_->text().trimmed();
    if (pin.isEmpty()) {
        setError(tr("Enter the station PIN."));
        co_return;
    }
    setError({});
    setVerifying(true);
    // The sheet can be deleted while the check is awaited. After the wait no member may be touched
    // until this pointer has been tested.
    QPointer self(this);
    // A copy: the check (and the backend it holds) outlives a sheet closed meanwhile.
    const PinCheck check = check_;
    bool accepted = false;
    try {
        // Both the call and the wait stand inside the try, so a check that throws at once and one
        // that fails later end the same way, with accepted still false.
        QCoro::Task<bool> verifying = check(pin);
        accepted = co_await std::move(verifying);
    } catch (const std::exception&) {
        // A check that could not be made refuses, as a wrong PIN does.
    }
    if (!self) {
        co_return;
    }
    // On success verifying_ stays set, so no further check can start while the sheet closes.
    if (accepted) {
        finish(true);
        co_return;
    }
    setVerifying(false);
    // The typed text stays, to be corrected.
    setError(tr("Incorrect PIN. Try again."));
}

// An empty text clears and hides the label and announces nothing; confirm() uses that to remove
// the last error before a new check.
void PinEntrySheet::setError(const QString& error)
{
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    if (!error.isEmpty()) {
        announce(error_, error);
    }
}

void PinEntrySheet::setVerifying(bool verifying)
{
    verifying_ = verifying;
    ok_->setBusy(verifying);
    ok_->setEnabled(!verifying);
}

}  // namespace vorn
