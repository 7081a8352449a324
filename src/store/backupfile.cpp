#include "store/backupfile.h"

#include "store/inputfile.h"
#include "store/linefile.h"
#include "store/playformat.h"
#include "store/playfile.h"
#include "store/safefile.h"

#include <QFile>
#include <QFileInfo>

namespace pitchlore {

QString olderBackupPath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QStringLiteral(".bk2");
}

namespace {
constexpr qsizetype kPiece = 1024 * 1024;
}

BlockPieces::BlockPieces(SafeFile &file) : mFile(file)
{
    mOut.reserve(kPiece + 256 * 1024);
}

Status BlockPieces::flush(bool all)
{
    if (mOut.size() == 0 || (!all && mOut.size() < kPiece))
        return Status::ok();
    Status s = mFile.write(mOut.bytes());
    mOut.clear();
    return s;
}

Status appendPlayFileBlock(PlayDatabase &db, Tables &t, LineWriter &out, const PlayKey &key, const PlayRow &info,
                           const QString &type)
{
    // A play file in the form the program writes is carried over line by
    // line; anything else is read into the tables and written from there.
    if (Result<QByteArray> bytes = db.readPlayFile(key)) {
        LineReader in(std::move(*bytes));
        if (appendDataAsBlock(in, out, info, {type, key.Category, key.Drillname}))
            return {};
    }
    ClearPlayTables(t);
    const Result<PlayRow> read = db.FillSequenceDataset(key);
    writePlayBlock(out, t, key, type, key.Category, key.Drillname);
    return read.status();
}

BackupResult writeBackup(PlayDatabase &db, Tables &t, const QString &path, const BackupOptions &options)
{
    BackupResult result;
    const auto failure = [&](const QString &message) {
        result.status = Status::failed(message);
        return result;
    };

    db.FillPlayDataset();
    // The catalogue rows to write, in catalogue order (taken first: loading a
    // play must not disturb the walk). Each row is the information its block
    // carries, so no play is looked up by its key again.
    std::vector<PlayRow> rows;
    rows.reserve(std::size_t(t.PlayDataSet.size()));
    for (const PlayRow &row : t.PlayDataSet) {
        if (!options.category || row.Category.compare(*options.category, Qt::CaseInsensitive) == 0)
            rows.push_back(row);
    }
    // An empty category backup is almost always a mistyped category; the
    // file it names is left alone.
    if (options.category && rows.empty())
        return failure(QStringLiteral("no plays in category ") + *options.category);
    const int total = int(rows.size());

    SafeFile file(path);
    if (Status s = file.open(); !s)
        return failure(s.message());

    LineWriter head;
    head.line(kVersionLine07);
    head.keyed(QLatin1StringView("Backup   = "), total);
    if (Status s = file.write(head.bytes()); !s)
        return failure(s.message());

    BlockPieces pieces(file);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PlayKey key = rows[i].key();
        if (!appendPlayFileBlock(db, t, pieces.out(), key, rows[i], key.Playtype))
            result.unreadable.append(key.Drillname);
        if (Status s = pieces.flush(i + 1 == rows.size()); !s)
            return failure(s.message());
        ++result.written;
        result.last = key;
        if (options.progress && options.progress(result.written, total)) {
            file.cancel();
            result.status = Status::cancelled();
            return result;
        }
    }

    // The previous whole-database backup is kept one generation back.
    const QString older = olderBackupPath(path);
    bool kept = false;
    const auto keepOlder = [&]() -> Status {
        if (options.category || !QFileInfo::exists(path) || older == path)
            return {};
        if (QFileInfo::exists(older) && !QFile::remove(older))
            return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot remove ") + older);
        if (!QFile::rename(path, older))
            return Status::error(Status::Code::WriteFailed,
                                 QStringLiteral("Cannot rename %1 to %2").arg(path, older));
        kept = true;
        return {};
    };
    if (Status s = file.commit(keepOlder); !s) {
        if (kept)
            QFile::rename(older, path);
        return failure(s.message());
    }
    return result;
}

} // namespace pitchlore
