// pitchlore-cli backup FOLDER [--category CAT] -o FILE.bak: the backup file
// the program's backup dialog writes.
#include "cli/command.h"

#include "store/backupfile.h"

#include <QFileInfo>

#include <cstdio>

namespace pitchlore::cli {
namespace {

// Turns the backup command line into one backup file. The arguments give the play folder, the
// output path and an optional category; a PlayDatabase over fresh Tables is then handed to
// writeBackup with them. Wrong arguments end in usageError, a missing folder or a failed write in
// fail, and both texts are returned as the command's result. The registration at the end ties the
// function to its command name.
int runBackup(const QStringList &args)
{
    QString folder, output;
    BackupOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An -o or --category that comes last has no value, fails its bounds test and ends in the
        // usage error; so does a second folder.
        if (a == u"-o" && i + 1 < args.size())
            output = args.at(++i);
        else if (a == u"--category" && i + 1 < args.size())
            options.category = args.at(++i);
        else if (!a.startsWith(u'-') && folder.isEmpty())
            folder = a;
        else
            return usageError(QStringLiteral("unexpected argument '%1'").arg(a));
    }
    if (folder.isEmpty() || output.isEmpty())
        return usageError(QStringLiteral("backup takes FOLDER [--category CAT] -o FILE.bak"));
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));

    Tables tables;
    PlayDatabase db(tables, folder);
    const BackupResult r = writeBackup(db, tables, output, options);
    if (!r.ok())
        return fail(r.status.message());
    // Plays that could not be read only cause a warning each; the command still returns Ok.
    for (const QString &name : r.unreadable)
        std::fprintf(stderr, "pitchlore-cli: the play %s could not be read; written without sequences\n",
                     name.toUtf8().constData());
    return Ok;
}

// The constant exists for its initialiser: the call runs while the program's statics are set up.
const bool registered = registerCommand({
    QStringLiteral("backup"),
    QStringLiteral("backup FOLDER [--category CAT] -o FILE.bak"),
    QStringLiteral("Back up every play of a play folder, or those of one category, into one file "
                   "(an existing whole-database backup is kept as .bk2)"),
    runBackup,
});

} // namespace
} // namespace pitchlore::cli
