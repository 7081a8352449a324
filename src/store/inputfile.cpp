/*
 * Opens a file by descriptor, checks that it is a regular one and reads it up to a size cap.
 * Control goes from open() through the type check to an InputFile that owns the descriptor, and
 * from there to head() or readAll(). Both read at explicit offsets, so neither depends on what the
 * other has read.
 */
#include "store/inputfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pitchlore {

namespace {

Status openFailure(const QString &path, int error)
{
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    // ENOTDIR means that a part of the path before the last is not a folder, so the file cannot
    // exist either and counts as missing.
    return Status::error(error == ENOENT || error == ENOTDIR ? Status::Code::NotFound : Status::Code::ReadFailed,
                         QStringLiteral("Cannot open %1: %2").arg(path, why), why);
}

QString sizeText(qint64 bytes)
{
    // Rounds down to whole megabytes, so a cap below 1 MB would show as 0.
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

Status tooLarge(const QString &path, qint64 maxSize)
{
    return Status::error(Status::Code::TooLarge,
                         QStringLiteral("%1 is too large (more than %2)").arg(path, sizeText(maxSize)));
}

} // namespace

Result<InputFile> InputFile::open(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return openFailure(path, ENOENT);
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait forever.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return openFailure(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        return openFailure(path, error);
    }
    // The type is asked of the open descriptor, not of the path, so the answer holds for the very
    // file that will be read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::error(Status::Code::NotAFile, QStringLiteral("%1 is not a file").arg(path));
    }
    return InputFile(path, fd, qint64(st.st_size));
}

InputFile::InputFile(InputFile &&other) noexcept
    : mPath(std::move(other.mPath))
    , mFd(std::exchange(other.mFd, -1))
    , mSize(other.mSize)
{
}

InputFile &InputFile::operator=(InputFile &&other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed before the new one replaces it, or it would leak.
        // The self-check above keeps an object from closing its own file.
        if (mFd >= 0)
            ::close(mFd);
        mPath = std::move(other.mPath);
        mFd = std::exchange(other.mFd, -1);
        mSize = other.mSize;
    }
    return *this;
}

InputFile::~InputFile()
{
    if (mFd >= 0)
        ::close(mFd);
}

QByteArray InputFile::head(qsizetype n) const
{
    QByteArray bytes(n, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < n) {
        // pread may deliver less than asked for, hence the loop. A read error ends it like the end
        // of the file does: the caller just gets fewer bytes.
        const ssize_t got = ::pread(mFd, bytes.data() + total, std::size_t(n - total), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return bytes;
}

Status InputFile::checkSize(qint64 maxSize) const
{
    return mSize > maxSize ? tooLarge(mPath, maxSize) : Status::ok();
}

Result<QByteArray> InputFile::readAll(qint64 maxSize)
{
    if (Status s = checkSize(maxSize); !s)
        return s;
    // The size is only a hint: a file that grows while it is read is read to
    // its end, up to the cap.
    QByteArray bytes(qsizetype(mSize) + 1, Qt::Uninitialized);
    // The buffer has one byte more than the known size, so an unchanged file never makes it grow:
    // 100 bytes fill 100 of 101, and the next read finds the end.
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxSize)
                return tooLarge(mPath, maxSize);
            // Doubles, but never past one byte over the cap. With a cap of 100 and a size of 10,
            // the buffer goes 11, 22, 44, 88, 101; once 101 bytes are in, the file is refused.
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, maxSize + 1)));
        }
        const ssize_t got = ::pread(mFd, bytes.data() + total, std::size_t(bytes.size() - total), total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            return Status::error(Status::Code::ReadFailed, QStringLiteral("Cannot read %1: %2").arg(mPath, why), why);
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxSize)
        return tooLarge(mPath, maxSize);
    bytes.truncate(total);
    return bytes;
}

Result<QByteArray> readInputFile(const QString &path, qint64 maxSize)
{
    Result<InputFile> file = InputFile::open(path);
    if (!file)
        return file.status();
    return file->readAll(maxSize);
}

} // namespace pitchlore
