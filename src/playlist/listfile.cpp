/*
 * Reads and writes play list files and decides which of their rows the grid takes. Saving runs
 * through one SafeFile: first the head, then for a complete list a block per play, and last the
 * commit. Opening goes the other way: readListFile checks the whole head, restoreListPlays hands
 * the block bytes to the backup restore, and only then are the rows compared with the catalogue,
 * so that plays just restored can count as present. listHeadBytes and readListFile must agree on
 * the line order and on the width of the keys.
 */
#include "playlist/listfile.h"

#include "store/backupfile.h"
#include "store/inputfile.h"
#include "store/linefile.h"
#include "store/playfile.h"
#include "store/safefile.h"

#include <QFileInfo>

#include <array>
#include <cstring>
#include <set>

namespace pitchlore {

namespace {

// Ten characters, as are the "Type     =" and "List name=" keys, which is why readListFile takes
// each value from position 10. Without a trailing blank here, a line that stops right after the
// equals sign still ends the rows.
constexpr QLatin1StringView kNrPlaysKey{"Nr plays ="};

} // namespace

bool isCompleteListPath(const QString &path)
{
    // The comparison is case-sensitive and looks behind the last dot: "a.b.clt" is complete,
    // "a.CLT" is short.
    return QFileInfo(path).suffix() == u"clt";
}

QByteArray listHeadBytes(const QString &title, const QList<PlayKey> &rows, bool complete)
{
    LineWriter out;
    out.line(kVersionLine07);
    out.line(complete ? QLatin1StringView("Type     = Long") : QLatin1StringView("Type     = Short"));
    out.keyed(QLatin1StringView("List name= "), title, u' ');
    const auto row = [&](const PlayKey &k) {
        out.line(QString(k.Playtype + u'\t' + k.Category + u'\t' + k.Drillname), u' ');
    };
    if (rows.isEmpty())
        row({});
    for (const PlayKey &k : rows)
        row(k);
    // An empty list has written one empty row above, so its count is 1. readListFile refuses a
    // count of 0 and one that differs from the rows it read.
    out.keyed(QLatin1StringView("Nr plays = "), int(std::max<qsizetype>(1, rows.size())));
    return out.takeBytes();
}

Status saveListFile(const QString &path, const QString &title, const QList<PlayKey> &rows, PlayDatabase *db,
                    Tables &t)
{
    const bool complete = isCompleteListPath(path);
    SafeFile file(path);
    // Returns between here and commit() give up the new contents, so a play that fails halfway
    // through does not cost the user the old file.
    if (Status s = file.open(); !s)
        return s;
    if (Status s = file.write(listHeadBytes(title, rows, complete)); !s)
        return s;
    if (complete) {
        if (!db)
            return Status::failed(QStringLiteral("A complete list needs the play folder"));
        // For an empty list the head names one empty row, and there is no play to write a block
        // for. Only a short list can therefore be saved empty.
        if (rows.isEmpty())
            return Status::error(Status::Code::Invalid, QStringLiteral("The play list is empty"));
        BlockPieces pieces(file);
        for (const PlayKey &key : rows) {
            // The block's type is the catalogue's spelling of it.
            const qsizetype i = t.PlayDataSet.find(key);
            // When the catalogue lacks the key, the row's own spelling and an empty PlayRow are
            // passed on, and appendPlayFileBlock decides whether the play can be read.
            const QString type = i >= 0 ? t.PlayDataSet[i].Playtype : key.Playtype;
            // A block without its play would restore as an empty play.
            if (Status read = appendPlayFileBlock(*db, t, pieces.out(), key, i >= 0 ? t.PlayDataSet[i] : PlayRow(), type);
                !read)
                return Status::error(Status::Code::NotFound,
                                     QStringLiteral("The play ") + key.Category + QStringLiteral(" - ")
                                         + key.Drillname + QStringLiteral(" is not part of your database."),
                                     read.message());
            if (Status s = pieces.flush(); !s)
                return s;
        }
        // Has to come before commit(), because the blocks reach the file through pieces.
        if (Status s = pieces.flush(true); !s)
            return s;
    }
    return file.commit();
}

Result<ListFileContent> readListFile(const QString &path)
{
    // The size limit is that of backup files, since a complete list carries the same kind of play
    // blocks.
    Result<QByteArray> bytes = readInputFile(path, kMaxBackupFileSize);
    if (!bytes)
        return bytes.status();
    const auto corrupt = [&](const QString &detail) {
        return Status::error(Status::Code::Corrupt, importCorruptMessage(path), detail);
    };
    LineReader in(*bytes);
    QString line;
    if (!in.readLine(line) || line != kVersionLine07)
        return corrupt(QStringLiteral("line 1: version line expected"));
    if (!in.readLine(line) || !hasKey(line, QLatin1StringView("Type     =")))
        return corrupt(QStringLiteral("line 2: \"Type\" line expected"));
    ListFileContent content;
    // The kind is not checked here: whatever is not exactly "Long" after trimming is handled as a
    // short list by complete().
    content.kind = line.mid(10).trimmed();
    if (!in.readLine(line) || !hasKey(line, QLatin1StringView("List name=")))
        return corrupt(QStringLiteral("line 3: \"List name\" line expected"));
    content.title = line.mid(10).trimmed();
    int count = 0;
    bool counted = false;
    while (in.readLine(line)) {
        if (line.startsWith(kNrPlaysKey)) {
            count = parseNumber(QStringView(line).mid(10));
            counted = true;
            break;
        }
        // Split at the first two tabs; a third tab stays in the name.
        const qsizetype tab1 = line.indexOf(u'\t');
        // "A", tab, "B", tab, "C", tab, "D" gives type "A", category "B" and a name made of "C",
        // the tab and "D". With one tab the name stays empty, with none the category too; such
        // rows still count towards "Nr plays" and are dropped later by openListFile.
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(u'\t', tab1 + 1);
        PlayKey key;
        key.Playtype = (tab1 < 0 ? line : line.left(tab1)).trimmed();
        if (tab1 >= 0)
            key.Category = (tab2 < 0 ? line.mid(tab1 + 1) : line.mid(tab1 + 1, tab2 - tab1 - 1)).trimmed();
        if (tab2 >= 0)
            key.Drillname = line.mid(tab2 + 1).trimmed();
        content.rows.append(key);
    }
    // Asked before the count is compared, so that a read error is not reported as a corrupt file.
    if (in.failed())
        return Status::error(Status::Code::ReadFailed, QStringLiteral("Cannot read ") + path);
    if (!counted || count <= 0 || count != content.rows.size())
        return corrupt(QStringLiteral("\"Nr plays\" is %1 for %2 rows").arg(count).arg(content.rows.size()));
    if (content.complete()) {
        // What the reader has not consumed starts right after the count line: 500 bytes with 380
        // left puts the blocks at 120. This must be worked out before the next line moves the
        // bytes away.
        content.blocksAt = bytes->size() - in.bytesLeft();
        content.file = std::move(*bytes);
    }
    return content;
}

namespace {

// The plays of a complete list go through the backup restore: its blocks
// under a backup head, restored from memory (no temporary file to write,
// read back and clean up). The head is written over the end of the list's
// own head, which is longer (it holds the same version line and a line per
// play), so the file's bytes are not copied.
ImportResult restoreListPlays(const QString &path, ListFileContent &content, PlayDatabase &db, Tables &t,
                              const ListOpenQuestions &questions)
{
    LineWriter head;
    head.line(kVersionLine07);
    head.keyed(QLatin1StringView("Backup   = "), int(content.rows.size()));
    const QByteArray &headBytes = head.bytes();
    // Empties content.file; the title and rows stay in content, where openListFile still needs
    // them.
    QByteArray file = std::move(content.file);
    QByteArray backup;
    if (headBytes.size() <= content.blocksAt) {
        // The new head ends exactly where the blocks begin: with a head of 30 bytes and blocks at
        // 120 it fills bytes 90 to 119, and the backup starts at 90.
        const qsizetype from = content.blocksAt - headBytes.size();
        std::memcpy(file.data() + from, headBytes.constData(), std::size_t(headBytes.size()));
        backup = QByteArray::fromRawData(file.constData() + from, file.size() - from);
    } else {
        // Reached when the list's head is shorter than the backup head; this path does copy the
        // blocks.
        backup = headBytes + file.sliced(content.blocksAt);
    }
    // Answers for a caller that gave no resolver: plays that already exist are skipped.
    FixedConflictResolver skip(ConflictAnswer::fromText(QStringLiteral("SKIP")));
    ImportOptions options = questions.restore;
    // The rows keep the names from the file, so after a restore under a new name the row would
    // still point at the play that was there before.
    options.allowNewName = false;
    // `file` holds the bytes `backup` reads until the restore returns.
    return restoreBackupBytes(db, t, std::move(backup), path, questions.conflicts ? *questions.conflicts : skip,
                              options);
}

} // namespace

ListOpenResult openListFile(const QString &path, PlayDatabase &db, Tables &t, const ListOpenQuestions &questions)
{
    ListOpenResult result;
    Result<ListFileContent> read = readListFile(path);
    if (!read) {
        result.status = read.status();
        return result;
    }
    ListFileContent &content = *read;
    if (content.complete()) {
        result.restored = restoreListPlays(path, content, db, t, questions);
        // A corrupt block or a failed write ends the open; a cancelled
        // restore still lists the plays that are there.
        if (!result.restored.ok() && !result.restored.status.is(Status::Code::Cancelled)) {
            result.status = result.restored.status;
            return result;
        }
    } else {
        for (const PlayKey &key : content.rows) {
            // Rows the grid would not take anyway are not asked about.
            if (key.Playtype.isEmpty() || key.Category.isEmpty() || key.Drillname.isEmpty()
                || PlayExists(t.PlayDataSet, key))
                continue;
            // Without a callback the missing plays are passed over silently. Stopping here returns
            // before the title and rows are filled in, so the result carries no partial list.
            if (questions.continueWithoutPlay && !questions.continueWithoutPlay(key)) {
                result.status = Status::cancelled();
                return result;
            }
        }
    }
    result.title = content.title;
    // Compares the three parts exactly, so rows that differ only in case are separate entries. The
    // first of several equal rows keeps its place.
    std::set<std::array<QString, 3>> listed;
    for (const PlayKey &key : content.rows) {
        if (key.Playtype.isEmpty() || key.Category.isEmpty() || key.Drillname.isEmpty())
            continue;
        if (!PlayExists(t.PlayDataSet, key) || !listed.insert({key.Playtype, key.Category, key.Drillname}).second)
            continue;
        result.rows.append(key);
    }
    return result;
}

} // namespace pitchlore
