#pragma once

#include "store/status.h"

#include <QByteArray>
#include <QString>

namespace pitchlore {

// Size caps of the files a user hands the program, far above any real file:
// they only keep a wrong or hostile file from being taken into memory.
inline constexpr qint64 kMaxPlayFileSize = qint64(64) * 1024 * 1024;     // play and exchange files
inline constexpr qint64 kMaxBackupFileSize = qint64(1024) * 1024 * 1024; // backups and play lists
inline constexpr qint64 kMaxSettingsFileSize = qint64(64) * 1024 * 1024;

// A file opened for reading with the system's plain calls (no stat beyond
// the one that checks it). open() is the one way every reader of a file the
// user names opens it: a path that is not a regular file (a folder, a pipe,
// a device) is refused at once with "<path> is not a file", and opening never
// waits for a writer. A missing file gives Code::NotFound, any other failure
// Code::ReadFailed, each with "Cannot open <path>: <reason>".
class InputFile
{
public:
    static Result<InputFile> open(const QString &path);

    InputFile(InputFile &&other) noexcept;
    InputFile &operator=(InputFile &&other) noexcept;
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile();

    qint64 size() const { return mSize; }
    // The open descriptor, for reading the file piece by piece (it stays
    // owned by this object).
    int handle() const { return mFd; }
    // Refuses a file larger than maxSize with "<path> is too large (more
    // than N MB)".
    Status checkSize(qint64 maxSize) const;
    // The first bytes of the file (at most n), whatever was read before.
    QByteArray head(qsizetype n) const;
    // The whole file; a file larger than maxSize is refused with
    // "<path> is too large (more than N MB)" before it is read.
    Result<QByteArray> readAll(qint64 maxSize);

private:
    InputFile(QString path, int fd, qint64 size) : mPath(std::move(path)), mFd(fd), mSize(size) {}

    QString mPath;
    int mFd = -1;
    qint64 mSize = 0;
};

// Opens and reads a file the user named in one step (see InputFile).
Result<QByteArray> readInputFile(const QString &path, qint64 maxSize);

} // namespace pitchlore
