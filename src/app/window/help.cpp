#include "app/window/help.h"

#include "store/folders.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace pitchlore {

QString helpFolder()
{
    return programFolder() + QStringLiteral("help/");
}

QUrl helpTopicUrl(const QString &topic)
{
    const QString page = topic.isEmpty() ? QStringLiteral("index") : topic;
    return QUrl::fromLocalFile(helpFolder() + page + QStringLiteral(".html"));
}

bool openHelpTopic(const QString &topic)
{
    QUrl url = helpTopicUrl(topic);
    if (!QFileInfo::exists(url.toLocalFile()))
        url = helpTopicUrl(QString());
    if (!QFileInfo::exists(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace pitchlore
