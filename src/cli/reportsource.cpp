/*
 * Collects what a report needs: the plays to print, the folder they come from, the appearance and,
 * on request, a logo. Plays are picked either by type, category and name or from a list file, and
 * both ways check them against a freshly filled catalogue of the folder. Both end in
 * withStoredLook, which adds the look only once the plays are known, so a wrong name fails before
 * any settings are read.
 */
#include "cli/reportsource.h"

#include "playlist/listfile.h"
#include "render/appearance.h"
#include "store/browse.h"
#include "store/playdatabase.h"
#include "store/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace pitchlore::cli {

namespace {

// The appearance and the logo come from the user's stored settings.
ReportPlays withStoredLook(ReportPlays source, bool withLogo)
{
    const StoredParams stored = readStoredParams();
    // A Status tests false when it carries an error, so this branch runs when there is something
    // to report. The work goes on with the parameters that came back.
    if (!stored.warning)
        std::fprintf(stderr, "pitchlore-cli: %s; using the default appearance\n",
                     stored.warning.message().toUtf8().constData());
    source.appearance = renderStateFromSettings(stored.params, stored.programFolder);
    if (withLogo) {
        // With no logo found, source.logo is left as it was.
        const QString logo = findLogo(stored.params, stored.programFolder, QDir::currentPath());
        if (!logo.isEmpty())
            source.logo = QImage(logo);
    }
    return source;
}

} // namespace


// An empty `name` selects the whole category.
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
        // Takes the key from the found row and not from the arguments, so the report carries the
        // catalogue's spelling.
        source.plays.append(tables.PlayDataSet.at(i).key());
    } else {
        // The first row that matches without regard to case supplies the spelling handed to
        // browserNames: asking for `attack` when the row says `Attack` passes on `Attack`.
        QString exactType, exactCategory;
        for (const PlayRow &row : tables.PlayDataSet) {
            if (row.Playtype.compare(type, Qt::CaseInsensitive) == 0
                && row.Category.compare(category, Qt::CaseInsensitive) == 0) {
                exactType = row.Playtype;
                exactCategory = row.Category;
                break;
            }
        }
        // Still empty means that no row matched.
        if (exactCategory.isEmpty())
            return Status::error(Status::Code::NotFound,
                                 QStringLiteral("no category %1 / %2 in %3").arg(type, category, folder));
        for (const QString &play : browserNames(tables.PlayDataSet, exactType, exactCategory))
            source.plays.append({exactType, exactCategory, play});
    }

    return withStoredLook(std::move(source), withLogo);
}

Result<ListSource> listSourcePlays(const QString &folder, const QString &listFile)
{
    if (!QFileInfo(folder).isDir())
        return Status::error(Status::Code::NotFound, folder + QStringLiteral(": no such folder"));
    // Read before the catalogue is filled, so an unreadable list fails without a scan of the
    // folder.
    const Result<ListFileContent> read = readListFile(listFile);
    if (!read) {
        // Only the corrupt case is reworded to name the file; other errors pass through unchanged.
        if (read.status().is(Status::Code::Corrupt))
            return Status::error(Status::Code::Corrupt, listFile + QStringLiteral(" is corrupt: ") + read.status().detail());
        return read.status();
    }
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    ListSource list;
    list.title = read->title;
    for (const PlayKey &row : read->rows) {
        if (row.Drillname.isEmpty())
            continue;
        const qsizetype i = tables.PlayDataSet.find(row);
        if (i < 0)
            return Status::error(Status::Code::NotFound, QStringLiteral("no play %1 / %2 / %3 in %4")
                                                             .arg(row.Playtype, row.Category, row.Drillname, folder));
        // Comparing catalogue keys, not the list's own spelling, makes two rows that lead to the
        // same play count as one. The first keeps its place: rows A, B, A give A, B.
        const PlayKey key = tables.PlayDataSet.at(i).key();
        if (!list.plays.contains(key))
            list.plays.append(key);
    }
    // Also reached when every row lacked a Drillname.
    if (list.plays.isEmpty())
        return Status::error(Status::Code::NotFound, listFile + QStringLiteral(": the list is empty"));
    return list;
}

Result<ReportPlays> reportListPlays(const QString &folder, const QString &listFile, bool withLogo, QString *title)
{
    const Result<ListSource> list = listSourcePlays(folder, listFile);
    if (!list)
        return list.status();
    // `title` may be null, and it stays untouched when the list could not be used.
    if (title)
        *title = list->title;
    ReportPlays source;
    source.playFolder = folder;
    source.plays = list->plays;
    return withStoredLook(std::move(source), withLogo);
}

} // namespace pitchlore::cli
