#include "host/main_window.h"

#include "screens/shell/app_root.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>

namespace vorn {

MainWindow::MainWindow()
{
    setWindowTitle(QStringLiteral("VORN Registration"));
    setMinimumSize(720, 540);
    resize(1180, 820);
    buildMenu();
}

void MainWindow::install(const PlatformServices& services)
{
    setCentralWidget(new AppRoot(services));
}

void MainWindow::buildMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* quit = file->addAction(tr("&Quit"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(tr("Mi&nimize"), QKeySequence(tr("Ctrl+M")), this, &QWidget::showMinimized);
    window->addAction(tr("&Zoom"), this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    QAction* fullScreen = window->addAction(tr("Enter &Full Screen"), this, [this] {
        isFullScreen() ? showNormal() : showFullScreen();
    });
    fullScreen->setShortcut(QKeySequence::FullScreen);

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
