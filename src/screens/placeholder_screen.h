#pragma once

#include <QLabel>

namespace vorn {

// Stands for a top-level screen that is not built yet, and says which one it is.
class PlaceholderScreen : public QLabel {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& name, QWidget* parent = nullptr)
        : QLabel(name, parent)
    {
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
    }
};

}  // namespace vorn
