#include "app/window/help.h"

#include "app/window/helpwindow.h"
#include "store/folders.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

namespace {

// xdg-open "succeeds" by starting even when nothing can show HTML and then
// fails out of sight, so a desktop without a default handler for pages gets
// the help window straight away.
bool hasDefaultBrowser()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool openInDefaultBrowser(const QUrl &page)
{
    return hasDefaultBrowser() && QDesktopServices::openUrl(page);
}

HelpBrowser &helpBrowser()
{
    static HelpBrowser browser = openInDefaultBrowser;
    return browser;
}

bool openHelpTopic(const QString &topic)
{
    QUrl url = helpTopicUrl(topic);
    if (!QFileInfo::exists(url.toLocalFile()))
        url = helpTopicUrl(QString());
    if (!QFileInfo::exists(url.toLocalFile()))
        return false;
    if (const HelpBrowser &browser = helpBrowser(); browser && browser(url))
        return true;
    HelpWindow::instance()->showPage(url);
    return true;
}

} // namespace pitchlore
