/*
 * Loads one play file into the play tables and saves finished bytes to disk. A read takes the
 * whole file into memory under a size limit, picks the dialect by extension and hands a line
 * reader to that dialect's parser. Parser failures come back as Corrupt, worded with the path.
 */
#include "store/playfile.h"

#include "store/inputfile.h"
#include "store/playformat.h"
#include "store/safefile.h"

#include <QFileInfo>

namespace pitchlore {

using namespace playformat;

Status writeFileSafely(const QString &path, const QByteArray &bytes)
{
    // Only the message: callers show it as the reason of the failed write.
    if (const Status s = saveFileSafely(path, bytes); !s)
        return Status::error(s.code(), s.message());
    return Status::ok();
}

// ---------------------------------------------------------------------------
// Either dialect by extension

Result<PlayRow> readPlayFile(const QString &path, Tables &t, const RichTextDefaults &fonts)
{
    Result<QByteArray> read = readInputFile(path, kMaxPlayFileSize);
    if (!read)
        return Status::error(read.status().code(), read.status().message());
    const QByteArray bytes = std::move(*read);
    const auto corrupt = [&](const QString &detail) {
        return Status::error(Status::Code::Corrupt, QStringLiteral("%1 is corrupt: %2").arg(path, detail));
    };

    if (QFileInfo(path).suffix().compare(u"dat", Qt::CaseInsensitive) == 0) {
        LineReader in(bytes);
        // Only the last extension is cut: "a.b.dat" gives the name "a.b".
        Result<PlayRow> r = readPlayData(in, t, QFileInfo(path).completeBaseName());
        if (!r)
            return corrupt(r.status().detail());
        return r;
    }

    // An exchange file: look at the first two lines, then read the block
    // from line 2 on.
    LineReader in(bytes);
    QString line;
    if (!in.readLine(line))
        return corrupt(QStringLiteral("the file is empty"));
    const int version = versionOfLine(line);
    if (version < 2 || version > 7)
        return corrupt(at(1, QStringLiteral("not a version line of 0.2 to 0.7")));
    {
        LineReader peek(bytes);
        QString first, second;
        peek.readLine(first);
        if (peek.readLine(second) && second.startsWith(u"Backup   ="))
            return Status::error(Status::Code::Unsupported,
                                 QStringLiteral("%1 is a backup file of several plays, not a play file").arg(path));
    }
    // Unlike a failed ".dat" read, a failure here leaves the tables' previous play in place.
    Result<PlayBlock> block = readPlayBlock(in, version, t, fonts);
    if (!block)
        return corrupt(block.status().detail());
    return std::move(block->info);
}

} // namespace pitchlore
