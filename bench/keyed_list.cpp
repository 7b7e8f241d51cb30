// The keyed list under the load of a busy station: 1,000 rows. First render,
// an unchanged re-render (what every 3-second poll does), one row changed, one
// row moved to the top; and, as the baseline, the same rows put into a
// QVBoxLayout.

#include "kit/keyed_list.h"
#include "kit/scroll_view.h"
#include "widget_bench.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Each benchmark pushes a list of records through Screen::render, which gives the keyed list a key
// per record, a way to build a row and a way to update one. The re-render benchmarks build their
// screen and paint it once before the loop, so the loop times updates to existing rows. The
// first-render pair instead builds a new window in every iteration, with the timer paused around
// setup and teardown.
constexpr int kRows = 1000;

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
    bool set(const Record& r)
    {
        // An equal record returns before update(), so no repaint is requested for that row; the
        // result tells the caller whether anything changed.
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
        // The fill stops 8 pixels above the bottom: a row 64 high paints 56 and leaves the rest as
        // the gap to the next card.
        p.fillRect(rect().adjusted(0, 0, 0, -8), QColor(0xFF, 0xFF, 0xFF));
        p.drawText(QRect(16, 8, width() - 32, 24), Qt::AlignLeft, record_.name);
        p.drawText(QRect(16, 32, width() - 32, 20), Qt::AlignLeft, record_.detail);
    }

private:
    Record record_;
};

QList<Record> records()
{
    QList<Record> list;
    list.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Ids run from 1000 to 1999 without repeats, as they serve as the keys in render().
        list.append({1000 + i, QStringLiteral("Guest %1").arg(i),
                     QStringLiteral("A%1 \u00b7 Group of 3").arg(i)});
    }
    return list;
}

struct Screen {
    vorn::bench::BenchWindow window{{800, 900}};
    vorn::KeyedList<qint64>* list = new vorn::KeyedList<qint64>;

    Screen()
    {
        window.add(new vorn::ScrollView(list));
        window.show();
        // Handles the events of showing the empty window now, so they don't count towards the
        // first render.
        QCoreApplication::processEvents();
    }

    void render(const QList<Record>& items)
    {
        list->setItems(
            items, [](const Record& r) { return r.id; },
            [](const Record& r) { return new CardRow(r); },
            [](CardRow* row, const Record& r) { return row->set(r); });
    }
};

void BM_FirstRender(benchmark::State& state)
{
    const QList<Record> items = records();
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        screen->render(items);
        screen->window.paint();
        state.PauseTiming();
        screen.reset();
        // Destroys what was queued with deleteLater() while the timer is paused, so it can't
        // burden a later iteration.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond);

void BM_FirstRenderVBoxLayoutBaseline(benchmark::State& state)
{
    const QList<Record> items = records();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<vorn::bench::BenchWindow>(QSize(800, 900));
        auto* content = new QWidget;
        window->add(new vorn::ScrollView(content));
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // The layout is created inside the timed part, on a window already shown, so building,
        // laying out and painting all count.
        auto* column = new QVBoxLayout(content);
        for (const Record& r : items) {
            column->addWidget(new CardRow(r));
        }
        window->paint();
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
    screen.render(items);
    screen.window.paint();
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
    screen.window.paint();
    int n = 0;
    for (auto _ : state) {
        // The counter gives a new text each time ("changed 1", "changed 2"); a repeated text would
        // compare equal in CardRow::set and measure an unchanged render.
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
    screen.window.paint();
    for (auto _ : state) {
        // The first pass brings id 1999 to the top, the next 1998, so each iteration moves one row
        // while the records themselves stay equal.
        items.move(items.size() - 1, 0);
        screen.render(items);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OneRowMovedToTop)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main().
VORN_WIDGET_BENCHMARK_MAIN()
