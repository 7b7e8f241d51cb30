#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vorn {

class AppState;

// Shown while the stored preferences load: the display image over the brand
// gradient and a progress bar that runs to 0.7, then completes once the
// preferences are in.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    SplashScreen(AppState& state, std::function<void()> onFinished, QWidget* parent = nullptr);

    double progress() const { return progress_; }
    bool finishing() const { return finishing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void finish();

    AppState& state_;
    std::function<void()> onFinished_;
    QVariantAnimation* animation_;
    double progress_ = 0.0;
    bool finishing_ = false;
};

}  // namespace vorn
