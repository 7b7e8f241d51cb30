#pragma once

#include "kit/keyed_list.h"
#include "models/registration.h"
#include "stations/entitlements_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>
#include <tuple>

class QSlider;
class QStackedLayout;
class QVBoxLayout;

namespace vorn {

class AppState;
class Button;
class EmptyState;
class ListRow;
class LiveSearchIndex;
class NavigationBar;
class RenderScheduler;
class ScrollView;
class SectionHeader;
class Spinner;
class TextField;
class ThemedLabel;

// The entitlements desk: the day's completed customers, a search over every
// customer, and for one customer the photo entitlements available and a way to
// add more. It works only while the Core has entitlements switched on.
class EntitlementsStation : public QWidget {
    Q_OBJECT
public:
    explicit EntitlementsStation(AppState& state, QWidget* parent = nullptr);

    void renderNow();
    TextField* searchField() const { return search_; }
    SectionHeader* heading() const { return heading_; }
    EmptyState* emptyState() const { return empty_; }
    // The "turned off" state stands alone while entitlements are off.
    bool showsTurnedOff() const;
    QList<qint64> shownIds() const;
    // The card of a listed customer, or null.
    ListRow* cardFor(qint64 id) const;

    // Pushes the detail page of a customer.
    void open(const Registration& registration);

private:
    void typed(const QString& text);
    void render();
    // Builds the next cards once the page is scrolled near the last one built.
    void growNearTheEnd();

    AppState& state_;
    QString query_;
    QStackedLayout* stack_;
    QWidget* turnedOff_;
    QWidget* page_;
    ScrollView* scroll_;
    TextField* search_;
    SectionHeader* heading_;
    KeyedList<qint64>* list_;
    EmptyState* empty_;
    RenderScheduler* renderer_;
    LiveSearchIndex* allTime_;  // of every day's registrations, made on a worker
    // What the list was found from, so that a poll that changed nothing scans
    // nothing: the query and the two lists (shared, not copied).
    struct Found {
        QString query;
        QList<Registration> today;
        QList<Registration> allTime;      // the list searched: the one indexed
        QList<const Registration*> rows;  // into the two lists above
    };
    std::optional<Found> found_;
    // A search over a season can match thousands: the cards are built as the page
    // is scrolled towards them, this many so far.
    qsizetype built_;
};

// One customer's entitlements: the count box, and the presets or the slider
// that add more as the Core's entitlement settings say.
class EntitlementsDetailPage : public QWidget {
    Q_OBJECT
public:
    EntitlementsDetailPage(AppState& state, Registration registration, QWidget* parent = nullptr);

    const EntitlementsDetail& detail() const { return detail_; }
    NavigationBar* navigationBar() const { return bar_; }
    QWidget* countBox() const { return countBox_; }
    ThemedLabel* availableLabel() const { return available_; }
    ThemedLabel* countsLineLabel() const { return countsLine_; }
    ThemedLabel* errorLabel() const { return error_; }
    ThemedLabel* successLabel() const { return success_; }
    // The controls shown now (empty or null when not shown).
    const QList<Button*>& presetButtons() const { return presets_; }
    QSlider* slider() const { return slider_; }
    Button* addButton() const { return add_; }
    // Shown without a photo code.
    EmptyState* noCodeState() const { return noCode_; }

    QCoro::Task<> loadCounts();
    QCoro::Task<> add(qint64 amount);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void buildControls();

    AppState& state_;
    Registration registration_;
    EntitlementsDetail detail_;

    NavigationBar* bar_;
    EmptyState* noCode_ = nullptr;
    QWidget* countBox_ = nullptr;
    Spinner* countSpinner_ = nullptr;
    ThemedLabel* available_ = nullptr;
    ThemedLabel* countsLine_ = nullptr;
    ThemedLabel* error_ = nullptr;
    ThemedLabel* success_ = nullptr;
    Spinner* addSpinner_ = nullptr;
    QWidget* controls_ = nullptr;
    QVBoxLayout* addColumn_ = nullptr;
    QList<Button*> presets_;
    QSlider* slider_ = nullptr;
    ThemedLabel* sliderValue_ = nullptr;
    Button* add_ = nullptr;
    // What the controls were built for: the mode, the presets, the slider's top.
    std::optional<std::tuple<QString, QList<qint64>, qint64>> builtFor_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
