/*
 * Exercises AvahiServiceBrowser against a running daemon, once through DiscoveryService and once
 * directly, and then without a system bus. The fixture announces a service from an avahi-publish
 * child process under a name made for that test. Results arrive as signals, so the tests spin the
 * event loop until the name appears or disappears. The fixture's tests are skipped unless the
 * environment asks for them, while the death test runs either way.
 */
#include "platform/adapters/avahi_service_browser.h"

#include "services/discovery_service.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QUuid>

using namespace vorn;

namespace {

// An upper limit for each wait, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int waitMs = 10000;

// Runs against the avahi-daemon that scripts/with-test-services starts on loopback.
class AvahiServiceBrowserTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here, so a skipped test neither makes the connection below nor runs
    // its body. TearDown still runs, which is why it checks the process state first.
    void SetUp() override
    {
        if (qEnvironmentVariable("VORN_TEST_AVAHI") != QLatin1String("1")) {
            GTEST_SKIP() << "NO AVAHI DAEMON: run as root under scripts/with-test-services to "
                            "test the Avahi adapter against a real daemon";
        }
        // Each signal replaces the whole list, so a lost service shows up as a name that is no
        // longer in it.
        QObject::connect(&discovery, &DiscoveryService::results,
                         [this](const QList<DiscoveredServer>& list) { latest = list; });
    }

    void TearDown() override
    {
        if (publisher.state() != QProcess::NotRunning) {
            publisher.kill();
            publisher.waitForFinished();
        }
    }

    // Returns once the process is running, which is earlier than the announcement itself, so
    // callers still have to wait for the name. A failed assertion here leaves only this helper,
    // not the calling test.
    void publish(quint16 port)
    {
        publisher.start(
            QStringLiteral("avahi-publish"),
            {QStringLiteral("-s"), name, DiscoveryService::serviceType, QString::number(port)});
        ASSERT_TRUE(publisher.waitForStarted()) << "avahi-publish did not start";
    }

    std::optional<DiscoveredServer> listed() const
    {
        for (const DiscoveredServer& server : latest) {
            if (server.name == name) {
                return server;
            }
        }
        return std::nullopt;
    }

    // Id128 writes the UUID without braces or hyphens, so the first eight characters are plain hex
    // digits, as in "Test Core 3f2a9c01". Matching on this name keeps other announcements out of
    // the checks.
    const QString name =
        QStringLiteral("Test Core %1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    QProcess publisher;
    DiscoveryService discovery{[] { return std::make_unique<AvahiServiceBrowser>(); }};
    QList<DiscoveredServer> latest;
};

TEST_F(AvahiServiceBrowserTest, FindsResolvesAndLosesAnAnnouncedCore)
{
    // Browsing begins before the announcement, so the service has to be noticed as it appears. The
    // next test uses the opposite order.
    discovery.startDiscovery();
    publish(8585);

    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().has_value(); }, waitMs))
        << "the announced Core was not found and resolved";
    const DiscoveredServer core = *listed();
    EXPECT_EQ(core.port, 8585);
    EXPECT_FALSE(core.host.isEmpty());
    // A fully qualified DNS name may end in a dot; the host is expected without it.
    EXPECT_FALSE(core.host.endsWith(u'.'));

    // The daemon withdraws a service when the client that registered it goes away, so killing the
    // process is enough to end the announcement.
    publisher.kill();
    publisher.waitForFinished();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed().has_value(); }, waitMs))
        << "the Core was not reported lost after its announcement ended";
}

TEST_F(AvahiServiceBrowserTest, ABrowseStartedAgainFindsTheCoreAgain)
{
    publish(9123);
    AvahiServiceBrowser browser;
    QStringList found;
    QList<ResolvedService> resolved;
    // Finding a service yields only its name. The address and port come after resolve, which is
    // called here from inside the browser's own signal.
    QObject::connect(&browser, &ServiceBrowser::serviceFound, [&](const QString& n) {
        found.append(n);
        browser.resolve(n);
    });
    QObject::connect(&browser, &ServiceBrowser::serviceResolved,
                     [&](const ResolvedService& s) { resolved.append(s); });

    // The second round shows that stop leaves the same browser fit to start again. Both lists are
    // emptied after stop, so round 1 cannot pass on what round 0 collected.
    for (int round = 0; round < 2; ++round) {
        browser.start(DiscoveryService::serviceType);
        ASSERT_TRUE(QTest::qWaitFor([&] { return found.contains(name); }, waitMs)) << round;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::any_of(resolved.cbegin(), resolved.cend(),
                                   [&](const auto& s) { return s.name == name; });
            },
            waitMs))
            << round;
        // The wait above has already established that a match exists, so the iterator can be
        // dereferenced without comparing it to the end.
        const auto mine = std::find_if(resolved.cbegin(), resolved.cend(),
                                       [&](const auto& s) { return s.name == name; });
        EXPECT_EQ(mine->port, 9123);
        EXPECT_TRUE(mine->addresses.contains(QStringLiteral("127.0.0.1")))
            << mine->addresses.join(',').toStdString();
        browser.stop();
        found.clear();
        resolved.clear();
    }
}

// Needs no daemon: the browser is pointed at a system bus that does not exist. The
// bus address is read once per process, so this runs in a fresh process of its own.
TEST(AvahiServiceBrowserDeathTest, WithoutABusReportsNothingAndStopsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The "threadsafe" style runs the test binary anew for the child instead of continuing in a
    // fork. The counter lives in the child, so the result travels back as the exit code: 0 for no
    // events, 1 otherwise. The last start has no matching stop, so the destructor meets a started
    // browser.
    EXPECT_EXIT(
        {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vorn-test-bus");
            int events = 0;
            {
                AvahiServiceBrowser browser;
                QObject::connect(&browser, &ServiceBrowser::serviceFound, [&] { ++events; });
                QObject::connect(&browser, &ServiceBrowser::serviceResolved, [&] { ++events; });
                QObject::connect(&browser, &ServiceBrowser::serviceLost, [&] { ++events; });
                browser.start(DiscoveryService::serviceType);
                browser.resolve(QStringLiteral("Anything"));
                QTest::qWait(200);
                browser.stop();
                browser.start(DiscoveryService::serviceType);
            }
            std::exit(events == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
