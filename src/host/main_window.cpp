#include "host/main_window.h"

#include "host/window_placement.h"
#include "platform/platform_services.h"
#include "platform/window_control.h"
#include "screens/shell/app_root.h"
#include "services/app_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>

namespace vorn {

namespace {

// The place whose window size and position the window takes: the station the
// device serves, or the standalone queue. Screens in between (mode select,
// pairing) keep the window as it is.
QString windowPlace(const AppState& state)
{
    if (state.appMode() == AppMode::standalone) {
        return QStringLiteral("standalone");
    }
    if (state.appMode() == AppMode::coordinated && state.stationType()) {
        return stationId(*state.stationType());
    }
    return {};
}

// F11 everywhere, beside what the platform itself calls full screen (which on
// some desktops is nothing at all).
QList<QKeySequence> fullScreenKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    const QKeySequence f11(Qt::Key_F11);
    keys.removeAll(f11);
    keys.prepend(f11);
    return keys;
}

}  // namespace

MainWindow::MainWindow()
{
    setWindowTitle(QStringLiteral("VORN Registration"));
    setMinimumSize(720, 540);
    resize(preferredSize);
    buildMenu();
}

void MainWindow::install(const PlatformServices& services)
{
    auto* root = new AppRoot(services);
    setCentralWidget(root);

    placement_ = new WindowPlacement(this, *services.preferences, preferredSize, this);
    placement_->placeInitially();
    connect(&root->state(), &AppState::changed, placement_,
            [this, root] { placement_->follow(windowPlace(root->state())); });

    if (WindowControl* control = services.window) {
        fullScreen_->setChecked(control->isFullScreen());
        connect(fullScreen_, &QAction::triggered, control,
                [control](bool on) { control->setFullScreen(on); });
        connect(control, &WindowControl::fullScreenChanged, fullScreen_, &QAction::setChecked);
        connect(control, &WindowControl::fullScreenHeldChanged, this, &MainWindow::lockDown);
        lockDown(control->holdsFullScreen());
    }
}

void MainWindow::lockDown(bool locked)
{
    lockedDown_ = locked;
    menuBar()->setVisible(!locked);
    for (QAction* menu : menuBar()->actions()) {
        menu->setEnabled(!locked);
        if (QMenu* items = menu->menu()) {
            for (QAction* item : items->actions()) {
                item->setEnabled(!locked);
            }
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A guest at the kiosk cannot close it (Alt+F4 and the like); staff leave
    // the kiosk first. A session that ends is not held up.
    if (lockedDown_ && !qApp->isSavingSession()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

AppRoot* MainWindow::root() const
{
    return qobject_cast<AppRoot*>(centralWidget());
}

void MainWindow::buildMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* quit = file->addAction(tr("&Quit"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(tr("Mi&nimize"), QKeySequence(tr("Ctrl+M")), this, &QWidget::showMinimized);
    window->addAction(tr("&Zoom"), this,
                      [this] { isMaximized() ? showNormal() : showMaximized(); });
    fullScreen_ = window->addAction(tr("&Full Screen"));
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcuts(fullScreenKeys());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* about = help->addAction(tr("&About VORN Registration"), this, [this] {
        QMessageBox::about(this, tr("About VORN Registration"),
                           tr("<b>VORN Registration</b> %1<br>The station app of a photo event "
                              "with a Santa visit.")
                               .arg(QApplication::applicationVersion()));
    });
    about->setMenuRole(QAction::AboutRole);
}

}  // namespace vorn
