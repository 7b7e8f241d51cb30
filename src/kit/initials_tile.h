#pragma once

#include <QWidget>

namespace vorn {

// A customer's initials in the accent colour on a rounded square of the accent
// at 10%: the head of the detail page and of the Santa display.
class InitialsTile : public QWidget {
    Q_OBJECT
public:
    InitialsTile(int side, double radius, double fontSize, QWidget* parent = nullptr);

    void setInitials(const QString& initials);
    QString initials() const { return initials_; }

    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side_;
    double radius_;
    double fontSize_;
    QString initials_;
};

}  // namespace vorn
