// pitchlore-cli list FILE [--in FOLDER]: a list file's title and rows.
// pitchlore-cli list FOLDER --add TYPE/CATEGORY/NAME ... -o FILE [--title TEXT]: writes a list file.
#include "cli/command.h"

#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"
#include "store/playdatabase.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

// Reads a play list file to standard output, or writes one from plays that exist in a folder.
// runList sorts the arguments and picks the direction: with --add and -o it calls writeList,
// otherwise showList. Both load a folder's catalogue when they need to match rows against stored
// plays, and showList does without it unless --in is given. Printed rows share one tab-separated
// form, which the missing lines reuse behind an extra first column.
QString rowText(const PlayKey &key)
{
    return key.Playtype + u'\t' + key.Category + u'\t' + key.Drillname;
}

int showList(const QString &file, const QString &folder)
{
    const Result<ListFileContent> read = readListFile(file);
    if (!read) {
        const Status &s = read.status();
        if (s.is(Status::Code::Corrupt))
            return fail(file + QStringLiteral(" is corrupt: ") + s.detail());
        return fail(s.message());
    }
    // The title and rows are printed before the folder is looked at, so a wrong --in still gives
    // the full list, followed by an error.
    out(read->title);
    for (const PlayKey &key : read->rows)
        out(rowText(key));
    if (folder.isEmpty())
        return Ok;
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    for (const PlayKey &key : read->rows) {
        // Rows with an empty Drillname are not looked up. A missing play adds a line but leaves
        // the exit code at Ok.
        if (!key.Drillname.isEmpty() && !PlayExists(tables.PlayDataSet, key))
            out(QStringLiteral("missing\t") + rowText(key));
    }
    return Ok;
}

// Resolves each requested play before saving, so one unknown or malformed --add ends the command
// before saveListFile is called.
int writeList(const QString &folder, const QStringList &adds, const QString &target, const QString &title)
{
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    QList<PlayKey> rows;
    for (const QString &add : adds) {
        // TYPE/CATEGORY/NAME: the name keeps any further slash.
        const qsizetype a = add.indexOf(u'/');
        const qsizetype b = a < 0 ? -1 : add.indexOf(u'/', a + 1);
        if (b < 0)
            return usageError(QStringLiteral("--add takes TYPE/CATEGORY/NAME, not '%1'").arg(add));
        // For "Drill/Warmup/2/1" the slashes are at a = 5 and b = 12, giving type "Drill",
        // category "Warmup" (6 characters from position 6) and name "2/1".
        const PlayKey wanted{add.left(a), add.mid(a + 1, b - a - 1), add.mid(b + 1)};
        const qsizetype i = tables.PlayDataSet.find(wanted);
        if (i < 0)
            return fail(QStringLiteral("no play %1 / %2 / %3 in %4")
                            .arg(wanted.Playtype, wanted.Category, wanted.Drillname, folder));
        const PlayKey key = tables.PlayDataSet.at(i).key(); // as the folder spells it
        // Duplicates are compared in the folder's own spelling, so a play asked for twice gets one
        // row, at the place of its first mention.
        if (!rows.contains(key))
            rows.append(key);
    }
    // A title longer than the model's limit is cut to fit, not refused.
    const Status saved = saveListFile(target, title.left(PlayListModel::kTitleLength), rows, &db, tables);
    if (!saved)
        return fail(saved.detail().isEmpty() ? saved.message() : saved.message() + QStringLiteral(": ") + saved.detail());
    return Ok;
}

int runList(const QStringList &args)
{
    QString source, folder, target, title = QStringLiteral("Play list");
    QStringList adds;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--in" && i + 1 < args.size())
            folder = args.at(++i);
        else if (a == u"--add" && i + 1 < args.size())
            adds << args.at(++i);
        else if (a == u"-o" && i + 1 < args.size())
            target = args.at(++i);
        else if (a == u"--title" && i + 1 < args.size())
            title = args.at(++i);
        else if (!a.startsWith(u'-') && source.isEmpty())
            source = a;
        else
            return usageError(QStringLiteral("unexpected argument '%1'").arg(a));
    }
    if (source.isEmpty())
        return usageError(QStringLiteral("list takes FILE [--in FOLDER] or FOLDER --add TYPE/CATEGORY/NAME -o FILE"));
    // True when exactly one of the two was given; after this check, a non-empty adds also means
    // there is a target.
    if (adds.isEmpty() != target.isEmpty())
        return usageError(QStringLiteral("--add and -o go together"));
    // In this direction the positional argument is the folder, which is why --in is refused.
    if (!adds.isEmpty()) {
        if (!folder.isEmpty())
            return usageError(QStringLiteral("--in is for reading a list"));
        return writeList(source, adds, target, title);
    }
    if (!QFileInfo(source).isFile())
        return fail(source + QStringLiteral(": no such file"));
    return showList(source, folder);
}

const bool registered = registerCommand({
    QStringLiteral("list"),
    QStringLiteral("list FILE [--in FOLDER] | list FOLDER --add TYPE/CATEGORY/NAME ... -o FILE [--title TEXT]"),
    QStringLiteral("Print a play list file (.lst, .clt): its title, then one line per row "
                   "Type<TAB>Category<TAB>Name; with --in, a line missing<TAB>Type<TAB>Category<TAB>Name for each "
                   "row whose play the folder lacks. With --add, write a list of plays of FOLDER to FILE, short "
                   "(.lst) or complete with the plays (.clt)"),
    runList,
});

} // namespace
} // namespace pitchlore::cli
