// vorn-gallery: renders a screen in a fixture state, light or dark, to PNG.
//   vorn-gallery --list
//   vorn-gallery <screen> <state> <light|dark> <out.png>
//   vorn-gallery --all <dir>          (every entry, light and dark)
//   vorn-gallery --all <dir> <screen> (every state of one screen)

#include "gallery.h"
#include "kit/kit_timings.h"
#include "screens/shell/app_look.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTextStream>

#include <iostream>

using namespace vorn;
using namespace vorn::gallery;

namespace {

// Renders registered entries to PNG files without a display, either one picture or a whole set in
// light and dark. main() picks from entries(), and render() builds each widget on a Fixture of its
// own, shows it, lets it settle and grabs it. This function runs the event loop for the given
// time, and at least once even for zero.
void settle(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < duration.count());
}

bool render(const Entry& entry, bool dark, const QString& path)
{
    Fixture fixture;
    fixture.dark = dark;
    fixture.platform.appearance.dark = dark;
    QWidget* widget = entry.build(fixture);
    // Comes after build, which may have replaced fixture.state with a new object.
    applyAppLook(*fixture.state);
    widget->resize(entry.size);
    widget->show();
    settle(entry.settle);
    const bool saved = widget->grab().save(path);
    // Deleted by hand so that the widget goes before the fixture whose state it uses.
    delete widget;
    QCoreApplication::processEvents();
    if (!saved) {
        std::cerr << "could not write " << path.toStdString() << "\n";
    }
    return saved;
}

int usage()
{
    std::cerr << "usage: vorn-gallery --list | <screen> <state> <light|dark> <out.png> | "
                 "--all <dir> [screen]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // Pictures show sheets and pages at rest, not halfway in.
    KitTimings::current() = KitTimings::instant();
    const QStringList args = app.arguments().mid(1);

    if (args.value(0) == QLatin1String("--list")) {
        for (const Entry& e : entries()) {
            std::cout << e.screen.toStdString() << " " << e.state.toStdString() << "\n";
        }
        return 0;
    }
    if (args.value(0) == QLatin1String("--all") && args.size() >= 2) {
        const QDir dir(args[1]);
        QDir().mkpath(dir.path());
        bool ok = true;
        for (const Entry& e : entries()) {
            if (args.size() >= 3 && e.screen != args[2]) {
                continue;
            }
            for (const bool dark : {false, true}) {
                const QString name =
                    QStringLiteral("%1-%2-%3.png").arg(e.screen, e.state, dark ? "dark" : "light");
                // render() stands left of && so that one failed picture does not keep the later
                // ones from being made.
                ok = render(e, dark, dir.filePath(name)) && ok;
            }
        }
        return ok ? 0 : 1;
    }
    if (args.size() != 4) {
        return usage();
    }
    for (const Entry& e : entries()) {
        if (e.screen == args[0] && e.state == args[1]) {
            // Any word other than "dark" gives the light look.
            return render(e, args[2] == QLatin1String("dark"), args[3]) ? 0 : 1;
        }
    }
    std::cerr << "no such screen and state; see --list\n";
    return 1;
}
