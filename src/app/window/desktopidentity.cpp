#include "app/window/desktopidentity.h"

#include "store/folders.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>

namespace pitchlore {

void applyDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    // Beside the program folder: the installed icon theme (a prefix the
    // desktop does not search), else the sources' copy.
    const QString id = QLatin1String(kDesktopId);
    const QString program = programFolder();
    QIcon fallback;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString installed = program + QStringLiteral("../icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
        const QString source = program + QStringLiteral("desktop/icons/%1-%2.png").arg(id).arg(size);
        fallback.addFile(QFileInfo::exists(installed) ? installed : source);
    }
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(kDesktopId), fallback));
}

} // namespace pitchlore
