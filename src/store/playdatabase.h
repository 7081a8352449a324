#pragma once

#include "store/playfile.h"
#include "store/status.h"
#include "store/tables.h"

#include <QHash>
#include <QString>

#include <memory>

class QLockFile;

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
// The database never opens dialogs: failures come back as a Status with the
// text to show. A store of a play's file tells in its value whether every
// character could be written (Written, playfile.h).

class PlayDatabase
{
public:
    // playFolder: the play folder (with or without a trailing '/').
    PlayDatabase(Tables &tables, const QString &playFolder);
    ~PlayDatabase();

    QString playFolder() const { return mPlayFolder; }
    QString dataFolder() const { return mPlayFolder + QStringLiteral("data/"); }

    // The one place a key becomes a file path. Each part as it reads back
    // from the file, without the characters a file name cannot hold; a folder
    // or file that already exists under the same name in another case is
    // that play's file (keys compare without regard to case), so a replace
    // replaces it instead of writing a second file beside it.
    QString playFilePath(const PlayKey &key) const;
    // The same, and whether that file exists.
    QString playFilePath(const PlayKey &key, bool &exists) const;
    // Everything the two lookups find: the pair folder (as on disk, ending
    // in '/') and whether it is there, the file's path and whether it exists.
    struct FileLookup
    {
        QString pairFolder;
        bool pairExists = false;
        QString path;
        bool exists = false;
    };
    FileLookup lookUpPlayFile(const PlayKey &key) const;
    QString playBackupPath(const PlayKey &key) const;
    // The bytes of the play's file, found as playFilePath finds it. The name
    // as the key spells it is opened straight away (no lookups before it);
    // only when that fails is the file searched without regard to case.
    Result<QByteArray> readPlayFile(const PlayKey &key) const;
    // Why a key cannot be stored, naming the play: a control character
    // (NUL, tab, line end ...), a part that is empty or blank once it is a
    // file name, or a part longer than the catalogue holds (type and
    // category 25 characters, name 50). Ok when it can. Every store checks it.
    static Status checkKey(const PlayKey &key);
    // The folder name of a (type, category) pair, "T_C".
    static QString pairName(const PlayKey &key);

    // Creates the data folder and data/<pair> when missing; "Cannot create " +
    // path when that fails.
    Status checkdir(const QString &pair) const;

    // Stores the current play as the file of key; the previous file becomes
    // its ".~at". The catalogue is not changed. The creation date in the
    // catalogue row is kept; Moddate becomes now unless dates is Kept (an
    // import stores a play nobody changed).
    // `known`: the lookup of key made under the same write lock, when the
    // caller has it (a restore looks each play up for its conflict check).
    Result<Written> DBUpdate(const PlayKey &key, PlayDates dates = PlayDates::Changed,
                             const FileLookup *known = nullptr);
    // The same for a play read straight into data-file lines (its sequences
    // in body, readPlayBlockBodyAsData) instead of into the tables.
    Result<Written> DBUpdate(const PlayKey &key, int sequences, const LineWriter &body, PlayDates dates,
                             const FileLookup *known = nullptr);
    // Stores the current play under newKey (information from newKey's
    // catalogue row) and turns the file of oldKey into its ".~at".
    Result<Written> updateName(const PlayKey &oldKey, const PlayKey &newKey);
    // Turns the file of key into its ".~at".
    Status DeletePlay(const PlayKey &key);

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
    Result<PlayRow> FillSequenceDataset(const PlayKey &key);

    // The file side of refreshing after a play could not be read: with a key
    // whose three parts are non-empty the play is deleted (its file becomes
    // the ".~at"); then the catalogue is rescanned. Removing the play from the
    // play list and refilling the selectors belong to the caller.
    Status refreshdb(const PlayKey &key = {});

    // While a batch is open, a play stored under a path where no file exists
    // yet (nothing to retire) is written without waiting for the disk; the
    // whole batch is flushed once when it closes. A restore of a thousand
    // plays then costs one flush instead of a thousand, while a play that
    // replaces an existing file is still written with the full safe path.
    // A batch holds the folder lock for its whole life (see WriteLock), so
    // its stores neither wait for nor re-create the lock file one by one.
    // The folder lock. Writers that change the play folder (the program,
    // the command-line tool) hold it while they write, so two of them never
    // interleave: a second writer waits up to waitMs, then gets a Busy
    // status. Holds nest within one database; every store takes it for its
    // own duration when nobody holds it yet.
    class WriteLock
    {
    public:
        explicit WriteLock(PlayDatabase &db, int waitMs = kLockWaitMs);
        ~WriteLock();
        WriteLock(const WriteLock &) = delete;
        WriteLock &operator=(const WriteLock &) = delete;
        const Status &status() const { return mStatus; }

    private:
        PlayDatabase &mDb;
        Status mStatus;
    };
    static constexpr int kLockWaitMs = 30000;
    static constexpr int kStoreLockWaitMs = 10000;
    QString lockFilePath() const { return mPlayFolder + QStringLiteral(".pitchlore-lock"); }

    class Batch
    {
    public:
        explicit Batch(PlayDatabase &db);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // Why the folder lock could not be taken; every store of the batch
        // then tries it again on its own (and reports the same).
        const Status &status() const { return mLock.status(); }

    private:
        PlayDatabase &mDb;
        WriteLock mLock;
    };

private:
    // Writes a new file without syncing it (inside a batch).
    Status storeUnsynced(const QString &path, const QByteArray &bytes);
    // Writes bytes to path; when it is complete, turns the files listed in
    // `retire` (each existing ".dat" with its ".~at" name) into their backups
    // and puts the new file in place.
    Status storeSafely(const QString &path, const QByteArray &bytes,
                       const QList<std::pair<QString, QString>> &retire);
    // body: the play's sequences as data-file lines, instead of the tables.
    struct Body
    {
        int sequences;
        const LineWriter &lines;
    };
    Result<Written> store(const PlayKey &key, const PlayKey *oldKey, PlayDates dates, const Body *body = nullptr,
                          const FileLookup *known = nullptr);

    Status lock(int waitMs);
    void unlock();
    // The name an entry of folder has on disk when one matches name without
    // regard to case; name itself otherwise.
    // `exists` (when given) tells whether the name returned is on disk.
    QString nameOnDisk(const QString &folder, const QString &name, bool folders, bool *exists = nullptr) const;
    // The pair folder of key as it is on disk; `exists` (when given) tells
    // whether it is there as a folder.
    QString pairPath(const PlayKey &key, bool *exists = nullptr) const;
    // The play's file in its pair folder (as pairPath gives it).
    QString playFilePathIn(const QString &pairFolder, const PlayKey &key, bool *exists = nullptr) const;

    Tables &mTables;
    QString mPlayFolder;
    std::unique_ptr<QLockFile> mLock;
    int mLockDepth = 0;
    // Lower-case file name -> name on disk, per pair folder; filled on demand,
    // dropped at each scan and lock.
    mutable QHash<QString, QHash<QString, QString>> mFileNames;
    int mBatchDepth = 0;
    bool mBatchWrote = false;
};

} // namespace pitchlore
