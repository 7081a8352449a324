#include "store/playfile.h"

#include "richtext/cp1252.h"
#include "richtext/plaintextrtf.h"
#include "richtext/textops.h"
#include "store/elementtypes.h"
#include "store/inputfile.h"
#include "store/names.h"
#include "store/playformat.h"
#include "store/tagallocator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

// The keyed dialect: exchange files and the play blocks of backup files and
// play lists.

namespace pitchlore {

using namespace playformat;

void writePlayBlock(LineWriter &out, const Tables &t, const PlayKey &key, const QString &type,
                    const QString &category, const QString &name)
{
    // The play's own dates travel with it (empty when it has none yet).
    writeBlock(out, true, t, infoRow(t, key), type, category, name);
}

QByteArray exchangeFileBytes(const Tables &t, const PlayKey &key, bool *lossless)
{
    LineWriter out;
    out.reserve(blockBytes(t, true) + 1024);
    out.line(kVersionLine07);
    writePlayBlock(out, t, key, key.Playtype, key.Category, key.Drillname);
    if (lossless)
        *lossless = out.lossless();
    return out.takeBytes();
}

// ---------------------------------------------------------------------------
// The keyed dialect

PlayBlockHead readPlayBlockHead(LineReader &in)
{
    PlayBlockHead head;
    const auto missing = [&](BlockHeadLines lines, const QString &what) {
        head.lines = lines;
        head.detail = at(in.lineNumber() + (in.failed() ? 1 : 0), what);
        return head;
    };

    QString line;
    if (!in.readLine(line))
        return missing(BlockHeadLines::MissingCategory, QStringLiteral("the block is empty"));
    if (hasKey(line, kIntro10)) {
        QStringList intro;
        if (!readSection(in, kType10, intro, line))
            return missing(BlockHeadLines::MissingCategory, in.failed()
                                                             ? QStringLiteral("unreadable or overlong line")
                                                             : QStringLiteral("the file ends inside the intro"));
        head.intro = remove_enter(terminatedValue(intro));
    }
    if (hasKey(line, kType10)) {
        head.key.Playtype = replacechars(keyValue(line));
        if (!in.readLine(line))
            return missing(BlockHeadLines::MissingCategory, QStringLiteral("\"Category\" line expected"));
    } else {
        head.key.Playtype = QStringLiteral("Unknown");
    }
    if (!hasKey(line, kCategory10))
        return missing(BlockHeadLines::MissingCategory, QStringLiteral("\"Category\" line expected"));
    head.key.Category = replacechars(keyValue(line).trimmed());
    if (!in.readLine(line) || !hasKey(line, kPlayname10))
        return missing(BlockHeadLines::MissingPlayname, QStringLiteral("\"Playname\" line expected"));
    head.key.Drillname = replacechars(keyValue(line).trimmed());
    return head;
}

namespace {

// Why a block body read stopped: the status and the "line N: ..." text.
struct BlockFailure
{
    Status::Code code;
    QString what;
};

const QString &endsIn()
{
    static const QString kText = QStringLiteral("the file ends inside %1");
    return kText;
}

// The information lines of 0.5 and later. The dates and extra lines of 0.7
// are kept for callers that carry them on; the earlier program ignored them.
std::optional<BlockFailure> readBlockInformation(LineReader &in, int version, PlayRow &info)
{
    if (version < 5)
        return std::nullopt;
    QString line;
    const int count = version == 7 ? kInfoLines07 : kInfoLines;
    for (int i = 0; i < count; ++i) {
        if (!in.readLine(line))
            return BlockFailure{Status::Code::Corrupt, endsIn().arg(QStringLiteral("the information lines"))};
        setInformation(info, i, keyValue(line));
    }
    return std::nullopt;
}

// One sequence's lines before its parts; the number of parts in `partCount`.
std::optional<BlockFailure> readBlockSequenceHead(LineReader &in, int version, int s, int n, SequenceRow &seq,
                                                  int &partCount, const RichTextDefaults &fonts)
{
    const auto ended = [&] {
        return BlockFailure{Status::Code::Corrupt, endsIn().arg(QStringLiteral("sequence %1 of %2").arg(s).arg(n))};
    };
    QString line;
    if (!in.readLine(line))
        return ended();
    if (hasKey(line, kAnimation10)) {
        seq.Animationonly = line.mid(11, 3) == u"Yes";
        if (!in.readLine(line)) // the text key
            return ended();
    }
    QStringList text, focus;
    if (version < 5) {
        if (!readSection(in, kNrParts10, text, line))
            return ended();
        seq.Text = remove_enter(terminatedValue(text));
        if (version == 2)
            seq.Text = plainTextToRtf(seq.Text, fonts.fontName, fonts.fontSize);
    } else {
        if (!readSection(in, kFocus10, text, line) || !readSection(in, kNrParts10, focus, line))
            return ended();
        seq.Text = remove_enter(terminatedValue(text));
        seq.Focus = remove_enter(terminatedValue(focus));
    }
    partCount = parseNumber(keyValue(line));
    if (partCount < 0)
        return BlockFailure{Status::Code::Corrupt, QStringLiteral("negative number of parts")};
    if (version == 7) {
        if (!in.readLine(line))
            return ended();
        seq.Extra2 = keyValue(line);
    }
    return std::nullopt;
}

// Reads the part records of the keyed dialect. The values of a record's lines
// (from character 12 on, as keyValue takes them) are gathered in one buffer;
// numbers are read from the bytes, only texts are decoded.
class KeyedPartReader
{
public:
    explicit KeyedPartReader(int version)
        : mVersion(version), mLines(version == 7 ? 18 : version >= 5 ? 12 : version == 4 ? 11 : 6)
    {
    }
    int lines() const { return mLines; }

    // False when the input ends inside the record.
    bool read(LineReader &in)
    {
        // A record the reader holds whole (all of it, for bytes in memory;
        // nearly every one, from a device) is taken in place: the reader
        // reads on only at the next record.
        LineReader::Cursor c = in.cursor();
        int held = 0;
        for (QByteArrayView bytes; held < mLines && in.readHeldLineBytes(c, bytes); ++held)
            mValues[std::size_t(held)] = bytes.size() > 11 ? bytes.sliced(11) : QByteArrayView();
        if (held == mLines) {
            in.commit(c);
            return true;
        }
        // Otherwise reading on may move them: copied into one buffer.
        std::array<std::pair<qsizetype, qsizetype>, 18> spans{};
        qsizetype used = 0;
        for (int i = 0; i < mLines; ++i) {
            QByteArrayView bytes;
            if (!in.readLineBytes(bytes))
                return false;
            const qsizetype n = bytes.size() > 11 ? bytes.size() - 11 : 0;
            if (used + n > mRecord.size())
                mRecord.resize(std::max(used + n, 2 * mRecord.size()));
            if (n > 0)
                std::memcpy(mRecord.data() + used, bytes.data() + 11, std::size_t(n));
            spans[std::size_t(i)] = {used, n};
            used += n;
        }
        for (int i = 0; i < mLines; ++i)
            mValues[std::size_t(i)] = QByteArrayView(mRecord.constData() + spans[std::size_t(i)].first,
                                                     spans[std::size_t(i)].second);
        return true;
    }

    // The record read last as part r of drawing; tagnr and level are kNoValue
    // when the file leaves them open.
    PartRow part(int drawing, int r)
    {
        PartRow p;
        p.Drawingnr = drawing;
        p.Partnr = r;
        p.Graphicnr = number(0);
        p.Type = textAt(1);
        if (mVersion < 6 && p.Type == u"shot")
            p.Type = QStringLiteral("pshot");
        p.x1 = parseCoordinate(raw(2));
        p.y1 = parseCoordinate(raw(3));
        p.x2 = parseCoordinate(raw(4));
        p.y2 = parseCoordinate(raw(5));
        // Symbols of older versions had no zoom in y2.
        if (mVersion < 7 && isPlayerSymbol(p.Type) && p.y2 != 0)
            p.y2 = 0;
        const bool filled = isFilledByDefault(p.Type, true);
        p.extra3 = filled ? QStringLiteral("1") : QString();
        p.transparent = filled ? 1 : 0;
        // Before 0.5 a ball's position was its centre cell, 7 units further on.
        if (mVersion < 5 && isBall(p.Type)) {
            p.x1 = clampCoordinate(p.x1 - 7);
            p.y1 = clampCoordinate(p.y1 - 7);
        }
        int next = 6;
        if (mVersion >= 4) {
            p.thickness = number(next++);
            p.rotation = number(next++);
            p.arrow = number(next++);
            p.color = number(next++);
        }
        p.color2 = mVersion == 7 ? number(next++) : -1;
        if (mVersion == 4) {
            p.tekst = textAt(next++);
        } else if (mVersion >= 5) {
            p.tekst = tekstFromFile(textAt(next++));
            p.fontname = textAt(next++);
        }
        p.tagnr = kNoValue;
        p.level = kNoValue;
        if (mVersion == 7) {
            p.tagnr = number(next++, kNoValue);
            p.level = number(next++, kNoValue);
            p.transparent = number(next++, 0);
            p.extra3 = textAt(next++).trimmed();
            p.extra4 = textAt(next++).trimmed();
        }
        return p;
    }

    // Writes the record read last as the lines of a data file: in the
    // writer's own form every value is one line as it is, with nothing
    // decoded; anything else goes through the element row, as a read into
    // the tables and a store would write it. Open tags and levels are
    // settled as the tables' read settles them.
    void writeAsData(LineWriter &out, TagAllocator &tags, int drawing, int r)
    {
        constexpr auto kEveryLine = std::make_index_sequence<kPartLines.size()>();
        RecordValues values;
        qsizetype room = 0;
        if (mVersion == 7 && valuesAsIs(values, room, kEveryLine)) {
            LineWriter::Lines lines(out, room);
            writeValues(lines, values, kEveryLine);
            tags.add(textAt(1), number(0), number(13));
            return;
        }
        // As the tables hold it: settled, then cut to the widths of its
        // columns.
        PartRow p = part(drawing, r);
        settle(p, tags);
        cutToWidths(p);
        writePart(out, false, p);
    }

    // The next record, when the reader holds it and each of its values
    // with its line end fits in the 16 bytes after its key, and is what the
    // writer would put back: written as the lines of a data file, each from
    // one load, as writeAsData writes it. False, with nothing read or
    // written, otherwise.
    bool restoreShort(LineReader &in, LineWriter &out, TagAllocator &tags)
    {
#ifdef __SSE2__
        if (mVersion != 7)
            return false;
        LineReader::Cursor c = in.cursor();
        const char *p = c.pos;
        {
            // Per line at most 15 bytes of value and its end, and the 16
            // bytes each value is stored with.
            LineWriter::Lines lines(out, qsizetype(kPartLines.size()) * 17 + 16);
            if (!restoreShortRecord(p, c.end, lines, std::make_index_sequence<kPartLines.size()>())) {
                lines.abandon();
                return false;
            }
        }
        c.pos = p;
        c.lineNumber += qint64(kPartLines.size());
        in.commit(c);
        tags.add(textAt(1), number(0), number(13));
        return true;
#else
        return false;
#endif
    }

    // What a read leaves open in an element row, settled by the records
    // before it (and remembered for those after it).
    void settle(PartRow &p, TagAllocator &tags) const
    {
        if (p.tagnr == kNoValue)
            p.tagnr = tags.newTagnr(p.Type, p.Graphicnr);
        if (p.level == kNoValue)
            p.level = LevelOfType(p.Type);
        tags.add(p.Type, p.Graphicnr, p.tagnr);
    }

private:
    using RecordValues = std::array<QByteArrayView, kPartLines.size()>;

    // The blank a key longer than the reader's eleven columns leaves before
    // its value.
    static constexpr qsizetype blankAfter(const PartLine &field)
    {
        return field.key.size() > 11 ? field.key.size() - 11 : 0;
    }

    // Line I's value as the data file holds it, when part() and the data
    // writer would put it back byte for byte. The value starts after the
    // key; the reader takes it from column 12 on, where a longer key leaves
    // its blank. Each line's rule is a constant here, so the record is
    // checked without a jump per line.
    template<std::size_t I>
    Q_ALWAYS_INLINE bool valueAsIs(QByteArrayView &out, qsizetype &room) const
    {
        constexpr const PartLine &field = kPartLines[I];
        constexpr qsizetype blank = blankAfter(field);
        QByteArrayView value = mValues[I];
        if constexpr (blank > 0) {
            if (value.size() < blank)
                return false;
            for (qsizetype k = 0; k < blank; ++k) {
                if (value[k] != ' ')
                    return false;
            }
            value = value.sliced(blank);
        }
        if (!keptAsIs(field, value))
            return false;
        out = value;
        room += value.size() + 2;
        return true;
    }
    template<std::size_t... I>
    Q_ALWAYS_INLINE bool valuesAsIs(RecordValues &values, qsizetype &room, std::index_sequence<I...>) const
    {
        return (valueAsIs<I>(values[I], room) && ...);
    }
    template<std::size_t... I>
    static Q_ALWAYS_INLINE void writeValues(LineWriter::Lines &lines, const RecordValues &values,
                                            std::index_sequence<I...>)
    {
        (lines.bytes(values[I]), ...);
    }

    // A value that part() and the data writer would put back byte for byte:
    // in the written form, a tag or level not left open, and (since texts are
    // trimmed as they are read) no blank at either end of a text.
    static Q_ALWAYS_INLINE bool keptAsIs(const PartLine &field, QByteArrayView b)
    {
        return isWrittenValue(field, b) && readsBackAsIs(field, b);
    }
    // Of a value in the written form, one that part() reads back unchanged.
    static Q_ALWAYS_INLINE bool readsBackAsIs(const PartLine &field, QByteArrayView b)
    {
        const PartValue value = field.value;
        if (value == PartValue::OpenNumber)
            return b != "-9999";
        if (value == PartValue::Text || value == PartValue::ElementText)
            return b.isEmpty() || (b.front() != ' ' && b.front() != '\t' && b.back() != ' ' && b.back() != '\t');
        return true;
    }

#ifdef __SSE2__
    // Line I of such a record: its value found after its key (and the key's
    // blank), checked as valueAsIs checks it, and written on its own.
    template<std::size_t I>
    Q_ALWAYS_INLINE bool restoreShortLine(const char *&p, const char *end, LineWriter::Lines &lines)
    {
        constexpr const PartLine &field = kPartLines[I];
        constexpr qsizetype blank = blankAfter(field);
        constexpr qsizetype at = 11 + blank;
        static_assert(at <= 16);
        if (end - p < at + 16)
            return false;
        // The line goes on past the key, whose blank is there.
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8('\n')))) & ((1u << at) - 1))
            return false;
        if constexpr (blank > 0) {
            for (qsizetype k = 11; k < at; ++k) {
                if (p[k] != ' ')
                    return false;
            }
        }
        const char *value = p + at;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value));
        unsigned feed = 0;
        unsigned n = 0;
        if (!shortLineEnd(v, value, feed, n) || !isWrittenShortValue<I>(v, value, n)
            || !readsBackAsIs(field, QByteArrayView(value, n)))
            return false;
        mValues[I] = QByteArrayView(value, n);
        lines.loaded(v, n);
        p = value + feed + 1;
        return true;
    }
    template<std::size_t... I>
    Q_ALWAYS_INLINE bool restoreShortRecord(const char *&p, const char *end, LineWriter::Lines &lines,
                                            std::index_sequence<I...>)
    {
        return (restoreShortLine<I>(p, end, lines) && ...);
    }
#endif

    QByteArrayView raw(int i) const { return mValues[std::size_t(i)]; }
    QString textAt(int i) { return mTexts.text(std::size_t(i), raw(i)); }
    int number(int i, int defaultValue = 0) const { return parseNumber(raw(i), defaultValue); }

    int mVersion;
    int mLines;
    QByteArray mRecord;                     // the values, when they are copied
    std::array<QByteArrayView, 18> mValues; // of the record read last
    RecentTexts mTexts;
};

// The sequences and their parts after the information lines: into the
// tables, or with `data` as the lines of a data file (parts and seqs are
// then left alone).
std::optional<BlockFailure> readBlockSequences(LineReader &in, int version, int n, SequenceDataSet &seqs,
                                               PartsDataSet &parts, const RichTextDefaults &fonts,
                                               LineWriter *data = nullptr)
{
    TagAllocator tags;
    KeyedPartReader records(version);
    int highestDrawing = 0; // NextDrawingnr of the rows read so far
    // Room for the rows at once, as far as the bytes at hand can hold them
    // (a sequence takes a dozen lines at the least): the count comes from
    // the file.
    if (!data)
        seqs.reserve(std::min<qsizetype>(n, in.bytesLeft() / 64));
    for (int s = 1; s <= n; ++s) {
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = ++highestDrawing;
        int m = 0;
        if (auto failure = readBlockSequenceHead(in, version, s, n, seq, m, fonts))
            return failure;
        const int drawing = seq.Drawingnr;

        tags.beginSequence(s);
        if (data)
            writeSequenceHead(*data, false, seq, m);
        else
            reserveParts(parts, in, m, records.lines());
        for (int r = 1; r <= m; ++r) {
            if (data && records.restoreShort(in, *data, tags))
                continue;
            if (!records.read(in))
                return BlockFailure{Status::Code::Corrupt,
                                    endsIn().arg(QStringLiteral("part %1 of sequence %2").arg(r).arg(s))};
            if (data) {
                records.writeAsData(*data, tags, drawing, r);
                continue;
            }
            PartRow p = records.part(drawing, r);
            // In 0.2 a part at x2 999 marked a step of the animation only.
            if (version < 3 && p.x2 == 999)
                seq.Animationonly = true;
            records.settle(p, tags);
            parts.insert(std::move(p));
        }
        if (!data)
            seqs.insert(std::move(seq));
    }
    return std::nullopt;
}

} // namespace

namespace {

// With `data` the sequences go there as data-file lines and t is not used.
Result<PlayBlock> readBlockBody(LineReader &in, int version, const PlayBlockHead &head, Tables *t, LineWriter *data,
                                const RichTextDefaults &fonts)
{
    const auto fail = [&](const BlockFailure &failure) {
        return Status::error(failure.code, QString(),
                             in.failed() ? at(in.lineNumber() + 1, QStringLiteral("unreadable or overlong line"))
                                         : at(in.lineNumber(), failure.what));
    };
    if (!head.complete())
        return Status::error(Status::Code::Corrupt, QString(), head.detail);
    if (version < 2 || version > 7)
        return fail({Status::Code::Corrupt, QStringLiteral("unknown version 0.%1").arg(version)});

    PlayBlock block;
    block.key = head.key;
    head.key.writeTo(block.info);
    block.info.Intro = head.intro;
    QString line;
    if (!in.readLine(line) || !hasKey(line, kNrSeq10))
        return fail({Status::Code::NotFound, QStringLiteral("\"Nr_seq\" line expected")});
    const int n = parseNumber(keyValue(line));
    if (n < 0)
        return fail({Status::Code::Corrupt, QStringLiteral("negative number of sequences")});
    if (const auto failure = readBlockInformation(in, version, block.info))
        return fail(*failure);

    block.sequences = n;

    SequenceDataSet seqs;
    PartsDataSet parts;
    if (const auto failure = readBlockSequences(in, version, n, seqs, parts, fonts, data))
        return fail(*failure);
    if (t) {
        t->SequenceDataSet = std::move(seqs);
        t->PartsDataSet = std::move(parts);
    }
    return block;
}

} // namespace

Result<PlayBlock> readPlayBlockBody(LineReader &in, int version, const PlayBlockHead &head, Tables &t,
                                    const RichTextDefaults &fonts)
{
    return readBlockBody(in, version, head, &t, nullptr, fonts);
}

Result<PlayBlock> readPlayBlockBodyAsData(LineReader &in, const PlayBlockHead &head, LineWriter &data)
{
    return readBlockBody(in, 7, head, nullptr, &data, {});
}

Result<PlayBlock> readPlayBlock(LineReader &in, int version, Tables &t, const RichTextDefaults &fonts)
{
    return readPlayBlockBody(in, version, readPlayBlockHead(in), t, fonts);
}

} // namespace pitchlore
