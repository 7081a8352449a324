// pitchlore-cli export FOLDER TYPE CATEGORY NAME -o FILE.kvt: the exchange
// file of one play of a play folder.
#include "cli/command.h"

#include "store/playdatabase.h"
#include "store/playfile.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

int runExport(const QStringList &args)
{
    QStringList positional;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == u"-o" && i + 1 < args.size())
            output = args.at(++i);
        else if (args.at(i).startsWith(u'-') && args.at(i).size() > 1)
            return usageError(QStringLiteral("unexpected argument '%1'").arg(args.at(i)));
        else
            positional.append(args.at(i));
    }
    if (positional.size() != 4 || output.isEmpty())
        return usageError(QStringLiteral("export takes FOLDER TYPE CATEGORY NAME -o FILE.kvt"));
    const QString folder = positional.at(0);
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));

    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    const qsizetype i = tables.PlayDataSet.find({positional.at(1), positional.at(2), positional.at(3)});
    if (i < 0)
        return fail(QStringLiteral("no play %1 / %2 / %3 in %4")
                        .arg(positional.at(1), positional.at(2), positional.at(3), folder));
    const PlayKey key = tables.PlayDataSet.at(i).key();
    const PlayDataResult read = db.FillSequenceDataset(key);
    if (!read.ok())
        return fail(read.message + QStringLiteral(" (") + read.detail + u')');
    const WriteResult written = writeFileSafely(output, exchangeFileBytes(tables, key));
    if (!written.ok)
        return fail(written.message);
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("export"),
    QStringLiteral("export FOLDER TYPE CATEGORY NAME -o FILE.kvt"),
    QStringLiteral("Write the exchange file of one play of a play folder"),
    runExport,
});

} // namespace
} // namespace pitchlore::cli
