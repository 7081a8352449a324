// pitchlore-cli import FILE --into FOLDER [--on-conflict skip|replace]: an
// exchange file or a backup file into a play folder, as "Open..." does.
#include "cli/command.h"

#include "store/playimport.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

QString outcomeWord(PlayOutcome outcome)
{
    switch (outcome) {
    case PlayOutcome::Imported: return QStringLiteral("imported");
    case PlayOutcome::Replaced: return QStringLiteral("replaced");
    case PlayOutcome::Skipped: break;
    }
    return QStringLiteral("skipped");
}

int runImport(const QStringList &args)
{
    QString file, folder;
    ConflictAnswer::Kind onConflict = ConflictAnswer::SkipAll;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--into" && i + 1 < args.size()) {
            folder = args.at(++i);
        } else if (a == u"--on-conflict" && i + 1 < args.size()) {
            const QString v = args.at(++i);
            if (v == u"skip")
                onConflict = ConflictAnswer::SkipAll;
            else if (v == u"replace")
                onConflict = ConflictAnswer::ReplaceAll;
            else
                return usageError(QStringLiteral("--on-conflict takes skip or replace, not '%1'").arg(v));
        } else if (!a.startsWith(u'-') && file.isEmpty()) {
            file = a;
        } else {
            return usageError(QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (file.isEmpty() || folder.isEmpty())
        return usageError(QStringLiteral("import takes FILE --into FOLDER"));
    if (!QFileInfo(file).isFile())
        return fail(file + QStringLiteral(": no such file"));
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));

    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    FixedConflictResolver resolver({onConflict, {}});
    ImportOptions options;
    options.done = [&](const PlayKey &key, PlayOutcome outcome) {
        out(outcomeWord(outcome) + u'\t' + key.Playtype + u'\t' + key.Category + u'\t' + key.Drillname);
    };
    const ImportResult r = openPlayFile(db, tables, file, resolver, options);
    switch (r.status) {
    case ImportResult::Ok:
        return Ok;
    case ImportResult::NotBackup:
    case ImportResult::NotPlayFile:
        return fail(QStringLiteral("Importfile ") + file + QStringLiteral(" is not supported"));
    case ImportResult::Corrupt:
        return fail(r.detail.isEmpty() ? r.message : r.message + QStringLiteral(" (") + r.detail + u')');
    case ImportResult::Cancelled:
    case ImportResult::Failed:
        break;
    }
    return fail(r.message);
}

const bool registered = registerCommand({
    QStringLiteral("import"),
    QStringLiteral("import FILE --into FOLDER [--on-conflict skip|replace]"),
    QStringLiteral("Import an exchange file (.kvt) or a backup file into a play folder; one line per play: "
                   "imported|replaced|skipped<TAB>Playtype<TAB>Category<TAB>Drillname"),
    runImport,
});

} // namespace
} // namespace pitchlore::cli
