/*
 * Follows discovered servers from a browser's signals to the published list. The fixture gives
 * DiscoveryService the browser factory of FakePlatform, so a test plays the network by emitting
 * signals on the fake browser, then reads currentServers() or the lists collected from the results
 * signal. Tests call startDiscovery() before they emit, because browser() returns null when no
 * browser has been made. Choosing a host and building the base URL are tested on their own,
 * without a browser.
 */
#include "services/discovery_service.h"

#include "fake_platform.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

ResolvedService service(const QString& name, const QString& hostName, int port,
                        const QStringList& addresses = {})
{
    // The struct takes the addresses before the port; the helper takes them last so that a test
    // can leave them out.
    return ResolvedService{name, hostName, addresses, port};
}

TEST(HostForResolvedService, PrefersHostNameThenFirstIPv4ThenServiceName)
{
    EXPECT_EQ(hostForResolvedService(service("Core", "core-mac.local.", 8585)), "core-mac.local");
    EXPECT_EQ(hostForResolvedService(service("Core", "core-mac.local...", 8585)), "core-mac.local");
    EXPECT_EQ(hostForResolvedService(
                  service("Core", "", 8585, {"fe80::1", "::1", "192.168.1.20", "10.0.0.2"})),
              "192.168.1.20");
    // A host name made only of dots is empty once they are stripped, so the address is used.
    EXPECT_EQ(hostForResolvedService(service("Core", ".", 8585, {"10.0.0.2"})), "10.0.0.2");
    // Neither entry is an IPv4 address, which leaves the service name as the last resort.
    EXPECT_EQ(hostForResolvedService(service("Core", "", 8585, {"fe80::1", "not an address"})),
              "Core");
    EXPECT_EQ(hostForResolvedService(service("Core", "", 8585)), "Core");
}

TEST(DiscoveredServer, BaseUrlIsHttpHostAndPort)
{
    EXPECT_EQ((DiscoveredServer{"Core", "core-mac.local", 8585}).baseUrl(),
              "http://core-mac.local:8585");
}

class DiscoveryServiceTest : public ::testing::Test {
protected:
    DiscoveryServiceTest()
    {
        // Each published list is kept whole, so tests can count the publications as well as look
        // at the latest one.
        QObject::connect(&discovery, &DiscoveryService::results,
                         [this](const QList<DiscoveredServer>& list) { published.append(list); });
    }

    FakeServiceBrowser* browser() const
    {
        return platform.browsers.isEmpty() ? nullptr : platform.browsers.constLast().data();
    }

    QStringList names(const QList<DiscoveredServer>& servers) const
    {
        QStringList result;
        for (const DiscoveredServer& s : servers) {
            result.append(s.name);
        }
        return result;
    }

    FakePlatform platform;
    // Declared after platform, so it is built later and destroyed earlier than the object its
    // factory comes from.
    DiscoveryService discovery{platform.services().makeServiceBrowser};
    QList<QList<DiscoveredServer>> published;
};

TEST_F(DiscoveryServiceTest, BrowsesTheCoresServiceTypeOnceWhenStartedTwice)
{
    discovery.startDiscovery();
    discovery.startDiscovery();

    ASSERT_EQ(platform.browsers.size(), 1);
    EXPECT_EQ(browser()->browsing, "_vorn-reg._tcp");
    EXPECT_EQ(browser()->starts, 1);
}

TEST_F(DiscoveryServiceTest, AFoundCoreIsResolvedAndListedOnlyOnceResolved)
{
    discovery.startDiscovery();
    Q_EMIT browser()->serviceFound("Core A");

    // Finding a service gives only its name. Host and port come with the resolve, so nothing can
    // be published before that.
    EXPECT_EQ(browser()->resolveRequests, QStringList{"Core A"});
    EXPECT_TRUE(published.isEmpty());

    Q_EMIT browser()->serviceResolved(service("Core A", "core-a.local.", 8585));
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0], (QList<DiscoveredServer>{{"Core A", "core-a.local", 8585}}));
    EXPECT_EQ(published[0][0].baseUrl(), "http://core-a.local:8585");
}

TEST_F(DiscoveryServiceTest, KeepsOneEntryPerNameInFirstSeenOrder)
{
    discovery.startDiscovery();
    Q_EMIT browser()->serviceResolved(service("Core A", "a.local", 8585));
    Q_EMIT browser()->serviceResolved(service("Core B", "b.local", 8585));
    // Core A resolves again without a host name, so its address is used. Its entry changes in
    // place, still ahead of Core B, and the change is published as the third list.
    Q_EMIT browser()->serviceResolved(service("Core A", "", 9000, {"10.0.0.7"}));

    const QList<DiscoveredServer> expected{{"Core A", "10.0.0.7", 9000},
                                           {"Core B", "b.local", 8585}};
    EXPECT_EQ(discovery.currentServers(), expected);
    ASSERT_EQ(published.size(), 3);
    EXPECT_EQ(published.last(), expected);
}

TEST_F(DiscoveryServiceTest, ALostCoreLeavesTheListAndThatIsPublished)
{
    discovery.startDiscovery();
    Q_EMIT browser()->serviceResolved(service("Core A", "a.local", 8585));
    Q_EMIT browser()->serviceResolved(service("Core B", "b.local", 8585));
    Q_EMIT browser()->serviceLost("Core A");

    EXPECT_EQ(names(discovery.currentServers()), QStringList{"Core B"});
    EXPECT_EQ(names(published.last()), QStringList{"Core B"});

    // Lost and announced again: it goes to the end.
    Q_EMIT browser()->serviceResolved(service("Core A", "a.local", 8585));
    EXPECT_EQ(names(discovery.currentServers()), (QStringList{"Core B", "Core A"}));
}

TEST_F(DiscoveryServiceTest, StoppingAndRestartingKeepsTheKnownCores)
{
    discovery.startDiscovery();
    Q_EMIT browser()->serviceResolved(service("Core A", "a.local", 8585));

    discovery.stopDiscovery();
    EXPECT_FALSE(discovery.isBrowsing());
    EXPECT_EQ(platform.browsers.constFirst(), nullptr);  // the stopped browser is gone
    EXPECT_EQ(names(discovery.currentServers()), QStringList{"Core A"});

    discovery.startDiscovery();
    // The first browser's entry stays in the list as null, so the restart makes two and browser()
    // now returns the new one.
    ASSERT_EQ(platform.browsers.size(), 2);
    EXPECT_EQ(browser()->starts, 1);
    EXPECT_EQ(names(discovery.currentServers()), QStringList{"Core A"});
    Q_EMIT browser()->serviceResolved(service("Core B", "b.local", 8585));
    EXPECT_EQ(names(published.last()), (QStringList{"Core A", "Core B"}));
}

TEST_F(DiscoveryServiceTest, AfterDisposeNothingIsBrowsedOrPublished)
{
    discovery.startDiscovery();
    QPointer<FakeServiceBrowser> first = browser();
    discovery.dispose();
    EXPECT_EQ(first, nullptr);

    discovery.startDiscovery();
    // Still only the browser from before dispose(): unlike after stopDiscovery(), starting again
    // makes no new one.
    EXPECT_EQ(platform.browsers.size(), 1);
    EXPECT_TRUE(published.isEmpty());
}

TEST(OpenMacLocalNetworkSettings, RunsOpenWithTheDeepLinkOnlyOnMacOS)
{
    FakeSystemInfo system;
    openMacLocalNetworkSettings(system);
#ifdef Q_OS_MACOS
    ASSERT_EQ(system.commands.size(), 1);
    EXPECT_EQ(system.commands[0].size(), 2);
    EXPECT_EQ(system.commands[0][0], "open");
    EXPECT_TRUE(system.commands[0][1].contains("Privacy_LocalNetwork"));
#else
    EXPECT_TRUE(system.commands.isEmpty());
#endif
}

}  // namespace
