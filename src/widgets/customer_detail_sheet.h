#pragma once

#include "models/registration.h"

#include <QCoroTask>
#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace vorn {

class Button;
class InitialsTile;
class NavigationBar;
class Pill;
class ThemedLabel;
class ThemedListSection;

// One action a station offers on a customer's detail page.
struct DetailAction {
    QString label;
    QColor color;
    std::function<void()> onTap;  // started, not awaited: the page closes at once
};

// Opens the edit page for a registration over `context` and answers the record
// as saved; none when nothing was saved.
using RegistrationEditor =
    std::function<QCoro::Task<std::optional<Registration>>(QWidget* context, Registration)>;

// A guest's detail page, pushed over the station: initials, name, code and stage,
// the calling station's actions, the guest's details, and below them the
// sections the caller adds (the pre-booked order while the catalog is available,
// then the opt-ins). Tapping an action runs it and closes the page at once.
// Where the station offers editing it hands over an editor, and the page offers
// "Edit" and then shows the guest as saved.
class CustomerDetailSheet : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `sections`, placed in their order; null ones are skipped.
    CustomerDetailSheet(const Registration& registration, QList<DetailAction> actions,
                        QList<QWidget*> sections = {}, RegistrationEditor editor = {},
                        QWidget* parent = nullptr);

    const Registration& registration() const { return registration_; }
    NavigationBar* navigationBar() const { return bar_; }
    // Null when the station offers no editing.
    Button* editButton() const { return edit_; }
    const QList<Button*>& actionButtons() const { return actionButtons_; }
    Pill* statusPill() const { return statusPill_; }
    // Null when the guest has no details to list.
    ThemedListSection* detailsSection() const;

    // What "Edit" does.
    QCoro::Task<> edit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void close();
    void display(const Registration& registration);

    Registration registration_;
    QList<DetailAction> actions_;
    RegistrationEditor editor_;
    NavigationBar* bar_;
    Button* edit_ = nullptr;
    InitialsTile* initials_;
    ThemedLabel* name_;
    ThemedLabel* code_;
    Pill* statusPill_;
    QList<Button*> actionButtons_;
    ThemedListSection* details_;
};

}  // namespace vorn
