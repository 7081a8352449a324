// pitchlore-cli convert IN OUT: a play file of any version written in 0.7.
#include "cli/command.h"
#include "store/playfile.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

int runConvert(const QStringList &args)
{
    if (args.size() != 2 || args[0].startsWith(u'-') || args[1].startsWith(u'-'))
        return usageError(QStringLiteral("convert takes two arguments, IN and OUT"));
    Tables tables;
    const Result<PlayRow> play = readPlayFile(args[0], tables);
    if (!play)
        return fail(play.status().message());
    // The writers take the information from the play's catalogue row.
    tables.PlayDataSet.insert(*play);
    const PlayKey key = play->key();
    const QString &target = args[1];
    const Status written = QFileInfo(target).suffix().compare(u"dat", Qt::CaseInsensitive) == 0
                               ? storeplay(target, key, tables).status()
                               : writeFileSafely(target, exchangeFileBytes(tables, key));
    if (!written)
        return fail(written.message());
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("convert"),
    QStringLiteral("convert IN OUT"),
    QStringLiteral("Read a play file of version 0.2 to 0.7 and write it in 0.7: OUT \".dat\" as a data file, "
                   "else as an exchange file"),
    runConvert,
});

} // namespace
} // namespace pitchlore::cli
