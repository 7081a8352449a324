/*
 * Writes a file through a temporary and a rename, and turns each failure into a Status whose
 * message gives the path and the system's reason. The calls run open, write, commit, and a caller
 * stops at the first error, as saveFileSafely does. The same lookup of the reason serves the lock
 * files taken at the end.
 */
#include "store/safefile.h"

#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pitchlore {

QString systemReason(const QString &qtReason, int err)
{
    // errno speaks only when Qt's text is empty or generic: "Permission denied" stays as it is
    // whatever err holds.
    if (err != 0 && (qtReason.isEmpty() || qtReason == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(err));
    if (qtReason.isEmpty())
        return QStringLiteral("Unknown error");
    return qtReason;
}

SafeFile::SafeFile(const QString &path)
    : mPath(path)
    , mFile(path)
{
}

SafeFile::~SafeFile()
{
    // Still open means that mFile.commit() was not reached, for example after an early return, so
    // the temporary is dropped.
    if (mFile.isOpen())
        mFile.cancelWriting();
}

Status SafeFile::failure(const QString &why) const
{
    return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot write %1: %2").arg(mPath, why));
}

Status SafeFile::open()
{
    errno = 0;
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(systemReason(mFile.errorString(), errno));
    return {};
}

Status SafeFile::write(const QByteArray &bytes)
{
    errno = 0;
    if (mFile.write(bytes) != bytes.size()) {
        // The message is built before cancel(), which puts its own error text into mFile.
        const Status s = failure(systemReason(mFile.errorString(), errno));
        cancel();
        return s;
    }
    return {};
}

Status SafeFile::commit(const std::function<Status()> &beforeReplace)
{
    // Some file systems report a full disk only when the data is synced.
    if (::fdatasync(mFile.handle()) != 0) {
        const Status s = failure(QString::fromLocal8Bit(std::strerror(errno)));
        cancel();
        return s;
    }
    // Runs only after the sync, so the old target is not moved away for data that failed to reach
    // the disk.
    if (beforeReplace) {
        if (Status s = beforeReplace(); !s) {
            cancel();
            return s;
        }
    }
    errno = 0;
    if (!mFile.commit())
        return failure(systemReason(mFile.errorString(), errno));
    return {};
}

void SafeFile::cancel()
{
    if (mFile.isOpen())
        mFile.cancelWriting();
}

Status saveFileSafely(const QString &path, const QByteArray &bytes)
{
    SafeFile file(path);
    if (Status s = file.open(); !s)
        return s;
    if (Status s = file.write(bytes); !s)
        return s;
    return file.commit();
}

Result<std::unique_ptr<QLockFile>> takeLockFile(const QString &path, int waitMs, int staleMs,
                                                const QString &busyMessage)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(staleMs);
    errno = 0;
    if (!lock->tryLock(waitMs)) {
        // Saved at once, because later calls may change errno.
        const int err = errno;
        if (lock->error() == QLockFile::LockFailedError)
            return Status::error(Status::Code::Busy, busyMessage);
        return Status::error(Status::Code::WriteFailed,
                             QStringLiteral("Cannot write %1: %2").arg(path, systemReason({}, err)));
    }
    // The caller owns the lock, and destroying the object releases it.
    return lock;
}

} // namespace pitchlore
