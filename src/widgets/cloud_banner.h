#pragma once

#include "widgets/state_banner.h"
#include "widgets/status_banner_model.h"

namespace vorn {

class ThemedLabel;

// The bar that tells the staff of the stations dealing with online bookings that
// the Core has lost the online booking service: an orange edge, an icon for
// offline or reconnecting, and the status's own words. Announced to assistive
// technology whenever its text changes. Takes no space otherwise.
//
//   auto* banner = new CloudBanner;
//   banner->setFacts(facts);  // on every render of its owner
class CloudBanner : public StateBanner {
    Q_OBJECT
public:
    static constexpr int edgeWidth = 3;

    explicit CloudBanner(QWidget* parent = nullptr);

    // Renders again when the facts differ from those shown.
    void setFacts(const CloudFacts& facts);
    const CloudFacts& facts() const { return facts_; }

    QString text() const;
    char16_t icon() const;

protected:
    bool render() override;
    void paintEvent(QPaintEvent* event) override;

private:
    CloudFacts facts_;
    ThemedLabel* icon_;
    ThemedLabel* text_;
};

}  // namespace vorn
