/*
 * Declares the Qt-backed implementation of the system information interface, which holds no data
 * of its own.
 */
#pragma once

#include "platform/system_info.h"

namespace vorn {

class QtSystemInfo : public SystemInfo {
public:
    QString hostName() const override;
    QString applicationSupportDir() const override;
    void openUrl(const QUrl& url) override;
    void runCommand(const QString& program, const QStringList& arguments) override;
};

}  // namespace vorn
