#pragma once

#include "widgets/state_banner.h"

namespace vorn {

class ThemedLabel;

// The bar that tells the staff of the stations dealing with online bookings that
// the Core has lost the online booking service: an orange edge, an icon for
// offline or reconnecting, and the status's own words. Announced to assistive
// technology whenever its text changes. Takes no space otherwise.
//
//   column->addWidget(new CloudBanner(state));
class CloudBanner : public StateBanner {
    Q_OBJECT
public:
    static constexpr int edgeWidth = 3;

    explicit CloudBanner(AppState& state, QWidget* parent = nullptr);

    QString text() const;
    char16_t icon() const;

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* icon_;
    ThemedLabel* text_;
};

}  // namespace vorn
