/*
 * Answers questions about the machine and hands URLs and commands to the system through Qt's
 * static helpers, keeping no state.
 */
#include "platform/adapters/qt_system_info.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

namespace vorn {

QString QtSystemInfo::hostName() const
{
    return QSysInfo::machineHostName();
}

QString QtSystemInfo::applicationSupportDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void QtSystemInfo::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void QtSystemInfo::runCommand(const QString& program, const QStringList& arguments)
{
    // Detached, so the program keeps running after the app exits.
    QProcess::startDetached(program, arguments);
}

}  // namespace vorn
