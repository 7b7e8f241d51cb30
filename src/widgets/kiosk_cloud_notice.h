#pragma once

#include "widgets/state_banner.h"
#include "widgets/status_banner_model.h"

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

    explicit KioskCloudNotice(QWidget* parent = nullptr);

    // Renders again when the facts differ from those shown.
    void setFacts(const CloudFacts& facts);
    const CloudFacts& facts() const { return facts_; }

    QString text() const;

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    CloudFacts facts_;
    ThemedLabel* icon_;
    ThemedLabel* text_;
};

}  // namespace vorn
