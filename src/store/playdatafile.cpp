#include "store/playfile.h"

#include "richtext/cp1252.h"
#include "richtext/plaintextrtf.h"
#include "richtext/textops.h"
#include "store/elementtypes.h"
#include "store/inputfile.h"
#include "store/names.h"
#include "store/playformat.h"
#include "store/tagallocator.h"

#include <QFile>

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The data dialect: the ".dat" file of each play in the database.

namespace pitchlore {

using namespace playformat;

namespace {

template <typename DateNow, typename Write>
QByteArray dataBytes(const Tables &t, const PlayKey &key, const DateNow &dateNow, bool *lossless, PlayDates dates,
                     qsizetype room, const Write &write)
{
    // Room for the whole file, taken once: growing would copy what is
    // written so far, again and again.
    LineWriter out;
    out.reserve(room + 4096);
    out.line(kVersionLine07);
    PlayRow info = infoRow(t, key);
    // A play keeps the creation date it has; only a change moves Moddate.
    if (dates != PlayDates::AsRead) {
        if (info.Credate.trimmed().isEmpty())
            info.Credate = dateNow();
        if (dates == PlayDates::Changed || info.Moddate.trimmed().isEmpty())
            info.Moddate = dateNow();
    }
    write(out, info);
    if (lossless)
        *lossless = out.lossless();
    return out.takeBytes();
}

// The local time now, as a date text. The text changes once a second: within
// a second it is the one made before, since finding the local time looks the
// time zone up again, with a file system call (the seconds are read first, so
// a text is never older than the second it is kept for).
QString currentDateText()
{
    thread_local qint64 madeIn = std::numeric_limits<qint64>::min();
    thread_local QString text;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != madeIn) {
        text = dateText(QDateTime::currentDateTime());
        madeIn = second;
    }
    return text;
}

} // namespace

QByteArray playDataBytes(const Tables &t, const PlayKey &key, const QDateTime &now, bool *lossless,
                         PlayDates dates)
{
    return dataBytes(t, key, [&] { return dateText(now); }, lossless, dates, blockBytes(t, false),
                     [&](LineWriter &out, const PlayRow &info) {
        writeBlock(out, false, t, info, key.Playtype, key.Category, key.Drillname);
    });
}

QByteArray playDataBytesNow(const Tables &t, const PlayKey &key, bool *lossless, PlayDates dates)
{
    return dataBytes(t, key, currentDateText, lossless, dates, blockBytes(t, false),
                     [&](LineWriter &out, const PlayRow &info) {
        writeBlock(out, false, t, info, key.Playtype, key.Category, key.Drillname);
    });
}

QByteArray playDataBytesNow(const Tables &t, const PlayKey &key, int sequences, const LineWriter &body,
                            bool *lossless, PlayDates dates)
{
    return dataBytes(t, key, currentDateText, lossless, dates, body.size(), [&](LineWriter &out, const PlayRow &info) {
        writeBlockHead(out, false, info, key.Playtype, key.Category, key.Drillname, sequences);
        out.append(body);
    });
}

Result<Written> storeplay(const QString &path, const PlayKey &key, const Tables &t)
{
    Written written;
    const QByteArray bytes = playDataBytesNow(t, key, &written.lossless, PlayDates::AsRead);
    if (Status s = writeFileSafely(path, bytes); !s)
        return s;
    return written;
}

// ---------------------------------------------------------------------------
// Header for the catalogue

namespace {

// The text of `bytes` into `field` of the row being read, in the memory the
// same field of the row read before (`spare`) holds.
Q_ALWAYS_INLINE void setOwnText(PlayRow &row, QString PlayRow::*field, PlayRow &spare, QByteArrayView bytes)
{
    QString &text = row.*field;
    text.swap(spare.*field);
    assignCp1252(text, bytes.data(), bytes.size());
}

// Information line I of a header into an empty row. The plays of a
// database mostly share their subcategories, author, time and extra text
// (not their dates): those come from the recent texts, each in a place of
// its own after type and category.
template<std::size_t I>
Q_ALWAYS_INLINE void setInformationLine(PlayRow &row, QByteArrayView line, RecentTexts *recent, PlayRow &spare)
{
    // An empty value is what the row holds already.
    if (line.isEmpty())
        return;
    if constexpr (I < kInfoNumbers.size()) {
        row.*kInfoNumbers[I] = parseNumber(line);
    } else {
        constexpr bool kShared = I != 9 && I != 10;
        constexpr auto kField = kInfoTexts[I - kInfoNumbers.size()];
        if (kShared && recent)
            row.*kField = recent->find(2 + I, line);
        else
            setOwnText(row, kField, spare, line);
    }
}

bool readHeaderLines(LineReader &in, LineReader::Cursor &c, PlayRow &row, RecentTexts *recent, PlayRow &spare)
{
    QByteArrayView first;
    if (!in.readLineBytes(c, first))
        return false;
    const int version = versionOfLine(first);
    if (version < 5 || version > 7)
        return false;

    const auto judged = [&row] {
        return !row.Playtype.isEmpty() && !row.Category.isEmpty() && !row.Drillname.isEmpty();
    };
    // The lines are taken as bytes: only the values become text (the keys
    // are plain ASCII, a character per byte, so the value starts at byte 11).
    const auto decoded = [](QByteArrayView bytes) { return fromCp1252(bytes.data(), bytes.size()); };
    const auto value = [&](QByteArrayView bytes) { return bytes.size() > 11 ? decoded(bytes.sliced(11)) : QString(); };
    const auto shared = [&](std::size_t slot, QByteArrayView bytes) {
        return recent && bytes.size() > 11 ? recent->find(slot, bytes.sliced(11)) : value(bytes);
    };
    const auto keyed = [](QByteArrayView bytes, QLatin1StringView key) {
        return bytes.size() >= key.size() && std::memcmp(bytes.data(), key.data(), std::size_t(key.size())) == 0;
    };

    QByteArrayView line;
    if (!in.readLineBytes(c, line))
        return judged();
    if (keyed(line, kIntro10)) {
        // The intro's lines joined by CR LF. Lines that stand in one piece
        // of memory, each ended by CR LF, are that already: such a run is
        // decoded at once, from its first line to the end of its last.
        bool any = false;
        const auto add = [&](QByteArrayView piece) {
            if (any) {
                row.Intro += kCrLf;
                row.Intro += decoded(piece);
            } else {
                setOwnText(row, &PlayRow::Intro, spare, piece);
            }
            any = true;
        };
        const char *from = nullptr;
        const char *to = nullptr;
        int count = 0;
        bool more = false;
        while ((more = in.readLineBytes(c, line))) {
            if (keyed(line, kType10) || count == kMaxIntroLines)
                break;
            ++count;
            // A line read from memory is followed by its line end, so one
            // that starts two bytes after the run, with a CR between, goes on
            // the run after a CR LF.
            if (from && line.data() == to + 2 && to[0] == '\r') {
                to = line.data() + line.size();
                continue;
            }
            if (from)
                add(QByteArrayView(from, to - from));
            from = nullptr;
            if (in.linesStayValid()) {
                from = line.data();
                to = from + line.size();
            } else {
                add(line);
            }
        }
        if (from)
            add(QByteArrayView(from, to - from));
        if (!more)
            return judged();
    }
    if (keyed(line, kType10))
        row.Playtype = shared(0, line);
    if (!in.readLineBytes(c, line))
        return judged();
    if (keyed(line, kCategory10))
        row.Category = shared(1, line);
    if (!in.readLineBytes(c, line))
        return judged();
    if (keyed(line, kPlayname10) && line.size() > 11)
        setOwnText(row, &PlayRow::Drillname, spare, line.sliced(11));

    // The Nr_seq line, then the information lines without their keys.
    if (!in.readLineBytes(c, line))
        return judged();
    const std::size_t infoCount = version == 7 ? kInfoLines07 : kInfoLines;
    // Unrolled, so that each line goes straight to its field.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((I < infoCount && in.readLineBytes(c, line) && (setInformationLine<I>(row, line, recent, spare), true)) && ...);
    }(std::make_index_sequence<kInfoLines07>());
    return judged();
}

} // namespace

bool readPlayHeader(LineReader &in, PlayRow &row, RecentTexts *recent)
{
    // The row read before gives its texts' memory to this one.
    PlayRow spare(std::move(row));
    row = PlayRow();
    // The header's few dozen lines are read through a cursor of our own.
    LineReader::Cursor c = in.cursor();
    const bool read = readHeaderLines(in, c, row, recent, spare);
    in.commit(c);
    return read;
}

bool readPlayHeaderAt(int folder, const char *name, PlayRow &row, RecentTexts *recent)
{
    // O_NONBLOCK: a pipe among the play files must not stop the scan.
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    // A header is a few hundred bytes: the first read normally holds it, and
    // the rest of the file is not copied. A long intro takes more, read in
    // growing pieces until the header ends.
    char first[512];
    char *data = first;
    qsizetype size = 0;
    qsizetype room = sizeof first;
    QByteArray more; // the bytes once they outgrow `first`
    bool read = false;
    const auto parse = [&](qsizetype length) {
        LineReader in(QByteArray::fromRawData(data, length));
        read = readPlayHeader(in, row, recent);
        return !in.atEnd();
    };
    for (;;) {
        ssize_t got;
        do
            got = ::read(fd, data + size, std::size_t(room - size));
        while (got < 0 && errno == EINTR);
        if (got < 0 && size == 0)
            break;
        size += std::max<ssize_t>(got, 0);
        // A short read is the end of the file (or all a pipe has).
        if (got <= 0 || size < room || size > kMaxPlayFileSize) {
            parse(size);
            break;
        }
        // Only whole lines: a header read to the end of these bytes may go on.
        const char *lastEnd = static_cast<const char *>(memrchr(data, '\n', std::size_t(size)));
        if (lastEnd && parse(qsizetype(lastEnd - data) + 1))
            break;
        room = room < 16384 ? 16384 : std::min(4 * room, kMaxPlayFileSize + 1);
        if (more.isEmpty())
            more = QByteArray(first, size);
        more.resize(room);
        data = more.data();
    }
    ::close(fd);
    return read;
}

std::optional<PlayRow> readPlayHeader(LineReader &in, RecentTexts *recent)
{
    PlayRow row;
    if (!readPlayHeader(in, row, recent))
        return std::nullopt;
    return row;
}

std::optional<PlayRow> readPlayHeaderAt(int folder, const char *name, RecentTexts *recent)
{
    PlayRow row;
    if (!readPlayHeaderAt(folder, name, row, recent))
        return std::nullopt;
    return row;
}

std::optional<PlayRow> readPlayHeaderFile(const QString &path)
{
    return readPlayHeaderAt(AT_FDCWD, QFile::encodeName(path).constData());
}

// ---------------------------------------------------------------------------
// The data dialect

namespace {

// Which of the three corrupt-play messages a failure gives.
enum class DataFault { BadHeader, NoPlayname, NoNrSeq };

struct DataFailure
{
    DataFault fault;
    QString detail;
};

QString endsInside(const QString &where)
{
    return QStringLiteral("the file ends %1").arg(where);
}

// The header up to the information lines; the number of sequences in `count`.
std::optional<DataFailure> readDataHeader(LineReader &in, int &version, PlayRow &header, int &count)
{
    QString line;
    if (!in.readLine(line))
        return DataFailure{DataFault::BadHeader, endsInside(QStringLiteral("before the version line"))};
    version = versionOfLine(line);
    if (version < 5 || version > 7)
        return DataFailure{DataFault::BadHeader, at(1, QStringLiteral("not a version line of 0.5 to 0.7"))};

    if (!in.readLine(line))
        return DataFailure{DataFault::BadHeader, endsInside(QStringLiteral("before the \"Type\" line"))};
    if (hasKey(line, kIntro10)) {
        QStringList intro;
        if (!readSection(in, kType10, intro, line))
            return DataFailure{DataFault::BadHeader, endsInside(QStringLiteral("inside the intro"))};
        header.Intro = joinedValue(intro);
    }
    if (!hasKey(line, kType10))
        return DataFailure{DataFault::BadHeader, at(in.lineNumber(), QStringLiteral("\"Type\" line expected"))};
    header.Playtype = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kCategory10))
        return DataFailure{DataFault::BadHeader, at(in.lineNumber(), QStringLiteral("\"Category\" line expected"))};
    header.Category = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kPlayname10))
        return DataFailure{DataFault::NoPlayname, at(in.lineNumber(), QStringLiteral("\"Playname\" line expected"))};
    header.Drillname = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kNrSeq10))
        return DataFailure{DataFault::NoNrSeq, at(in.lineNumber(), QStringLiteral("\"Nr_seq\" line expected"))};
    count = parseNumber(keyValue(line));
    if (count < 0)
        return DataFailure{DataFault::BadHeader, at(in.lineNumber(), QStringLiteral("negative number of sequences"))};

    // The information lines: 9, and in 0.7 four more.
    const int infoCount = version == 7 ? kInfoLines07 : kInfoLines;
    for (int i = 0; i < infoCount; ++i) {
        if (!in.readLine(line))
            return DataFailure{DataFault::BadHeader, endsInside(QStringLiteral("inside the information lines"))};
        setInformation(header, i, line);
    }
    return std::nullopt;
}

// Reads the part records of the data dialect: the values without keys, one
// per line, their number and kinds fixed by the version. Each record is read
// straight into its row: most lines hold a short number.
class DataPartReader
{
public:
    explicit DataPartReader(int version) : mVersion(version) {}
    int lines() const { return mVersion == 7 ? 18 : 12; }

    // Record r of drawing into p, a fresh row; false when the input ends
    // inside it. tagnr and level are kNoValue when the file leaves them open.
    bool read(LineReader &in, PartRow &p, int drawing, int r)
    {
        LineReader::Cursor c = in.cursor();
        const bool read = readRecord(in, c, p);
        in.commit(c);
        p.Drawingnr = drawing;
        p.Partnr = r;
        return read;
    }

private:
    bool readRecord(LineReader &in, LineReader::Cursor &c, PartRow &p)
    {
        QByteArrayView b;
        const auto number = [&](int &to, int open = 0) __attribute__((always_inline)) {
            if (in.readPlainNumber(c, to))
                return true;
            if (!in.readLineBytes(c, b))
                return false;
            to = parseNumber(b, open);
            return true;
        };
        const auto coordinate = [&](std::int16_t &to) __attribute__((always_inline)) {
            if (int v = 0; in.readPlainNumber(c, v)) {
                to = qint16(std::clamp(v, -32768, 32767));
                return true;
            }
            if (!in.readLineBytes(c, b))
                return false;
            to = parseCoordinate(b);
            return true;
        };
        // p is fresh: an empty text leaves its field as it is.
        const auto text = [&](std::size_t line, QString &to) __attribute__((always_inline)) {
            if (!in.readLineBytes(c, b))
                return false;
            if (!b.isEmpty())
                to = mTexts.find(line, b);
            return true;
        };
        if (!number(p.Graphicnr) || !text(1, p.Type) || !coordinate(p.x1) || !coordinate(p.y1) || !coordinate(p.x2)
            || !coordinate(p.y2) || !number(p.thickness) || !number(p.rotation) || !number(p.arrow)
            || !number(p.color))
            return false;
        if (mVersion == 7) {
            if (!number(p.color2) || !text(11, p.tekst) || !text(12, p.fontname) || !number(p.tagnr, kNoValue)
                || !number(p.level, kNoValue) || !number(p.transparent) || !text(16, p.extra3) || !text(17, p.extra4))
                return false;
        } else {
            if (!text(10, p.tekst) || !text(11, p.fontname))
                return false;
            if (mVersion < 6 && p.Type == u"shot")
                p.Type = QStringLiteral("pshot");
            p.color2 = -1;
            p.tagnr = kNoValue;
            p.level = kNoValue;
            const bool filled = isFilledByDefault(p.Type, false);
            p.extra3 = filled ? QStringLiteral("1") : QString();
            p.transparent = filled ? 1 : 0;
        }
        if (!p.tekst.isEmpty())
            p.tekst = tekstFromFile(std::move(p.tekst));
        return true;
    }

    int mVersion;
    RecentTexts mTexts;
};

// The lines of sequence s of n before its parts: the animation flag, the
// text, the focus, the number of parts (into `parts`) and in 0.7 the extra line.
std::optional<DataFailure> readSequenceHead(LineReader &in, int version, int s, int n, SequenceRow &seq, int &parts,
                                            QString &line)
{
    const auto ended = [&] {
        return DataFailure{DataFault::BadHeader, endsInside(QStringLiteral("inside sequence %1 of %2").arg(s).arg(n))};
    };
    if (!in.readLine(line))
        return ended();
    seq.Animationonly = line == u"Yes";
    if (!in.readLine(line)) // the text key
        return ended();
    QStringList textLines, focusLines;
    if (!readSection(in, kFocus10, textLines, line) || !readSection(in, kNrParts10, focusLines, line))
        return ended();
    seq.Text = joinedValue(textLines);
    seq.Focus = joinedValue(focusLines);
    parts = parseNumber(keyValue(line));
    if (parts < 0)
        return DataFailure{DataFault::BadHeader, at(in.lineNumber(), QStringLiteral("negative number of parts"))};
    if (version == 7 && !in.readLine(seq.Extra2))
        return ended();
    return std::nullopt;
}

// The sequences and their parts after the header.
std::optional<DataFailure> readDataSequences(LineReader &in, int version, int n, SequenceDataSet &seqs,
                                             PartsDataSet &parts)
{
    TagAllocator tags;
    DataPartReader records(version);
    QString line;
    // The drawings are numbered as they come (NextDrawingnr of the rows read
    // so far, without walking them for every sequence).
    int highestDrawing = 0;
    for (int s = 1; s <= n; ++s) {
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = ++highestDrawing;
        int m = 0;
        if (const auto failure = readSequenceHead(in, version, s, n, seq, m, line))
            return failure;
        const int drawing = seq.Drawingnr;
        seqs.insert(std::move(seq));

        reserveParts(parts, in, m, records.lines());
        tags.beginSequence(s);
        for (int r = 1; r <= m; ++r) {
            const bool read = parts.appendBuilt([&](PartRow &p) {
                if (!records.read(in, p, drawing, r))
                    return false;
                if (p.tagnr == kNoValue)
                    p.tagnr = tags.newTagnr(p.Type, p.Graphicnr);
                if (p.level == kNoValue)
                    p.level = LevelOfType(p.Type);
                tags.add(p.Type, p.Graphicnr, p.tagnr);
                return true;
            });
            if (!read)
                return DataFailure{DataFault::BadHeader,
                                   endsInside(QStringLiteral("inside part %1 of sequence %2").arg(r).arg(s))};
        }
    }
    return std::nullopt;
}

} // namespace

Result<PlayRow> readPlayData(LineReader &in, Tables &t, const QString &name)
{
    const auto corrupt = [&](const DataFailure &failure) {
        static const QString kTexts[] = {
            QStringLiteral(" is corrupt and will be removed from the database"),
            QStringLiteral(" is corrupt and the play be removed from the database"),
            QStringLiteral(" is corrupt the play will be removed from the database"),
        };
        ClearPlayTables(t);
        return Status::error(Status::Code::Corrupt,
                             QStringLiteral("The data of play ") + name + kTexts[int(failure.fault)],
                             in.failed() ? at(in.lineNumber() + 1, QStringLiteral("unreadable or overlong line"))
                                         : failure.detail);
    };

    int version = 0;
    int n = 0;
    PlayRow header;
    if (const auto failure = readDataHeader(in, version, header, n))
        return corrupt(*failure);
    // Read in place: a failure clears the tables anyway, and the rows keep
    // the room of the play shown before, so switching between plays of
    // similar size allocates no table again.
    ClearPlayTables(t);
    if (const auto failure = readDataSequences(in, version, n, t.SequenceDataSet, t.PartsDataSet))
        return corrupt(*failure);
    return header;
}

namespace {

// One record line as a key line; false when the play cannot be carried.
bool carryField(LineWriter &out, const PartLine &field, QByteArrayView bytes)
{
    if (isWrittenValue(field, bytes)) {
        out.keyedBytes(field.key, bytes);
        return true;
    }
    switch (field.value) {
    case PartValue::Coordinate: out.keyed(field.key, int(parseCoordinate(bytes))); break;
    case PartValue::Number:
    case PartValue::OpenNumber: {
        const bool open = field.value == PartValue::OpenNumber;
        const int value = parseNumber(bytes, open ? kNoValue : 0);
        // An open tag or level is settled by the whole play.
        if (open && value == kNoValue)
            return false;
        out.keyed(field.key, value);
        break;
    }
    // Texts as the tables hold them: cut to the widths of their columns.
    case PartValue::Text: out.keyed(field.key, cutToWidth(fromCp1252(bytes.data(), bytes.size()), field.width), u' '); break;
    case PartValue::ElementText:
        out.keyed(field.key, cutToWidth(tekstFromFile(fromCp1252(bytes.data(), bytes.size())), field.width), u'|');
        break;
    }
    return true;
}

// The bytes of the keys of one record, with a line end per line.
constexpr qsizetype kRecordKeyBytes = kPartKeyBytes + 2 * qsizetype(kPartLines.size());

using RecordLines = std::array<QByteArrayView, kPartLines.size()>;

// The lines of one record the reader holds whole, when the writer would put
// every value back byte for byte, each checked by the rule of its own line
// (the loop is unrolled, so every check and key is known where it is used),
// and the room of the record as key lines. False at the first line that is
// not so, or when the reader does not hold the record whole.
template<std::size_t... I>
Q_ALWAYS_INLINE bool readRecordAsIs(const LineReader &in, LineReader::Cursor &c, RecordLines &record, qsizetype &room,
                                    std::index_sequence<I...>)
{
    return ((in.readHeldLineBytes(c, record[I]) && isWrittenValue(kPartLines[I], record[I])
             && (room += record[I].size(), true))
            && ...);
}

template<std::size_t... I>
Q_ALWAYS_INLINE void writeRecordAsIs(LineWriter::Lines &lines, const RecordLines &record, std::index_sequence<I...>)
{
    (lines.keyedBytes(kPartLines[I].key, record[I]), ...);
}

// The lines of a sequence before its records, when the reader holds them
// whole and they are plain ASCII, which reading and writing keep as they are:
// written as writeSequenceHead writes what readSequenceHead reads (0.7), their
// bytes copied, with the number of records in `parts`. False, with nothing
// read or written, otherwise: those two take them then.
bool carrySequenceHead(LineReader &in, LineWriter &out, int &parts)
{
    if (!in.linesStayValid())
        return false;
    LineReader::Cursor c = in.cursor();
    const qsizetype start = out.size();
    const auto giveUp = [&] {
        out.rollback(start);
        return false;
    };
    const auto plain = [](QByteArrayView bytes) {
        return QtPrivate::isAscii(QLatin1StringView(bytes.data(), bytes.size()));
    };
    QByteArrayView line;
    if (!in.readHeldLineBytes(c, line))
        return giveUp();
    out.keyedBytes(kAnimation, line == "Yes" ? QByteArrayView("Yes") : QByteArrayView("No"));
    // The lines of a text up to the key that ends it; a text of no lines is
    // written as one empty line, as the empty value it reads as.
    const auto section = [&](QLatin1StringView endKey) {
        bool empty = true;
        while (in.readHeldLineBytes(c, line)) {
            if (line.startsWith(QByteArrayView(endKey.data(), endKey.size()))) {
                if (empty)
                    out.line(QLatin1StringView());
                return true;
            }
            if (!plain(line))
                return false;
            out.line(QLatin1StringView(line.data(), line.size()));
            empty = false;
        }
        return false;
    };
    if (!in.readHeldLineBytes(c, line)) // the text's key
        return giveUp();
    out.line(kText);
    if (!section(kFocus10))
        return giveUp();
    out.line(kFocus);
    if (!section(kNrParts10))
        return giveUp();
    parts = line.size() > 11 ? parseNumber(line.sliced(11)) : 0;
    if (parts < 0 || !plain(line))
        return giveUp();
    out.keyed(kNrParts, parts);
    // The extra line is written as a one-line value, a CR in it as a blank.
    if (!in.readHeldLineBytes(c, line) || !plain(line) || line.contains('\r'))
        return giveUp();
    out.keyedBytes(kExtra2, line);
    in.commit(c);
    return true;
}

#ifdef __SSE2__
// One line of the usual record, whose value and line end fit in 16 bytes:
// found, checked by the rule of its field and written as its key line from
// one 16-byte load. False when the line is longer, when the reader holds
// fewer than 16 bytes from its start, or when its value is not what the
// writer would put back (isWrittenValue, which the other ways use).
template<std::size_t I>
Q_ALWAYS_INLINE bool carryShortLine(const char *&p, const char *end, LineWriter::Lines &lines)
{
    constexpr const PartLine &field = kPartLines[I];
    if (end - p < 16)
        return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    unsigned feed = 0;
    unsigned n = 0;
    if (!shortLineEnd(v, p, feed, n) || !isWrittenShortValue<I>(v, p, n))
        return false;
    lines.keyedLoaded(field.key, v, n);
    p += feed + 1;
    return true;
}

// A whole record of such lines (the loop is unrolled, so each rule and key is
// known where it is used); false, with nothing written and nothing read, at
// the first line that is not so.
template<std::size_t... I>
Q_ALWAYS_INLINE bool carryShortRecord(LineReader::Cursor &c, LineWriter::Lines &lines, std::index_sequence<I...>)
{
    const char *p = c.pos;
    if (!(carryShortLine<I>(p, c.end, lines) && ...)) {
        lines.abandon();
        return false;
    }
    c.pos = p;
    c.lineNumber += qint64(sizeof...(I));
    return true;
}

// The room a record of short lines takes: its keys, and per line at most 15
// bytes of value, its end and the 16 bytes each value is stored with.
constexpr qsizetype kShortRecordRoom = kRecordKeyBytes + qsizetype(kPartLines.size()) * 15 + 16;
#endif

} // namespace

bool appendDataAsBlock(LineReader &in, LineWriter &out, const PlayRow &info, const PlayKey &key)
{
    int version = 0;
    int n = 0;
    PlayRow header;
    if (readDataHeader(in, version, header, n) || version != 7)
        return false;
    const qsizetype start = out.size();
    const auto giveUp = [&] {
        out.rollback(start);
        return false;
    };
    writeBlockHead(out, true, info, key.Playtype, key.Category, key.Drillname, n);
    QString line;
    RecordLines record;
    constexpr auto kEveryLine = std::make_index_sequence<kPartLines.size()>();
    for (int s = 1; s <= n; ++s) {
        int m = 0;
        if (!carrySequenceHead(in, out, m)) {
            SequenceRow seq;
            if (readSequenceHead(in, version, s, n, seq, m, line))
                return giveUp();
            writeSequenceHead(out, true, seq, m);
        }
        for (int r = 0; r < m; ++r) {
            // Mostly the whole record is held and every line is carried as it
            // is: read through a cursor of our own and written into room
            // taken once, each line from one load when all are short.
            // Nothing is read unless the record is so.
            if (in.linesStayValid()) {
                LineReader::Cursor c = in.cursor();
#ifdef __SSE2__
                {
                    LineWriter::Lines lines(out, kShortRecordRoom);
                    if (carryShortRecord(c, lines, kEveryLine)) {
                        in.commit(c);
                        continue;
                    }
                }
#endif
                qsizetype room = kRecordKeyBytes;
                if (readRecordAsIs(in, c, record, room, kEveryLine)) {
                    in.commit(c);
                    LineWriter::Lines lines(out, room);
                    writeRecordAsIs(lines, record, kEveryLine);
                    continue;
                }
            }
            for (const PartLine &field : kPartLines) {
                if (!in.readLineBytes(record[0]) || !carryField(out, field, record[0]))
                    return giveUp();
            }
        }
    }
    return true;
}

Result<PlayRow> readPlayDataFile(const QString &path, Tables &t, const QString &name)
{
    Result<QByteArray> bytes = readInputFile(path, kMaxPlayFileSize);
    if (!bytes) {
        // Whatever keeps the file from being read, the play is not there.
        return Status::error(Status::Code::NotFound,
                             QStringLiteral("Play path = ") + path
                                 + QStringLiteral("\rPlay not found, play list will be refreshed"),
                             bytes.status().message());
    }
    LineReader in(std::move(*bytes));
    return readPlayData(in, t, name);
}

} // namespace pitchlore
