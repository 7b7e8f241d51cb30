#pragma once

#include "models/registration.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

namespace vorn {

class Button;
class NavigationBar;
class Pill;
class ThemedListSection;

// One action a station offers on a customer's detail page.
struct DetailAction {
    QString label;
    QColor color;
    std::function<void()> onTap;  // started, not awaited: the page closes at once
};

// A guest's detail page, pushed over the station: initials, name, code and stage,
// the calling station's actions, the guest's details, and below them the
// sections the caller adds (the pre-booked order while the catalog is available,
// then the opt-ins). Tapping an action runs it and closes the page at once. It
// shows the registration it was given.
class CustomerDetailSheet : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `sections`, placed in their order; null ones are skipped.
    CustomerDetailSheet(const Registration& registration, QList<DetailAction> actions,
                        QList<QWidget*> sections = {}, QWidget* parent = nullptr);

    const Registration& registration() const { return registration_; }
    NavigationBar* navigationBar() const { return bar_; }
    const QList<Button*>& actionButtons() const { return actionButtons_; }
    Pill* statusPill() const { return statusPill_; }
    // Null when the guest has no details to list.
    ThemedListSection* detailsSection() const { return details_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void close();

    Registration registration_;
    QList<DetailAction> actions_;
    NavigationBar* bar_;
    Pill* statusPill_ = nullptr;
    QList<Button*> actionButtons_;
    ThemedListSection* details_ = nullptr;
};

}  // namespace vorn
