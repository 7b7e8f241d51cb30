#pragma once

#include <QScrollArea>

namespace vorn {

// A frameless, transparent vertical scroll area whose content always takes the
// full width (no horizontal scrolling): the body of screens, pages and sheets.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* content = nullptr, QWidget* parent = nullptr);

    void setContent(QWidget* content);

private:
    void restyle();
};

}  // namespace vorn
