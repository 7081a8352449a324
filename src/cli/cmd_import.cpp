// pitchlore-cli import FILE --into FOLDER [--on-conflict skip|replace] [--wait S]: an
// exchange file or a backup file into a play folder, as "Open..." does.
#include "cli/command.h"

#include "playlist/listfile.h"
#include "store/playimport.h"

#include <QFileInfo>

namespace pitchlore::cli {
namespace {

// Brings the plays of one file into a play folder and prints a tab-separated line for each outcome
// reported back. runImport checks its arguments and paths, takes the folder's write lock, loads
// the catalogue, and hands the file to openListFile or openPlayFile. Both routes share the same
// conflict resolver and the same done callback, so their output looks alike. Whichever route ran,
// its status ends up in one ImportResult that decides the message and exit code.
QString outcomeWord(PlayOutcome outcome)
{
    // An outcome without a return of its own leaves the switch and is reported as skipped.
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
    int waitMs = PlayDatabase::kLockWaitMs;
    // An option that stands last, with no value after it, matches none of the value branches and
    // ends as an unexpected argument. So does a second file name.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--into" && i + 1 < args.size()) {
            folder = args.at(++i);
        } else if (a == u"--wait" && i + 1 < args.size()) {
            bool ok = false;
            const int seconds = args.at(++i).toInt(&ok);
            if (!ok || seconds < 0 || seconds > 3600)
                return usageError(QStringLiteral("--wait takes a number of seconds from 0 to 3600"));
            waitMs = seconds * 1000;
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
    // Another writer (the program, a second import) finishes first; the
    // catalogue is read once the folder is ours.
    const PlayDatabase::WriteLock lock(db, waitMs);
    // The lock object lives until runImport returns, so it covers both the catalogue read and the
    // import itself.
    if (!lock.status())
        return fail(lock.status().message());
    db.FillPlayDataset();
    FixedConflictResolver resolver({onConflict, {}});
    ImportOptions options;
    // Lines go out as outcomes are reported, so those already printed stand even if the import
    // fails later.
    options.done = [&](const PlayKey &key, PlayOutcome outcome) {
        out(outcomeWord(outcome) + u'\t' + key.Playtype + u'\t' + key.Category + u'\t' + key.Drillname);
    };
    ImportResult r;
    if (isCompleteListPath(file)) {
        // A complete play list brings its plays in through the same restore.
        ListOpenQuestions questions;
        questions.conflicts = &resolver;
        // The options are copied here, so the done callback has to be set before this point.
        questions.restore = options;
        const ListOpenResult opened = openListFile(file, db, tables, questions);
        // The restore result is taken first and a failed open then overrides its status; otherwise
        // a list that failed to open could pass as a success.
        r = opened.restored;
        if (!opened.ok())
            r.status = opened.status;
    } else {
        r = openPlayFile(db, tables, file, resolver, options);
    }
    if (r.ok())
        return Ok;
    if (r.status.is(Status::Code::Unsupported))
        return fail(QStringLiteral("Importfile ") + file + QStringLiteral(" is not supported"));
    if (r.status.is(Status::Code::Corrupt)) {
        // Worded as every other command words a corrupt file.
        const QString &detail = r.status.detail();
        return fail(detail.isEmpty() ? file + QStringLiteral(" is corrupt")
                                     : file + QStringLiteral(" is corrupt: ") + detail);
    }
    return fail(r.status.message());
}

// Initialising this constant at program start is what adds the command; no call to runImport
// appears elsewhere here.
const bool registered = registerCommand({
    QStringLiteral("import"),
    QStringLiteral("import FILE --into FOLDER [--on-conflict skip|replace] [--wait SECONDS]"),
    QStringLiteral("Import an exchange file (.kvt), a play's data file (.dat), a backup file or the plays of a "
                   "complete play list (.clt) into a play folder; one line per play: "
                   "imported|replaced|skipped<TAB>Playtype<TAB>Category<TAB>Drillname. While another program writes to "
                   "the folder, waits up to SECONDS (default 30) for it"),
    runImport,
});

} // namespace
} // namespace pitchlore::cli
