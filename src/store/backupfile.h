#pragma once

#include "store/linefile.h"
#include "store/playdatabase.h"
#include "store/status.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pitchlore {

class SafeFile;

// Backup files: the version line, "Backup   = " + the number of plays, then
// one keyed play block per play in catalogue order.

struct BackupOptions
{
    // Only the plays of this category, whatever their type (compared without
    // regard to case, as the catalogue compares keys). A category without
    // plays is an error and writes nothing.
    std::optional<QString> category;
    // Called after each play with (written, total); returning true cancels
    // the backup (an existing file is then left as it was).
    std::function<bool(int written, int total)> progress;
};

// What a backup did, whether it completed or not: the plays written before a
// failure or a cancel are part of the result.
struct BackupResult
{
    Status status;            // Cancelled when the progress cancelled it, else why it failed
    int written = 0;          // plays written
    PlayKey last;             // the last play written; the play tables hold it
    QStringList unreadable;   // plays whose file could not be read (written without sequences)
    bool ok() const { return status.isOk(); }
};

// Appends the keyed block of the play `key` under the type `type`, with the
// catalogue's row `info`: its file carried line by line when it is in the
// form the program writes, otherwise read into the play tables and written
// from there. A play whose file cannot be read is written without
// sequences, and the status is the read's failure.
Status appendPlayFileBlock(PlayDatabase &db, Tables &t, LineWriter &out, const PlayKey &key, const PlayRow &info,
                           const QString &type);

// Play blocks gathered in memory and handed to a file a megabyte at a time,
// so that a file of many plays needs no buffer of its size.
class BlockPieces
{
public:
    explicit BlockPieces(SafeFile &file);
    LineWriter &out() { return mOut; }
    // Hands the gathered blocks to the file once they make a piece; with
    // `all`, whatever is gathered.
    Status flush(bool all = false);

private:
    SafeFile &mFile;
    LineWriter mOut;
};

// The name an existing whole-database backup is kept under: the same name
// with the extension ".bk2".
QString olderBackupPath(const QString &path);

// Writes the backup. The file is complete before it replaces anything. In
// whole-database mode an existing file at path is first kept as its ".bk2"
// (an older ".bk2" is deleted). The catalogue is rescanned first; the play
// tables end up holding the last play written.
BackupResult writeBackup(PlayDatabase &db, Tables &t, const QString &path, const BackupOptions &options = {});

} // namespace pitchlore
