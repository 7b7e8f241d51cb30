#pragma once

#include <QWidget>

namespace vorn {

class NavigationBar;

// A pushed page that is not built yet: a navigation bar with its title and a way
// back, and in the middle a message, or its name when it has none.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `doneButton`: a "Done" at the right closes it (settings); otherwise a back
    // chevron at the left does.
    PlaceholderPage(const QString& title, bool doneButton, const QString& message = {},
                    QWidget* parent = nullptr);

    NavigationBar* navigationBar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavigationBar* bar_;
};

}  // namespace vorn
