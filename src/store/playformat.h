#pragma once

#include "store/linefile.h"
#include "store/tables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

// What the readers and writers of both play-file dialects share: the keys,
// the value conversions, the line helpers and the one block writer. Internal
// to the store library.
namespace pitchlore::playformat {

// Keys of the two dialects (the first 10 characters identify a key line).
inline constexpr QLatin1StringView kIntro{"Intro    = "};
inline constexpr QLatin1StringView kType{"Type     = "};
inline constexpr QLatin1StringView kCategory{"Category = "};
inline constexpr QLatin1StringView kPlayname{"Playname = "};
inline constexpr QLatin1StringView kNrSeq{"Nr_seq   = "};
inline constexpr QLatin1StringView kText{"Text     = "};
inline constexpr QLatin1StringView kFocus{"Focus    = "};
inline constexpr QLatin1StringView kNrParts{"Nr_parts = "};
inline constexpr QLatin1StringView kAnimation{"Animation= "};
inline constexpr QLatin1StringView kExtra2{"Extra2   = "};

inline constexpr QLatin1StringView kIntro10{"Intro    ="};
inline constexpr QLatin1StringView kType10{"Type     ="};
inline constexpr QLatin1StringView kCategory10{"Category ="};
inline constexpr QLatin1StringView kPlayname10{"Playname ="};
inline constexpr QLatin1StringView kNrSeq10{"Nr_seq   ="};
inline constexpr QLatin1StringView kFocus10{"Focus    ="};
inline constexpr QLatin1StringView kNrParts10{"Nr_parts ="};
inline constexpr QLatin1StringView kAnimation10{"Animation="};

inline constexpr int kNoValue = -9999;
inline constexpr int kMaxIntroLines = 10000;

inline const QString kCrLf = QStringLiteral("\r\n");

// The information lines of a header in file order: Quality, Nrplayers,
// Nrballs, Agegroup, Hide, Subcat1 ... Subcat3, Createdby, then (0.7 only)
// Credate, Moddate, Drilltime, Extra1.
inline constexpr int kInfoLines = 9;
inline constexpr int kInfoLines07 = 13;
// Their fields: the five numbers, then the texts.
inline constexpr std::array<int PlayRow::*, 5> kInfoNumbers = {&PlayRow::Quality, &PlayRow::Nrplayers, &PlayRow::Nrballs,
                                                               &PlayRow::Agegroup, &PlayRow::Hide};
inline constexpr std::array<QString PlayRow::*, kInfoLines07 - 5> kInfoTexts = {
    &PlayRow::Subcat1, &PlayRow::Subcat2, &PlayRow::Subcat3,   &PlayRow::Createdby,
    &PlayRow::Credate, &PlayRow::Moddate, &PlayRow::Drilltime, &PlayRow::Extra1};

// Element texts keep their line ends as "|" in the file (the writer marks
// them, see BlockWriter); this turns them back.
QString tekstFromFile(QString value);
PlayRow infoRow(const Tables &t, const PlayKey &key);
QString dateText(const QDateTime &when);
bool isFilledByDefault(const QString &type, bool withText);
qint16 clampCoordinate(int v);
// Room for `more` records of `lines` lines each, as far as the input left can
// hold them (a count in a file is no promise), growing geometrically.
void reserveParts(PartsDataSet &parts, const LineReader &in, qsizetype more, int lines);
// Reads the lines of a multi-line value up to the line that starts with
// endKey (left in `keyLine`). False when the input ends first.
bool readSection(LineReader &in, QLatin1StringView endKey, QStringList &lines, QString &keyLine);
// The value exactly as it was written: the lines joined by line ends.
QString joinedValue(const QStringList &lines);
// The value with a line end after every line, as the keyed reader takes it
// before remove_enter.
QString terminatedValue(const QStringList &lines);
void setInformation(PlayRow &row, int index, const QString &value);
// The same from the line's bytes (Windows-1252).
void setInformation(PlayRow &row, int index, QByteArrayView value);
// "line N: what"
QString at(qint64 lineNumber, const QString &what);

// One play block; keyed writes every line with its key (exchange and backup
// files), otherwise only the header's key lines and the section keys carry
// one (the data dialect).
void writeBlock(LineWriter &out, bool keyed, const Tables &t, const PlayRow &info, const QString &type,
                const QString &category, const QString &name);
// About the bytes writeBlock writes for the tables, to take room for them at
// once (the writer still grows past it when the texts are long).
qsizetype blockBytes(const Tables &t, bool keyed);
// Its pieces: the head up to the information lines, the lines of a sequence
// before its parts.
void writeBlockHead(LineWriter &out, bool keyed, const PlayRow &info, const QString &type, const QString &category,
                    const QString &name, int sequences);
void writeSequenceHead(LineWriter &out, bool keyed, const SequenceRow &seq, int parts);

// The 18 lines of an element record (0.7), in file order.
enum class PartValue {
    Number,     // a whole number, 0 when unreadable
    Coordinate, // a whole number held in 16 bits
    OpenNumber, // tagnr and level: left open when unreadable
    Text,       // one line of text
    ElementText // the element's text, its line ends kept as "|"
};
struct PartLine
{
    QLatin1StringView key;
    PartValue value;
    qsizetype width = 0; // of a text, in characters
};
inline constexpr std::array<PartLine, 18> kPartLines = {{
    {QLatin1StringView("Graphicnr= "), PartValue::Number},
    {QLatin1StringView("type     = "), PartValue::Text, kPartTypeWidth},
    {QLatin1StringView("x1       = "), PartValue::Coordinate},
    {QLatin1StringView("y1       = "), PartValue::Coordinate},
    {QLatin1StringView("x2       = "), PartValue::Coordinate},
    {QLatin1StringView("y2       = "), PartValue::Coordinate},
    {QLatin1StringView("thickness = "), PartValue::Number},
    {QLatin1StringView("rotation  = "), PartValue::Number},
    {QLatin1StringView("arrow    = "), PartValue::Number},
    {QLatin1StringView("color    = "), PartValue::Number},
    {QLatin1StringView("color2   = "), PartValue::Number},
    {QLatin1StringView("playtext = "), PartValue::ElementText, kPartTextWidth},
    {QLatin1StringView("fontname = "), PartValue::Text, kPartTextWidth},
    {QLatin1StringView("tagnr    = "), PartValue::OpenNumber},
    {QLatin1StringView("level    = "), PartValue::OpenNumber},
    {QLatin1StringView("transpar = "), PartValue::Number},
    {QLatin1StringView("extra3   = "), PartValue::Text, kPartExtraWidth},
    {QLatin1StringView("extra4   = "), PartValue::Text, kPartExtraWidth},
}};
// The bytes of the keys of a record's lines.
inline constexpr qsizetype kPartKeyBytes = [] {
    qsizetype n = 0;
    for (const PartLine &field : kPartLines)
        n += field.key.size();
    return n;
}();

// A number as the writer puts it: an optional minus, no leading zero, at
// most nine digits (and for a coordinate, inside 16 bits).
Q_ALWAYS_INLINE bool isWrittenNumber(QByteArrayView b, bool coordinate)
{
    qsizetype i = !b.isEmpty() && b[0] == '-' ? 1 : 0;
    const qsizetype digits = b.size() - i;
    if (digits < 1 || digits > 9 || (b[i] == '0' && (digits > 1 || i == 1)))
        return false;
    int value = 0;
    for (; i < b.size(); ++i) {
        if (b[i] < '0' || b[i] > '9')
            return false;
        value = value * 10 + (b[i] - '0');
    }
    return !coordinate || value <= (b[0] == '-' ? 32768 : 32767);
}
// Text the writer would put back byte for byte: printable ASCII and tabs,
// within the width of its column (an element text's "|" reads as a line
// end, two characters).
Q_ALWAYS_INLINE bool isWrittenText(QByteArrayView b, qsizetype width, bool marks)
{
    qsizetype characters = b.size();
    for (const char c : b) {
        if ((c < 0x20 || c > 0x7e) && c != '\t')
            return false;
        characters += marks && c == '|';
    }
    return characters <= width;
}
#ifdef __SSE2__
// Where a line that starts at p ends within the 16 bytes v loaded from there:
// the offset of its line feed, and the length of its value (a CR before the
// feed not counted). False when the line goes on past them.
Q_ALWAYS_INLINE bool shortLineEnd(__m128i v, const char *p, unsigned &feed, unsigned &n)
{
    const unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    if (feeds == 0)
        return false;
    feed = unsigned(qCountTrailingZeroBits(feeds));
    n = feed - unsigned(feed > 0 && p[feed - 1] == '\r');
    return true;
}
// The same two rules for the value of record line I, the first n bytes of
// `v` (16 bytes loaded from p), checked without a loop over its bytes.
template<std::size_t I>
Q_ALWAYS_INLINE bool isWrittenShortValue(__m128i v, const char *p, unsigned n)
{
    constexpr const PartLine &field = kPartLines[I];
    const auto maskOf = [](__m128i bytes) { return unsigned(_mm_movemask_epi8(bytes)); };
    const unsigned value = (1u << n) - 1; // the value's bytes
    if constexpr (field.value == PartValue::Text || field.value == PartValue::ElementText) {
        // Printable ASCII (the comparisons are signed: bytes from 0x80 on
        // are below 0x20) and tabs.
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1f)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7f)));
        const unsigned plain = maskOf(_mm_or_si128(printable, _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
        if ((plain & value) != value)
            return false;
        unsigned characters = n;
        if constexpr (field.value == PartValue::ElementText)
            characters += unsigned(qPopulationCount(maskOf(_mm_cmpeq_epi8(v, _mm_set1_epi8('|'))) & value));
        return characters <= unsigned(field.width);
    } else {
        // An optional minus, then one to nine digits with no leading zero.
        const unsigned minus = unsigned(p[0] == '-');
        // n is 0 only when p[0] ends the line; then count - 1 wraps too.
        const unsigned count = n - minus;
        if (count - 1 > 8)
            return false;
        const unsigned digits =
            maskOf(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('/')), _mm_cmplt_epi8(v, _mm_set1_epi8(':'))));
        const unsigned want = value & ~minus;
        if ((digits & want) != want || (p[minus] == '0' && (count > 1 || minus)))
            return false;
        if constexpr (field.value == PartValue::Coordinate)
            return count < 5 || (count == 5 && isWrittenNumber(QByteArrayView(p, n), true));
        return true;
    }
}
#endif
// True when a record line's value is already what the writer puts after its
// key (or on its own line in a data file). An element text qualifies too: its
// '|' marks stand for line ends, which the writer writes as '|' again.
Q_ALWAYS_INLINE bool isWrittenValue(const PartLine &field, QByteArrayView bytes)
{
    switch (field.value) {
    case PartValue::Number:
    case PartValue::OpenNumber: return isWrittenNumber(bytes, false);
    case PartValue::Coordinate: return isWrittenNumber(bytes, true);
    case PartValue::Text: return isWrittenText(bytes, field.width, false);
    case PartValue::ElementText: return isWrittenText(bytes, field.width, true);
    }
    return false;
}

// One element record as its lines, keyed or as the data file holds them.
void writePart(LineWriter &out, bool keyed, const PartRow &p);

// Decodes the text lines of element records. Most records repeat a few
// values per line (the element types, one font, empty extras), so the last
// few distinct short values of each line are kept and shared instead of
// decoded and allocated again.
class RecentTexts
{
public:
    QString text(std::size_t line, QByteArrayView bytes) { return find(line, bytes); }
    // The same without a copy: valid until the next call.
    const QString &find(std::size_t line, QByteArrayView bytes);

private:
    // The bytes of a short text are kept in place, so remembering one costs
    // no allocation.
    static constexpr qsizetype kShortText = 32;
    struct Recent
    {
        std::array<std::array<char, kShortText>, 8> bytes{};
        std::array<qsizetype, 8> size{};
        std::array<QString, 8> text;
        std::size_t next = 0;
    };
    std::array<Recent, 18> mRecent;
    QString mLong; // the last text too long to remember
};

} // namespace pitchlore::playformat
