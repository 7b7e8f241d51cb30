/*
 * Paints the manager's board and keeps it in step with AppState. Each change reported by the state
 * leads through the scheduler to render(), which builds fresh rows with overviewTiles() and
 * stageBreakdown() and hands them to the views; these compare them with what they hold and repaint
 * only on a difference. render() ends in showFlow(), which feeds the flow recorder and passes its
 * figures to the two flow views. The views hold only the last values given to them, so painting
 * never reads the state.
 */
#include "stations/overview_station.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/scroll_view.h"
#include "kit/section_header.h"
#include "platform/system_info.h"
#include "services/app_state.h"
#include "services/flow_recorder.h"
#include "stations/entitlements_page.h"
#include "stations/flow_board.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr double kRadius = 12;
constexpr int kRowHeight = 48;
constexpr int kRowPad = 16;

// A rounded panel with a faint grey shadow one point down.
void paintPanel(QPainter& p, const QRectF& box)
{
    // The panel is one pixel shorter than its box so that the shadow, moved down by one, still
    // fits. In a box 96 high the panel covers 0 to 95 and the shadow 1 to 96.
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0, 0, 0, -1), kRadius, kRadius);
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 0x14));
    p.fillPath(shape, AppPalette::current().panel);
}

}  // namespace

// --- OverviewTileView ----------------------------------------------------------------

OverviewTileView::OverviewTileView(QWidget* parent) : QWidget(parent)
{
    kit::followPalette(this);
}

void OverviewTileView::setTile(const OverviewTile& tile)
{
    // Equality covers label, value and tint, so a poll with the same numbers costs neither a
    // repaint nor a new accessible name.
    if (tile == tile_) {
        return;
    }
    tile_ = tile;
    setAccessibleName(QStringLiteral("%1: %2").arg(tile_.label).arg(tile_.value));
    update();
}

void OverviewTileView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(rect()));
    const QFont number = fonts::sized(32, QFont::Bold);
    const QFont label = fonts::sized(12);
    const int numberHeight = QFontMetrics(number).height();
    const int labelHeight = QFontMetrics(label).height();
    // Centres number and label as one block with a gap of 2. With a height of 96 and lines of 38
    // and 15, top is 41 / 2 = 20, the number ends at 58 and the label starts at 60.
    const int top = (height() - numberHeight - labelHeight - 2) / 2;
    p.setFont(number);
    p.setPen(tintColor(tile_.tint));
    p.drawText(QRect(4, top, width() - 8, numberHeight), Qt::AlignCenter,
               QString::number(tile_.value));
    p.setFont(label);
    p.setPen(AppPalette::current().textSecondary);
    p.drawText(QRect(4, top + numberHeight + 2, width() - 8, labelHeight), Qt::AlignCenter,
               tile_.label);
}

// --- StageBreakdownView -------------------------------------------------------------------

StageBreakdownView::StageBreakdownView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kit::followPalette(this);
}

void StageBreakdownView::setStats(const QList<StationStat>& stats)
{
    if (stats == stats_) {
        return;
    }
    // Must be worked out before stats_ is overwritten, or the sizes would always match and the
    // height would never be set.
    const bool resized = stats.size() != stats_.size();
    stats_ = stats;
    QStringList spoken;
    for (const StationStat& s : stats_) {
        spoken.append(QStringLiteral("%1: %2").arg(s.label).arg(s.count));
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    if (resized) {
        setFixedHeight(sizeHint().height());
    }
    update();
}

QSize StageBreakdownView::sizeHint() const
{
    // The extra 8 is a margin of 4 above the first row and 4 below the last, matching the start
    // value of top in paintEvent(). Seven rows give 7 * 48 + 8 = 344.
    return {400, static_cast<int>(stats_.size()) * kRowHeight + 8};
}

void StageBreakdownView::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(rect()));
    const QFont label = fonts::sized(14);
    const QFont count = fonts::sized(18, QFont::Bold);
    int top = 4;
    for (qsizetype i = 0; i < stats_.size(); ++i) {
        const StationStat& s = stats_[i];
        const QColor colour = tintColor(s.tint);
        // Separators run only between rows and start at x = 38, where the labels start. The half
        // pixel puts the one-pixel line on the middle of a pixel row.
        if (i > 0) {
            p.setPen(QPen(palette.separator, 1));
            p.drawLine(QPointF(kRowPad + 22, top + 0.5), QPointF(width() - kRowPad, top + 0.5));
        }
        // The separator and the previous row's text leave a pen behind, which would outline the
        // dot.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(kRowPad, top + (kRowHeight - 10) / 2.0, 10, 10));
        p.setFont(label);
        p.setPen(palette.text);
        p.drawText(QRect(kRowPad + 22, top, width() / 2, kRowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, s.label);
        p.setFont(count);
        p.setPen(colour);
        // Starts at mid-width and ends kRowPad short of the edge: at a width of 400 it spans 200
        // to 384, so counts line up on the right.
        p.drawText(QRect(width() / 2, top, width() / 2 - kRowPad, kRowHeight),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(s.count));
        top += kRowHeight;
    }
}

// --- OverviewStation ----------------------------------------------------------------------

OverviewStation::OverviewStation(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      tileRow_(new QWidget),
      breakdown_(new StageBreakdownView),
      entitlements_(new Button(tr("Entitlements"), Button::Kind::filled)),
      flow_(std::make_unique<FlowRecorder>(flowHistoryPath(state), state.clock())),
      flowSummary_(new FlowSummary),
      flowHeader_(new SectionHeader(tr("Flow Today"))),
      flowStages_(new FlowStagesView),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* tiles = new QHBoxLayout(tileRow_);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(12);
    // One view for each of the four entries overviewTiles() returns, in the same order. The equal
    // stretch gives them equal shares of the row.
    for (int i = 0; i < 4; ++i) {
        auto* tile = new OverviewTileView;
        tiles_.append(tile);
        tiles->addWidget(tile, 1);
    }
    column->addWidget(flowSummary_);
    column->addWidget(tileRow_);
    column->addWidget(breakdown_);
    column->addWidget(flowHeader_);
    column->addWidget(flowStages_);
    column->addWidget(entitlements_);
    column->addStretch(1);
    // The navigator is looked up at the click, not here, because the station has not been placed
    // in one while it is being built. Without a navigator the click does nothing.
    connect(entitlements_, &QAbstractButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->push(entitlementsPage(state_));
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScrollView(content));

    renderer_->follow(&state_, &AppState::changed);
    // Fills the board at once instead of waiting for the first change. All widgets must exist by
    // now, since render() touches them without null checks.
    render();
}

// Defined here because the header only forward-declares FlowRecorder, and unique_ptr needs the
// complete type to delete it.
OverviewStation::~OverviewStation() = default;

// Static because the constructor needs the path while its members are still being initialised.
QString OverviewStation::flowHistoryPath(const AppState& state)
{
    return state.platform().system->applicationSupportDir() + QStringLiteral("/flow_history.json");
}

void OverviewStation::renderNow()
{
    renderer_->flush();
}

QList<OverviewTileView*> OverviewStation::tiles() const
{
    // isHidden() reads the row's own flag, as set by render(). isVisible() would also be false
    // while a parent is not yet on screen.
    return tileRow_->isHidden() ? QList<OverviewTileView*>() : tiles_;
}

void OverviewStation::render()
{
    const QList<OverviewTile> tiles =
        overviewTiles(state_.overview(), state_.registrations().size());
    tileRow_->setVisible(!tiles.isEmpty());
    // Bounded by both lists. When there are no stats the loop does not run, and the hidden tiles
    // keep their old values.
    for (qsizetype i = 0; i < tiles.size() && i < tiles_.size(); ++i) {
        tiles_[i]->setTile(tiles[i]);
    }
    breakdown_->setStats(stageBreakdown(state_.registrations()));
    entitlements_->setVisible(state_.entitlementConfig().enabled);
    showFlow();
}

void OverviewStation::showFlow()
{
    // Only a fresh answer about today is an observation: a lost Core leaves the last
    // lists in place, and another viewed day is not today's line.
    if (state_.connected() && state_.viewingToday() && state_.overview()) {
        flow_->observe(state_.registrations());
    }
    // The figures are read even when nothing was observed, so the flow views also get content
    // while the Core is out of reach.
    FlowBoardView view = flowBoardView(flow_->figures());
    // A view without rows is passed on even if it equals the stored one. flowView_ starts out
    // empty, and returning here then would leave both widgets without their first setView().
    if (view == flowView_ && !flowView_.rows.isEmpty()) {
        return;
    }
    flowView_ = std::move(view);
    flowSummary_->setView(flowView_);
    flowStages_->setView(flowView_);
}

}  // namespace vorn
