#pragma once

#include "widgets/state_banner.h"

namespace vorn {

class ThemedLabel;

// The kiosk's gentle word that recent online bookings may be missing, shown only
// while the Core's online booking service is offline. It keeps 16 points of room
// above itself, so the kiosk places it straight under its subtitle. Announced to
// assistive technology when it appears.
class KioskCloudNotice : public StateBanner {
    Q_OBJECT
public:
    static constexpr int topGap = 16;

    explicit KioskCloudNotice(AppState& state, QWidget* parent = nullptr);

    QString text() const;

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* icon_;
    ThemedLabel* text_;
};

}  // namespace vorn
