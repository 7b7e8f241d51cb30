/*
 * Turns the flow figures into finished, translated texts, so that a widget only has to show them.
 * flowBoardView goes through the stages in the order given and builds a row for each from
 * wordsFor, flowDurationText and chartName, with a spoken sentence beside each visible value. The
 * row whose stage equals figures.bottleneck also fills the banner texts. No state is kept between
 * calls.
 */
#include "stations/flow_board_model.h"

#include <QObject>

namespace vorn {

namespace {

struct StageWords {
    QString title;
    QString subtitle;
    QString servedBy;  // for the bottleneck line
    Tint tint;
};

// Titles are the stage names the cards show; the subtitle says whom the guests in
// the stage are waiting for, which is where a manager sends help.
StageWords wordsFor(FlowStage stage)
{
    switch (stage) {
        case FlowStage::checkedIn:
            return {QObject::tr("Checked In"), QObject::tr("waiting for the elf"),
                    QObject::tr("the elf"), Tint::accent};
        case FlowStage::elfDone:
            return {QObject::tr("Elf Done"), QObject::tr("waiting for the camera"),
                    QObject::tr("the camera"), Tint::purple};
        case FlowStage::camera:
            return {QObject::tr("Camera"), QObject::tr("waiting for preview"),
                    QObject::tr("preview"), Tint::teal};
        case FlowStage::preview:
            return {QObject::tr("Preview"), QObject::tr("waiting for checkout"),
                    QObject::tr("checkout"), Tint::indigo};
        case FlowStage::checkout:
            return {QObject::tr("Checkout"), QObject::tr("paying at checkout"),
                    QObject::tr("checkout"), Tint::orange};
    }
    // Reached only when the value matches none of the cases; the row then has empty texts.
    return {};
}

QString notEnoughData()
{
    return QObject::tr("not enough data yet");
}

QString chartName(const QString& title, const QList<int>& values, int now)
{
    // -1 lies below any count, so an empty list stays there and reads as no data, while an hour of
    // zeros gives 0 and is spoken with its figures.
    int highest = -1;
    for (int v : values) {
        highest = std::max(highest, v);
    }
    if (highest < 0) {
        return QObject::tr("%1: guests waiting over the last hour, no data yet").arg(title);
    }
    return QObject::tr("%1: guests waiting over the last hour, now %2, highest %3")
        .arg(title)
        .arg(now)
        .arg(highest);
}

}  // namespace

QString flowDurationText(qint64 seconds)
{
    if (seconds < 60) {
        return QObject::tr("%1 s").arg(seconds);
    }
    // Rounds to the nearest minute, halves up: 89 s gives 119 / 60 = 1, 90 s gives 120 / 60 = 2.
    // This comes before the hour test, so 3570 s becomes 60 minutes and reads "1 h", not "60 min".
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60) {
        return QObject::tr("%1 min").arg(minutes);
    }
    if (minutes % 60 == 0) {
        return QObject::tr("%1 h").arg(minutes / 60);
    }
    return QObject::tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

FlowBoardView flowBoardView(const FlowFigures& figures)
{
    FlowBoardView view;
    view.toSanta = toSantaText(figures);
    for (const FlowStageFigures& f : figures.stages) {
        const StageWords words = wordsFor(f.stage);
        FlowRowView row;
        row.stage = f.stage;
        row.title = words.title;
        row.subtitle = words.subtitle;
        row.tint = words.tint;
        row.bottleneck = figures.bottleneck == f.stage;

        const QString waiting = QString::number(f.waiting);
        row.figures[0] = {waiting, QObject::tr("waiting"),
                          QObject::tr("%1: %2 waiting").arg(words.title, waiting)};
        const QString served = QString::number(f.servedRecently);
        row.figures[1] = {
            served, QObject::tr("served in 30 min"),
            QObject::tr("%1: %2 served in the last 30 minutes").arg(words.title, served)};
        const QString median =
            f.medianSeconds ? flowDurationText(*f.medianSeconds) : notEnoughData();
        // Without a median the large figure is a dash, but the spoken name still says that there
        // is not enough data.
        row.figures[2] = {f.medianSeconds ? median : QObject::tr("—"),
                          QObject::tr("median time here"),
                          QObject::tr("%1: median time in the stage, %2").arg(words.title, median)};
        const QString wait = f.waitSeconds ? flowWaitText(*f.waitSeconds) : notEnoughData();
        row.figures[3] = {wait, QObject::tr("next guest waits"),
                          QObject::tr("%1: the next guest waits %2").arg(words.title, wait)};
        row.lastHour = f.lastHour;
        row.chartName = chartName(words.title, f.lastHour, f.waiting);
        view.rows.append(row);

        if (row.bottleneck) {
            // The title names who serves the stage, the detail the stage itself: for elfDone,
            // "Bottleneck: the camera" over "Elf Done · …". Without a matching row the title stays
            // unset.
            view.bottleneckTitle = QObject::tr("Bottleneck: %1").arg(words.servedBy);
            view.bottleneckDetail =
                QObject::tr("%1 · %2 waiting · next guest waits %3 · line growing")
                    .arg(words.title, waiting, wait);
        }
    }
    return view;
}

}  // namespace vorn
