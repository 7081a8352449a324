// pitchlore-cli scan FOLDER: the catalogue of a play folder, one play a line.
#include "cli/command.h"
#include "store/playdatabase.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

int runScan(const QStringList &args)
{
    // A leading dash is refused, so a mistyped option is reported as bad usage and not as a
    // missing folder.
    if (args.size() != 1 || args[0].startsWith(u'-'))
        return usageError(QStringLiteral("scan takes one argument, the play folder"));
    const QString folder = args[0];
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    // `db` works on these tables, so they are declared first and outlive it; the loop below reads
    // the rows that FillPlayDataset put there. With no rows nothing is printed and the exit code
    // is still 0.
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    for (const PlayRow &row : tables.PlayDataSet)
        out(row.Playtype + u'\t' + row.Category + u'\t' + row.Drillname);
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("scan"),
    QStringLiteral("scan FOLDER"),
    QStringLiteral("List the plays of a play folder (the one holding \"data/\") in catalogue order: "
                   "Playtype<TAB>Category<TAB>Drillname"),
    runScan,
});

} // namespace
} // namespace pitchlore::cli
