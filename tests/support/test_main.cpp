// Runs every test of one executable inside a QApplication on the offscreen
// platform, so that widget tests and event-loop based services work headless.

#ifdef VORN_TEST_DETACHED_FAILURES
#include "services/detached.h"
#endif

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorn-registration-tests"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VORN_TEST_DETACHED_FAILURES
    // A task started without being awaited must not fail unseen.
    vorn::setDetachedFailureHandler([](const char* what, std::exception_ptr failure) {
        std::string why = "not a std::exception";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        ADD_FAILURE() << what << " failed unexpectedly: " << why;
    });
#endif
    return RUN_ALL_TESTS();
}
