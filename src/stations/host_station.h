#pragma once

#include "kit/keyed_list.h"
#include "models/stage_move.h"
#include "stations/host_station_model.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace vorn {

class AppState;
class Button;
class HostCard;
class HostSectionFrame;
class HostStatsBar;
class IconButton;
class LiveSearchIndex;
class MoveNotice;
class PreviousVisitRow;
class RenderScheduler;
class ReorderColumn;
class ScanBurst;
class ScheduledRowCard;
class ScrollView;
class TextField;
class ThemedLabel;

// The check-in desk: the day's registrations in sections by stage, with the
// counts and the estimated wait above them, the viewed day, a search (typed or
// scanned), the reservations about to start, and earlier visits to re-register.
// Staff check guests in, send them back, cancel and restore them, and reorder
// the two waiting lists by dragging or from the keyboard (Alt+Up / Alt+Down on a
// focused card).
//
// It keeps only the search, the folded sections and the field's text; the rest
// is AppState's, and a poll that changed nothing touches no widget.
class HostStation : public QWidget {
    Q_OBJECT
public:
    explicit HostStation(AppState& state, QWidget* parent = nullptr);
    ~HostStation() override;

    // Where the schedule strip stands: between the counts and the day's
    // navigation.
    QVBoxLayout* scheduleSlot() const { return scheduleSlot_; }

    // For tests, the gallery and the benchmark: what is shown, after any pending
    // render.
    void renderNow();
    const QString& searchTerm() const { return searchTerm_; }
    const QSet<QString>& collapsedSections() const { return collapsed_; }
    bool twoColumns() const { return twoColumns_; }
    HostStatsBar* statsBar() const { return stats_; }
    TextField* searchField() const { return field_; }
    IconButton* scanButton() const { return scan_; }
    ThemedLabel* scanHint() const { return scanHint_; }
    Button* walkInButton() const { return walkIn_; }
    Button* scheduleButton() const { return schedule_; }
    Button* testButton() const { return test_; }
    Button* previousDayButton() const { return prev_; }
    Button* todayButton() const { return today_; }
    Button* nextDayButton() const { return next_; }
    ThemedLabel* dateLabel() const { return date_; }
    MoveNotice* moveNotice() const { return notice_; }
    // The section of a key, or null; shown or not.
    HostSectionFrame* section(const QString& key) const;
    HostCard* cardFor(qint64 id) const;
    // The cards of a section in their shown order.
    QList<HostCard*> cardsOf(const QString& key) const;
    ReorderColumn* reorderColumn(const QString& key) const;
    ScheduledRowCard* scheduledRow(int index) const;
    PreviousVisitRow* previousVisitRow(qint64 id) const;
    // The code a scan found goes where a typed search goes.
    void applyScan(const QString& scanned);
    // Widgets the last render changed (0 for a poll that brought nothing new).
    int lastRenderChanges() const { return changes_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One section of registrations.
    struct RegistrationSection {
        HostSectionFrame* frame = nullptr;
        KeyedList<qint64>* list = nullptr;  // sections without dragging
        ReorderColumn* column = nullptr;    // the two waiting lists
        QHash<qint64, HostCard*> cards;     // of the column
        std::vector<qint64> ids;            // of the column, in order
        // Cards of the section's registrations that the search leaves out of the
        // column, kept hidden so that typing and clearing the field makes none.
        QHash<qint64, HostCard*> spare;
    };

    void render();
    void renderSections(const HostSections& all);
    void renderList(RegistrationSection& section, const QString& key,
                    const QList<Registration>& rows);
    void renderColumn(RegistrationSection& section, const QString& key,
                      const QList<Registration>& all);
    void renderScheduled(const QList<ScheduledRow>& rows);
    void renderPreviousVisits(const QList<Registration>& found);
    void placeSections();
    HostCard* makeCard(const Registration& registration, const QString& key);
    void count(bool changed) { changes_ += changed ? 1 : 0; }
    // Whether the search shows the day's registration.
    bool found(const Registration& registration) const;

    void typed(const QString& text);
    void toggle(const QString& key);
    void changeDate(int days);
    void showDetail(const Registration& registration, const QString& key);
    void primaryAction(const Registration& registration, const QString& key);
    void moveRequested(const QString& key, int from, int onto);
    void scanPressed();
    void openSchedule();

    // The desk's actions: each waits for its call, then reloads.
    QCoro::Task<> stageMove(StageMove move, qint64 id);
    QCoro::Task<> confirmCancel(Registration registration);
    QCoro::Task<> reorder(QList<qint64> ids);
    QCoro::Task<> scheduleCheckIn(ScheduledRow row);
    QCoro::Task<> scheduleArrive(ScheduledRow row);
    QCoro::Task<> reschedule(Registration registration);
    QCoro::Task<> createTest();
    QCoro::Task<> scanWithScanner();
    QCoro::Task<> edit(Registration registration);

    AppState& state_;

    QString searchTerm_;
    RegistrationSearchIndex day_{kHostSearchFields};  // the viewed day's, while searching
    QSet<qint64> found_;   // the ids of those the search finds
    QSet<QString> collapsed_;
    bool twoColumns_ = false;
    int changes_ = 0;

    ScrollView* scroll_;
    QWidget* content_;
    HostStatsBar* stats_;
    QVBoxLayout* scheduleSlot_;
    Button* prev_;
    Button* today_;
    ThemedLabel* date_;
    Button* next_;
    TextField* field_;
    IconButton* scan_;
    Button* schedule_;
    Button* walkIn_;
    Button* test_;
    ThemedLabel* scanHint_;
    QTimer* scanHintTimer_;
    MoveNotice* notice_;
    HostSectionFrame* previousFrame_;
    KeyedList<qint64>* previous_;
    HostSectionFrame* scheduledFrame_;
    KeyedList<QString>* scheduled_;
    QHash<QString, RegistrationSection> sections_;
    QVBoxLayout* left_;
    QVBoxLayout* right_;
    ScanBurst* burst_ = nullptr;
    RenderScheduler* renderer_;
    LiveSearchIndex* allTime_;  // of every day's registrations

    // What the last render showed, to leave alone what has not changed. A
    // keystroke brings the same list and configuration: the cards then stay as
    // they are and only the search decides what shows.
    QList<Registration> rendered_;
    StationConfig renderedConfig_;
    HostSections sectioned_;  // rendered_ in sections
    bool cardsCurrent_ = false;
    // A keystroke's render: each section shows its first matches only.
    bool firstRowsOnly_ = false;
    std::optional<QString> shownDate_;
    std::optional<QString> shownMessage_;
};

}  // namespace vorn
