/*
 * Shows the opt-ins as checkboxes and passes each toggle on by key, while the owner keeps the
 * answers themselves. Answers travel outwards through answered() and come back through setAnswers,
 * which sets the boxes without signalling.
 */
#include "screens/walkin/walk_in_opt_ins.h"

#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QVBoxLayout>

namespace vorn {

OptInStep::OptInStep(const QList<OptInField>& optIns, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* intro = new ThemedLabel(tr("Please review the following before we continue:"),
                                  TextRole::text, fonts::sized(16));
    intro->setWordWrap(true);
    column->addWidget(intro);
    for (const OptInField& o : optIns) {
        QString text = o.label.value_or(QString());
        if (o.required) {
            // The asterisk also becomes part of the accessible name set below.
            text += QStringLiteral(" *");
        }
        auto* box = new QCheckBox(text);
        box->setFont(fonts::sized(16));
        box->setMinimumHeight(44);
        box->setAccessibleName(text);
        box->setCursor(Qt::PointingHandCursor);
        // The two lists grow together: index i is the same opt-in in both, which setAnswers relies
        // on.
        boxes_.append(box);
        keys_.append(o.key);
        column->addWidget(box);
        // The key is captured by copy, as the list passed in may be gone when the box is toggled.
        connect(box, &QCheckBox::toggled, this, [this, key = o.key](bool on) {
            if (key) {
                Q_EMIT answered(*key, on);
            }
        });
    }
    restyle();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &OptInStep::restyle);
}

void OptInStep::setAnswers(const QList<std::pair<QString, bool>>& answers)
{
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        bool on = false;
        for (const auto& [key, value] : answers) {
            if (keys_.at(i) && key == *keys_.at(i)) {
                on = value;
            }
        }
        // Without the blocker, setChecked would emit toggled and send the owner's own answers back
        // to it as new ones.
        const QSignalBlocker quiet(boxes_.at(i));
        boxes_.at(i)->setChecked(on);
    }
}

void OptInStep::restyle()
{
    // The colours are written into the style text, so it has to be rebuilt whenever the palette
    // changes.
    const Palette& p = AppPalette::current();
    setStyleSheet(QStringLiteral("QCheckBox { color: %1; spacing: 12px; }"
                                 "QCheckBox::indicator { width: 22px; height: 22px;"
                                 " border-radius: 6px; border: 2px solid %2; background: %3; }"
                                 "QCheckBox::indicator:checked { background: %4; border-color: %4;"
                                 " image: none; }"
                                 "QCheckBox:focus { outline: none; text-decoration: underline; }")
                      .arg(p.text.name(), p.separator.name(), p.bgSecondary.name(),
                           p.accent.name()));
}

}  // namespace vorn
