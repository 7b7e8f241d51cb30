#pragma once

#include <QWidget>

namespace vorn {

// A plain container painted as a rounded rectangle in a palette colour: the body
// of sheets, dialogs and action sheets.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    enum class Fill { background, panel };

    explicit RoundedPanel(Fill fill, double radius, QWidget* parent = nullptr);

    // Sheets round only their top corners.
    void setRoundedBottom(bool rounded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill fill_;
    double radius_;
    bool roundedBottom_ = true;
};

}  // namespace vorn
