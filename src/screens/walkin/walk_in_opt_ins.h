#pragma once

#include "models/field_config.h"

#include <QCheckBox>
#include <QList>
#include <QWidget>

#include <utility>

namespace vorn {

// The consents asked after the form: one checkbox per opt-in, in the kit's look.
class OptInStep : public QWidget {
    Q_OBJECT
public:
    OptInStep(const QList<OptInField>& optIns, QWidget* parent = nullptr);

    // Shows the answers held by the sheet (false for a key without one).
    void setAnswers(const QList<std::pair<QString, bool>>& answers);
    const QList<QCheckBox*>& boxes() const { return boxes_; }

Q_SIGNALS:
    void answered(QString key, bool accepted);

private:
    void restyle();

    QList<QCheckBox*> boxes_;
    QList<std::optional<QString>> keys_;
};

}  // namespace vorn
