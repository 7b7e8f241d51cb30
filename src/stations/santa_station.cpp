/*
 * Draws the first customer of the queue, or a ready page, from a SantaView. The constructor builds
 * both pages once and hands render() to a RenderScheduler that follows AppState::changed;
 * renderNow() flushes that scheduler. render() computes a new view from the queue and touches the
 * widgets only when it differs from view_, so view_ holds what was last put on screen.
 */
#include "stations/santa_station.h"

#include "kit/initials_tile.h"
#include "kit/render_scheduler.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

namespace {

// The widget that the layout sits on becomes the label's parent and owns it, so the ready page can
// drop the returned pointer.
ThemedLabel* centred(QVBoxLayout* column, TextRole role, const QFont& font)
{
    auto* label = new ThemedLabel({}, role, font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
}

// Hiding an empty label also takes its row out of the layout, so the remaining lines close up.
void showText(ThemedLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

}  // namespace

SantaStation::SantaStation(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      readyPage_(new QWidget),
      customerPage_(new QWidget),
      initials_(new InitialsTile(120, 30, 42)),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    auto* layout = new QVBoxLayout(this);
    // Both pages have the same stretch, but render() shows one at a time, and that one gets the
    // whole area.
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(readyPage_, 1);
    layout->addWidget(customerPage_, 1);

    auto* ready = new QVBoxLayout(readyPage_);
    ready->addStretch(1);
    centred(ready, TextRole::secondary, fonts::sized(48, QFont::Thin))->setText(tr("Ready"));
    centred(ready, TextRole::secondary, fonts::sized(16))->setText(tr("Waiting for next customer"));
    ready->addStretch(1);

    auto* column = new QVBoxLayout(customerPage_);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(initials_, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    name_ = centred(column, TextRole::text, fonts::sized(36, QFont::Bold));
    children_ = centred(column, TextRole::secondary, fonts::sized(24));
    group_ = centred(column, TextRole::secondary, fonts::sized(18));
    notes_ = centred(column, TextRole::secondary, fonts::sized(16));
    column->addSpacing(8);
    moreWaiting_ = centred(column, TextRole::secondary, fonts::sized(14));
    column->addStretch(1);

    view_.ready = false;  // differs from the first view, so the first render shows it
    renderer_->follow(&state_, &AppState::changed);
    render();
}

void SantaStation::renderNow()
{
    renderer_->flush();
}

void SantaStation::render()
{
    SantaView view = santaView(state_.queue());
    if (view == view_) {
        return;
    }
    view_ = std::move(view);
    readyPage_->setVisible(view_.ready);
    customerPage_->setVisible(!view_.ready);
    initials_->setInitials(view_.initials);
    name_->setText(view_.fullName);
    showText(children_, view_.children);
    showText(group_, view_.group);
    // An empty list of notes joins to an empty text, which hides the label.
    showText(notes_, view_.notes.join(u'\n'));
    showText(moreWaiting_, view_.moreWaiting);
}

}  // namespace vorn
