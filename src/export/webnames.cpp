/*
 * Turns play and category names into forms for file names and anchors: one shared filter drops a
 * fixed set of characters and lowers the case, and underscores replace the spaces where a name
 * must have none.
 */
#include "export/webnames.h"

#include <QFileInfo>

namespace pitchlore {
namespace {

QString dropped(const QString &text)
{
    static const QString unsafe = QStringLiteral("!#$%&()*,/:<>\\^|@");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!unsafe.contains(c))
            out.append(c);
    return out.toLower();
}

} // namespace

QString web_name(const QString &text)
{
    QString out = dropped(text);
    out.replace(u' ', u'_');
    return out;
}

QString safe_name(const QString &text)
{
    return dropped(text);
}

QString htmlImageFolder(const QString &pagePath)
{
    const QFileInfo info(pagePath);
    QString folder = info.path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // completeBaseName cuts only the last extension, so out/a.b.html gives out/a.b/.
    return folder + info.completeBaseName() + u'/';
}

QString playAnchor(const QString &category, const QString &play)
{
    return web_name(category + play);
}

} // namespace pitchlore
