#include "kit/accessible_tree.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace vorn {

namespace {

class ShownChildrenAccessible : public QAccessibleWidget {
public:
    explicit ShownChildrenAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType()) {
            return -1;
        }
        return static_cast<int>(shownChildren().indexOf(static_cast<QWidget*>(child->object())));
    }

protected:
    virtual bool lists(const QWidget& child) const { return !child.isHidden(); }

private:
    // In the order Qt lists them; windows (menus, popups) are not part of the tree
    // below a widget.
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            if (!object->isWidgetType()) {
                continue;
            }
            auto* child = static_cast<QWidget*>(object);
            if (!child->isWindow() && lists(*child)) {
                shown.append(child);
            }
        }
        return shown;
    }
};

// The kit's hand-painted buttons (cards, rows, chips): a button, pressed (or
// toggled) by its first action. Its name says what its labels, badges and icons
// show, so of its children only the controls in it (a card's own button) are listed.
class TappableAccessible : public ShownChildrenAccessible {
public:
    explicit TappableAccessible(QAbstractButton* button) : ShownChildrenAccessible(button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            return button()->text();
        }
        return ShownChildrenAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = ShownChildrenAccessible::state();
        state.pressed = button()->isDown();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }

    // Pressing first: readers take the first action as the default one.
    QStringList actionNames() const override
    {
        return QStringList{actionName()} + ShownChildrenAccessible::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name != actionName()) {
            ShownChildrenAccessible::doAction(name);
        } else if (button()->isEnabled()) {
            button()->animateClick();
        }
    }

protected:
    bool lists(const QWidget& child) const override
    {
        return !child.isHidden() && child.focusPolicy() != Qt::NoFocus;
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString actionName() const { return button()->isCheckable() ? toggleAction() : pressAction(); }
};

// Asked for each class from the most derived one up, before Qt's own factory; a
// widget reaches "QWidget" only when no class below it has an interface of Qt's,
// and a scroll area's own class only when it is not a text edit or an item view.
QAccessibleInterface* shownChildrenFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("vorn::Tappable")) {
        return new TappableAccessible(static_cast<QAbstractButton*>(widget));
    }
    if (className == QLatin1String("QWidget") || className == QLatin1String("QScrollArea") ||
        className == QLatin1String("QAbstractScrollArea")) {
        return new ShownChildrenAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void listOnlyShownWidgets()
{
    QAccessible::installFactory(shownChildrenFactory);
}

}  // namespace vorn
