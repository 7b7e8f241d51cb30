/*
 * Checks that a loaded theme and its catalog are kept in the preferences, and that a bad answer or
 * a damaged stored copy leaves the shown data alone. The fixture scripts both Core answers and
 * gives the connection a backend before a test calls load(). The fake platform's preferences carry
 * the data from load() to restoreCached().
 */
#include "services/theme_state.h"

#include "fake_core.h"
#include "fake_platform.h"
#include "run_task.h"
#include "services/api_service.h"
#include "services/connection.h"
#include "services/device_settings.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class ThemeStateTest : public ::testing::Test {
protected:
    ThemeStateTest()
    {
        core.start();
        core.answer(
            "GET", "/api/config/theme",
            FakeAnswer::json(
                {{"id", "frost"}, {"hasLogo", true}, {"light", {{"bg", "rgba(1, 2, 3, 0.5)"}}}}));
        core.answer("GET", "/api/config/themes",
                    FakeAnswer::json({{"themes", {{{"id", "frost"}}, {{"id", "ember"}}}}}));
        connection.useBackend(
            std::make_shared<ApiService>(core.baseUrl(), QStringLiteral("tok"), platform.clock));
    }

    // The members are built from top to bottom, each from those above it, so their order matters.
    FakeCore core;
    FakePlatform platform;
    Timings timings;
    DeviceSettings settings{platform.preferences};
    Connection connection{platform.services(), timings, settings};
    ThemeState theme{platform.services(), timings, connection};
};

TEST_F(ThemeStateTest, ALoadedThemeIsKeptForTheNextStart)
{
    runTask(theme.load());
    ASSERT_TRUE(theme.data().theme);
    EXPECT_EQ(theme.data().theme->id, "frost");
    ASSERT_EQ(theme.data().catalog.size(), 2);

    // A second state on the same preferences plays the next start. It never calls load(), so what
    // it shows can only come from the stored copy.
    ThemeState next(platform.services(), timings, connection);
    next.restoreCached();
    EXPECT_EQ(next.data().theme, theme.data().theme);
    EXPECT_EQ(next.data().catalog, theme.data().catalog);
}

TEST_F(ThemeStateTest, AFailedLoadKeepsTheThemeAndItsCache)
{
    runTask(theme.load());
    const ThemeData shown = theme.data();
    const auto cached = platform.preferences.text(QStringLiteral("cached_theme"));
    // The list of themes is now a string, while the theme's own answer is still good. One bad half
    // must leave both the shown data and the stored text as they were.
    core.answer("GET", "/api/config/themes", FakeAnswer::json({{"themes", "frost"}}));
    runTask(theme.load());
    EXPECT_EQ(theme.data(), shown);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("cached_theme")), cached);
}

TEST_F(ThemeStateTest, ADamagedCacheChangesNothing)
{
    runTask(theme.load());
    const ThemeData shown = theme.data();
    // Well-formed JSON whose id is a number instead of a string.
    platform.preferences.setText(QStringLiteral("cached_theme_catalog"),
                                 QStringLiteral("[{\"id\": 1}]"));
    theme.restoreCached();
    EXPECT_EQ(theme.data(), shown);
}

}  // namespace
