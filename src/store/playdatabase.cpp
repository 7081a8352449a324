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
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>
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

namespace {

// One entry of a folder listing: the name as the program sees it (for the
// order and the checks) and as the file system holds it (to open it).
struct ListedName
{
    QString name;
    std::string raw;
};

// The entries of an open folder that are folders (wantFolders) or regular
// files, following symbolic links, in code order of their names. One
// getdents walk; only entries whose kind the listing does not tell are
// looked at with a stat.
std::vector<ListedName> listFolder(int fd, bool wantFolders, const std::function<bool(const char *)> &accept)
{
    std::vector<ListedName> out;
    const int walkFd = ::dup(fd);
    if (walkFd < 0)
        return out;
    DIR *dir = ::fdopendir(walkFd);
    if (!dir) {
        ::close(walkFd);
        return out;
    }
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        if (!accept(n))
            continue;
        bool wanted;
        if (e->d_type == DT_DIR || e->d_type == DT_REG) {
            wanted = (e->d_type == DT_DIR) == wantFolders;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            wanted = ::fstatat(fd, n, &st, 0) == 0 && (wantFolders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode));
        } else {
            wanted = false; // pipes, sockets, devices
        }
        if (wanted)
            out.push_back({QFile::decodeName(n), n});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const ListedName &a, const ListedName &b) {
        return a.name.compare(b.name, Qt::CaseSensitive) < 0;
    });
    return out;
}

bool endsWithDat(const char *name)
{
    const std::size_t n = std::strlen(name);
    return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'd' && (name[n - 2] | 0x20) == 'a'
           && (name[n - 1] | 0x20) == 't';
}

} // namespace

void PlayDatabase::FillPlayDataset()
{
    std::vector<PlayRow> rows;
    const int data = ::open(QFile::encodeName(dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data >= 0) {
        const std::vector<ListedName> folders = listFolder(data, true, [](const char *) { return true; });
        for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
            const int fd = ::openat(data, folder->raw.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            for (const ListedName &file : listFolder(fd, false, endsWithDat)) {
                std::optional<PlayRow> row = readPlayHeaderAt(fd, file.raw.c_str());
                if (!row)
                    continue;
                // The header must name this very file; copies under other
                // names are not plays of the database.
                if ((removechars(row->Drillname) + QStringLiteral(".dat")).compare(file.name, Qt::CaseInsensitive) != 0)
                    continue;
                rows.push_back(std::move(*row));
            }
            ::close(fd);
        }
        ::close(data);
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
