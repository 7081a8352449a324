#include "store/playformat.h"

#include "richtext/cp1252.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <limits>

namespace pitchlore::playformat {

QString tekstFromFile(QString value)
{
    if (value.contains(u'|'))
        value.replace(u'|', kCrLf);
    return value;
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
    // Asked for every element written: the lengths rule out most types.
    const qsizetype n = type.size();
    if (n != 7 && n != 4 && n != 5)
        return false;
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


void setInformation(PlayRow &row, int index, const QString &value)
{
    if (index >= 0 && index < int(kInfoNumbers.size()))
        row.*kInfoNumbers[std::size_t(index)] = parseNumber(value);
    else if (index >= 0 && index < kInfoLines07)
        row.*kInfoTexts[std::size_t(index) - kInfoNumbers.size()] = value;
}

void setInformation(PlayRow &row, int index, QByteArrayView value)
{
    // Numbers are read from the bytes, no text made.
    if (index >= 0 && index < int(kInfoNumbers.size()))
        row.*kInfoNumbers[std::size_t(index)] = parseNumber(value);
    else
        setInformation(row, index, value.isEmpty() ? QString() : fromCp1252(value.data(), value.size()));
}

QString at(qint64 lineNumber, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(lineNumber).arg(what);
}

namespace {

// A multi-line value is written followed by a line end, so its physical
// lines are the value's own lines.
void writeMemo(LineWriter &out, const QString &memo)
{
    out.line(memo);
}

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
    // A value kept on one line: its line ends become `mark`, so they cannot
    // shift every line after it (element texts keep theirs as "|").
    void text(QLatin1StringView key, const QString &value, char16_t mark)
    {
        if (mKeyed)
            mOut.keyed(key, value, mark);
        else
            mOut.line(value, mark);
    }
    void oneLine(QLatin1StringView key, const QString &value) { text(key, value, u' '); }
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

} // namespace


const QString &RecentTexts::find(std::size_t line, QByteArrayView bytes)
{
    static const QString kEmpty;
    if (bytes.isEmpty())
        return kEmpty;
    Recent &recent = mRecent[line];
    if (bytes.size() > kShortText) {
        mLong = fromCp1252(bytes.data(), bytes.size());
        return mLong;
    }
    for (std::size_t k = 0; k < recent.bytes.size(); ++k) {
        if (recent.size[k] == bytes.size() && std::memcmp(recent.bytes[k].data(), bytes.data(), std::size_t(bytes.size())) == 0)
            return recent.text[k];
    }
    const std::size_t slot = recent.next++ % recent.bytes.size();
    std::memcpy(recent.bytes[slot].data(), bytes.data(), std::size_t(bytes.size()));
    recent.size[slot] = bytes.size();
    recent.text[slot] = fromCp1252(bytes.data(), bytes.size());
    return recent.text[slot];
}

void writeBlockHead(LineWriter &out, bool keyed, const PlayRow &info, const QString &type, const QString &category,
                    const QString &name, int sequences)
{
    BlockWriter w(out, keyed);
    out.line(kIntro);
    writeMemo(out, info.Intro);
    out.keyed(kType, type, u' ');
    out.keyed(kCategory, category, u' ');
    out.keyed(kPlayname, name, u' ');
    out.keyed(kNrSeq, sequences);
    w.number(QLatin1StringView("Quality  = "), info.Quality);
    w.number(QLatin1StringView("Nrplayers= "), info.Nrplayers);
    w.number(QLatin1StringView("Nrballs  = "), info.Nrballs);
    w.number(QLatin1StringView("Agegroup = "), info.Agegroup);
    w.number(QLatin1StringView("Hide     = "), info.Hide);
    w.oneLine(QLatin1StringView("Subcat1  = "), info.Subcat1);
    w.oneLine(QLatin1StringView("Subcat2  = "), info.Subcat2);
    w.oneLine(QLatin1StringView("Subcat3  = "), info.Subcat3);
    w.oneLine(QLatin1StringView("Createdby= "), info.Createdby);
    w.oneLine(QLatin1StringView("Credate  = "), info.Credate);
    w.oneLine(QLatin1StringView("Moddate  = "), info.Moddate);
    w.oneLine(QLatin1StringView("Drilltime= "), info.Drilltime);
    w.oneLine(QLatin1StringView("Extra1   = "), info.Extra1);
}

void writeSequenceHead(LineWriter &out, bool keyed, const SequenceRow &seq, int parts)
{
    static const QString kYes = QStringLiteral("Yes");
    static const QString kNo = QStringLiteral("No");
    BlockWriter w(out, keyed);
    w.text(kAnimation, seq.Animationonly ? kYes : kNo);
    out.line(kText);
    writeMemo(out, seq.Text);
    out.line(kFocus);
    writeMemo(out, seq.Focus);
    out.keyed(kNrParts, parts);
    w.oneLine(kExtra2, seq.Extra2);
}

namespace {

// The lines of one record, with or without their keys; inlined, so that
// the writing position stays in a register through the whole record.
// Each line of a record has its own remembered long number in the writer.
static_assert(kPartLines.size() <= LineWriter::kRecentLines);

template<bool Keyed>
struct PartLines
{
    LineWriter::Lines &w;

    Q_ALWAYS_INLINE void number(std::size_t i, int value)
    {
        if constexpr (Keyed)
            w.keyed(kPartLines[i].key, value, i);
        else
            w.number(value, i);
    }
    Q_ALWAYS_INLINE void text(std::size_t i, const QString &value, char16_t mark = u' ')
    {
        if constexpr (Keyed)
            w.keyed(kPartLines[i].key, value, mark);
        else
            w.text(value, mark);
    }
    // Lines i and i + 1.
    Q_ALWAYS_INLINE void texts(std::size_t i, const QString &first, char16_t firstMark, const QString &second)
    {
        if constexpr (Keyed) {
            text(i, first, firstMark);
            text(i + 1, second);
        } else {
            w.texts(first, firstMark, second, u' ');
        }
    }
};

// One element record, its lines written into room taken once.
template<bool Keyed>
void writePart(LineWriter &out, const PartRow &p)
{
    LineWriter::Lines lines(out, 18 * 28 + p.Type.size() + p.tekst.size() + p.fontname.size() + p.extra3.size()
                                     + p.extra4.size());
    PartLines<Keyed> w{lines};
    w.number(0, p.Graphicnr);
    w.text(1, p.Type);
    w.number(2, p.x1);
    w.number(3, p.y1);
    w.number(4, p.x2);
    w.number(5, p.y2);
    w.number(6, p.thickness);
    w.number(7, p.rotation);
    w.number(8, p.arrow);
    w.number(9, p.color);
    w.number(10, p.color2);
    w.texts(11, p.tekst, u'|', p.fontname);
    w.number(13, p.tagnr);
    w.number(14, p.level);
    w.number(15, p.transparent);
    w.texts(16, p.extra3, u' ', p.extra4);
}

} // namespace

void writePart(LineWriter &out, bool keyed, const PartRow &p)
{
    if (keyed)
        writePart<true>(out, p);
    else
        writePart<false>(out, p);
}

qsizetype blockBytes(const Tables &t, bool keyed)
{
    // A few digits per line of a record, and in the keyed dialect its keys.
    constexpr qsizetype kRecord = qsizetype(kPartLines.size()) * 6;
    qsizetype n = 2048;
    for (const SequenceRow &seq : t.SequenceDataSet)
        n += 256 + seq.Text.size() + seq.Focus.size() + seq.Extra2.size();
    return n + t.PartsDataSet.size() * (keyed ? kPartKeyBytes + kRecord : kRecord);
}

void writeBlock(LineWriter &out, bool keyed, const Tables &t, const PlayRow &info, const QString &type,
                const QString &category, const QString &name)
{
    writeBlockHead(out, keyed, info, type, category, name, int(t.SequenceDataSet.size()));
    // The rows are in sequence order; with the numbers 1 ... n (always so in
    // a consistent play) this is the walk over s = 1 ... n, and a gap can
    // never drop a sequence.
    qsizetype next = 0;  // where the records of the previous sequence ended
    qsizetype count = 0; // and how many there were
    for (const SequenceRow &seq : t.SequenceDataSet) {
        const auto [first, last] = t.PartsDataSet.drawingRange(seq.Drawingnr, next, count);
        next = last;
        count = last - first;
        writeSequenceHead(out, keyed, seq, int(count));
        for (qsizetype i = first; i < last; ++i) {
            if (keyed)
                writePart<true>(out, t.PartsDataSet.at(i));
            else
                writePart<false>(out, t.PartsDataSet.at(i));
        }
    }
}

} // namespace pitchlore::playformat
