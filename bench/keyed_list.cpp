// The keyed list under the load of a busy station: 1,000 rows. First render,
// an unchanged re-render (what every 3-second poll does), one row changed, one
// row moved to the top; and, as the baseline, the same rows put into a
// QVBoxLayout.

#include "kit/keyed_list.h"
#include "kit/scroll_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kRows = 1000;

// The defaulted comparison covers all three fields; CardRow::set() relies on it to tell a changed
// record from an equal one.
struct Record {
    qint64 id;
    QString name;
    QString detail;
    bool operator==(const Record&) const = default;
};

// A row painted by hand, as the queue card is: holds its record, compares on update.
class CardRow : public QWidget {
public:
    explicit CardRow(const Record& r) : record_(r) {}
    // Gives true only if the record differed. An equal record returns early, without a copy or a
    // paint request; update() merely queues the paint, which comes with later events.
    bool set(const Record& r)
    {
        if (r == record_) {
            return false;
        }
        record_ = r;
        update();
        return true;
    }
    QSize sizeHint() const override { return {400, 64}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The bottom 8 pixels stay unfilled as the gap between cards: at the hinted height of 64
        // the white card is 56 high.
        p.fillRect(rect().adjusted(0, 0, 0, -8), QColor(0xFF, 0xFF, 0xFF));
        p.drawText(QRect(16, 8, width() - 32, 24), Qt::AlignLeft, record_.name);
        p.drawText(QRect(16, 32, width() - 32, 20), Qt::AlignLeft, record_.detail);
    }

private:
    Record record_;
};

// Ids run from 1000 to 1999 without repeats, as the list uses them for its keys.
QList<Record> records()
{
    QList<Record> list;
    list.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        list.append({1000 + i, QStringLiteral("Guest %1").arg(i),
                     QStringLiteral("A%1 \u00b7 Group of 3").arg(i)});
    }
    return list;
}

// The window opens with an empty list, so a benchmark can leave this setup out of its timing; rows
// come only with render().
struct Screen {
    QWidget window;
    vorn::KeyedList<qint64>* list = new vorn::KeyedList<qint64>;

    Screen()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new vorn::ScrollView(list));
        window.resize(800, 900);
        window.show();
        QCoreApplication::processEvents();
    }

    // The callbacks give a record's key, make a row for a record, and bring an existing row up to
    // date, passing on from set() whether it changed.
    void render(const QList<Record>& items)
    {
        list->setItems(
            items, [](const Record& r) { return r.id; },
            [](const Record& r) { return new CardRow(r); },
            [](CardRow* row, const Record& r) { return row->set(r); });
    }
};

// Until the screen is painted, so that the cost of showing the rows counts too.
void paintNow(QWidget& window)
{
    // Delivers posted layout requests before the synchronous repaint, so rows are painted where
    // the layout put them.
    QCoreApplication::processEvents();
    window.repaint();
}

void BM_FirstRender(benchmark::State& state)
{
    const QList<Record> items = records();
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        screen->render(items);
        paintNow(screen->window);
        state.PauseTiming();
        screen.reset();
        // Flushes deleteLater() deletions while the clock is paused; without an event loop they
        // would otherwise stay pending into later iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond);

// The same records and row class as BM_FirstRender, but each row is added to a plain layout. The
// scroll view and its empty content are ready before the timing starts; making the column layout
// is timed.
void BM_FirstRenderVBoxLayoutBaseline(benchmark::State& state)
{
    const QList<Record> items = records();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QWidget>();
        auto* content = new QWidget;
        auto* outer = new QVBoxLayout(window.get());
        outer->addWidget(new vorn::ScrollView(content));
        window->resize(800, 900);
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        auto* column = new QVBoxLayout(content);
        for (const Record& r : items) {
            column->addWidget(new CardRow(r));
        }
        paintNow(*window);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRenderVBoxLayoutBaseline)->Unit(benchmark::kMillisecond);

void BM_UnchangedRender(benchmark::State& state)
{
    Screen screen;
    const QList<Record> items = records();
    // Makes and paints the rows before the loop, so the iterations measure only a repeat with
    // equal records, for which set() gives false.
    screen.render(items);
    paintNow(screen.window);
    for (auto _ : state) {
        screen.render(items);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UnchangedRender)->Unit(benchmark::kMicrosecond);

void BM_OneRowChanged(benchmark::State& state)
{
    Screen screen;
    QList<Record> items = records();
    screen.render(items);
    paintNow(screen.window);
    int n = 0;
    for (auto _ : state) {
        // The counter makes the text new on each pass ("changed 1", "changed 2"); a fixed text
        // would differ only the first time, and later passes would measure an unchanged render.
        items[5].detail = QStringLiteral("changed %1").arg(++n);
        screen.render(items);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OneRowChanged)->Unit(benchmark::kMicrosecond);

void BM_OneRowMovedToTop(benchmark::State& state)
{
    Screen screen;
    QList<Record> items = records();
    screen.render(items);
    paintNow(screen.window);
    for (auto _ : state) {
        // The last record goes to the front with its id and texts intact, so only the order
        // changes: ids 1000 to 1999 become 1999, 1000 to 1998, and the next pass puts 1998 on top.
        // The move itself is timed too.
        items.move(items.size() - 1, 0);
        screen.render(items);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OneRowMovedToTop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when Qt chooses the platform plugin;
    // the run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
