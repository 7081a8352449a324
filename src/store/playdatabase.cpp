#include "store/playdatabase.h"

#include "store/names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pitchlore {

namespace {

// A part of a play key as it becomes part of a path: as it will read back
// from the file (Windows-1252), without the characters a file name cannot hold.
QString pathPart(const QString &text)
{
    return removechars(storedForm(text));
}

StoreResult failure(const QString &message)
{
    return {false, message, true};
}

bool existsOnDisk(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Names in code order, independent of the locale and of the file system.
QStringList sortedNames(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseSensitive) < 0;
    });
    return names;
}

} // namespace

PlayDatabase::PlayDatabase(Tables &tables, const QString &playFolder)
    : mTables(tables)
    , mPlayFolder(playFolder)
{
    if (!mPlayFolder.isEmpty() && !mPlayFolder.endsWith(u'/'))
        mPlayFolder += u'/';
}

QString PlayDatabase::pairName(const PlayKey &key)
{
    return pathPart(key.Playtype) + u'_' + pathPart(key.Category);
}

QString PlayDatabase::playFilePath(const PlayKey &key) const
{
    return dataFolder() + pairName(key) + u'/' + pathPart(key.Drillname) + QStringLiteral(".dat");
}

QString PlayDatabase::playBackupPath(const PlayKey &key) const
{
    return dataFolder() + pairName(key) + u'/' + pathPart(key.Drillname) + QStringLiteral(".~at");
}

StoreResult PlayDatabase::checkdir(const QString &pair) const
{
    const QString pairPath = dataFolder() + pair;
    if (QFileInfo(pairPath).isDir())
        return {};
    const QString dataPath = mPlayFolder + QStringLiteral("data");
    if (!QFileInfo(dataPath).isDir() && !QDir().mkdir(dataPath))
        return failure(QStringLiteral("Cannot create ") + dataPath);
    if (!QDir().mkdir(pairPath))
        return failure(QStringLiteral("Cannot create ") + pairPath);
    return {};
}

PlayDatabase::Batch::Batch(PlayDatabase &db)
    : mDb(db)
{
    ++mDb.mBatchDepth;
}

PlayDatabase::Batch::~Batch()
{
    if (--mDb.mBatchDepth > 0 || !mDb.mBatchWrote)
        return;
    mDb.mBatchWrote = false;
    // One flush of the file system for everything the batch wrote.
    const int fd = ::open(QFile::encodeName(mDb.dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

StoreResult PlayDatabase::storeUnsynced(const QString &path, const QByteArray &bytes)
{
    // Written beside its final name and renamed when complete, so a crash
    // never leaves a half-written ".dat" (the scan ignores the temporary name).
    const QString temp = path + QStringLiteral(".new~");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    const bool written = file.write(bytes) == bytes.size();
    const QString why = file.errorString();
    file.close();
    if (!written || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, written ? QStringLiteral("cannot rename") : why));
    }
    mBatchWrote = true;
    return {};
}

StoreResult PlayDatabase::storeSafely(const QString &path, const QByteArray &bytes,
                                      const QList<std::pair<QString, QString>> &retire)
{
    if (mBatchDepth > 0 && std::none_of(retire.begin(), retire.end(), [](const auto &r) { return existsOnDisk(r.first); }))
        return storeUnsynced(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
    // Make sure the bytes are on the disk before the current file is retired:
    // some file systems report a full disk only here.
    if (::fdatasync(file.handle()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }

    QList<std::pair<QString, QString>> retired;
    const auto undo = [&]() {
        for (auto it = retired.crbegin(); it != retired.crend(); ++it)
            QFile::rename(it->second, it->first);
    };
    for (const auto &[dat, backup] : retire) {
        if (!existsOnDisk(dat))
            continue;
        if (existsOnDisk(backup) && !QFile::remove(backup)) {
            undo();
            file.cancelWriting();
            return failure(QStringLiteral("Cannot write %1: cannot remove %2").arg(path, backup));
        }
        if (!QFile::rename(dat, backup)) {
            undo();
            file.cancelWriting();
            return failure(QStringLiteral("Cannot write %1: cannot rename %2 to %3").arg(path, dat, backup));
        }
        retired.append({dat, backup});
    }
    if (!file.commit()) {
        undo();
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    return {};
}

StoreResult PlayDatabase::store(const PlayKey &key, const PlayKey *oldKey)
{
    StoreResult dir = checkdir(pairName(key));
    if (!dir.ok)
        return dir;
    bool lossless = true;
    const QByteArray bytes = playDataBytes(mTables, key, QDateTime::currentDateTime(), &lossless);
    const QString path = playFilePath(key);
    QList<std::pair<QString, QString>> retire;
    // The old file first: on a file system that ignores case the old and the
    // new name may be one file, which must then be retired only once.
    if (oldKey && playFilePath(*oldKey) != path)
        retire.append({playFilePath(*oldKey), playBackupPath(*oldKey)});
    retire.append({path, playBackupPath(key)});
    StoreResult r = storeSafely(path, bytes, retire);
    r.lossless = lossless;
    return r;
}

StoreResult PlayDatabase::DBUpdate(const PlayKey &key)
{
    return store(key, nullptr);
}

StoreResult PlayDatabase::updateName(const PlayKey &oldKey, const PlayKey &newKey)
{
    return store(newKey, &oldKey);
}

StoreResult PlayDatabase::DeletePlay(const PlayKey &key)
{
    const QString path = playFilePath(key);
    const QString backup = playBackupPath(key);
    if (!existsOnDisk(path))
        return {};
    if (existsOnDisk(backup) && !QFile::remove(backup))
        return failure(QStringLiteral("Cannot remove ") + backup);
    if (!QFile::rename(path, backup))
        return failure(QStringLiteral("Cannot rename %1 to %2").arg(path, backup));
    return {};
}

void PlayDatabase::FillPlayDataset()
{
    std::vector<PlayRow> rows;
    const QDir data(dataFolder());
    const QStringList folders =
        sortedNames(data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort));
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        const QString folderPath = dataFolder() + *folder + u'/';
        QStringList files = QDir(folderPath).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
        files.removeIf([](const QString &f) { return !f.endsWith(u".dat", Qt::CaseInsensitive); });
        for (const QString &file : sortedNames(files)) {
            std::optional<PlayRow> row = readPlayHeaderFile(folderPath + file);
            if (!row)
                continue;
            // The header must name this very file; copies under other names
            // are not plays of the database.
            if ((removechars(row->Drillname) + QStringLiteral(".dat")).compare(file, Qt::CaseInsensitive) != 0)
                continue;
            rows.push_back(std::move(*row));
        }
    }
    // assign keeps the first row of each key: the one of the folder listed last.
    mTables.PlayDataSet.assign(std::move(rows));
    mTables.PlayDataSet.sortByKey();
}

bool PlayDatabase::nodrill()
{
    FillPlayDataset();
    return mTables.PlayDataSet.isEmpty();
}

PlayDataResult PlayDatabase::FillSequenceDataset(const PlayKey &key)
{
    return readPlayDataFile(playFilePath(key), mTables, key.Drillname);
}

StoreResult PlayDatabase::refreshdb(const PlayKey &key)
{
    StoreResult r;
    if (!key.Playtype.isEmpty() && !key.Category.isEmpty() && !key.Drillname.isEmpty())
        r = DeletePlay(key);
    FillPlayDataset();
    return r;
}

} // namespace pitchlore
