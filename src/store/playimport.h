#pragma once

#include "store/conflictresolver.h"
#include "store/playdatabase.h"
#include "store/playfile.h"

#include <QString>

#include <functional>

namespace pitchlore {

// Bringing plays from files into the database: a single play of an exchange
// file (".kvt", any version 0.2 to 0.7) and the plays of a backup file, with
// name conflicts settled through a ConflictResolver. Each play is stored as
// soon as it has been read completely, so a file that turns out to be corrupt
// or a restore that is cancelled half-way keeps every play stored before and
// leaves the rest of the database untouched.

enum class PlayOutcome { Imported, Replaced, Skipped };

struct ImportOptions
{
    RichTextDefaults fonts;   // for the plain texts of 0.2 files
    bool allowNewName = true; // the conflict dialog offers a new name
    // openPlayFile knows the kind of the file (true: a backup) and is about
    // to read it.
    std::function<void(bool backup)> opening;
    // A play is about to be read (its name, for the progress lines).
    std::function<void(const QString &name, int index, int count)> reading;
    // A play was stored or skipped.
    std::function<void(const PlayKey &key, PlayOutcome outcome)> done;
    // Asked between plays; true stops the restore (the plays stored so far stay).
    std::function<bool()> cancelRequested;
};

// What an import or restore did; the plays stored before a failure stay
// stored and are counted.
struct ImportResult
{
    // Ok when every play was read (each stored or skipped). Cancelled when
    // "CANCEL" was answered or the progress was cancelled. Unsupported when
    // the first line is not a version line: with `backup` false a text file
    // (the message says it is not supported), with `backup` true a restore of
    // a file that is no backup (no message). Corrupt: the message says which
    // file, the detail where. Failed: the file could not be opened, or a play
    // not be stored.
    Status status;
    bool backup = false;
    int stored = 0;   // plays written to the database
    PlayKey last;     // the last play stored; the play tables hold it
    bool ok() const { return status.isOk(); }
};

// The kind of a file by its first two lines.
struct PlayFileKind
{
    int version = -1;    // -1 when the first line is not a version line of 0.2 to 0.7
    bool backup = false; // the second line starts a backup
};
// Fails when the file cannot be opened.
Result<PlayFileKind> playFileKind(const QString &path);

// "&Open..." for a play or backup file: a backup goes to restoreBackup, an
// exchange file to importExchangeFile.
ImportResult openPlayFile(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                          const ImportOptions &options = {});

// One play of an exchange file. The catalogue must be current (scanned).
ImportResult importExchangeFile(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                                const ImportOptions &options = {});

// recover2: every play of a backup file. An answer "SKIPALL" or "REPLACEALL"
// stays in force for the rest of the file. The catalogue must be current.
ImportResult restoreBackup(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                           const ImportOptions &options = {});

// The same for a backup already in memory (a complete play list carries
// one); `path` names it in the messages.
ImportResult restoreBackupBytes(PlayDatabase &db, Tables &t, QByteArray bytes, const QString &path,
                                ConflictResolver &resolver, const ImportOptions &options = {});

// "Importfile " + path + " is corrupt", and the variants of the restore.
QString importCorruptMessage(const QString &path, const QString &marker = QString());

} // namespace pitchlore
