#pragma once

#include <QWidget>

namespace vorn {

class ThemedLabel;

// What an empty list shows: a centred column of an icon (34, secondary text
// colour at 70%), a title (15 semibold) and, when given, a message (13, at 80%).
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(char16_t icon, const QString& title, const QString& message = {},
               QWidget* parent = nullptr);

    void set(char16_t icon, const QString& title, const QString& message = {});

private:
    ThemedLabel* icon_;
    ThemedLabel* title_;
    ThemedLabel* message_;
};

}  // namespace vorn
