#include "services/flow_recorder.h"

#include "platform/clock.h"

#include <QFile>

namespace vorn {

FlowRecorder::FlowRecorder(QString path, const Clock& clock, std::chrono::milliseconds saveEvery)
    : clock_(clock), saveEvery_(saveEvery), writer_(std::move(path))
{
    if (std::optional<FlowModel> kept = load(writer_.path(), clock_.now().date())) {
        model_ = std::move(*kept);
    }
    figures_ = model_.figures();
}

FlowRecorder::~FlowRecorder()
{
    flush();
}

bool FlowRecorder::observe(const QList<Registration>& today)
{
    const QDateTime now = clock_.now();
    model_.observe(now, today);
    dirty_ = true;
    if (!savedAt_ || savedAt_->msecsTo(now) >= saveEvery_.count() || now < *savedAt_) {
        flush();
    }
    FlowFigures figures = model_.figures();
    if (figures == figures_) {
        return false;
    }
    figures_ = std::move(figures);
    return true;
}

void FlowRecorder::flush()
{
    if (!dirty_) {
        return;
    }
    // A day of thousands of guests is a text of a megabyte or more: it is written
    // out from a copy, off the UI thread.
    writer_.save([model = model_] { return model.toJson(); });
    dirty_ = false;
    savedAt_ = clock_.now();
}

std::optional<FlowModel> FlowRecorder::load(const QString& path, const QDate& today)
{
    // What a write cut short by a kill left beside the file is never the history.
    QFile::remove(unfinishedWritePath(path));
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    // An unreadable, damaged or earlier day's history is no history: the day
    // starts empty and the next save replaces the file.
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<FlowModel> model = FlowModel::fromJson(file.readAll());
    if (!model || model->day() != today) {
        return std::nullopt;
    }
    return model;
}

}  // namespace vorn
