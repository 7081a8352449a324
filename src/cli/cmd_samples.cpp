// pitchlore-cli samples SRC_DIR -o FILE.bak [--kvt DIR]: the sample plays
// backup ("initsplays.bak") from its readable source.
#include "cli/command.h"
#include "editor/samplesource.h"
#include "store/names.h"
#include "store/playfile.h"

#include <QDir>

namespace pitchlore::cli {
namespace {

// Works in the order compile, backup, exchange files, listing. Every source is compiled before the
// first write, so a source that fails to compile leaves the output files untouched.
int runSamples(const QStringList &args)
{
    QString source, output, kvtFolder;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-o") || a == QLatin1String("--kvt")) {
            // The conditional picks which string to assign to, and ++i keeps the value from being
            // read as SRC_DIR on the next round.
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("samples: %1 needs a value").arg(a));
            (a == QLatin1String("-o") ? output : kvtFolder) = args[++i];
        } else if (a.startsWith(u'-') || !source.isEmpty()) {
            return usageError(QStringLiteral("samples: unexpected argument '%1'").arg(a));
        } else {
            source = a;
        }
    }
    // An empty value counts as missing here, and an empty --kvt value simply means no exchange
    // files.
    if (source.isEmpty() || output.isEmpty())
        return usageError(QStringLiteral("samples SRC_DIR -o FILE.bak [--kvt DIR]"));

    const Result<QList<SamplePlay>> compiled = compileSampleFolder(source);
    if (!compiled)
        return fail(compiled.status().message());
    const QList<SamplePlay> &plays = *compiled;

    // The backup comes first, so a failure in the --kvt part below leaves it on disk along with
    // any exchange files already written.
    if (const Status w = writeFileSafely(output, sampleBackupBytes(plays)); !w)
        return fail(w.message());
    if (!kvtFolder.isEmpty()) {
        // mkpath also creates missing parents and succeeds when the folder is already there, so
        // repeated runs may use the same DIR.
        if (!QDir().mkpath(kvtFolder))
            return fail(QStringLiteral("cannot create %1").arg(kvtFolder));
        for (const SamplePlay &play : plays) {
            const PlayRow &i = play.info;
            // The three key fields are joined with underscores before removechars sees them; the
            // extension is added afterwards and is not passed through it.
            const QString name = removechars(i.Playtype + u'_' + i.Category + u'_' + i.Drillname) + QStringLiteral(".kvt");
            if (const Status w = writeFileSafely(QDir(kvtFolder).filePath(name), sampleExchangeBytes(play)); !w)
                return fail(w.message());
        }
    }
    // Printed last, so a listing on standard output means that all the files were written.
    for (const SamplePlay &play : plays) {
        const PlayRow &i = play.info;
        out(QStringLiteral("%1\t%2\t%3\t%4").arg(i.Playtype, i.Category, i.Drillname).arg(play.sequences.size()));
    }
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("samples"),
    QStringLiteral("samples SRC_DIR -o FILE.bak [--kvt DIR]"),
    QStringLiteral("Compile the sample play sources (SRC_DIR/*.txt, format in data/sampleplays/README.md) into "
                   "the backup file FILE.bak, and with --kvt one exchange file per play into DIR; prints "
                   "Playtype<TAB>Category<TAB>Drillname<TAB>sequences per play"),
    runSamples,
});

} // namespace
} // namespace pitchlore::cli
