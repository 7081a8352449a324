/*
 * Reads text line by line from a device or from bytes in memory, builds lines of code page 1252
 * text in a growing buffer, and parses the numbers and the version line. The reader keeps one
 * buffer and a position in it; fill() drops what has been read and appends the next chunk. The
 * writer reserves the largest size a line can take, writes through a raw pointer and then records
 * where it ended. The parsers are templates, so characters and bytes follow the same rules.
 */
#include "store/linefile.h"

#include "richtext/cp1252.h"

#include <QIODevice>

#include <algorithm>
#include <string_view>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pitchlore {

// ---------------------------------------------------------------------------
// LineReader

LineReader::LineReader(QIODevice *device, qsizetype chunkSize)
    : mDevice(device)
    , mChunkSize(std::max<qsizetype>(chunkSize, 256))
{
}

// With the end flag set from the start, fill() returns before it touches the device, which this
// constructor does not set.
LineReader::LineReader(QByteArray bytes)
    : mBuffer(std::move(bytes))
    , mEof(true)
{
}

bool LineReader::fill()
{
    // Both flags are final: after the end or a failure the device is not asked again.
    if (mEof || mFailed)
        return false;
    // Moves the unread bytes to the front, so the buffer holds little more than the current line
    // and one chunk. Positions and views taken before this call no longer hold.
    if (mPos > 0) {
        mBuffer.remove(0, mPos);
        mPos = 0;
    }
    const qsizetype old = mBuffer.size();
    mBuffer.resize(old + mChunkSize);
    const qint64 got = mDevice->read(mBuffer.data() + old, mChunkSize);
    if (got < 0) {
        mBuffer.resize(old);
        mFailed = true;
        return false;
    }
    mBuffer.resize(old + got);
    if (got == 0)
        mEof = true;
    return got > 0;
}

bool LineReader::readLineBytesSlow(Cursor &c, QByteArrayView &line)
{
    // The caller's cursor goes back into the reader before the read and is fetched anew after it,
    // even when the read fails, because fill() may have moved the bytes.
    commit(c);
    const bool read = readLineBytes(line);
    c = cursor();
    return read;
}

bool LineReader::readLineBytesSlow(QByteArrayView &line)
{
    if (mFailed)
        return false;
    qsizetype searchFrom = mPos;
    for (;;) {
        const char *data = mBuffer.constData();
        const auto *found = static_cast<const char *>(
            std::memchr(data + searchFrom, '\n', std::size_t(mBuffer.size() - searchFrom)));
        if (found) {
            const qsizetype nl = found - data;
            qsizetype end = nl;
            // Takes off one CR, so CR LF and LF both end a line. An empty line has nothing before
            // its LF and is left alone.
            if (end > mPos && data[end - 1] == '\r')
                --end;
            if (end - mPos > kMaxLineLength) {
                mFailed = true;
                return false;
            }
            // The view points into the buffer, so the caller has to use or copy it before the next
            // read.
            line = QByteArrayView(mBuffer.constData() + mPos, end - mPos);
            mPos = nl + 1;
            ++mLineNumber;
            return true;
        }
        // Stops before more is loaded; otherwise input without any LF would be taken into memory
        // whole.
        if (mBuffer.size() - mPos > kMaxLineLength) {
            mFailed = true;
            return false;
        }
        // Counted from mPos because fill() moves the bytes. With mPos 100 and 256 bytes in the
        // buffer, 156 have been searched; after fill() mPos is 0 and the search goes on at 156,
        // not from the start.
        const qsizetype scanned = mBuffer.size() - mPos;
        if (!fill()) {
            // With nothing left there is no further line, so a file that ends in LF does not yield
            // an extra empty one.
            if (mFailed || mPos >= mBuffer.size())
                return false;
            // The last line has no line end.
            line = QByteArrayView(mBuffer.constData() + mPos, mBuffer.size() - mPos);
            mPos = mBuffer.size();
            ++mLineNumber;
            return true;
        }
        searchFrom = mPos + scanned;
    }
}

bool LineReader::readLine(QString &line)
{
    QByteArrayView bytes;
    // At the end or on a failure the caller's string keeps its old value.
    if (!readLineBytes(bytes))
        return false;
    line = fromCp1252(bytes.data(), bytes.size());
    return true;
}

// ---------------------------------------------------------------------------
// LineWriter

void LineWriter::enlarge(qsizetype n)
{
    if (mUsed + n > mBytes.size()) {
        truncate();
        // At least doubling keeps many short lines from causing a new allocation each.
        mBytes.resize(std::max({mBytes.size() * 2, mUsed + n, qsizetype(256)}));
    }
    // The resize may have moved the bytes, so the kept pointer is fetched again; an output pointer
    // from before is no longer valid.
    mData = mBytes.data();
    mWritable = mBytes.size();
}

namespace {

#ifdef __SSE2__
// Lanes of 16-bit characters outside ASCII (from U+0080 on).
Q_ALWAYS_INLINE __m128i notAscii(__m128i chars)
{
    // A lane becomes all ones when its character is below 0x80, as the shift then leaves zero. A
    // byte mask of 0xFFFF therefore means that all eight characters are ASCII.
    return _mm_cmpeq_epi16(_mm_srli_epi16(chars, 7), _mm_setzero_si128());
}
#endif

} // namespace

// Writes at most one byte per character and returns the end of the output; CR LF and a surrogate
// pair each shrink to one byte. Room for text.size() bytes is therefore enough, and nothing here
// checks it.
template<bool MarkLineEnds>
char *LineWriter::putChars(char *out, QStringView text, char16_t lineEndMark)
{
    // Most text is plain ASCII: copied as it is, run by run (eight at a time
    // where the machine can), with the characters between the runs (line
    // ends to be marked, letters outside ASCII) taken one by one. Without a
    // mark every ASCII character, line ends included, is copied as it is.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype size = text.size();
    const auto copied = [](char16_t u) {
        // With a mark, all control characters leave the fast path. A tab is then taken singly
        // below but still written unchanged.
        return MarkLineEnds ? u >= 0x20 && u < 0x80 : u < 0x80;
    };
    qsizetype i = 0;
    for (;;) {
#ifdef __SSE2__
        for (; i + 8 <= size; i += 8, out += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
            if constexpr (MarkLineEnds) {
                if (_mm_movemask_epi8(notPlain(v)) != 0)
                    break;
            } else {
                if (_mm_movemask_epi8(notAscii(v)) != 0xFFFF)
                    break;
            }
            // Narrows eight characters to eight bytes. The saturation never takes effect, as all
            // of them are below 0x80 here.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
        }
#endif
        // Takes the last characters when fewer than eight remain, and those before the one that
        // stopped the block loop.
        for (; i < size && copied(chars[i]); ++i)
            *out++ = char(chars[i]);
        if (i == size)
            return out;
        char16_t u = chars[i];
        if (MarkLineEnds && (u == u'\r' || u == u'\n')) {
            // With the mark '|', "a", CR, LF, "b" becomes "a|b". The mark then goes through the
            // same conversion as any other character.
            if (u == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
                ++i; // CR LF is one line end
            u = lineEndMark;
        }
        ++i;
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        int b = -1;
        // Both halves are consumed together, so the pair gives one '?' and not two.
        if (QChar::isHighSurrogate(u) && i < size && QChar::isLowSurrogate(chars[i]))
            ++i; // one character outside the code page
        else
            b = cp1252Byte(u);
        if (b < 0) {
            // Text is still written when a character has no byte; this flag is the only trace of
            // the loss.
            mLossless = false;
            *out++ = '?';
        } else {
            *out++ = char(b);
        }
    }
}

char *LineWriter::put(char *out, QStringView text, char16_t lineEndMark)
{
    // A mark of 0 means no marking: line ends inside the text are written as they are, and
    // LineReader would later split the text there.
    return lineEndMark ? putChars<true>(out, text, lineEndMark) : putChars<false>(out, text, 0);
}

void LineWriter::line(QStringView text)
{
    // The two extra bytes leave room for the line end. grow() has to run first, since it supplies
    // the pointer the other calls write through.
    finish(putLineEnd(put(grow(text.size() + 2), text)));
}

void LineWriter::line(QStringView text, char16_t lineEndMark)
{
    finish(putLineEnd(put(grow(text.size() + 2), text, lineEndMark)));
}

void LineWriter::line(QLatin1StringView text)
{
    // Keys and fixed texts are plain ASCII.
    finish(putLineEnd(putBytes(grow(text.size() + 2), text)));
}

void LineWriter::keyed(QLatin1StringView key, QStringView value)
{
    finish(putLineEnd(put(putBytes(grow(key.size() + value.size() + 2), key), value)));
}

void LineWriter::keyed(QLatin1StringView key, QStringView value, char16_t lineEndMark)
{
    // The mark applies to the value only; the key is copied byte for byte.
    finish(putLineEnd(put(putBytes(grow(key.size() + value.size() + 2), key), value, lineEndMark)));
}


// ---------------------------------------------------------------------------
// Values

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

char16_t code(QChar c) { return c.unicode(); }
// Through uchar, because a signed char such as 0xE9 would otherwise widen to 0xFFE9.
char16_t code(char c) { return char16_t(uchar(c)); }

// Works on characters or bytes alike (only ASCII matters in a number).
template<class Text>
bool parseLong(Text text, qint64 &value)
{
    // Accepts blanks, one optional sign, at least one digit and blanks again, and nothing else: "
    // -12 " gives -12, while "12x", "+" and an empty text fail. On failure value is left alone.
    const auto at = [&text](qsizetype i) { return code(text[i]); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (at(i) == u'-' || at(i) == u'+')) {
        negative = at(i) == u'-';
        ++i;
    }
    const qsizetype digitsFrom = i;
    qint64 v = 0;
    while (i < n && at(i) >= u'0' && at(i) <= u'9') {
        v = v * 10 + (at(i) - u'0');
        // One more than the largest int is let through so that -2147483648 can be read. Checking
        // after each digit also keeps v far from overflowing 64 bits.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
        ++i;
    }
    if (i == digitsFrom)
        return false;
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    if (i != n)
        return false;
    value = negative ? -v : v;
    return true;
}

template<class Text>
int toNumber(Text text, int defaultValue)
{
    qint64 v = 0;
    // "2147483648" passes parseLong but does not fit an int, so it gives the default.
    if (!parseLong(text, v) || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return defaultValue;
    return int(v);
}

template<class Text>
qint16 toCoordinate(Text text)
{
    qint64 v = 0;
    if (!parseLong(text, v))
        return 0;
    // Clamped rather than wrapped: 40000 becomes 32767, and -40000 becomes -32768.
    return qint16(std::clamp<qint64>(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
} // namespace

int parseNumber(QStringView text, int defaultValue) { return toNumber(text, defaultValue); }
qint16 parseCoordinate(QStringView text) { return toCoordinate(text); }

namespace linefile_detail {
int numberByFullRule(QByteArrayView text, int defaultValue) { return toNumber(text, defaultValue); }
qint16 coordinateByFullRule(QByteArrayView text) { return toCoordinate(text); }
} // namespace linefile_detail

namespace {
// Characters or bytes alike: the line must be plain ASCII to count.
template<class Line>
int versionOf(Line line)
{
    static constexpr std::string_view prefix{"Version  = Soccer Pitchlore 0."};
    const qsizetype n = qsizetype(prefix.size());
    // The line must hold at least one character after the prefix; this also keeps the comparison
    // and line[n] within bounds.
    if (line.size() <= n)
        return -1;
    if constexpr (std::is_same_v<Line, QByteArrayView>) {
        if (std::memcmp(line.data(), prefix.data(), prefix.size()) != 0)
            return -1;
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            if (code(line[i]) != char16_t(prefix[std::size_t(i)]))
                return -1;
        }
    }
    const char16_t d = code(line[n]);
    if (d < u'0' || d > u'9')
        return -1;
    // Only blanks may follow the single digit: a line ending in "0.7" gives 7, one ending in
    // "0.75" gives -1.
    for (qsizetype i = n + 1; i < line.size(); ++i) {
        if (!isBlank(QChar(code(line[i]))))
            return -1;
    }
    return d - u'0';
}
} // namespace

int versionOfLine(QStringView line)
{
    return versionOf(line);
}

int versionOfLine(QByteArrayView line)
{
    return versionOf(line);
}

} // namespace pitchlore
