/*
 * Draws the flow board: a headline with a bottleneck banner, and a row per stage with its figures
 * and a small chart of the last hour. Data runs one way: FlowSummary and FlowStagesView take a
 * whole FlowBoardView and pass its parts down through setText(), setRow() and setValues(). Those
 * three keep a copy to paint from and return early when nothing changed, so the same view can be
 * set repeatedly without new repaints or announcements. The figures and the choice of bottleneck
 * arrive ready-made in the view.
 */
#include "stations/flow_board.h"

#include "kit/kit_style.h"
#include "kit/live_region.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr double kRadius = 12;
constexpr int kDotColumn = 30;

void paintPanel(QPainter& p, const QRectF& box, std::optional<QColor> outline = {})
{
    QPainterPath shape;
    // The extra pixel left free at the bottom is for the shadow, the same shape moved down by one.
    // In a box 80 high the panel spans 1 to 78 and the shadow 2 to 79, so just its lower edge
    // shows.
    shape.addRoundedRect(box.adjusted(1, 1, -1, -2), kRadius, kRadius);
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 0x14));
    p.fillPath(shape, AppPalette::current().panel);
    if (outline) {
        p.setPen(QPen(*outline, 3));
        p.drawPath(shape);
    }
}

QColor bottleneckColor()
{
    return tintColor(Tint::orange);
}

}  // namespace

// --- FlowChart --------------------------------------------------------------------------

FlowChart::FlowChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(56);
    kit::followPalette(this);
}

// Takes one value per minute, oldest at the left. A negative value means that the minute has none
// and leaves a gap, while 0 is a real value on the base line.
void FlowChart::setValues(const QList<int>& values, Tint tint)
{
    if (values == values_ && tint == tint_) {
        return;
    }
    values_ = values;
    tint_ = tint;
    update();
}

void FlowChart::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 14, -4, -4);
    p.setPen(QPen(palette.separator, 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());

    int highest = 0;
    for (int v : values_) {
        highest = std::max(highest, v);
    }
    // The scale is at least 4, so a quiet hour does not look like a busy one and an hour of zeros
    // does not divide by zero. In the 38 pixels between the labels and the base line, a highest
    // value of 1 rises 9.5, while the label still says 1.
    const double scale = std::max(highest, 4);
    p.setFont(fonts::sized(10));
    p.setPen(palette.textSecondary);
    p.drawText(QRectF(rect()).adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop,
               tr("max %1").arg(highest));
    p.drawText(QRectF(rect()).adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignTop, tr("1 h"));
    // The step below divides by the number of values less one, so a line needs at least two. The
    // base line and the labels are already drawn by then.
    if (values_.size() < 2) {
        return;
    }
    const QColor colour = tintColor(tint_);
    // The first value sits on the left edge and the last on the right: 60 values across 590 pixels
    // stand 10 apart.
    const double step = area.width() / static_cast<double>(values_.size() - 1);
    // Each stretch of minutes with values is one shape; a minute without is a gap.
    QPainterPath line;
    QPainterPath fill;
    bool open = false;
    QPointF first;
    QPointF last;
    // Ends the open shape by going down to the base line under its last point, back along it to
    // below its first point, and closing. Only the fill gets these edges; the line stays open.
    // With no shape open, as on a second gap in a row, it does nothing.
    const auto close = [&] {
        if (open) {
            fill.lineTo(last.x(), area.bottom());
            fill.lineTo(first.x(), area.bottom());
            fill.closeSubpath();
        }
        open = false;
    };
    // The values 3, 5, -1, 2, 4 give two shapes, one from the first two points and one from the
    // last two. The gap keeps its width, because the position comes from the index.
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (values_[i] < 0) {
            close();
            continue;
        }
        const QPointF point(area.left() + step * static_cast<double>(i),
                            area.bottom() - area.height() * values_[i] / scale);
        if (!open) {
            line.moveTo(point);
            fill.moveTo(point);
            first = point;
            open = true;
        } else {
            line.lineTo(point);
            fill.lineTo(point);
        }
        last = point;
    }
    // A stretch that reaches the newest minute has no gap after it, so it is closed here.
    close();
    p.fillPath(fill, kit::withOpacity(colour, 0.18));
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}

// --- FlowStageRow -------------------------------------------------------------------------

FlowStageRow::FlowStageRow(QWidget* parent)
    : QWidget(parent),
      title_(new ThemedLabel({}, TextRole::text, fonts::sized(17, QFont::DemiBold))),
      subtitle_(new ThemedLabel({}, TextRole::secondary, fonts::sized(13))),
      chart_(new FlowChart)
{
    kit::followPalette(this);
    auto* row = new QHBoxLayout(this);
    // The left margin keeps the labels clear of the stage's dot, which paintEvent() draws from 12
    // to 22 in the 30 pixels left free.
    row->setContentsMargins(kDotColumn, 10, 14, 10);
    row->setSpacing(14);

    auto* name = new QVBoxLayout;
    name->setSpacing(2);
    name->addStretch(1);
    name->addWidget(title_);
    name->addWidget(subtitle_);
    name->addStretch(1);
    auto* nameBox = new QWidget;
    nameBox->setLayout(name);
    nameBox->setFixedWidth(190);
    row->addWidget(nameBox);

    for (size_t i = 0; i < values_.size(); ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        // The fourth figure is the one setRow() colours for a bottleneck. It has smaller type, and
        // its column is wider and takes twice the stretch of the others.
        values_[i] =
            new ThemedLabel({}, TextRole::text, fonts::sized(i == 3 ? 17 : 22, QFont::Bold));
        values_[i]->setWordWrap(true);
        captions_[i] = new ThemedLabel({}, TextRole::secondary, fonts::sized(11));
        column->addStretch(1);
        column->addWidget(values_[i]);
        column->addWidget(captions_[i]);
        column->addStretch(1);
        auto* box = new QWidget;
        box->setLayout(column);
        box->setMinimumWidth(i == 3 ? 130 : 86);
        row->addWidget(box, i == 3 ? 2 : 1);
    }
    row->addWidget(chart_, 3);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(80);
}

void FlowStageRow::setRow(const FlowRowView& row)
{
    if (row == row_) {
        return;
    }
    row_ = row;
    title_->setText(row_.title);
    subtitle_->setText(row_.subtitle);
    // Labels and figures are paired by index, so row_.figures needs at least as many entries as
    // values_.
    for (size_t i = 0; i < values_.size(); ++i) {
        const FlowFigureView& figure = row_.figures[i];
        values_[i]->setText(figure.value);
        values_[i]->setAccessibleName(figure.accessibleName);
        captions_[i]->setText(figure.caption);
    }
    values_[0]->setColor(tintColor(row_.tint));
    // Set in both cases because the row widget is reused: without the empty value, a stage that is
    // no longer the bottleneck would stay orange.
    values_[3]->setColor(row_.bottleneck ? std::optional<QColor>(bottleneckColor()) : std::nullopt);
    chart_->setValues(row_.lastHour, row_.tint);
    chart_->setAccessibleName(row_.chartName);
    // Both texts go into a single arg() call, which fills the places in one pass, so a title that
    // itself contains "%2" is left as it is.
    setAccessibleName(row_.bottleneck ? tr("%1, %2, the bottleneck").arg(row_.title, row_.subtitle)
                                      : tr("%1, %2").arg(row_.title, row_.subtitle));
    update();  // the outline and the dot
}

void FlowStageRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(rect()),
               row_.bottleneck ? std::optional<QColor>(bottleneckColor()) : std::nullopt);
    p.setPen(Qt::NoPen);
    p.setBrush(tintColor(row_.tint));
    p.drawEllipse(QRectF(12, height() / 2.0 - 5, 10, 10));
}

// --- FlowBottleneckBanner -----------------------------------------------------------------

FlowBottleneckBanner::FlowBottleneckBanner(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    kit::followPalette(this);
}

void FlowBottleneckBanner::setText(const QString& title, const QString& detail)
{
    // Ends here for an unchanged text, so a repeated update is not read out again.
    if (title == title_ && detail == detail_) {
        return;
    }
    title_ = title;
    detail_ = detail;
    // Said as soon as it changes, so the manager hears a new bottleneck too.
    announce(this, tr("%1. %2").arg(title_, detail_));
    update();
}

QSize FlowBottleneckBanner::sizeHint() const
{
    // The 28 is the padding paintEvent() uses: 12 above, 4 between the lines and 12 below. The
    // constructor fixes the height from this, so the two have to change together.
    return {600, QFontMetrics(fonts::sized(34, QFont::Bold)).height() +
                     QFontMetrics(fonts::sized(18)).height() + 28};
}

void FlowBottleneckBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, bottleneckColor());
    const QFont title = fonts::sized(34, QFont::Bold);
    const QFont detail = fonts::sized(18);
    const int titleHeight = QFontMetrics(title).height();
    p.setPen(Qt::white);
    p.setFont(title);
    const QRect inner = rect().adjusted(20, 12, -20, -12);
    // Both texts are kept to one line and cut with an ellipsis at the inner width, since the fixed
    // height leaves no room for wrapping.
    p.drawText(QRect(inner.left(), inner.top(), inner.width(), titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(title).elidedText(title_, Qt::ElideRight, inner.width()));
    p.setFont(detail);
    p.drawText(QRect(inner.left(), inner.top() + titleHeight + 4, inner.width(),
                     inner.height() - titleHeight - 4),
               Qt::AlignLeft | Qt::AlignTop,
               QFontMetrics(detail).elidedText(detail_, Qt::ElideRight, inner.width()));
}

// --- FlowSummary --------------------------------------------------------------------------

FlowSummary::FlowSummary(QWidget* parent)
    : QWidget(parent),
      headline_(new ThemedLabel({}, TextRole::heading, fonts::sized(28, QFont::Bold))),
      banner_(new FlowBottleneckBanner)
{
    headline_->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(headline_);
    column->addWidget(banner_);
    banner_->hide();
}

void FlowSummary::setView(const FlowBoardView& view)
{
    if (headline_->text() != view.toSanta) {
        headline_->setText(view.toSanta);
        headline_->setAccessibleName(view.toSanta);
    }
    // Without a bottleneck the banner keeps its last text and is just hidden.
    if (view.bottleneckTitle) {
        banner_->setText(*view.bottleneckTitle, view.bottleneckDetail);
    }
    banner_->setVisible(view.bottleneckTitle.has_value());
}

// --- FlowStagesView -----------------------------------------------------------------------

FlowStagesView::FlowStagesView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < flowStageCount; ++i) {
        auto* row = new FlowStageRow;
        rows_.append(row);
        column->addWidget(row);
    }
}

void FlowStagesView::setView(const FlowBoardView& view)
{
    // Rows are matched by position, and the double bound keeps a view with more or fewer rows than
    // there are widgets from reading past either list.
    for (qsizetype i = 0; i < rows_.size() && i < view.rows.size(); ++i) {
        rows_[i]->setRow(view.rows[i]);
    }
}

}  // namespace vorn
