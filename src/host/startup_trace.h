#pragma once

#include <QLoggingCategory>

class QWidget;

namespace vorn {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Notes in the log (category "vorn.startup", off unless enabled with
// QT_LOGGING_RULES="vorn.startup.info=true") the wall-clock time, in milliseconds
// since the epoch, at which `window` first reached the screen: the moment after
// its first paint was flushed. A script that notes the time it launched the app
// gets the cold start from the two.
void traceFirstFrame(QWidget& window);

}  // namespace vorn
