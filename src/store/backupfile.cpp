#include "store/backupfile.h"

#include "store/linefile.h"
#include "store/playfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pitchlore {

QString olderBackupPath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QStringLiteral(".bk2");
}

BackupResult writeBackup(PlayDatabase &db, Tables &t, const QString &path, const BackupOptions &options)
{
    BackupResult result;
    const auto failure = [&](const QString &message) {
        result.ok = false;
        result.message = message;
        return result;
    };

    db.FillPlayDataset();
    // The keys to write, in catalogue order (taken first: loading a play must
    // not disturb the walk).
    std::vector<PlayKey> keys;
    keys.reserve(std::size_t(t.PlayDataSet.size()));
    for (const PlayRow &row : t.PlayDataSet) {
        if (!options.category || row.Category == *options.category)
            keys.push_back(row.key());
    }
    const int total = int(keys.size());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    const auto write = [&](const QByteArray &bytes) { return file.write(bytes) == bytes.size(); };

    LineWriter head;
    head.line(kVersionLine07);
    head.keyed(QLatin1StringView("Backup   = "), total);
    if (!write(head.bytes())) {
        file.cancelWriting();
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }

    // The blocks are gathered and handed to the file a megabyte at a time.
    constexpr qsizetype kPiece = 1024 * 1024;
    LineWriter out;
    out.reserve(kPiece + 256 * 1024);
    const auto flushPiece = [&](qsizetype atLeast) {
        if (out.bytes().size() < atLeast)
            return true;
        const bool ok = write(out.bytes());
        out.clear();
        return ok;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const PlayKey &key = keys[i];
        ClearPlayTables(t);
        if (!db.FillSequenceDataset(key).ok())
            result.unreadable.append(key.Drillname);
        writePlayBlock(out, t, key, key.Playtype, key.Category, key.Drillname);
        if (!flushPiece(i + 1 == keys.size() ? 0 : kPiece)) {
            file.cancelWriting();
            return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        }
        ++result.written;
        result.last = key;
        if (options.progress && options.progress(result.written, total)) {
            file.cancelWriting();
            result.ok = false;
            result.cancelled = true;
            return result;
        }
    }

    // The previous whole-database backup is kept one generation back.
    const QString older = olderBackupPath(path);
    bool kept = false;
    if (!options.category && QFileInfo::exists(path) && older != path) {
        if (QFileInfo::exists(older) && !QFile::remove(older)) {
            file.cancelWriting();
            return failure(QStringLiteral("Cannot remove ") + older);
        }
        if (!QFile::rename(path, older)) {
            file.cancelWriting();
            return failure(QStringLiteral("Cannot rename %1 to %2").arg(path, older));
        }
        kept = true;
    }
    if (!file.commit()) {
        if (kept)
            QFile::rename(older, path);
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    return result;
}

} // namespace pitchlore
