#include "fake_platform.h"
#include "platform/adapters/json_file_preferences.h"
#include "services/local_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The local store's own file is a preference file: the app's preference store
// opens it and finds the three keys, and a store handed that preference store
// alone loads the same state.
TEST(LocalStoreFileTest, TheStoresFileIsReadableAsPreferences)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("local_store.json"));
    FakePlatform platform;
    QList<Json> saved;
    {
        LocalStore store(platform.preferences, platform.clock, file);
        QCoro::waitFor(store.load());
        store.createRegistration(Json{{"first_name", "Zoë \"Z\""}, {"notes", "a\\b\nc"}});
        store.createRegistration(Json{{"code", "ABC"}});
        store.reassign(1, QStringLiteral("camera"));
        saved = store.storedObjects();
    }

    JsonFilePreferences preferences(file);
    EXPECT_EQ(preferences.integer(QStringLiteral("local_store_next_id")), 3);
    EXPECT_EQ(preferences.integer(QStringLiteral("local_store_next_code")), 101);
    ASSERT_TRUE(preferences.text(QStringLiteral("local_store_registrations")));

    LocalStore fromPreferences(preferences, platform.clock,
                               dir.filePath(QStringLiteral("not_written_yet.json")));
    QCoro::waitFor(fromPreferences.load());
    EXPECT_EQ(fromPreferences.storedObjects(), saved);
    EXPECT_EQ(fromPreferences.nextId(), 3);
    EXPECT_EQ(fromPreferences.nextCode(), 101);
}

}  // namespace
