/*
 * Runs KeychainCredentialStore against a real Secret Service, waiting for each asynchronous call
 * to finish before the next. A key made for each test keeps it apart from existing entries.
 */
#include "platform/adapters/keychain_credential_store.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace vorn;

namespace {

// Runs against the session's Secret Service, which scripts/with-test-services starts
// and unlocks.
class KeychainCredentialStoreTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so no keychain call is made without the
    // service.
    void SetUp() override
    {
        if (qEnvironmentVariable("VORN_TEST_KEYRING") != QLatin1String("1")) {
            GTEST_SKIP() << "NO SECRET SERVICE: run under scripts/with-test-services to test "
                            "the keychain adapter against gnome-keyring";
        }
    }

    KeychainCredentialStore store;
    const QString key =
        QStringLiteral("device_token::test-%1:8585").arg(QUuid::createUuid().toString());
};

TEST_F(KeychainCredentialStoreTest, WritesReadsBackAndDeletes)
{
    EXPECT_EQ(QCoro::waitFor(store.read(key)), std::nullopt);

    QCoro::waitFor(store.write(key, QStringLiteral("tök-1 ✓")));
    EXPECT_EQ(QCoro::waitFor(store.read(key)), QStringLiteral("tök-1 ✓"));

    // Writing to a key that exists replaces its value.
    QCoro::waitFor(store.write(key, QStringLiteral("tok-2")));
    EXPECT_EQ(QCoro::waitFor(store.read(key)), QStringLiteral("tok-2"));

    // This also cleans up, as the entry would otherwise outlive the test in the keyring.
    QCoro::waitFor(store.remove(key));
    EXPECT_EQ(QCoro::waitFor(store.read(key)), std::nullopt);
}

TEST_F(KeychainCredentialStoreTest, DeletingAnAbsentEntryIsHarmless)
{
    QCoro::waitFor(store.remove(key));
    EXPECT_EQ(QCoro::waitFor(store.read(key)), std::nullopt);
}

}  // namespace
