#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vorn {

class NavigationBar;

// A page of the settings: a navigation bar with the title over a scrolling
// column of grouped list sections. Pages pushed from the list get a back
// button; the list itself gets "Done".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(const QString& title, QWidget* parent = nullptr);

    NavigationBar* bar() const { return bar_; }
    // Adds a section (or any widget) at the end of the column.
    void addSection(QWidget* section);

private:
    NavigationBar* bar_;
    QVBoxLayout* column_;
};

}  // namespace vorn
