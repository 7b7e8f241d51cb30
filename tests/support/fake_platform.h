#pragma once

// In-memory stand-ins for every platform service, for tests and the gallery.

#include "platform/appearance.h"
#include "platform/barcode_scanner.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/service_browser.h"
#include "platform/system_info.h"
#include "platform/tcp_prober.h"
#include "platform/window_control.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

namespace vorn::test {

class FakePreferences : public Preferences {
public:
    QHash<QString, QVariant> values;
    // While set, every write still changes `values` but reports that it did not
    // reach the disk.
    bool failWrites = false;
    int writes = 0;

    bool contains(const QString& key) const override { return values.contains(key); }
    std::optional<QString> text(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<double> real(const QString& key) const override;
    bool setText(const QString& key, const QString& value) override { return store(key, value); }
    bool setBoolean(const QString& key, bool value) override { return store(key, value); }
    bool setInteger(const QString& key, qint64 value) override { return store(key, value); }
    bool setReal(const QString& key, double value) override { return store(key, value); }
    bool remove(const QString& key) override;

private:
    bool store(const QString& key, const QVariant& value);
};

class FakeCredentialStore : public CredentialStore {
public:
    QHash<QString, QString> entries;
    bool failReads = false;
    int reads = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

// A browser the test drives by hand: it records what it was asked and emits the
// events the test calls for.
class FakeServiceBrowser : public ServiceBrowser {
    Q_OBJECT
public:
    QString browsing;  // the type being browsed, empty when stopped
    int starts = 0;
    QStringList resolveRequests;

    void start(const QString& serviceType) override
    {
        browsing = serviceType;
        ++starts;
    }
    void stop() override { browsing.clear(); }
    void resolve(const QString& serviceName) override { resolveRequests.append(serviceName); }
};

class FakeWindowControl : public WindowControl {
    Q_OBJECT
public:
    QString title;
    bool above = false;
    bool fullScreen = false;
    void setTitle(const QString& t) override { title = t; }
    void setKeepAbove(bool a) override { above = a; }
    bool keepsAbove() const override { return above; }
    bool held = false;
    void setFullScreen(bool on) override
    {
        if (held && !on) {
            return;
        }
        if (fullScreen != on) {
            fullScreen = on;
            Q_EMIT fullScreenChanged(on);
        }
    }
    bool isFullScreen() const override { return fullScreen; }
    void holdFullScreen(bool hold) override
    {
        if (held == hold) {
            return;
        }
        held = hold;
        if (hold && !fullScreen) {
            fullScreen = true;
            Q_EMIT fullScreenChanged(true);
        }
        Q_EMIT fullScreenHeldChanged(hold);
    }
    bool holdsFullScreen() const override { return held; }
};

class FakeAppearance : public Appearance {
    Q_OBJECT
public:
    bool dark = false;
    bool isDark() const override { return dark; }
    void setDark(bool d)
    {
        dark = d;
        Q_EMIT changed();
    }
};

class FakeSystemInfo : public SystemInfo {
public:
    FakeSystemInfo();
    QString host = QStringLiteral("test-mac");
    QTemporaryDir supportDir;
    QList<QUrl> openedUrls;
    QList<QStringList> commands;  // program first, then its arguments

    QString hostName() const override { return host; }
    QString applicationSupportDir() const override { return supportDir.path(); }
    void openUrl(const QUrl& url) override { openedUrls.append(url); }
    void runCommand(const QString& program, const QStringList& arguments) override
    {
        commands.append(QStringList{program} + arguments);
    }
};

class FakeTcpProber : public TcpProber {
public:
    TcpProbeResult result{TcpProbeResult::Kind::opened, 0};
    QList<QPair<QString, quint16>> probes;
    QCoro::Task<TcpProbeResult> probe(QString host, quint16 port) override;
};

class FakeClock : public Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    QDateTime now() const override { return current; }
};

// A native scanner channel that answers with `next` (none: nothing scanned), or
// throws when `fail` is set.
class FakeBarcodeScanner : public BarcodeScanner {
public:
    std::optional<QString> next;
    bool fail = false;
    int scans = 0;
    QCoro::Task<std::optional<QString>> scan() override;
};

// Owns one fake of every service and hands them out as PlatformServices.
struct FakePlatform {
    FakePreferences preferences;
    FakeCredentialStore credentials;
    FakeWindowControl window;
    FakeAppearance appearance;
    FakeSystemInfo system;
    FakeTcpProber tcpProber;
    FakeClock clock;
    FakeBarcodeScanner scanner;
    // Linux has no native scanner channel, so by default neither has the fake.
    bool nativeScanner = false;
    // Every browser handed out, newest last; entries turn null when their owner
    // destroys them.
    QList<QPointer<FakeServiceBrowser>> browsers;

    PlatformServices services();
};

}  // namespace vorn::test
