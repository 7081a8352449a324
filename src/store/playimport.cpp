#include "store/playimport.h"

#include "store/inputfile.h"
#include "store/linefile.h"
#include "store/names.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace pitchlore {

namespace {

// `found` (when given) keeps the lookup of the play's file for the store.
bool keyTaken(const PlayDatabase &db, const Tables &t, const PlayKey &key, PlayDatabase::FileLookup *found)
{
    // Two keys that differ only in characters a file name cannot hold share
    // one file: storing the second would silently overwrite the first.
    PlayDatabase::FileLookup lookup = db.lookUpPlayFile(key);
    const bool taken = PlayExists(t.PlayDataSet, key) || lookup.exists;
    if (found)
        *found = std::move(lookup);
    return taken;
}

enum class Settled { Store, Replace, Skip, Cancel };

// Asks until the key is free or the user replaces, skips or cancels. With
// `remembered`, a "SKIPALL" or "REPLACEALL" given earlier answers without asking.
Settled settleConflict(const PlayDatabase &db, const Tables &t, PlayKey &key, ConflictResolver &resolver,
                       bool allowNewName, ConflictAnswer *remembered, PlayDatabase::FileLookup *found = nullptr)
{
    while (keyTaken(db, t, key, found)) {
        ConflictAnswer answer;
        if (remembered && (remembered->kind == ConflictAnswer::SkipAll || remembered->kind == ConflictAnswer::ReplaceAll)) {
            answer = *remembered;
        } else {
            answer = resolver.resolve(key, allowNewName);
            if (remembered)
                *remembered = answer;
        }
        switch (answer.kind) {
        case ConflictAnswer::Cancel:
            return Settled::Cancel;
        case ConflictAnswer::Skip:
        case ConflictAnswer::SkipAll:
            return Settled::Skip;
        case ConflictAnswer::Replace:
        case ConflictAnswer::ReplaceAll:
            return Settled::Replace;
        case ConflictAnswer::NewName:
            if (allowNewName && !answer.name.isEmpty())
                key.Drillname = replacechars(answer.name);
            break;
        case ConflictAnswer::Empty:
            break; // OK on an empty name: ask again
        }
    }
    return Settled::Store;
}

// Writes the information read with the play into its catalogue row and
// stores the play: from the tables, or with `body` from the data-file lines
// its block was read into.
Result<Written> storeImported(PlayDatabase &db, Tables &t, const PlayBlock &block, const LineWriter *body = nullptr,
                              const PlayDatabase::FileLookup *known = nullptr)
{
    PlayRow info = block.info;
    block.key.writeTo(info);
    const qsizetype i = t.PlayDataSet.find(block.key);
    if (i >= 0) {
        t.PlayDataSet.modify(i, [&](PlayRow &row) {
            const int playnr = row.Playnr;
            row = info;
            row.Playnr = playnr;
        });
    } else {
        t.PlayDataSet.insert(info);
    }
    if (body)
        return db.DBUpdate(block.key, block.sequences, *body, PlayDates::Kept, known);
    return db.DBUpdate(block.key, PlayDates::Kept, known);
}

ImportResult failed(Status::Code code, const QString &message, const QString &detail = {})
{
    ImportResult r;
    r.status = Status::error(code, message, detail);
    return r;
}

// The version of the first line: -1 unless it is a version line of 0.2 to 0.7.
int readVersionLine(LineReader &in)
{
    QString line;
    const int version = in.readLine(line) ? versionOfLine(line) : -1;
    return version < 2 || version > 7 ? -1 : version;
}

// Reads the file whole (at most maxSize bytes) and its version line into
// `version` (-1 when the first line is not a version line of 0.2 to 0.7).
// False, with `error` set, when the file cannot be read.
bool openVersioned(const QString &path, qint64 maxSize, std::optional<LineReader> &in, int &version,
                   ImportResult &error)
{
    Result<QByteArray> bytes = readInputFile(path, maxSize);
    if (!bytes) {
        error = failed(Status::Code::Failed, bytes.status().message());
        return false;
    }
    in.emplace(std::move(*bytes));
    version = readVersionLine(*in);
    return true;
}

} // namespace

QString importCorruptMessage(const QString &path, const QString &marker)
{
    return QStringLiteral("Importfile ") + marker + path + QStringLiteral(" is corrupt");
}

Result<PlayFileKind> playFileKind(const QString &path)
{
    Result<InputFile> file = InputFile::open(path);
    if (!file)
        return file.status();
    // The version line and the line after it are near the start.
    LineReader in(file->head(4096));
    QString line;
    PlayFileKind kind;
    if (!in.readLine(line))
        return kind;
    const int version = versionOfLine(line);
    if (version < 2 || version > 7)
        return kind;
    kind.version = version;
    if (in.readLine(line))
        kind.backup = line.startsWith(u"Backup   =");
    return kind;
}

ImportResult openPlayFile(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                          const ImportOptions &options)
{
    const Result<PlayFileKind> kind = playFileKind(path);
    if (!kind)
        return failed(Status::Code::Failed, kind.status().message());
    if (kind->version < 0)
        return failed(Status::Code::Unsupported,
                      QStringLiteral("Importfile ") + path + QStringLiteral(" is not supported"));
    if (options.opening)
        options.opening(kind->backup);
    return kind->backup ? restoreBackup(db, t, path, resolver, options)
                  : importExchangeFile(db, t, path, resolver, options);
}

namespace {

bool isDataFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(u"dat", Qt::CaseInsensitive) == 0;
}

// The marker of a corrupt backup's message for a block body that failed: "9"
// when its "Nr_seq" line is missing.
QString markerOf(const Status &bodyFailure)
{
    return bodyFailure.is(Status::Code::NotFound) ? QStringLiteral("9") : QString();
}

// The steps of every single-play import: a key that cannot be stored is
// refused, a conflict settled, then readRest reads the rest of the play for
// the settled key (into t) and the play is stored.
ImportResult importOnePlay(PlayDatabase &db, Tables &t, PlayKey key, const QString &corrupt,
                           ConflictResolver &resolver, const ImportOptions &options,
                           const std::function<Result<PlayBlock>(const PlayKey &)> &readRest)
{
    if (Status s = PlayDatabase::checkKey(key); !s)
        return failed(Status::Code::Failed, s.message());
    const Settled settled = settleConflict(db, t, key, resolver, options.allowNewName, nullptr);
    ImportResult result;
    if (settled == Settled::Cancel || settled == Settled::Skip) {
        if (options.done)
            options.done(key, PlayOutcome::Skipped);
        return result; // nothing imported
    }
    if (options.reading)
        options.reading(key.Drillname, 1, 1);
    const Result<PlayBlock> read = readRest(key);
    if (!read)
        return failed(Status::Code::Corrupt, corrupt, read.status().detail());
    const PlayBlock &block = *read;
    if (const Result<Written> stored = storeImported(db, t, block); !stored)
        return failed(Status::Code::Failed, stored.status().message());
    result.stored = 1;
    result.last = block.key;
    if (options.done)
        options.done(block.key, settled == Settled::Replace ? PlayOutcome::Replaced : PlayOutcome::Imported);
    return result;
}

// A play's own data file (".dat", copied out of another play folder): read
// as the data file it is, then stored like an imported play.
ImportResult importDataFile(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                            const ImportOptions &options)
{
    Tables read;
    const Result<PlayRow> r = readPlayDataFile(path, read, QFileInfo(path).completeBaseName());
    const QString corrupt = importCorruptMessage(path);
    if (!r) {
        const bool isCorrupt = r.status().is(Status::Code::Corrupt);
        return failed(isCorrupt ? Status::Code::Corrupt : Status::Code::Failed,
                      isCorrupt ? corrupt : r.status().message(), r.status().detail());
    }
    // The names as any imported name is taken in.
    const PlayKey key{replacechars(r->Playtype), replacechars(r->Category), replacechars(r->Drillname)};
    return importOnePlay(db, t, key, corrupt, resolver, options, [&](const PlayKey &settled) -> Result<PlayBlock> {
        PlayBlock block;
        block.key = settled;
        block.info = *r;
        t.SequenceDataSet = std::move(read.SequenceDataSet);
        t.PartsDataSet = std::move(read.PartsDataSet);
        return block;
    });
}

} // namespace

ImportResult importExchangeFile(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                                const ImportOptions &options)
{
    // Held from the conflict check to the store, so another writer cannot
    // take the name in between.
    const PlayDatabase::WriteLock lock(db);
    if (!lock.status())
        return failed(Status::Code::Failed, lock.status().message());
    if (isDataFile(path))
        return importDataFile(db, t, path, resolver, options);
    std::optional<LineReader> reader;
    int version = -1;
    ImportResult error;
    if (!openVersioned(path, kMaxPlayFileSize, reader, version, error))
        return error;
    if (version < 0)
        return failed(Status::Code::Unsupported,
                      QStringLiteral("Importfile ") + path + QStringLiteral(" is not supported"));
    LineReader &in = *reader;

    const QString corrupt = importCorruptMessage(path);
    PlayBlockHead head = readPlayBlockHead(in);
    if (!head.complete())
        return failed(Status::Code::Corrupt, corrupt, head.detail);
    return importOnePlay(db, t, head.key, corrupt, resolver, options, [&](const PlayKey &settled) {
        head.key = settled;
        return readPlayBlockBody(in, version, head, t, options.fonts);
    });
}

namespace {

ImportResult restoreFrom(PlayDatabase &db, Tables &t, LineReader &in, const QString &path, ConflictResolver &resolver,
                         const ImportOptions &options);

} // namespace

ImportResult restoreBackup(PlayDatabase &db, Tables &t, const QString &path, ConflictResolver &resolver,
                           const ImportOptions &options)
{
    Result<InputFile> file = InputFile::open(path);
    if (!file)
        return failed(Status::Code::Failed, file.status().message());
    if (Status s = file->checkSize(kMaxBackupFileSize); !s)
        return failed(Status::Code::Failed, s.message());
    // Read piece by piece: a backup of thousands of plays need not be in
    // memory whole, and each piece is parsed while it is still in the cache.
    QFile device;
    if (!device.open(file->handle(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return failed(Status::Code::Failed, QStringLiteral("Cannot open %1: %2").arg(path, device.errorString()));
    LineReader in(&device, 256 * 1024);
    ImportResult result = restoreFrom(db, t, in, path, resolver, options);
    if (in.failed() && device.error() != QFileDevice::NoError)
        result.status = Status::error(Status::Code::Failed,
                                      QStringLiteral("Cannot read %1: %2").arg(path, device.errorString()));
    return result;
}

ImportResult restoreBackupBytes(PlayDatabase &db, Tables &t, QByteArray bytes, const QString &path,
                                ConflictResolver &resolver, const ImportOptions &options)
{
    LineReader in(std::move(bytes));
    return restoreFrom(db, t, in, path, resolver, options);
}

namespace {

ImportResult restoreFrom(PlayDatabase &db, Tables &t, LineReader &in, const QString &path, ConflictResolver &resolver,
                         const ImportOptions &options)
{
    ImportResult result;
    result.backup = true;
    // The whole restore is one writer: a second one waits, so the two never
    // mix files and each sees the plays the other stored.
    const PlayDatabase::WriteLock lock(db);
    if (!lock.status())
        return failed(Status::Code::Failed, lock.status().message());
    const int version = readVersionLine(in);
    if (version < 0) {
        result.status = Status::error(Status::Code::Unsupported, QString());
        return result;
    }
    QString line;
    const auto corrupt = [&](const QString &marker, const QString &detail) {
        result.status = Status::error(Status::Code::Corrupt, importCorruptMessage(path, marker), detail);
        return result;
    };
    if (!in.readLine(line) || !line.startsWith(u"Backup   ="))
        return corrupt({}, QStringLiteral("line 2: \"Backup\" line expected"));
    const int count = std::max(0, parseNumber(keyValue(line)));

    PlayDatabase::Batch batch(db);
    ConflictAnswer remembered;
    // Blocks of 0.7 go straight into the lines of their data files, without
    // the tables. Callers show the last play stored from the tables, so that
    // one is read into them at the end.
    const bool asData = version == 7;
    LineWriter body;
    // Kept apart from result.last, which may be moved away when the guard runs.
    std::optional<PlayKey> lastAsData;
    const auto loadLast = qScopeGuard([&] {
        if (lastAsData)
            db.FillSequenceDataset(*lastAsData);
    });
    for (int j = 1; j <= count; ++j) {
        if (options.cancelRequested && options.cancelRequested()) {
            result.status = Status::cancelled();
            return result;
        }
        PlayBlockHead head = readPlayBlockHead(in);
        if (head.lines == BlockHeadLines::MissingCategory)
            return corrupt(QStringLiteral("7"), head.detail);
        if (!head.complete())
            return corrupt({}, head.detail);
        // A key that cannot be stored ends the restore before anything of the
        // play is written, like any other play that cannot be stored.
        if (Status s = PlayDatabase::checkKey(head.key); !s) {
            result.status = Status::failed(s.message());
            return result;
        }

        // The lookup of the play's file for the conflict check serves the
        // store too: the restore holds the write lock throughout.
        PlayDatabase::FileLookup lookup;
        const Settled settled =
            settleConflict(db, t, head.key, resolver, options.allowNewName, &remembered, &lookup);
        if (settled == Settled::Cancel) {
            result.status = Status::cancelled();
            return result;
        }
        if (settled == Settled::Skip) {
            // Read the skipped play completely (into scratch tables), so the
            // next block starts exactly where it should, intro included.
            Tables scratch;
            const Result<PlayBlock> skipped = readPlayBlockBody(in, version, head, scratch, options.fonts);
            if (!skipped)
                return corrupt(markerOf(skipped.status()), skipped.status().detail());
            if (options.done)
                options.done(head.key, PlayOutcome::Skipped);
            continue;
        }

        if (options.reading)
            options.reading(head.key.Drillname, j, count);
        body.clear();
        const Result<PlayBlock> read = asData ? readPlayBlockBodyAsData(in, head, body)
                                              : readPlayBlockBody(in, version, head, t, options.fonts);
        if (!read)
            return corrupt(markerOf(read.status()), read.status().detail());
        const PlayBlock &block = *read;
        if (const Result<Written> stored = storeImported(db, t, block, asData ? &body : nullptr, &lookup); !stored) {
            result.status = Status::failed(stored.status().message());
            return result;
        }
        ++result.stored;
        result.last = block.key;
        lastAsData.reset();
        if (asData)
            lastAsData = block.key;
        if (options.done)
            options.done(block.key, settled == Settled::Replace ? PlayOutcome::Replaced : PlayOutcome::Imported);
    }
    return result;
}

} // namespace

} // namespace pitchlore
