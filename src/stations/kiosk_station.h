#pragma once

#include "stations/kiosk_station_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QStackedLayout;
class QVBoxLayout;

namespace vorn {

class AppState;
class Button;
class KioskCloudNotice;
class KioskIdleCard;
class KioskMatchTile;
class LoopClock;
class RenderScheduler;
class Spinner;
class TextField;
class ThemedLabel;
class WindowControl;

// The unattended self check-in screen. A guest taps the idle card, types a name,
// e-mail, phone number or booking code, picks their reservation and is checked
// in, or signs up as a walk-in. It falls back to idle after a minute without a
// touch and a few seconds after a finished check-in. It holds the window full
// screen while it shows. Staff leave it by seven quick taps in the top-left
// corner and the station PIN, which the Core checks; without a Core to check a
// PIN (Local Mode), the seventh tap must be followed by pressing and holding the
// corner, and a confirmation.
class KioskStation : public QWidget {
    Q_OBJECT
public:
    explicit KioskStation(AppState& state, QWidget* parent = nullptr);
    KioskStation(AppState& state, KioskTimings timings, QWidget* parent = nullptr);
    ~KioskStation() override;

    void renderNow();
    const KioskStationState& kioskState() const { return kiosk_; }
    KioskPhase phase() const { return kiosk_.phase; }

    // What tests and the gallery reach.
    KioskIdleCard* idleCard() const { return idleCard_; }
    QAbstractButton* exitArea() const { return exitArea_; }
    TextField* field() const { return field_; }
    Button* findButton() const { return find_; }
    Button* signUpButton() const { return signUp_; }
    Button* cancelButton() const { return cancel_; }
    KioskCloudNotice* cloudNotice() const { return notice_; }
    ThemedLabel* resultsTitle() const { return resultsTitle_; }
    // The line of the results body shown now ("We couldn't find…" or the refusal).
    QString resultsMessage() const;
    Button* backButton() const { return back_; }
    Button* signUpInsteadButton() const { return signUpInstead_; }
    Button* refusedSignUpButton() const { return refusedSignUp_; }
    const QList<KioskMatchTile*>& tiles() const { return tiles_; }
    ThemedLabel* confirmTitleLabel() const { return confirmTitle_; }
    ThemedLabel* confirmMessageLabel() const { return confirmMessage_; }
    QWidget* confirmPage() const { return confirmPage_; }
    bool resetTimerActive() const { return resetTimer_.isActive(); }
    bool animating() const;

    // The operations of the screen (the buttons and taps call them).
    void goIdle();
    void goEntry();
    void armResetTimer();
    QCoro::Task<> search();
    QCoro::Task<> checkIn(KioskMatch match);
    QCoro::Task<> signUp();
    void showConfirm(const QString& name, const QString& message);
    void onExitTap();

Q_SIGNALS:
    // Staff passed the exit: the frame pushes the settings over the kiosk.
    void settingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildIdle();
    QWidget* buildEntry();
    QWidget* buildResults();
    QWidget* buildConfirm();
    void renderState();
    void renderPhase();
    void renderResults();
    QCoro::Task<> exit();
    QCoro::Task<> confirmLeaving();
    void holdWindow(bool hold);

    AppState& state_;
    KioskStationState kiosk_;
    ExitTapCounter exitTaps_;
    bool checkingIn_ = false;
    bool signingUp_ = false;
    bool exiting_ = false;
    // Local Mode: the seventh tap opens a short window for the press-and-hold.
    bool holdArmed_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* idlePage_ = nullptr;
    QWidget* entryPage_ = nullptr;
    QWidget* resultsPage_ = nullptr;
    QWidget* confirmPage_ = nullptr;
    KioskIdleCard* idleCard_ = nullptr;
    TextField* field_ = nullptr;
    Button* find_ = nullptr;
    Button* signUp_ = nullptr;
    Button* cancel_ = nullptr;
    KioskCloudNotice* notice_ = nullptr;
    ThemedLabel* resultsTitle_ = nullptr;
    Spinner* spinner_ = nullptr;
    QWidget* refusedBox_ = nullptr;
    ThemedLabel* refusedText_ = nullptr;
    Button* refusedSignUp_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* nothingBox_ = nullptr;
    ThemedLabel* nothingText_ = nullptr;
    Button* signUpInstead_ = nullptr;
    Button* back_ = nullptr;
    QList<KioskMatchTile*> tiles_;
    ThemedLabel* confirmTitle_ = nullptr;
    ThemedLabel* confirmMessage_ = nullptr;
    QAbstractButton* exitArea_ = nullptr;

    QTimer resetTimer_;
    QTimer confirmTimer_;
    QTimer exitTapTimer_;
    QTimer holdTimer_;
    LoopClock* anim_;
    double eased_ = 0;
    QPointer<WindowControl> window_;
    bool holdingWindow_ = false;
    RenderScheduler* renderer_;
};

}  // namespace vorn
