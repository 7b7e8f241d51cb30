/*
 * In-memory implementations of the platform interfaces, which tests steer through plain fields and
 * inspect through counters and recorded calls. FakePlatform owns them and services() bundles
 * pointers to them, so it must outlive the code using that bundle.
 */
#include "fake_platform.h"

#include <stdexcept>

namespace vorn::test {

std::optional<QString> FakePreferences::text(const QString& key) const
{
    const auto it = values.constFind(key);
    // The stored type must match exactly, with no conversion: the number 5 or a bool under this
    // key reads as absent.
    if (it == values.cend() || it->typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return it->toString();
}

std::optional<bool> FakePreferences::boolean(const QString& key) const
{
    const auto it = values.constFind(key);
    if (it == values.cend() || it->typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return it->toBool();
}

std::optional<qint64> FakePreferences::integer(const QString& key) const
{
    const auto it = values.constFind(key);
    // Only a 64-bit value matches. A test that seeds a plain int gets std::nullopt, so it must
    // store qint64.
    if (it == values.cend() || it->typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    return it->toLongLong();
}

std::optional<double> FakePreferences::real(const QString& key) const
{
    const auto it = values.constFind(key);
    if (it == values.cend() || it->typeId() != QMetaType::Double) {
        return std::nullopt;
    }
    return it->toDouble();
}

bool FakePreferences::store(const QString& key, const QVariant& value)
{
    ++writes;
    values[key] = value;
    // The failure flag changes only the result; the value is stored and counted either way.
    return !failWrites;
}

bool FakePreferences::remove(const QString& key)
{
    ++writes;
    values.remove(key);
    return !failWrites;
}

QCoro::Task<std::optional<QString>> FakeCredentialStore::read(QString key)
{
    ++reads;
    // A failed read and a missing entry look the same to the caller.
    if (failReads || !entries.contains(key)) {
        co_return std::nullopt;
    }
    co_return entries.value(key);
}

QCoro::Task<> FakeCredentialStore::write(QString key, QString value)
{
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> FakeCredentialStore::remove(QString key)
{
    entries.remove(key);
    co_return;
}

FakeSystemInfo::FakeSystemInfo() = default;

QCoro::Task<TcpProbeResult> FakeTcpProber::probe(QString host, quint16 port)
{
    probes.append({host, port});
    co_return result;
}

QCoro::Task<std::optional<QString>> FakeBarcodeScanner::scan()
{
    ++scans;
    if (fail) {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the caller
        // when it awaits the result.
        throw std::runtime_error("scanner channel failed");
    }
    co_return next;
}

PlatformServices FakePlatform::services()
{
    PlatformServices s;
    s.preferences = &preferences;
    s.credentials = &credentials;
    s.makeServiceBrowser = [this] {
        auto browser = std::make_unique<FakeServiceBrowser>();
        // Noted before the move empties the pointer; the caller owns the browser.
        browsers.append(browser.get());
        return std::unique_ptr<ServiceBrowser>(std::move(browser));
    };
    s.window = &window;
    s.appearance = &appearance;
    s.system = &system;
    s.tcpProber = &tcpProber;
    s.clock = &clock;
    // Decided when services() runs, so set nativeScanner beforehand.
    s.scanner = nativeScanner ? &scanner : nullptr;
    return s;
}

}  // namespace vorn::test
