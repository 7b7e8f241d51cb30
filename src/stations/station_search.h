#pragma once

#include "kit/keyed_list.h"
#include "stations/station_search_model.h"

#include <QCoroTask>
#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;

namespace vorn {

class AppState;
class LiveSearchIndex;
class RenderScheduler;
class RoundedPanel;
class ScrollView;
class SearchResultTile;
class SectionHeader;
class TextField;
class ThemedLabel;

// The search above the camera, preview and checkout queues. Staff type a name,
// code, e-mail, phone number or booking reference and see the viewed day's
// matches, then earlier days' (both at most 10), and, when nothing here matches,
// the online bookings the Core's cloud lookup finds. "Start Here" pulls a
// registration to this station; "Check In" checks a cloud booking in.
//
// Typing never waits on the network: the all-time list and the cloud lookup run
// on their own, the lookup after a pause in typing, and an answer that arrives
// after a newer lookup started is dropped.
class StationSearch : public QWidget {
    Q_OBJECT
public:
    // `station`: where "Start Here" moves a registration ("camera", "preview",
    // "checkout").
    StationSearch(QString station, AppState& state, QWidget* parent = nullptr);

    const QString& station() const { return station_; }
    TextField* field() const { return field_; }

    // For tests and the gallery: what is shown, after any pending render.
    void renderNow();
    const SearchResults& results() const { return shown_; }
    const QString& query() const { return query_; }
    // The wait before the pending cloud lookup starts; none when none is pending.
    std::optional<std::chrono::milliseconds> pendingLookup() const;
    // Starts the pending cloud lookup now (tests; the gallery).
    void lookUpNow();
    SearchResultTile* todayTile(qint64 id) const;
    SearchResultTile* previousDaysTile(qint64 id) const;
    QList<SearchResultTile*> cloudTiles() const;
    // The refusal line, the "Checking the cloud…" line and the no-matches line.
    ThemedLabel* refusalLine() const { return refusalText_; }
    ThemedLabel* checkingLine() const { return checking_; }
    ThemedLabel* noMatchesLine() const { return noMatches_; }
    QWidget* resultArea() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void typed(const QString& text);
    QCoro::Task<> lookUp();
    QCoro::Task<> startHere(Registration registration);
    QCoro::Task<> checkIn(BookingMatch match);
    void clearInput();
    void render();
    void orderTabStops();
    void fitHeight();

    QString station_;
    AppState& state_;

    // What staff typed, lower-cased and trimmed, and the cloud part's state.
    QString query_;
    QList<BookingMatch> cloudMatches_;
    bool searchingCloud_ = false;
    bool lastLookupByName_ = false;
    quint64 lookupSeq_ = 0;
    std::optional<QString> cloudRefusal_;
    QTimer* debounce_;

    TextField* field_;
    RoundedPanel* panel_;
    ScrollView* scroll_;
    QWidget* content_;
    KeyedList<qint64>* today_;
    SectionHeader* previousHeader_;
    KeyedList<qint64>* previous_;
    ThemedLabel* checking_;
    QWidget* refusal_;
    ThemedLabel* refusalIcon_;
    ThemedLabel* refusalText_;
    SectionHeader* cloudHeader_;
    KeyedList<QString>* cloud_;
    ThemedLabel* noMatches_;
    SearchResults shown_;
    bool rendered_ = false;
    RenderScheduler* renderer_;
    LiveSearchIndex* allTime_;  // of every day's registrations
};

}  // namespace vorn
