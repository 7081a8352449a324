// Program entry: one running program per user, then the main window.
#include "app/window/instanceguard.h"
#include "app/window/mainwindow.h"
#include "app/common/messenger.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pitchlore"));

    pitchlore::InstanceGuard guard(QStringLiteral("Soccer Pitchlore 010"));
    if (!guard.acquire()) {
        pitchlore::showMessage(nullptr, QMessageBox::Information,
                               QStringLiteral("Soccer Pitchlore 010 is already running."));
        return 0;
    }

    pitchlore::StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    pitchlore::MainWindow window(options);
    QObject::connect(&guard, &pitchlore::InstanceGuard::raiseRequested, &window,
                     &pitchlore::MainWindow::raiseWindow);
    window.show();
    return QApplication::exec();
}
