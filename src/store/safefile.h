#pragma once

#include "store/status.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

namespace pitchlore {

// Writing a file so that it either ends up complete or the previous file
// stays as it was. The file goes to a temporary of its own (QSaveFile picks a
// unique name, so two writers never share one) and is renamed over the target
// only once every byte is on the disk.
//
// QSaveFile opened buffered hides a failed write: the last buffer is flushed
// inside commit(), whose result does not reflect that failure, so a full disk
// could turn the target into a short file reported as written. Here the file
// is unbuffered, every write is checked, and the data is synced before the
// rename.
class SafeFile
{
public:
    explicit SafeFile(const QString &path);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    Status open();
    Status write(const QByteArray &bytes);
    // Makes the data durable, runs beforeReplace (which may move the current
    // target away; a failure there cancels), and puts the file in place.
    Status commit(const std::function<Status()> &beforeReplace = {});
    // Drops the temporary; the target is not touched.
    void cancel();

    const QString &path() const { return mPath; }

private:
    Status failure(const QString &why) const;

    QString mPath;
    QSaveFile mFile;
};

// The whole file at once.
Status saveFileSafely(const QString &path, const QByteArray &bytes);

// The system's reason for the last failed call, for messages ("No space left
// on device"), preferring errno over Qt's text when Qt has none of its own.
QString systemReason(const QString &qtReason, int err);

// Takes the lock file at path, waiting up to waitMs. A lock left by a process
// that died is taken over at once (QLockFile checks the process); a living one
// is stolen only when it is older than staleMs (0: never). Busy, with
// busyMessage, while another process holds it.
Result<std::unique_ptr<QLockFile>> takeLockFile(const QString &path, int waitMs, int staleMs,
                                                const QString &busyMessage);

} // namespace pitchlore
