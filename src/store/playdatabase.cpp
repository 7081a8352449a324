#include "store/playdatabase.h"

#include "store/inputfile.h"
#include "store/names.h"
#include "store/playformat.h"
#include "store/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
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
    // A store asks for the same parts several times (the key check, the
    // conflict check, the paths), and plays of one category share two of
    // them: the last few answers are kept.
    struct Recent
    {
        QString text;
        QString part;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t next = 0;
    for (const Recent &r : recent) {
        if (!r.part.isEmpty() && r.text == text)
            return r.part;
    }
    QString part = removechars(storedForm(text));
    recent[next++ % recent.size()] = {text, part};
    return part;
}

Status failure(const QString &message)
{
    return Status::error(Status::Code::WriteFailed, message);
}

// Anything under the name, a dangling link too: one lstat.
bool existsOnDisk(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A folder, or a link to one: one stat.
bool isFolder(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The ".~at" twin of a ".dat" path.
QString backupPathOf(QString path)
{
    path.replace(path.size() - 4, 4, QStringLiteral(".~at"));
    return path;
}

} // namespace

PlayDatabase::PlayDatabase(Tables &tables, const QString &playFolder)
    : mTables(tables)
    , mPlayFolder(playFolder)
{
    if (!mPlayFolder.isEmpty() && !mPlayFolder.endsWith(u'/'))
        mPlayFolder += u'/';
}

PlayDatabase::~PlayDatabase() = default;

QString PlayDatabase::pairName(const PlayKey &key)
{
    return pathPart(key.Playtype) + u'_' + pathPart(key.Category);
}

QString PlayDatabase::nameOnDisk(const QString &folder, const QString &name, bool folders, bool *exists) const
{
    const auto answer = [exists](const QString &chosen, bool found) {
        if (exists)
            *exists = found;
        return chosen;
    };
    if (folders ? isFolder(folder + name) : existsOnDisk(folder + name))
        return answer(name, true);
    if (folders) {
        // One entry per type and category: listed each time, with readdir
        // (a restore of many categories asks once for every new one).
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return answer(name, false);
        QString found;
        while (const dirent *entry = ::readdir(dir)) {
            const char *n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            const QString d = QFile::decodeName(n);
            if (d.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            struct stat st;
            if (entry->d_type == DT_DIR
                || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
                    && ::stat(QFile::encodeName(folder + d).constData(), &st) == 0 && S_ISDIR(st.st_mode))) {
                found = d;
                break;
            }
        }
        ::closedir(dir);
        return found.isEmpty() ? answer(name, false) : answer(found, true);
    }
    auto it = mFileNames.find(folder);
    if (it == mFileNames.end()) {
        QHash<QString, QString> names;
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
        for (const QString &f : files)
            names.insert(f.toLower(), f);
        it = mFileNames.insert(folder, names);
    }
    const QString found = it->value(name.toLower());
    // A file removed since the listing does not count; under the very name
    // asked for it was just looked at.
    return !found.isEmpty() && found != name && existsOnDisk(folder + found) ? answer(found, true)
                                                                              : answer(name, false);
}

QString PlayDatabase::pairPath(const PlayKey &key, bool *exists) const
{
    return dataFolder() + nameOnDisk(dataFolder(), pairName(key), true, exists) + u'/';
}

QString PlayDatabase::playFilePathIn(const QString &pairFolder, const PlayKey &key, bool *exists) const
{
    return pairFolder + nameOnDisk(pairFolder, pathPart(key.Drillname) + QStringLiteral(".dat"), false, exists);
}

QString PlayDatabase::playFilePath(const PlayKey &key) const
{
    return playFilePathIn(pairPath(key), key);
}

QString PlayDatabase::playFilePath(const PlayKey &key, bool &exists) const
{
    return playFilePathIn(pairPath(key), key, &exists);
}

PlayDatabase::FileLookup PlayDatabase::lookUpPlayFile(const PlayKey &key) const
{
    FileLookup found;
    found.pairFolder = pairPath(key, &found.pairExists);
    found.path = playFilePathIn(found.pairFolder, key, &found.exists);
    return found;
}

Result<QByteArray> PlayDatabase::readPlayFile(const PlayKey &key) const
{
    const QString name = pathPart(key.Drillname) + QStringLiteral(".dat");
    Result<QByteArray> bytes = readInputFile(dataFolder() + pairName(key) + u'/' + name, kMaxPlayFileSize);
    if (bytes || bytes.status().code() != Status::Code::NotFound)
        return bytes;
    bool exists = false;
    const QString path = playFilePath(key, exists);
    return exists ? readInputFile(path, kMaxPlayFileSize) : std::move(bytes);
}

QString PlayDatabase::playBackupPath(const PlayKey &key) const
{
    return backupPathOf(playFilePath(key));
}

Status PlayDatabase::checkKey(const PlayKey &key)
{
    QString shown = key.Drillname;
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    const auto refuse = [&](const QString &why) {
        return Status::error(Status::Code::Invalid,
                             QStringLiteral("The play \"%1\" cannot be stored: %2").arg(shown, why));
    };
    struct Part
    {
        const QString &text;
        const char *what;
        int width;
    };
    const Part parts[] = {{key.Playtype, "type", 25}, {key.Category, "category", 25}, {key.Drillname, "name", 50}};
    for (const Part &p : parts) {
        // A control character cuts or shifts the path (NUL ends it) and breaks
        // the line structure of every file the play goes into.
        if (std::any_of(p.text.begin(), p.text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
            return refuse(QStringLiteral("its %1 holds a control character").arg(QLatin1String(p.what)));
        if (pathPart(p.text).trimmed().isEmpty())
            return refuse(QStringLiteral("its %1 is empty").arg(QLatin1String(p.what)));
        if (p.text.size() > p.width)
            return refuse(QStringLiteral("its %1 is longer than %2 characters").arg(QLatin1String(p.what)).arg(p.width));
    }
    return {};
}

Status PlayDatabase::lock(int waitMs)
{
    if (mLockDepth > 0) {
        ++mLockDepth;
        return {};
    }
    // A living writer's lock is stolen only after a day.
    Result<std::unique_ptr<QLockFile>> lockFile = takeLockFile(
        lockFilePath(), waitMs, 24 * 60 * 60 * 1000,
        QStringLiteral("The play folder %1 is busy: another program is writing to it").arg(mPlayFolder));
    if (!lockFile)
        return lockFile.status();
    mLock = std::move(lockFile).value();
    mLockDepth = 1;
    // Another writer may have changed the folder before we got the lock.
    mFileNames.clear();
    return {};
}

void PlayDatabase::unlock()
{
    if (mLockDepth > 0 && --mLockDepth == 0)
        mLock.reset();
}

PlayDatabase::WriteLock::WriteLock(PlayDatabase &db, int waitMs)
    : mDb(db)
    , mStatus(db.lock(waitMs))
{
}

PlayDatabase::WriteLock::~WriteLock()
{
    if (mStatus)
        mDb.unlock();
}

Status PlayDatabase::checkdir(const QString &pair) const
{
    const QString pairPath = dataFolder() + pair;
    if (isFolder(pairPath))
        return {};
    const QString dataPath = mPlayFolder + QStringLiteral("data");
    if (!isFolder(dataPath) && !QDir().mkdir(dataPath))
        return failure(QStringLiteral("Cannot create ") + dataPath);
    if (!QDir().mkdir(pairPath))
        return failure(QStringLiteral("Cannot create ") + pairPath);
    return {};
}

PlayDatabase::Batch::Batch(PlayDatabase &db)
    : mDb(db)
    , mLock(db, kStoreLockWaitMs)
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

Status PlayDatabase::storeUnsynced(const QString &path, const QByteArray &bytes)
{
    // Written beside its final name under a name of its own and renamed when
    // complete, so a crash never leaves a half-written ".dat" (the scan
    // ignores the temporary name) and no other writer can share it.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    errno = 0;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
    const int writeError = left > 0 ? (errno ? errno : EIO) : 0;
    const bool closed = ::close(fd) == 0;
    if (writeError != 0 || !closed) {
        const int why = writeError != 0 ? writeError : errno;
        ::unlink(temp.constData());
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(why))));
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int why = errno;
        ::unlink(temp.constData());
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(why))));
    }
    mBatchWrote = true;
    return {};
}

Status PlayDatabase::storeSafely(const QString &path, const QByteArray &bytes,
                                 const QList<std::pair<QString, QString>> &retire)
{
    if (mBatchDepth > 0 && std::none_of(retire.begin(), retire.end(), [](const auto &r) { return existsOnDisk(r.first); }))
        return storeUnsynced(path, bytes);
    SafeFile file(path);
    if (Status s = file.open(); !s)
        return s;
    if (Status s = file.write(bytes); !s)
        return s;

    QList<std::pair<QString, QString>> retired;
    const auto undo = [&]() {
        for (auto it = retired.crbegin(); it != retired.crend(); ++it)
            QFile::rename(it->second, it->first);
    };
    // Runs once the new bytes are on the disk, just before they take the
    // file's place.
    const auto retireOld = [&]() -> Status {
        for (const auto &[dat, backup] : retire) {
            if (!existsOnDisk(dat))
                continue;
            if (existsOnDisk(backup) && !QFile::remove(backup)) {
                undo();
                return Status::error(Status::Code::WriteFailed,
                                     QStringLiteral("Cannot write %1: cannot remove %2").arg(path, backup));
            }
            if (!QFile::rename(dat, backup)) {
                undo();
                return Status::error(Status::Code::WriteFailed,
                                     QStringLiteral("Cannot write %1: cannot rename %2 to %3").arg(path, dat, backup));
            }
            retired.append({dat, backup});
        }
        return {};
    };
    if (Status s = file.commit(retireOld); !s) {
        undo();
        return s;
    }
    return {};
}

Result<Written> PlayDatabase::store(const PlayKey &key, const PlayKey *oldKey, PlayDates dates, const Body *body,
                                    const FileLookup *known)
{
    if (Status s = checkKey(key); !s)
        return s;
    const WriteLock lock(*this, kStoreLockWaitMs);
    if (!lock.status())
        return lock.status();
    // The pair folder as it exists on disk, in whatever case, and the file in it.
    const FileLookup found = known ? *known : lookUpPlayFile(key);
    const QString &pairFolder = found.pairFolder;
    const QString &path = found.path;
    const bool exists = found.exists;
    if (!found.pairExists) {
        if (Status dir = checkdir(pairFolder.mid(dataFolder().size()).chopped(1)); !dir)
            return dir;
    }
    Written written;
    // The whole file is built first and handed to the kernel in one write.
    // Handing it on in pieces of 48 KB while it is built (so that the
    // buffer stays in the cache) was tried: a 280 KB play then took about
    // 35 % longer to store, since each write into a new file pays the page
    // cache's work again.
    const QByteArray bytes = body ? playDataBytesNow(mTables, key, body->sequences, body->lines, &written.lossless, dates)
                                  : playDataBytesNow(mTables, key, &written.lossless, dates);
    QList<std::pair<QString, QString>> retire;
    // The old file first: on a file system that ignores case the old and the
    // new name may be one file, which must then be retired only once.
    if (oldKey) {
        const QString oldPath = playFilePath(*oldKey);
        if (oldPath != path)
            retire.append({oldPath, backupPathOf(oldPath)});
    }
    // A file the lookup just found missing has nothing to retire.
    if (exists)
        retire.append({path, backupPathOf(path)});
    if (Status s = storeSafely(path, bytes, retire); !s)
        return s;
    const auto names = mFileNames.find(pairFolder);
    if (names != mFileNames.end()) {
        const QString name = path.mid(pairFolder.size());
        names->insert(name.toLower(), name);
    }
    return written;
}

Result<Written> PlayDatabase::DBUpdate(const PlayKey &key, PlayDates dates, const FileLookup *known)
{
    return store(key, nullptr, dates, nullptr, known);
}

Result<Written> PlayDatabase::DBUpdate(const PlayKey &key, int sequences, const LineWriter &body, PlayDates dates,
                                       const FileLookup *known)
{
    const Body lines{sequences, body};
    return store(key, nullptr, dates, &lines, known);
}

Result<Written> PlayDatabase::updateName(const PlayKey &oldKey, const PlayKey &newKey)
{
    return store(newKey, &oldKey, PlayDates::Changed);
}

Status PlayDatabase::DeletePlay(const PlayKey &key)
{
    const WriteLock lock(*this, kStoreLockWaitMs);
    if (!lock.status())
        return lock.status();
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

// The names of a folder listing, in code order: as the file system holds
// them (to open them) and, when a name is not plain ASCII, as the program
// sees them (for the order and the checks). Plain ASCII names (nearly every
// one) are taken as Latin-1 bytes and never made into strings.
class Listing
{
public:
    std::size_t size() const { return mStarts.size(); }
    const char *raw(std::size_t i) const { return mNames.data() + mStarts[i]; }
    // Whether entry i is the file of the play named drillname.
    bool isFileOf(std::size_t i, QStringView drillname) const
    {
        if (mDecoded.empty())
            return isFileNameOf(drillname, QLatin1StringView(raw(i)));
        return isFileNameOf(drillname, mDecoded[i]);
    }

    void add(const char *name)
    {
        const std::size_t n = std::strlen(name);
        mAscii = mAscii && QtPrivate::isAscii(QLatin1StringView(name, qsizetype(n)));
        mStarts.push_back(std::uint32_t(mNames.size()));
        mNames.append(name, n + 1);
    }
    void sort()
    {
        if (mAscii) {
            // Plain ASCII names are in the same order as their bytes.
            std::sort(mStarts.begin(), mStarts.end(), [this](std::uint32_t a, std::uint32_t b) {
                return std::strcmp(mNames.data() + a, mNames.data() + b) < 0;
            });
            return;
        }
        std::vector<std::pair<QString, std::uint32_t>> named;
        named.reserve(mStarts.size());
        for (const std::uint32_t start : mStarts)
            named.emplace_back(QFile::decodeName(mNames.data() + start), start);
        std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) {
            return a.first.compare(b.first, Qt::CaseSensitive) < 0;
        });
        for (std::size_t i = 0; i < named.size(); ++i) {
            mStarts[i] = named[i].second;
            mDecoded.push_back(std::move(named[i].first));
        }
    }

private:
    std::string mNames; // each name ended by its 0
    std::vector<std::uint32_t> mStarts;
    std::vector<QString> mDecoded; // empty while every name is plain ASCII
    bool mAscii = true;
};

// The entries of an open folder that are folders (wantFolders) or regular
// files, following symbolic links, in code order of their names. One
// getdents walk; only entries whose kind the listing does not tell are
// looked at with a stat.
template<class Accept>
Listing listFolder(int fd, bool wantFolders, Accept &&accept)
{
    Listing out;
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
            out.add(n);
    }
    ::closedir(dir);
    out.sort();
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
    // The rows of the last scan are read over: a rescan finds mostly the
    // same plays, in the same order, and their texts fit in the memory the
    // rows hold already.
    std::vector<PlayRow> rows = mTables.PlayDataSet.takeRows();
    std::size_t count = 0;
    std::vector<std::size_t> folderStarts; // where the rows of each folder start
    // The plays of a folder share the texts of their type and category.
    const auto recent = std::make_unique<playformat::RecentTexts>();
    const int data = ::open(QFile::encodeName(dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data >= 0) {
        const Listing folders = listFolder(data, true, [](const char *) { return true; });
        for (std::size_t k = 0; k < folders.size(); ++k) {
            const int fd = ::openat(data, folders.raw(k), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
            if (fd < 0)
                continue;
            folderStarts.push_back(count);
            const Listing files = listFolder(fd, false, endsWithDat);
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (count == rows.size())
                    rows.emplace_back();
                // The header must name this very file; copies under other
                // names are not plays of the database.
                PlayRow &row = rows[count];
                if (readPlayHeaderAt(fd, files.raw(i), row, recent.get()) && files.isFileOf(i, row.Drillname))
                    ++count;
            }
            ::close(fd);
        }
        ::close(data);
    }
    rows.resize(count);
    mFileNames.clear();
    // A play found in several folders is the one of the folder listed last.
    // Folders and files are listed in the order of their names, which mostly
    // is the catalogue's order already: the sort then has nothing to do.
    mTables.PlayDataSet.assign(std::move(rows), folderStarts);
    mTables.PlayDataSet.sortByKey();
}

bool PlayDatabase::nodrill()
{
    FillPlayDataset();
    return mTables.PlayDataSet.isEmpty();
}

Result<PlayRow> PlayDatabase::FillSequenceDataset(const PlayKey &key)
{
    return readPlayDataFile(playFilePath(key), mTables, key.Drillname);
}

Status PlayDatabase::refreshdb(const PlayKey &key)
{
    Status r;
    if (!key.Playtype.isEmpty() && !key.Category.isEmpty() && !key.Drillname.isEmpty())
        r = DeletePlay(key);
    FillPlayDataset();
    return r;
}

} // namespace pitchlore
