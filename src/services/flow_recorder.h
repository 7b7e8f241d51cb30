#pragma once

#include "models/flow_model.h"
#include "services/atomic_file.h"

#include <QString>

#include <chrono>
#include <optional>

namespace vorn {

class Clock;

// The overview station's observation of the day's flow, kept on the device so that
// a restarted station keeps the day's history: the history is read when the
// recorder is made, and written whole and atomically, off the UI thread, at most
// every `saveEvery` while polls come in, and once more when the recorder goes.
class FlowRecorder {
public:
    FlowRecorder(QString path, const Clock& clock,
                 std::chrono::milliseconds saveEvery = std::chrono::seconds(15));
    ~FlowRecorder();

    FlowRecorder(const FlowRecorder&) = delete;
    FlowRecorder& operator=(const FlowRecorder&) = delete;

    // Takes one poll's registrations of today, at the clock's time. Answers whether
    // the figures changed.
    bool observe(const QList<Registration>& today);

    const FlowModel& model() const { return model_; }
    const FlowFigures& figures() const { return figures_; }

    // Hands the unsaved history to the writer now.
    void flush();
    // Blocks until what was handed over is on disk (tests).
    void waitForSaves() { writer_.waitForSaves(); }

    // The history kept at `path` when it is one of `today`; none when the file is
    // missing, unreadable, damaged or of another day.
    static std::optional<FlowModel> load(const QString& path, const QDate& today);

private:
    const Clock& clock_;
    std::chrono::milliseconds saveEvery_;
    BackgroundFileWriter writer_;
    FlowModel model_;
    FlowFigures figures_;
    bool dirty_ = false;
    std::optional<QDateTime> savedAt_;
};

}  // namespace vorn
