#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vorn {

// Facts about the computer and the few things the app asks the system to do.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    virtual QString hostName() const = 0;
    // The app's own folder for files it keeps (the idle picture cache).
    virtual QString applicationSupportDir() const = 0;
    virtual void openUrl(const QUrl& url) = 0;
    // Starts `program` with an argument list, never through a shell; the outcome
    // is not reported.
    virtual void runCommand(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace vorn
