#include "cli/reportsource.h"

#include "render/appearance.h"
#include "store/browse.h"
#include "store/playdatabase.h"
#include "store/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace pitchlore::cli {

Result<ReportPlays> reportPlays(const QString &folder, const QString &type, const QString &category,
                                const QString &name, bool withLogo)
{
    if (!QFileInfo(folder).isDir())
        return Status::error(Status::Code::NotFound, folder + QStringLiteral(": no such folder"));
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();

    ReportPlays source;
    source.playFolder = folder;
    if (!name.isEmpty()) {
        const qsizetype i = tables.PlayDataSet.find({type, category, name});
        if (i < 0)
            return Status::error(Status::Code::NotFound,
                                 QStringLiteral("no play %1 / %2 / %3 in %4").arg(type, category, name, folder));
        source.plays.append(tables.PlayDataSet.at(i).key());
    } else {
        QString exactType, exactCategory;
        for (const PlayRow &row : tables.PlayDataSet) {
            if (row.Playtype.compare(type, Qt::CaseInsensitive) == 0
                && row.Category.compare(category, Qt::CaseInsensitive) == 0) {
                exactType = row.Playtype;
                exactCategory = row.Category;
                break;
            }
        }
        if (exactCategory.isEmpty())
            return Status::error(Status::Code::NotFound,
                                 QStringLiteral("no category %1 / %2 in %3").arg(type, category, folder));
        for (const QString &play : browserNames(tables.PlayDataSet, exactType, exactCategory))
            source.plays.append({exactType, exactCategory, play});
    }

    const StoredParams stored = readStoredParams();
    if (!stored.warning)
        std::fprintf(stderr, "pitchlore-cli: %s; using the default appearance\n",
                     stored.warning.message().toUtf8().constData());
    source.appearance = renderStateFromSettings(stored.params, stored.programFolder);
    if (withLogo) {
        const QString logo = findLogo(stored.params, stored.programFolder, QDir::currentPath());
        if (!logo.isEmpty())
            source.logo = QImage(logo);
    }
    return source;
}

} // namespace pitchlore::cli
