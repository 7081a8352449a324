// Program entry: one running program per user, then the main window.
#include "app/window/desktopidentity.h"
#include "app/window/fileopening.h"
#include "app/window/instanceguard.h"
#include "app/window/mainwindow.h"
#include "app/common/messenger.h"

#include <QApplication>

// The guard comes before the window, so a second start ends without ever building one. Being
// declared first, it also outlives the window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pitchlore"));
    pitchlore::applyDesktopIdentity();

    // Taken from QApplication rather than argv, so options meant for Qt are already removed;
    // mid(1) drops the program name.
    const QStringList arguments = QApplication::arguments().mid(1);
    pitchlore::InstanceGuard guard(QStringLiteral("Soccer Pitchlore 010"));
    const QStringList files = pitchlore::filesFromArguments(arguments);
    if (!guard.acquire(files)) {
        // Files go to the running window, which opens them.
        if (files.isEmpty() || !guard.handedOver())
            pitchlore::showMessage(nullptr, QMessageBox::Information,
                                   QStringLiteral("Soccer Pitchlore 010 is already running."));
        return 0;
    }

    // The window gets the whole argument list of this start; openRequested below brings the files
    // of later starts.
    pitchlore::StartOptions options;
    options.arguments = arguments;
    pitchlore::MainWindow window(options);
    QObject::connect(&guard, &pitchlore::InstanceGuard::raiseRequested, &window,
                     &pitchlore::MainWindow::raiseWindow);
    QObject::connect(&guard, &pitchlore::InstanceGuard::openRequested, &window, &pitchlore::MainWindow::openFiles);
    window.show();
    return QApplication::exec();
}
