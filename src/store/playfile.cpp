#include "store/playfile.h"

#include "richtext/cp1252.h"
#include "richtext/plaintextrtf.h"
#include "richtext/textops.h"
#include "store/elementtypes.h"
#include "store/inputfile.h"
#include "store/names.h"
#include "store/safefile.h"
#include "store/tagallocator.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <limits>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pitchlore {

namespace {

// Keys of the two dialects (the first 10 characters identify a key line).
constexpr QLatin1StringView kIntro{"Intro    = "};
constexpr QLatin1StringView kType{"Type     = "};
constexpr QLatin1StringView kCategory{"Category = "};
constexpr QLatin1StringView kPlayname{"Playname = "};
constexpr QLatin1StringView kNrSeq{"Nr_seq   = "};
constexpr QLatin1StringView kText{"Text     = "};
constexpr QLatin1StringView kFocus{"Focus    = "};
constexpr QLatin1StringView kNrParts{"Nr_parts = "};

constexpr QLatin1StringView kIntro10{"Intro    ="};
constexpr QLatin1StringView kType10{"Type     ="};
constexpr QLatin1StringView kCategory10{"Category ="};
constexpr QLatin1StringView kPlayname10{"Playname ="};
constexpr QLatin1StringView kNrSeq10{"Nr_seq   ="};
constexpr QLatin1StringView kFocus10{"Focus    ="};
constexpr QLatin1StringView kNrParts10{"Nr_parts ="};
constexpr QLatin1StringView kAnimation10{"Animation="};

constexpr int kNoValue = -9999;
constexpr int kMaxIntroLines = 10000;

const QString kCrLf = QStringLiteral("\r\n");

// Every line end (CR LF, a lone CR or a lone LF) of value as `mark`.
QString markLineEnds(const QString &value, QChar mark)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out = value;
    out.replace(kCrLf, QString(mark));
    out.replace(u'\r', mark);
    out.replace(u'\n', mark);
    return out;
}

// A one-line value cannot hold a line end without shifting every line after it.
QString oneLine(const QString &value)
{
    return markLineEnds(value, u' ');
}

// Element texts keep their line ends as "|".
QString tekstToFile(const QString &tekst)
{
    return markLineEnds(tekst, u'|');
}

QString tekstFromFile(QString value)
{
    if (value.contains(u'|'))
        value.replace(u'|', kCrLf);
    return value;
}

// A multi-line value is written followed by a line end, so its physical
// lines are the value's own lines.
void writeMemo(LineWriter &out, const QString &memo)
{
    out.line(memo);
}

PlayRow infoRow(const Tables &t, const PlayKey &key)
{
    const qsizetype i = t.PlayDataSet.find(key);
    return i >= 0 ? t.PlayDataSet.at(i) : PlayRow();
}

QString dateText(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isFilledByDefault(const QString &type, bool withText)
{
    return type.compare(u"ellipse", Qt::CaseInsensitive) == 0 || type.compare(u"poly", Qt::CaseInsensitive) == 0
           || type.compare(u"ppoly", Qt::CaseInsensitive) == 0
           || (withText && type.compare(u"text", Qt::CaseInsensitive) == 0);
}

qint16 clampCoordinate(int v)
{
    return qint16(std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

// Room for `more` records of `lines` lines each, as far as the input left can
// hold them (a count in a file is no promise), growing geometrically.
void reserveParts(PartsDataSet &parts, const LineReader &in, qsizetype more, int lines)
{
    const qsizetype want = parts.size() + std::min(more, in.bytesLeft() / std::max(lines, 1));
    if (want > parts.capacity())
        parts.reserve(std::max(want, 2 * parts.capacity()));
}

// Reads the lines of a multi-line value up to the line that starts with
// endKey (left in `keyLine`). False when the input ends first.
bool readSection(LineReader &in, QLatin1StringView endKey, QStringList &lines, QString &keyLine)
{
    QString line;
    while (in.readLine(line)) {
        if (hasKey(line, endKey)) {
            keyLine = std::move(line);
            return true;
        }
        lines.append(std::move(line));
    }
    return false;
}

// The value exactly as it was written: the lines joined by line ends.
QString joinedValue(const QStringList &lines)
{
    return lines.join(kCrLf);
}

// The value with a line end after every line, as the keyed reader takes it
// before remove_enter.
QString terminatedValue(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines) {
        out += l;
        out += kCrLf;
    }
    return out;
}

// The information lines of a header in file order: Quality, Nrplayers,
// Nrballs, Agegroup, Hide, Subcat1 ... Subcat3, Createdby, then (0.7 only)
// Credate, Moddate, Drilltime, Extra1.
constexpr int kInfoLines = 9;
constexpr int kInfoLines07 = 13;

void setInformation(PlayRow &row, int index, const QString &value)
{
    switch (index) {
    case 0: row.Quality = parseNumber(value); break;
    case 1: row.Nrplayers = parseNumber(value); break;
    case 2: row.Nrballs = parseNumber(value); break;
    case 3: row.Agegroup = parseNumber(value); break;
    case 4: row.Hide = parseNumber(value); break;
    case 5: row.Subcat1 = value; break;
    case 6: row.Subcat2 = value; break;
    case 7: row.Subcat3 = value; break;
    case 8: row.Createdby = value; break;
    case 9: row.Credate = value; break;
    case 10: row.Moddate = value; break;
    case 11: row.Drilltime = value; break;
    case 12: row.Extra1 = value; break;
    default: break;
    }
}

QString at(qint64 lineNumber, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(lineNumber).arg(what);
}

} // namespace

// ---------------------------------------------------------------------------
// Writers

namespace {

// The two dialects write the same values in the same order; the data dialect
// leaves the keys out of every line but the header's key lines and the
// section keys.
class BlockWriter
{
public:
    BlockWriter(LineWriter &out, bool keyed) : mOut(out), mKeyed(keyed) {}
    void text(QLatin1StringView key, const QString &value)
    {
        if (mKeyed)
            mOut.keyed(key, value);
        else
            mOut.line(value);
    }
    void number(QLatin1StringView key, int value)
    {
        if (mKeyed)
            mOut.keyed(key, value);
        else
            mOut.number(value);
    }

private:
    LineWriter &mOut;
    bool mKeyed;
};

void writeBlock(LineWriter &out, bool keyed, const Tables &t, const PlayRow &info, const QString &type,
                const QString &category, const QString &name)
{
    BlockWriter w(out, keyed);
    out.line(kIntro);
    writeMemo(out, info.Intro);
    out.keyed(kType, oneLine(type));
    out.keyed(kCategory, oneLine(category));
    out.keyed(kPlayname, oneLine(name));
    out.keyed(kNrSeq, int(t.SequenceDataSet.size()));
    w.number(QLatin1StringView("Quality  = "), info.Quality);
    w.number(QLatin1StringView("Nrplayers= "), info.Nrplayers);
    w.number(QLatin1StringView("Nrballs  = "), info.Nrballs);
    w.number(QLatin1StringView("Agegroup = "), info.Agegroup);
    w.number(QLatin1StringView("Hide     = "), info.Hide);
    w.text(QLatin1StringView("Subcat1  = "), oneLine(info.Subcat1));
    w.text(QLatin1StringView("Subcat2  = "), oneLine(info.Subcat2));
    w.text(QLatin1StringView("Subcat3  = "), oneLine(info.Subcat3));
    w.text(QLatin1StringView("Createdby= "), oneLine(info.Createdby));
    w.text(QLatin1StringView("Credate  = "), oneLine(info.Credate));
    w.text(QLatin1StringView("Moddate  = "), oneLine(info.Moddate));
    w.text(QLatin1StringView("Drilltime= "), oneLine(info.Drilltime));
    w.text(QLatin1StringView("Extra1   = "), oneLine(info.Extra1));

    // The rows are in sequence order; with the numbers 1 ... n (always so in
    // a consistent play) this is the walk over s = 1 ... n, and a gap can
    // never drop a sequence.
    static const QString kYes = QStringLiteral("Yes");
    static const QString kNo = QStringLiteral("No");
    for (const SequenceRow &seq : t.SequenceDataSet) {
        const auto [first, last] = t.PartsDataSet.drawingRange(seq.Drawingnr);
        w.text(QLatin1StringView("Animation= "), seq.Animationonly ? kYes : kNo);
        out.line(kText);
        writeMemo(out, seq.Text);
        out.line(kFocus);
        writeMemo(out, seq.Focus);
        out.keyed(kNrParts, int(last - first));
        w.text(QLatin1StringView("Extra2   = "), oneLine(seq.Extra2));
        for (qsizetype i = first; i < last; ++i) {
            const PartRow &p = t.PartsDataSet.at(i);
            w.number(QLatin1StringView("Graphicnr= "), p.Graphicnr);
            w.text(QLatin1StringView("type     = "), oneLine(p.Type));
            w.number(QLatin1StringView("x1       = "), p.x1);
            w.number(QLatin1StringView("y1       = "), p.y1);
            w.number(QLatin1StringView("x2       = "), p.x2);
            w.number(QLatin1StringView("y2       = "), p.y2);
            w.number(QLatin1StringView("thickness = "), p.thickness);
            w.number(QLatin1StringView("rotation  = "), p.rotation);
            w.number(QLatin1StringView("arrow    = "), p.arrow);
            w.number(QLatin1StringView("color    = "), p.color);
            w.number(QLatin1StringView("color2   = "), p.color2);
            w.text(QLatin1StringView("playtext = "), tekstToFile(p.tekst));
            w.text(QLatin1StringView("fontname = "), oneLine(p.fontname));
            w.number(QLatin1StringView("tagnr    = "), p.tagnr);
            w.number(QLatin1StringView("level    = "), p.level);
            w.number(QLatin1StringView("transpar = "), p.transparent);
            w.text(QLatin1StringView("extra3   = "), oneLine(p.extra3));
            w.text(QLatin1StringView("extra4   = "), oneLine(p.extra4));
        }
    }
}

} // namespace

QByteArray playDataBytes(const Tables &t, const PlayKey &key, const QDateTime &now, bool *lossless,
                         PlayDates dates)
{
    LineWriter out;
    out.reserve(64 * 1024);
    out.line(kVersionLine07);
    PlayRow info = infoRow(t, key);
    // A play keeps the creation date it has; only a change moves Moddate.
    if (dates != PlayDates::AsRead) {
        if (info.Credate.trimmed().isEmpty())
            info.Credate = dateText(now);
        if (dates == PlayDates::Changed || info.Moddate.trimmed().isEmpty())
            info.Moddate = dateText(now);
    }
    writeBlock(out, false, t, info, key.Playtype, key.Category, key.Drillname);
    if (lossless)
        *lossless = out.lossless();
    return out.takeBytes();
}

void writePlayBlock(LineWriter &out, const Tables &t, const PlayKey &key, const QString &type,
                    const QString &category, const QString &name)
{
    // The play's own dates travel with it (empty when it has none yet).
    writeBlock(out, true, t, infoRow(t, key), type, category, name);
}

QByteArray exchangeFileBytes(const Tables &t, const PlayKey &key, bool *lossless)
{
    LineWriter out;
    out.reserve(64 * 1024);
    out.line(kVersionLine07);
    writePlayBlock(out, t, key, key.Playtype, key.Category, key.Drillname);
    if (lossless)
        *lossless = out.lossless();
    return out.takeBytes();
}

WriteResult writeFileSafely(const QString &path, const QByteArray &bytes)
{
    if (const Status s = saveFileSafely(path, bytes); !s)
        return {false, s.message()};
    return {};
}

WriteResult storeplay(const QString &path, const PlayKey &key, const Tables &t)
{
    bool lossless = true;
    const QByteArray bytes = playDataBytes(t, key, QDateTime::currentDateTime(), &lossless, PlayDates::AsRead);
    WriteResult r = writeFileSafely(path, bytes);
    r.lossless = lossless;
    return r;
}

// ---------------------------------------------------------------------------
// Header for the catalogue

std::optional<PlayRow> readPlayHeader(LineReader &in)
{
    QString line;
    if (!in.readLine(line))
        return std::nullopt;
    const int version = versionOfLine(line);
    if (version < 5 || version > 7)
        return std::nullopt;

    PlayRow row;
    const auto judged = [&row]() -> std::optional<PlayRow> {
        if (row.Playtype.isEmpty() || row.Category.isEmpty() || row.Drillname.isEmpty())
            return std::nullopt;
        return std::move(row);
    };

    if (!in.readLine(line))
        return judged();
    if (hasKey(line, kIntro10)) {
        QStringList intro;
        bool more = false;
        while ((more = in.readLine(line))) {
            if (hasKey(line, kType10) || intro.size() == kMaxIntroLines)
                break;
            intro.append(line);
        }
        row.Intro = joinedValue(intro);
        if (!more)
            return judged();
    }
    if (hasKey(line, kType10))
        row.Playtype = keyValue(line);
    if (!in.readLine(line))
        return judged();
    if (hasKey(line, kCategory10))
        row.Category = keyValue(line);
    if (!in.readLine(line))
        return judged();
    if (hasKey(line, kPlayname10))
        row.Drillname = keyValue(line);

    // The Nr_seq line, then the information lines without their keys.
    if (!in.readLine(line))
        return judged();
    const int infoCount = version == 7 ? kInfoLines07 : kInfoLines;
    for (int i = 0; i < infoCount; ++i) {
        if (!in.readLine(line))
            return judged();
        setInformation(row, i, line);
    }
    return judged();
}

std::optional<PlayRow> readPlayHeaderAt(int folder, const char *name)
{
    // O_NONBLOCK: a pipe among the play files must not stop the scan.
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    // The header is a few hundred bytes: one read normally holds it. Only a
    // long intro needs the rest of the file.
    char first[2048];
    ssize_t got;
    do
        got = ::read(fd, first, sizeof first);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<PlayRow> row;
    bool complete = got < qsizetype(sizeof first);
    if (!complete) {
        // Only whole lines: a header read to the end of this piece may go on.
        const char *lastEnd = static_cast<const char *>(memrchr(first, '\n', std::size_t(got)));
        if (lastEnd) {
            LineReader in(QByteArray::fromRawData(first, qsizetype(lastEnd - first) + 1));
            row = readPlayHeader(in);
            complete = !in.atEnd();
        }
    } else {
        LineReader in(QByteArray::fromRawData(first, qsizetype(got)));
        row = readPlayHeader(in);
    }
    if (!complete) {
        QByteArray bytes(first, qsizetype(got));
        char more[16384];
        while (bytes.size() <= kMaxPlayFileSize) {
            const ssize_t n = ::read(fd, more, sizeof more);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(more, qsizetype(n));
        }
        LineReader in(std::move(bytes));
        row = readPlayHeader(in);
    }
    ::close(fd);
    return row;
}

std::optional<PlayRow> readPlayHeaderFile(const QString &path)
{
    return readPlayHeaderAt(AT_FDCWD, QFile::encodeName(path).constData());
}

// ---------------------------------------------------------------------------
// The data dialect

PlayDataResult readPlayData(LineReader &in, Tables &t, const QString &name)
{
    PlayDataResult result;
    enum Message { BadHeader, NoPlayname, NoNrSeq };
    const auto corrupt = [&](Message m, const QString &detail) {
        static const QString kTexts[] = {
            QStringLiteral(" is corrupt and will be removed from the database"),
            QStringLiteral(" is corrupt and the play be removed from the database"),
            QStringLiteral(" is corrupt the play will be removed from the database"),
        };
        ClearPlayTables(t);
        result.status = PlayReadStatus::Corrupt;
        result.message = QStringLiteral("The data of play ") + name + kTexts[m];
        result.detail = in.failed() ? at(in.lineNumber() + 1, QStringLiteral("unreadable or overlong line")) : detail;
        return result;
    };
    const auto ended = [&](const QString &where) {
        return QStringLiteral("the file ends %1").arg(where);
    };

    QString line;
    if (!in.readLine(line))
        return corrupt(BadHeader, ended(QStringLiteral("before the version line")));
    const int version = versionOfLine(line);
    if (version < 5 || version > 7)
        return corrupt(BadHeader, at(1, QStringLiteral("not a version line of 0.5 to 0.7")));

    PlayRow &header = result.header;
    if (!in.readLine(line))
        return corrupt(BadHeader, ended(QStringLiteral("before the \"Type\" line")));
    if (hasKey(line, kIntro10)) {
        QStringList intro;
        if (!readSection(in, kType10, intro, line))
            return corrupt(BadHeader, ended(QStringLiteral("inside the intro")));
        header.Intro = joinedValue(intro);
    }
    if (!hasKey(line, kType10))
        return corrupt(BadHeader, at(in.lineNumber(), QStringLiteral("\"Type\" line expected")));
    header.Playtype = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kCategory10))
        return corrupt(BadHeader, at(in.lineNumber(), QStringLiteral("\"Category\" line expected")));
    header.Category = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kPlayname10))
        return corrupt(NoPlayname, at(in.lineNumber(), QStringLiteral("\"Playname\" line expected")));
    header.Drillname = keyValue(line);
    if (!in.readLine(line) || !hasKey(line, kNrSeq10))
        return corrupt(NoNrSeq, at(in.lineNumber(), QStringLiteral("\"Nr_seq\" line expected")));
    const int n = parseNumber(keyValue(line));
    if (n < 0)
        return corrupt(BadHeader, at(in.lineNumber(), QStringLiteral("negative number of sequences")));

    // The information lines: 9, and in 0.7 four more.
    const int infoCount = version == 7 ? kInfoLines07 : kInfoLines;
    for (int i = 0; i < infoCount; ++i) {
        if (!in.readLine(line))
            return corrupt(BadHeader, ended(QStringLiteral("inside the information lines")));
        setInformation(header, i, line);
    }

    SequenceDataSet seqs;
    PartsDataSet parts;
    TagAllocator tags;
    // Per record line: which are texts (the rest are numbers), and the value
    // a number line that is not a number gives.
    const int recordLines = version == 7 ? 18 : 12;
    static constexpr std::array<bool, 18> kText7 = {false, true, false, false, false, false, false, false, false,
                                                    false, false, true, true, false, false, false, true, true};
    static constexpr std::array<bool, 18> kText5 = {false, true, false, false, false, false, false, false, false,
                                                    false, true, true};
    const std::array<bool, 18> &isText = version == 7 ? kText7 : kText5;
    std::array<int, 18> num{};
    std::array<QString, 18> text;
    QByteArrayView bytes;
    // The drawings are numbered as they come (NextDrawingnr of the rows read
    // so far, without walking them for every sequence).
    int highestDrawing = 0;
    for (int s = 1; s <= n; ++s) {
        const auto where = [&] { return QStringLiteral("inside sequence %1 of %2").arg(s).arg(n); };
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = ++highestDrawing;
        if (!in.readLine(line))
            return corrupt(BadHeader, ended(where()));
        seq.Animationonly = line == u"Yes";
        if (!in.readLine(line)) // the text key
            return corrupt(BadHeader, ended(where()));
        QStringList textLines, focusLines;
        if (!readSection(in, kFocus10, textLines, line) || !readSection(in, kNrParts10, focusLines, line))
            return corrupt(BadHeader, ended(where()));
        seq.Text = joinedValue(textLines);
        seq.Focus = joinedValue(focusLines);
        const int m = parseNumber(keyValue(line));
        if (m < 0)
            return corrupt(BadHeader, at(in.lineNumber(), QStringLiteral("negative number of parts")));
        if (version == 7 && !in.readLine(seq.Extra2))
            return corrupt(BadHeader, ended(where()));
        const int drawing = seq.Drawingnr;
        seqs.insert(std::move(seq));

        reserveParts(parts, in, m, recordLines);
        tags.beginSequence(s);
        for (int r = 1; r <= m; ++r) {
            for (int i = 0; i < recordLines; ++i) {
                if (!in.readLineBytes(bytes))
                    return corrupt(BadHeader, ended(QStringLiteral("inside part %1 of sequence %2").arg(r).arg(s)));
                if (isText[i])
                    text[i] = fromCp1252(bytes.data(), bytes.size());
                else if (i >= 2 && i <= 5)
                    num[i] = parseCoordinate(bytes);
                else
                    num[i] = parseNumber(bytes, version == 7 && (i == 13 || i == 14) ? kNoValue : 0);
            }
            PartRow p;
            p.Drawingnr = drawing;
            p.Partnr = r;
            p.Graphicnr = num[0];
            p.Type = std::move(text[1]);
            if (version < 6 && p.Type == u"shot")
                p.Type = QStringLiteral("pshot");
            p.x1 = qint16(num[2]);
            p.y1 = qint16(num[3]);
            p.x2 = qint16(num[4]);
            p.y2 = qint16(num[5]);
            p.thickness = num[6];
            p.rotation = num[7];
            p.arrow = num[8];
            p.color = num[9];
            if (version == 7) {
                p.color2 = num[10];
                p.tekst = tekstFromFile(std::move(text[11]));
                p.fontname = std::move(text[12]);
                p.tagnr = num[13];
                p.level = num[14];
                p.transparent = num[15];
                p.extra3 = std::move(text[16]);
                p.extra4 = std::move(text[17]);
            } else {
                p.color2 = -1;
                p.tekst = tekstFromFile(std::move(text[10]));
                p.fontname = std::move(text[11]);
                p.tagnr = kNoValue;
                p.level = kNoValue;
                const bool filled = isFilledByDefault(p.Type, false);
                p.extra3 = filled ? QStringLiteral("1") : QString();
                p.transparent = filled ? 1 : 0;
            }
            if (p.tagnr == kNoValue)
                p.tagnr = tags.newTagnr(p.Type, p.Graphicnr);
            if (p.level == kNoValue)
                p.level = LevelOfType(p.Type);
            tags.add(p.Type, p.Graphicnr, p.tagnr);
            parts.insert(std::move(p));
        }
    }

    t.SequenceDataSet = std::move(seqs);
    t.PartsDataSet = std::move(parts);
    return result;
}

PlayDataResult readPlayDataFile(const QString &path, Tables &t, const QString &name)
{
    Result<QByteArray> bytes = readInputFile(path, kMaxPlayFileSize);
    if (!bytes) {
        PlayDataResult r;
        // Whatever keeps the file from being read, the play is not there.
        r.status = PlayReadStatus::NotFound;
        r.message = QStringLiteral("Play path = ") + path + QStringLiteral("\rPlay not found, play list will be refreshed");
        r.detail = bytes.status().message();
        return r;
    }
    LineReader in(std::move(*bytes));
    return readPlayData(in, t, name);
}

// ---------------------------------------------------------------------------
// The keyed dialect

PlayBlockHead readPlayBlockHead(LineReader &in)
{
    PlayBlockHead head;
    const auto missing = [&](BlockStatus status, const QString &what) {
        head.status = status;
        head.detail = at(in.lineNumber() + (in.failed() ? 1 : 0), what);
        return head;
    };

    QString line;
    if (!in.readLine(line))
        return missing(BlockStatus::MissingCategory, QStringLiteral("the block is empty"));
    if (hasKey(line, kIntro10)) {
        QStringList intro;
        if (!readSection(in, kType10, intro, line))
            return missing(BlockStatus::MissingCategory, in.failed()
                                                             ? QStringLiteral("unreadable or overlong line")
                                                             : QStringLiteral("the file ends inside the intro"));
        head.intro = remove_enter(terminatedValue(intro));
    }
    if (hasKey(line, kType10)) {
        head.key.Playtype = replacechars(keyValue(line));
        if (!in.readLine(line))
            return missing(BlockStatus::MissingCategory, QStringLiteral("\"Category\" line expected"));
    } else {
        head.key.Playtype = QStringLiteral("Unknown");
    }
    if (!hasKey(line, kCategory10))
        return missing(BlockStatus::MissingCategory, QStringLiteral("\"Category\" line expected"));
    head.key.Category = replacechars(keyValue(line).trimmed());
    if (!in.readLine(line) || !hasKey(line, kPlayname10))
        return missing(BlockStatus::MissingPlayname, QStringLiteral("\"Playname\" line expected"));
    head.key.Drillname = replacechars(keyValue(line).trimmed());
    return head;
}

PlayBlock readPlayBlockBody(LineReader &in, int version, const PlayBlockHead &head, Tables &t,
                            const RichTextDefaults &fonts)
{
    PlayBlock block;
    block.key = head.key;
    head.key.writeTo(block.info);
    block.info.Intro = head.intro;
    const auto fail = [&](BlockStatus status, const QString &what) {
        block.status = status;
        block.detail = in.failed() ? at(in.lineNumber() + 1, QStringLiteral("unreadable or overlong line"))
                                   : at(in.lineNumber(), what);
        return block;
    };
    if (head.status != BlockStatus::Ok) {
        block.status = head.status;
        block.detail = head.detail;
        return block;
    }
    if (version < 2 || version > 7)
        return fail(BlockStatus::Corrupt, QStringLiteral("unknown version 0.%1").arg(version));

    QString line;
    if (!in.readLine(line) || !hasKey(line, kNrSeq10))
        return fail(BlockStatus::MissingNrSeq, QStringLiteral("\"Nr_seq\" line expected"));
    const int n = parseNumber(keyValue(line));
    if (n < 0)
        return fail(BlockStatus::Corrupt, QStringLiteral("negative number of sequences"));

    const QString endsIn = QStringLiteral("the file ends inside %1");
    if (version >= 5) {
        // The dates and extra lines of 0.7 are kept for callers that carry
        // them on; the earlier program ignored them.
        const int count = version == 7 ? kInfoLines07 : kInfoLines;
        for (int i = 0; i < count; ++i) {
            if (!in.readLine(line))
                return fail(BlockStatus::Corrupt, endsIn.arg(QStringLiteral("the information lines")));
            setInformation(block.info, i, keyValue(line));
        }
    }

    SequenceDataSet seqs;
    PartsDataSet parts;
    TagAllocator tags;
    QByteArray record;
    std::array<std::pair<qsizetype, qsizetype>, 18> spans{};
    int highestDrawing = 0; // NextDrawingnr of the rows read so far
    for (int s = 1; s <= n; ++s) {
        const auto where = [&] { return endsIn.arg(QStringLiteral("sequence %1 of %2").arg(s).arg(n)); };
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = ++highestDrawing;
        if (!in.readLine(line))
            return fail(BlockStatus::Corrupt, where());
        if (hasKey(line, kAnimation10)) {
            seq.Animationonly = line.mid(11, 3) == u"Yes";
            if (!in.readLine(line)) // the text key
                return fail(BlockStatus::Corrupt, where());
        }
        QStringList text, focus;
        if (version < 5) {
            if (!readSection(in, kNrParts10, text, line))
                return fail(BlockStatus::Corrupt, where());
            seq.Text = remove_enter(terminatedValue(text));
            if (version == 2)
                seq.Text = plainTextToRtf(seq.Text, fonts.fontName, fonts.fontSize);
        } else {
            if (!readSection(in, kFocus10, text, line) || !readSection(in, kNrParts10, focus, line))
                return fail(BlockStatus::Corrupt, where());
            seq.Text = remove_enter(terminatedValue(text));
            seq.Focus = remove_enter(terminatedValue(focus));
        }
        const int m = parseNumber(keyValue(line));
        if (m < 0)
            return fail(BlockStatus::Corrupt, QStringLiteral("negative number of parts"));
        if (version == 7) {
            if (!in.readLine(line))
                return fail(BlockStatus::Corrupt, where());
            seq.Extra2 = keyValue(line);
        }
        const int drawing = seq.Drawingnr;

        tags.beginSequence(s);
        // Values of one record, in order; how many depends on the version.
        const int recordLines = version == 7 ? 18 : version >= 5 ? 12 : version == 4 ? 11 : 6;
        reserveParts(parts, in, m, recordLines);
        for (int r = 1; r <= m; ++r) {
            // The values of the record's lines (from character 12 on, as
            // keyValue takes them) gathered in one buffer; numbers are read
            // from the bytes, only texts are decoded.
            record.resize(0);
            for (int i = 0; i < recordLines; ++i) {
                QByteArrayView bytes;
                if (!in.readLineBytes(bytes))
                    return fail(BlockStatus::Corrupt,
                                endsIn.arg(QStringLiteral("part %1 of sequence %2").arg(r).arg(s)));
                const qsizetype n = bytes.size() > 11 ? bytes.size() - 11 : 0;
                spans[std::size_t(i)] = {record.size(), n};
                if (n > 0)
                    record.append(bytes.data() + 11, n);
            }
            const auto raw = [&](int i) {
                const auto [from, n] = spans[std::size_t(i)];
                return QByteArrayView(record.constData() + from, n);
            };
            const auto textAt = [&](int i) {
                const QByteArrayView b = raw(i);
                return fromCp1252(b.data(), b.size());
            };
            const auto number = [&](int i, int defaultValue = 0) { return parseNumber(raw(i), defaultValue); };
            PartRow p;
            p.Drawingnr = drawing;
            p.Partnr = r;
            p.Graphicnr = number(0);
            p.Type = textAt(1);
            if (version < 6 && p.Type == u"shot")
                p.Type = QStringLiteral("pshot");
            p.x1 = parseCoordinate(raw(2));
            p.y1 = parseCoordinate(raw(3));
            p.x2 = parseCoordinate(raw(4));
            p.y2 = parseCoordinate(raw(5));
            // Symbols of older versions had no zoom in y2.
            if (version < 7 && isPlayerSymbol(p.Type) && p.y2 != 0)
                p.y2 = 0;
            const bool filled = isFilledByDefault(p.Type, true);
            p.extra3 = filled ? QStringLiteral("1") : QString();
            p.transparent = filled ? 1 : 0;
            // Before 0.5 a ball's position was its centre cell, 7 units further on.
            if (version < 5 && isBall(p.Type)) {
                p.x1 = clampCoordinate(p.x1 - 7);
                p.y1 = clampCoordinate(p.y1 - 7);
            }
            int next = 6;
            if (version >= 4) {
                p.thickness = number(next++);
                p.rotation = number(next++);
                p.arrow = number(next++);
                p.color = number(next++);
            }
            p.color2 = version == 7 ? number(next++) : -1;
            if (version == 4) {
                p.tekst = textAt(next++);
            } else if (version >= 5) {
                p.tekst = tekstFromFile(textAt(next++));
                p.fontname = textAt(next++);
            }
            p.tagnr = kNoValue;
            p.level = kNoValue;
            if (version == 7) {
                p.tagnr = number(next++, kNoValue);
                p.level = number(next++, kNoValue);
                p.transparent = number(next++, 0);
                p.extra3 = textAt(next++).trimmed();
                p.extra4 = textAt(next++).trimmed();
            }
            if (p.tagnr == kNoValue)
                p.tagnr = tags.newTagnr(p.Type, p.Graphicnr);
            if (p.level == kNoValue)
                p.level = LevelOfType(p.Type);
            // In 0.2 a part at x2 999 marked a step of the animation only.
            if (version < 3 && p.x2 == 999)
                seq.Animationonly = true;
            tags.add(p.Type, p.Graphicnr, p.tagnr);
            parts.insert(std::move(p));
        }
        seqs.insert(std::move(seq));
    }

    t.SequenceDataSet = std::move(seqs);
    t.PartsDataSet = std::move(parts);
    return block;
}

PlayBlock readPlayBlock(LineReader &in, int version, Tables &t, const RichTextDefaults &fonts)
{
    return readPlayBlockBody(in, version, readPlayBlockHead(in), t, fonts);
}

// ---------------------------------------------------------------------------
// Either dialect by extension

OpenedPlay readPlayFile(const QString &path, Tables &t, const RichTextDefaults &fonts)
{
    OpenedPlay result;
    Result<QByteArray> read = readInputFile(path, kMaxPlayFileSize);
    if (!read) {
        result.message = read.status().message();
        return result;
    }
    const QByteArray bytes = std::move(*read);
    const auto corrupt = [&](const QString &detail) {
        result.corrupt = true;
        result.message = QStringLiteral("%1 is corrupt: %2").arg(path, detail);
        return result;
    };

    if (QFileInfo(path).suffix().compare(u"dat", Qt::CaseInsensitive) == 0) {
        LineReader in(bytes);
        const PlayDataResult r = readPlayData(in, t, QFileInfo(path).completeBaseName());
        if (!r.ok())
            return corrupt(r.detail);
        result.ok = true;
        result.info = r.header;
        return result;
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
        if (peek.readLine(second) && second.startsWith(u"Backup   =")) {
            result.message = QStringLiteral("%1 is a backup file of several plays, not a play file").arg(path);
            return result;
        }
    }
    const PlayBlock block = readPlayBlock(in, version, t, fonts);
    if (!block.ok())
        return corrupt(block.detail);
    result.ok = true;
    result.info = block.info;
    return result;
}

} // namespace pitchlore
