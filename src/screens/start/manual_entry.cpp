/*
 * Shows and hides the row for typing a server address, and hands a typed address to the app state.
 * A click on the link goes through setOpen(), which starts a fade of the panel; the end of the
 * fade takes the effect off again and, after closing, hides the panel. Return in the field and the
 * button both lead to connectToTyped(), which passes on only what manualServerUrl() can turn into
 * a URL.
 */
#include "screens/start/manual_entry.h"

#include "kit/button.h"
#include "kit/kit_timings.h"
#include "screens/start/start_look.h"
#include "screens/start/start_screen_model.h"
#include "services/app_state.h"
#include "services/detached.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace vorn {

namespace {
QString toggleText(bool open)
{
    return open ? ManualEntry::tr("Hide manual entry") : ManualEntry::tr("Enter the address manually");
}
}  // namespace

ManualEntry::ManualEntry(AppState& state, const QColor& tint, QWidget* parent)
    : QWidget(parent),
      state_(state),
      toggle_(start_look::linkButton(toggleText(false))),
      panel_(new QWidget),
      address_(new GlassField(QStringLiteral("192.168.1.x:8585"), InputKind::text))
{
    connect(toggle_, &QAbstractButton::clicked, this, [this] { setOpen(!open_); });

    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    address_->setAccessibleName(tr("Core address"));
    connect(address_, &QLineEdit::returnPressed, this, &ManualEntry::connectToTyped);
    auto* connectButton = new Button(tr("Connect"));
    connectButton->setTint(start_look::primaryTint(tint));
    connect(connectButton, &QAbstractButton::clicked, this, &ManualEntry::connectToTyped);
    row->addWidget(address_, 1);
    row->addWidget(connectButton);
    panel_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(toggle_, 0, Qt::AlignHCenter);
    layout->addWidget(panel_);
}

void ManualEntry::setOpen(bool open)
{
    if (open == open_) {
        return;
    }
    open_ = open;
    toggle_->setText(toggleText(open));
    // A second toggle during a fade turns it round from where it stands; the
    // first fade must not touch the effect that replaces its own.
    double from = open ? 0.0 : 1.0;
    // A panel caught at opacity 0.4 while closing fades on from 0.4 to 1.0 when reopened, with no
    // jump back to 0.
    if (fade_) {
        if (auto* running = qobject_cast<QGraphicsOpacityEffect*>(panel_->graphicsEffect())) {
            from = running->opacity();
        }
        fade_->stop();
        fade_->deleteLater();
    }
    auto* effect = new QGraphicsOpacityEffect(panel_);
    effect->setOpacity(from);
    panel_->setGraphicsEffect(effect);
    if (open) {
        panel_->show();
        address_->setFocus(Qt::OtherFocusReason);
    }
    QPointer panel(panel_);
    // Setting a new effect makes the widget delete the old one, so a late callback of the replaced
    // fade finds null here and not a dangling pointer.
    QPointer<QGraphicsOpacityEffect> fading(effect);
    fade_ = animateValue(
        panel_, from, open ? 1.0 : 0.0, state_.timings().manualEntryFade, QEasingCurve::InOutQuad,
        [fading](double v) {
            if (fading) {
                fading->setOpacity(v);
            }
        },
        [this, panel, open] {
            if (!panel) {
                return;
            }
            // The effect draws through an offscreen picture: only while fading.
            panel->setGraphicsEffect(nullptr);
            // `open` is what this fade was started for, `open_` what is wanted now. Both must say
            // closed, or a panel reopened in the meantime would vanish.
            if (!open && !open_) {
                panel->hide();
            }
        });
}

void ManualEntry::connectToTyped()
{
    const std::optional<QString> url = manualServerUrl(address_->text());
    // Text that gives no URL leaves the field, its focus and the current server as they are.
    if (!url) {
        return;
    }
    address_->clearFocus();
    detach(state_.setServerUrl(*url), "connecting to a Core");
}

}  // namespace vorn
