#pragma once

#include "store/playfile.h"
#include "store/tables.h"

#include <QString>

namespace pitchlore {

// The play database on disk: one data-dialect file per play under
//   <play folder>data/<type>_<category>/<name>.dat
// (each part as it reads back from the file, that is with any character
// outside Windows-1252 as '?', and with removechars applied; so a play always
// stays reachable under the key the scan finds in its header), a ".~at" beside it holding the file
// as it was before the last store, rename or delete, and the catalogue
// (PlayDataSet) rebuilt by scanning that tree.
//
// Stores are safe: the new file is written completely to a temporary file
// first; only then is the old ".dat" turned into the ".~at" and the new file
// put in its place. A write that fails (disk full, no permission) leaves the
// ".dat" and the ".~at" as they were and reports the error.
//
// The database never opens dialogs: failures come back as StoreResult with
// the text to show.
struct StoreResult
{
    bool ok = true;
    QString message;
    bool lossless = true; // false when some character had to be written as '?'
};

class PlayDatabase
{
public:
    // playFolder: the play folder (with or without a trailing '/').
    PlayDatabase(Tables &tables, const QString &playFolder);

    QString playFolder() const { return mPlayFolder; }
    QString dataFolder() const { return mPlayFolder + QStringLiteral("data/"); }

    QString playFilePath(const PlayKey &key) const;
    QString playBackupPath(const PlayKey &key) const;
    // The folder name of a (type, category) pair, "T_C".
    static QString pairName(const PlayKey &key);

    // Creates the data folder and data/<pair> when missing; "Cannot create " +
    // path when that fails.
    StoreResult checkdir(const QString &pair) const;

    // Stores the current play as the file of key; the previous file becomes
    // its ".~at". The catalogue is not changed.
    StoreResult DBUpdate(const PlayKey &key);
    // Stores the current play under newKey (information from newKey's
    // catalogue row) and turns the file of oldKey into its ".~at".
    StoreResult updateName(const PlayKey &oldKey, const PlayKey &newKey);
    // Turns the file of key into its ".~at".
    StoreResult DeletePlay(const PlayKey &key);

    // The scan: rebuilds PlayDataSet from the play files. Listing order:
    // folders and files are taken in the order of their names compared
    // character by character (code order, so "B" comes before "a");
    // folders from the last in that order to the first, the files of each
    // folder from the first to the last. A play whose key was already met is
    // left out, so of two files with the same header key the one in the later
    // folder wins.
    void FillPlayDataset();
    // Scans; true when the catalogue is empty.
    bool nodrill();

    // Reads the file of key into the play tables (data dialect).
    PlayDataResult FillSequenceDataset(const PlayKey &key);

    // The file side of refreshing after a play could not be read: with a key
    // whose three parts are non-empty the play is deleted (its file becomes
    // the ".~at"); then the catalogue is rescanned. Removing the play from the
    // play list and refilling the selectors belong to the caller.
    StoreResult refreshdb(const PlayKey &key = {});

    // While a batch is open, a play stored under a path where no file exists
    // yet (nothing to retire) is written without waiting for the disk; the
    // whole batch is flushed once when it closes. A restore of a thousand
    // plays then costs one flush instead of a thousand, while a play that
    // replaces an existing file is still written with the full safe path.
    class Batch
    {
    public:
        explicit Batch(PlayDatabase &db);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        PlayDatabase &mDb;
    };

private:
    // Writes a new file without syncing it (inside a batch).
    StoreResult storeUnsynced(const QString &path, const QByteArray &bytes);
    // Writes bytes to path; when it is complete, turns the files listed in
    // `retire` (each existing ".dat" with its ".~at" name) into their backups
    // and puts the new file in place.
    StoreResult storeSafely(const QString &path, const QByteArray &bytes,
                            const QList<std::pair<QString, QString>> &retire);
    StoreResult store(const PlayKey &key, const PlayKey *oldKey);

    Tables &mTables;
    QString mPlayFolder;
    int mBatchDepth = 0;
    bool mBatchWrote = false;
};

} // namespace pitchlore
