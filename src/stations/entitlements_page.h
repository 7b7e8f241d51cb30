#pragma once

#include <QWidget>

namespace vorn {

class AppState;
class EntitlementsStation;
class NavigationBar;

// "Entitlements": the entitlements desk as a pushed page with a way back, for the
// overview board's "Entitlements" button.
class EntitlementsPage : public QWidget {
    Q_OBJECT
public:
    explicit EntitlementsPage(AppState& state, QWidget* parent = nullptr);

    NavigationBar* navigationBar() const { return bar_; }
    EntitlementsStation* station() const { return station_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavigationBar* bar_;
    EntitlementsStation* station_;
};

QWidget* entitlementsPage(AppState& state);

}  // namespace vorn
