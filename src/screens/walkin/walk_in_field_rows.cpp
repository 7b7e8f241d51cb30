/*
 * Supplies the input rows of the walk-in form: labelled wrappers around inputs, a field that picks
 * one of several options, and a group size stepper. The wrappers show the label in capitals but
 * give assistive technology the original spelling. The two controls each pass changes through
 * their own setValue(), which keeps the stored value, the display and the accessible text in step.
 */
#include "screens/walkin/walk_in_field_rows.h"

#include "kit/action_sheet.h"
#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/themed_label.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

ThemedLabel* capsLabel(const QString& text)
{
    auto* label =
        new ThemedLabel(text.toUpper(), TextRole::secondary, fonts::sized(12, QFont::DemiBold));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The layout makes the input a child of the returned widget, which has no parent yet; the caller
// has to place it.
QWidget* labelledField(const QString& label, QWidget* input)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(capsLabel(label));
    column->addWidget(input);
    input->setAccessibleName(label);
    return part;
}

// For several inputs under one label. Only named receives the label as its accessible name; with
// null the caller has to name the inputs.
QWidget* labelledField(const QString& label, QLayout* inputs, QWidget* named)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(capsLabel(label));
    column->addLayout(inputs);
    if (named) {
        named->setAccessibleName(label);
    }
    return part;
}

ChoiceField::ChoiceField(QString title, QStringList options, QWidget* parent)
    : Tappable(parent), title_(std::move(title)), options_(std::move(options))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(tr("Select..."));
    connect(this, &QAbstractButton::clicked, this, &ChoiceField::choose);
    // qOverload picks the update() without arguments, as QWidget has several. Painting reads the
    // palette, so a repaint is enough.
    connect(&AppPalette::instance(), &AppPalette::changed, this, qOverload<>(&QWidget::update));
}

// Does not emit chosen(), so setting a value from code is not reported as a user's pick. An empty
// string is kept but displayed like no value.
void ChoiceField::setValue(std::optional<QString> value)
{
    value_ = std::move(value);
    setAccessibleDescription(value_ && !value_->isEmpty() ? *value_ : tr("Select..."));
    update();
}

QSize ChoiceField::sizeHint() const
{
    return {200, kit::minTouch};
}

// Offers the options in order with "Clear" last, so the picked index alone tells them apart. With
// three options, 0 to 2 are values and 3 clears the field.
void ChoiceField::choose()
{
    QList<ModalAction> actions;
    for (const QString& o : options_) {
        actions.append({o});
    }
    actions.append({tr("Clear"), ActionStyle::cancel});
    const QPointer self(this);
    // The lambda captures nothing and takes its data by value: parameters are copied into the
    // coroutine, whereas captures would vanish with the lambda when choose() returns.
    const auto ask = [](QPointer<ChoiceField> self, QString title,
                        QList<ModalAction> actions) -> QCoro::Task<> {
        const std::optional<int> picked =
            co_await ActionSheet::show(self, title, QString(), actions);
        // Closing the sheet without a pick keeps the current value, unlike "Clear", which sets
        // none and reports it.
        if (!self || !picked) {
            co_return;
        }
        const qsizetype count = self->options_.size();
        std::optional<QString> value;
        if (*picked < count) {
            value = self->options_.at(*picked);
        }
        // Stored before the signal, so a listener that asks the field already sees the new value.
        self->setValue(value);
        Q_EMIT self->chosen(value);
    };
    detach(ask(self, title_, actions), "a choice field's options");
}

void ChoiceField::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.bgSecondary);
    p.drawRoundedRect(box, 10, 10);
    if (isDown() || isHovered()) {
        // Pressed wins over hovered, so only one overlay is painted.
        p.setBrush(isDown() ? kit::pressedOverlay() : kit::hoverOverlay());
        p.drawRoundedRect(box, 10, 10);
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, box, 10);
    }
    const bool chosen = value_ && !value_->isEmpty();
    // The wider right margin leaves room for the arrow: a field 200 wide keeps 146 for its text.
    const QRect textRect = rect().adjusted(14, 0, -40, 0);
    p.setFont(fonts::sized(16));
    p.setPen(chosen ? palette.text : palette.textSecondary);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(chosen ? *value_ : tr("Select..."), Qt::ElideRight,
                                        textRect.width()));
    p.setPen(palette.textSecondary);
    p.setFont(fonts::icon(22));
    p.drawText(rect().adjusted(0, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight,
               QString(QChar(icons::expandMore)));
}

GroupSizeStepper::GroupSizeStepper(QString label, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      smaller_(new IconButton(icons::remove, tr("Smaller group"))),
      shown_(new ThemedLabel({}, TextRole::text, fonts::sized(20, QFont::DemiBold))),
      larger_(new IconButton(icons::add, tr("Larger group")))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    shown_->setAlignment(Qt::AlignCenter);
    shown_->setMinimumWidth(48);
    row->addWidget(smaller_);
    row->addWidget(shown_);
    row->addWidget(larger_);
    row->addStretch(1);
    connect(smaller_, &QAbstractButton::clicked, this, [this] { setValue(value_ - 1); });
    connect(larger_, &QAbstractButton::clicked, this, [this] { setValue(value_ + 1); });
    // Also fills in the number and disables the smaller button, so the row is consistent from the
    // start.
    setValue(1);
}

void GroupSizeStepper::setValue(qint64 value)
{
    // The lower bound is 1, whoever calls: 0 or a negative value becomes 1. No upper bound is
    // applied here.
    value_ = std::max<qint64>(1, value);
    shown_->setText(QString::number(value_));
    shown_->setAccessibleName(label_ + u' ' + QString::number(value_));
    // Follows the bounded value: at 1 the button is off, from 2 on it works.
    smaller_->setEnabled(value_ >= 2);
}

}  // namespace vorn
