#pragma once

#include "models/field_config.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "widgets/order_sections_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class Backend;
class Button;
class Spinner;
class SwitchRow;
class ThemedLabel;
class ThemedListSection;

// What the order sections need of the app, handed over by their owner.
struct OrderSectionHooks {
    // The backend in use now; null when there is none.
    std::function<std::shared_ptr<Backend>()> backend;
    // Opens the package page for the registration over `context` and finishes
    // when that page has closed.
    std::function<QCoro::Task<>(QWidget* context, Registration registration)> choosePackages;
    // The sections changed the registration on the Core: the lists refresh.
    std::function<void()> changed;
};

// "Pre-Booked Items": what the customer bought online in advance, with its total,
// and the way to change or clear the packages until the order was paid.
class PreBookSection : public QWidget {
    Q_OBJECT
public:
    PreBookSection(OrderSectionHooks hooks, Registration registration, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    const std::optional<PreBookOrder>& order() const { return order_; }
    ThemedListSection* section() const { return section_; }
    // Null while not shown.
    Button* changeButton() const { return change_; }
    Button* removeAllButton() const { return removeAll_; }
    Button* addButton() const { return add_; }
    ThemedLabel* completedNote() const { return completed_; }

    QCoro::Task<> load();
    QCoro::Task<> choosePackages();
    QCoro::Task<> removeAll();

private:
    void render();

    OrderSectionHooks hooks_;
    Registration registration_;
    bool loading_ = true;
    std::optional<PreBookOrder> order_;

    ThemedListSection* section_;
    Button* change_ = nullptr;
    Button* removeAll_ = nullptr;
    Button* add_ = nullptr;
    ThemedLabel* completed_ = nullptr;
};

// "Opt-Ins": the customer's consents, one switch each, saved to the Core as soon
// as one is flipped.
class OptInsSection : public QWidget {
    Q_OBJECT
public:
    OptInsSection(OrderSectionHooks hooks, Registration registration, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    const OptInChoices& choices() const { return choices_; }
    const QList<OptInField>& optInFields() const { return fields_; }
    const QList<SwitchRow*>& rows() const { return rows_; }
    // The short line shown when a save did not go through.
    ThemedLabel* failureLine() const { return failure_; }

    QCoro::Task<> load();
    QCoro::Task<> toggle(QString key, bool on);

private:
    void build();
    void render();

    OrderSectionHooks hooks_;
    Registration registration_;
    QList<OptInField> fields_;
    OptInChoices choices_;
    bool loading_ = true;
    bool saving_ = false;
    bool saveFailed_ = false;

    ThemedListSection* section_;
    QList<SwitchRow*> rows_;
    ThemedLabel* failure_;
};

}  // namespace vorn
