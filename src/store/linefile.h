#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class QIODevice;

namespace pitchlore {

// The line grammar shared by play, exchange, backup and list files: 8-bit
// Windows-1252 text, one value per line. Lines are written with CR LF; on
// reading a line ends at LF, and a CR right before the LF is dropped, so files
// with bare LF line ends read the same.

// Reads lines from a device (in chunks) or from bytes in memory. A line longer
// than kMaxLineLength, or a device read error, stops the reader: readLine then
// returns false and failed() is true. Files of the format never come near the
// limit; it keeps a garbage file from being taken into memory whole.
class LineReader
{
public:
    static constexpr qsizetype kMaxLineLength = 16 * 1024 * 1024;

    explicit LineReader(QIODevice *device, qsizetype chunkSize = 64 * 1024);
    explicit LineReader(QByteArray bytes);

    // The next line without its line end; false at the end of the input.
    bool readLine(QString &line);
    // The same as raw bytes, valid until the next read (saves decoding
    // lines that only hold a number).
    Q_ALWAYS_INLINE bool readLineBytes(QByteArrayView &line)
    {
        // The common case inline: a whole line already in the buffer.
        if (!mFailed && mPos < mBuffer.size()) {
            const char *start = mBuffer.constData() + mPos;
            const char *stop = mBuffer.constData() + mBuffer.size();
            const char *nl = findLineFeed(start, stop);
            if (nl && nl - start <= kMaxLineLength) {
                const char *end = nl > start && nl[-1] == '\r' ? nl - 1 : nl;
                line = QByteArrayView(start, end - start);
                mPos += nl - start + 1;
                ++mLineNumber;
                return true;
            }
        }
        return readLineBytesSlow(line);
    }
    // A reading position held by the caller, for tight loops over many short
    // lines (the position stays in registers): take it with cursor(), read
    // with the overloads that take it, and hand it back with commit() before
    // the reader is used any other way. Lines read through it are valid as
    // those of readLineBytes are.
    struct Cursor
    {
        const char *pos;
        const char *end;
        qint64 lineNumber;
    };
    Cursor cursor() const
    {
        const char *end = mBuffer.constData() + mBuffer.size();
        return {mFailed ? end : mBuffer.constData() + mPos, end, mLineNumber};
    }
    void commit(const Cursor &c)
    {
        if (!mFailed) {
            mPos = c.pos - mBuffer.constData();
            mLineNumber = c.lineNumber;
        }
    }
    Q_ALWAYS_INLINE bool readLineBytes(Cursor &c, QByteArrayView &line)
    {
        return readHeldLineBytes(c, line) || readLineBytesSlow(c, line);
    }
    // The next line when the reader holds it whole, read without reading
    // on: false, with nothing read, otherwise. Lines read so stay valid
    // until the reader reads on.
    Q_ALWAYS_INLINE bool readHeldLineBytes(Cursor &c, QByteArrayView &line) const
    {
        const char *nl = findLineFeed(c.pos, c.end);
        if (!nl || nl - c.pos > kMaxLineLength)
            return false;
        const char *end = nl > c.pos && nl[-1] == '\r' ? nl - 1 : nl;
        line = QByteArrayView(c.pos, end - c.pos);
        c.pos = nl + 1;
        ++c.lineNumber;
        return true;
    }
    // The next line when it holds a plain number (an optional minus and one
    // to nine digits, as parseNumber reads first), read in one pass; false,
    // with nothing read, when it holds anything else or is the last line.
    Q_ALWAYS_INLINE bool readPlainNumber(Cursor &c, int &value)
    {
        const char *p = c.pos;
        const bool negative = p < c.end && *p == '-';
        p += negative;
        const char *digits = p;
        int v = 0;
        // A tenth digit stops the loop too, and is no line end.
        for (unsigned d; p < c.end && p - digits < 9 && (d = unsigned(uchar(*p)) - unsigned('0')) <= 9; ++p)
            v = v * 10 + int(d);
        if (p == digits || p >= c.end)
            return false;
        if (*p == '\r' && ++p == c.end)
            return false;
        if (*p != '\n')
            return false;
        c.pos = p + 1;
        ++c.lineNumber;
        value = negative ? -v : v;
        return true;
    }
    // True for a reader of bytes in memory: there the lines readLineBytes
    // gives stay valid as long as the reader lives.
    bool linesStayValid() const { return mDevice == nullptr; }
    bool failed() const { return mFailed; }
    // True when every line has been read (a reader of bytes in memory, or a
    // device read to its end).
    bool atEnd() const { return mEof && mPos >= mBuffer.size(); }
    // Bytes not yet read of what the reader holds (all that is left, for
    // bytes in memory).
    qsizetype bytesLeft() const { return mBuffer.size() - mPos; }
    // Number of lines read so far (the last line read has this number).
    qint64 lineNumber() const { return mLineNumber; }

private:
    // The first '\n' from p on, or null. Most lines hold a short number:
    // eight bytes at a time find their end sooner than a call to memchr.
    static Q_ALWAYS_INLINE const char *findLineFeed(const char *p, const char *stop)
    {
        for (int words = 0; words < 3 && stop - p >= 8; ++words, p += 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            const quint64 x = qFromLittleEndian(word) ^ 0x0A0A0A0A0A0A0A0Aull; // zero bytes where '\n' is
            // The lowest set bit marks the first zero byte (higher ones may be false).
            if (const quint64 zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull)
                return p + qCountTrailingZeroBits(zero) / 8;
        }
        return static_cast<const char *>(std::memchr(p, '\n', std::size_t(stop - p)));
    }
    bool fill();
    bool readLineBytesSlow(QByteArrayView &line);
    bool readLineBytesSlow(Cursor &c, QByteArrayView &line);

    QIODevice *mDevice = nullptr;
    QByteArray mBuffer;
    qsizetype mPos = 0;
    qsizetype mChunkSize = 0;
    qint64 mLineNumber = 0;
    bool mEof = false;
    bool mFailed = false;
};

// Collects lines as Windows-1252 bytes with CR LF. A character the code page
// cannot hold is written as '?' and clears lossless().
class LineWriter
{
public:
    LineWriter() = default;
    // A copy holds its own bytes: the writing position of each must never
    // point into bytes the other shares.
    LineWriter(const LineWriter &other)
        : mBytes(other.mBytes.constData(), other.mUsed), mUsed(other.mUsed), mLossless(other.mLossless)
    {
    }
    LineWriter(LineWriter &&other) noexcept
        : mBytes(std::move(other.mBytes)), mData(std::exchange(other.mData, nullptr)),
          mWritable(std::exchange(other.mWritable, 0)), mUsed(std::exchange(other.mUsed, 0)),
          mLossless(other.mLossless)
    {
    }
    LineWriter &operator=(LineWriter other) noexcept
    {
        std::swap(mBytes, other.mBytes);
        std::swap(mData, other.mData);
        std::swap(mWritable, other.mWritable);
        std::swap(mUsed, other.mUsed);
        std::swap(mLossless, other.mLossless);
        return *this;
    }
    ~LineWriter() = default;

    void line(QStringView text);
    void line(QLatin1StringView text);
    // A one-line value: every line end in it (CR LF, a lone CR or LF) is
    // written as `mark`, so it cannot shift the lines after it.
    void line(QStringView text, char16_t lineEndMark);
    // A key line: key (with its blank) followed by the value.
    void keyed(QLatin1StringView key, QStringView value);
    void keyed(QLatin1StringView key, QStringView value, char16_t lineEndMark);
    void keyed(QLatin1StringView key, int value)
    {
        finish(putNumberLine(putBytes(grow(key.size() + 16), key), value));
    }
    // A key line whose value is bytes already in the file's form (plain
    // ASCII without line ends: the caller makes sure).
    void keyedBytes(QLatin1StringView key, QByteArrayView value)
    {
        finish(putLineEnd(putBytes(putBytes(grow(key.size() + value.size() + 2), key), value)));
    }
    void number(int value) { finish(putNumberLine(grow(16), value)); }
    // What another writer collected, as it is (its lossless() counts too).
    void append(const LineWriter &other)
    {
        const qsizetype n = other.mUsed;
        if (n > 0)
            std::memcpy(grow(n), other.mBytes.constData(), std::size_t(n));
        mUsed += n;
        mLossless = mLossless && other.mLossless;
    }

    const QByteArray &bytes() const
    {
        truncate();
        return mBytes;
    }
    QByteArray takeBytes()
    {
        truncate();
        mUsed = 0;
        mData = nullptr;
        return std::move(mBytes);
    }
    bool lossless() const { return mLossless; }
    void reserve(qsizetype n)
    {
        if (n > mBytes.size()) {
            mBytes.resize(n);
            mWritable = 0;
        }
    }
    // Empties the bytes (keeping the memory) for the next piece.
    void clear()
    {
        mUsed = 0;
        mLossless = true;
    }
    // How many lines of a record remember their last long number.
    static constexpr std::size_t kRecentLines = 18;
    // Several lines written into room taken once (the element records of a
    // play are thousands of short lines); `room` must hold them all: a line
    // takes its key, then at most one byte per character of its text and 2
    // for its end, or 16 for a number and its end (a number is written with
    // copies of fixed size, which may reach past its line's end).
    class Lines
    {
    public:
        Lines(LineWriter &writer, qsizetype room) : mWriter(writer), mStart(writer.grow(room)), mOut(mStart) {}
        ~Lines() { mWriter.finish(mOut); }
        // Back to where the room began: nothing written into it is kept.
        void abandon() { mOut = mStart; }
        Lines(const Lines &) = delete;
        Lines &operator=(const Lines &) = delete;

        Q_ALWAYS_INLINE void number(int value) { mOut = putNumberLine(mOut, value); }
        // A number of the record's line `line`, whose long values (colours,
        // levels) mostly repeat the one of the record before.
        Q_ALWAYS_INLINE void number(int value, std::size_t line)
        {
            mOut = putNumberLine(mOut, value, mWriter.mRecentLong[line]);
        }
        // A line of bytes already in the file's form.
        Q_ALWAYS_INLINE void bytes(QByteArrayView value) { mOut = putLineEnd(putBytes(mOut, value)); }
        Q_ALWAYS_INLINE void keyedBytes(QLatin1StringView key, QByteArrayView value)
        {
            mOut = putLineEnd(putBytes(putBytes(mOut, key), value));
        }
#ifdef __SSE2__
        // A key line whose value is the first n (at most 16) bytes of
        // `value`, which are stored whole: the room must reach 16 bytes past
        // the line's end.
        Q_ALWAYS_INLINE void keyedLoaded(QLatin1StringView key, __m128i value, std::size_t n)
        {
            char *out = putBytes(mOut, key);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), value);
            mOut = putLineEnd(out + n);
        }
        // The same without a key.
        Q_ALWAYS_INLINE void loaded(__m128i value, std::size_t n)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(mOut), value);
            mOut = putLineEnd(mOut + n);
        }
#endif
        Q_ALWAYS_INLINE void keyed(QLatin1StringView key, int value)
        {
            mOut = putNumberLine(putBytes(mOut, key), value);
        }
        Q_ALWAYS_INLINE void keyed(QLatin1StringView key, int value, std::size_t line)
        {
            mOut = putNumberLine(putBytes(mOut, key), value, mWriter.mRecentLong[line]);
        }
        Q_ALWAYS_INLINE void text(QStringView value, char16_t lineEndMark)
        {
            mOut = putLineEnd(putText(mOut, value, lineEndMark));
        }
        Q_ALWAYS_INLINE void keyed(QLatin1StringView key, QStringView value, char16_t lineEndMark)
        {
            mOut = putLineEnd(putText(putBytes(mOut, key), value, lineEndMark));
        }
        // Two text lines, which in most records are both empty.
        Q_ALWAYS_INLINE void texts(QStringView first, char16_t firstMark, QStringView second, char16_t secondMark)
        {
            if ((first.size() | second.size()) == 0) {
                std::memcpy(mOut, "\r\n\r\n", 4);
                mOut += 4;
                return;
            }
            text(first, firstMark);
            text(second, secondMark);
        }

    private:
        // The texts of a record are mostly empty or short and plain (element
        // types, font names): from 4 to 16 plain characters they are checked
        // and copied here, in two overlapping halves; the others go the
        // general way.
        Q_ALWAYS_INLINE char *putText(char *out, QStringView value, char16_t lineEndMark)
        {
            const qsizetype n = value.size();
            if (n == 0)
                return out;
#ifdef __SSE2__
            if (n >= 4 && n <= 16) {
                const char16_t *chars = value.utf16();
                if (n >= 8) {
                    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars));
                    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + n - 8));
                    if ((_mm_movemask_epi8(_mm_or_si128(notPlain(first), notPlain(last)))) == 0) {
                        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(first, first));
                        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + n - 8), _mm_packus_epi16(last, last));
                        return out + n;
                    }
                } else {
                    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(chars));
                    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(chars + n - 4));
                    // Only the low four characters of each were loaded.
                    if ((_mm_movemask_epi8(_mm_or_si128(notPlain(first), notPlain(last))) & 0xFF) == 0) {
                        const int a = _mm_cvtsi128_si32(_mm_packus_epi16(first, first));
                        const int b = _mm_cvtsi128_si32(_mm_packus_epi16(last, last));
                        std::memcpy(out, &a, 4);
                        std::memcpy(out + n - 4, &b, 4);
                        return out + n;
                    }
                }
            }
#endif
            return mWriter.put(out, value, lineEndMark);
        }

        LineWriter &mWriter;
        char *mStart;
        char *mOut;
    };

    // How many bytes are written, and going back to such a count.
    qsizetype size() const { return mUsed; }
    void rollback(qsizetype size) { mUsed = std::min(mUsed, size); }

private:
    // Room for n more bytes at the end; finish() records how many were used.
    // The buffer only grows (geometrically) and is cut to the bytes written
    // when they are asked for, so a line costs no reallocation. The bytes
    // are written through mData, which holds while the first mWritable bytes
    // of the buffer are this writer's alone: anything that may share the
    // buffer or move it sets mWritable to 0, and the next line then goes
    // through enlarge(), which makes the buffer this writer's again.
    char *grow(qsizetype n)
    {
        if (mUsed + n > mWritable)
            enlarge(n);
        return mData + mUsed;
    }
    void enlarge(qsizetype n);
    void finish(const char *end) { mUsed = end - mData; }
    // Bytes as they are (keys and fixed texts are plain ASCII). Keys and most
    // values are a few bytes long: those are copied with two overlapping
    // moves of a fixed size, which cost less than a call to memcpy.
    static Q_ALWAYS_INLINE char *putBytes(char *out, QByteArrayView bytes)
    {
        const char *in = bytes.data();
        const std::size_t n = std::size_t(bytes.size());
        if (n >= 8 && n <= 16) {
            copyFixed<8>(out, in);
            copyFixed<8>(out + n - 8, in + n - 8);
        } else if (n >= 4 && n < 8) {
            copyFixed<4>(out, in);
            copyFixed<4>(out + n - 4, in + n - 4);
        } else if (n > 16) {
            std::memcpy(out, in, n);
        } else if (n >= 2) {
            copyFixed<2>(out, in);
            copyFixed<2>(out + n - 2, in + n - 2);
        } else if (n == 1) {
            out[0] = in[0];
        }
        return out + n;
    }
    template <std::size_t N>
    static Q_ALWAYS_INLINE void copyFixed(char *out, const char *in)
    {
        char word[N];
        std::memcpy(word, in, N);
        std::memcpy(out, word, N);
    }
    static char *putBytes(char *out, QLatin1StringView text)
    {
        return putBytes(out, QByteArrayView(text.data(), text.size()));
    }
    static char *putLineEnd(char *out)
    {
        out[0] = '\r';
        out[1] = '\n';
        return out + 2;
    }
#ifdef __SSE2__
    // Lanes of 16-bit characters that are not plain ASCII (blank to U+007F);
    // signed compares, so characters from U+8000 on count as below blank.
    static Q_ALWAYS_INLINE __m128i notPlain(__m128i chars)
    {
        return _mm_or_si128(_mm_cmplt_epi16(chars, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(chars, _mm_set1_epi16(0x7F)));
    }
#endif
    // A number and its line end. Most numbers of a play (coordinates, sizes,
    // levels, tag numbers, -1 for "none") lie between -9999 and 9999: their
    // line comes whole from a table, sign included, in one copy of eight
    // bytes (the room of a line allows it; what lies past the line is
    // overwritten by what follows). Colours and other long numbers are
    // written three digits at a time, laid out apart so that the common way
    // runs straight on.
    static Q_ALWAYS_INLINE char *putNumberLine(char *out, int value)
    {
        const std::size_t index = shortIndex(value);
        if (Q_LIKELY(index < kNumberLines.size()))
            return putShortLine(out, index);
        return putLongNumberLine(out, value);
    }
    // The last long number written in one line of the records, as its line.
    struct RecentLong
    {
        int value = 0; // never long: nothing kept yet
        int size = 0;
        char bytes[16]; // the longest line, "-2147483648" and CR LF, takes 13
    };
    // As above; a long number (a colour, mostly) is copied from `recent`
    // when it repeats the one written there last, and kept there when not.
    static Q_ALWAYS_INLINE char *putNumberLine(char *out, int value, RecentLong &recent)
    {
        const std::size_t index = shortIndex(value);
        if (Q_LIKELY(index < kNumberLines.size()))
            return putShortLine(out, index);
        if (value == recent.value) {
            std::memcpy(out, recent.bytes, sizeof recent.bytes);
            return out + recent.size;
        }
        return putNewLongLine(out, value, recent);
    }
    static char *putNewLongLine(char *out, int value, RecentLong &recent)
    {
        char *end = putLongNumberLine(out, value);
        recent.value = value;
        recent.size = int(end - out);
        // The room of a number's line holds 16 bytes.
        std::memcpy(recent.bytes, out, sizeof recent.bytes);
        return end;
    }
    static Q_ALWAYS_INLINE std::size_t shortIndex(int value) { return std::size_t(qint64(value) + kShortest); }
    static Q_ALWAYS_INLINE char *putShortLine(char *out, std::size_t index)
    {
        const NumberLine &line = kNumberLines[index];
        std::memcpy(out, &line, sizeof line);
        return out + line.size;
    }
    static Q_ALWAYS_INLINE char *putLongNumberLine(char *out, int value)
    {
        if (Q_UNLIKELY(value < 0))
            return putNegativeNumberLine(out, value);
        return putLongLine(out, unsigned(value));
    }
    // From -10000 down.
    static char *putNegativeNumberLine(char *out, int value)
    {
        *out = '-';
        return putLongLine(out + 1, 0u - unsigned(value));
    }
    // From 10000 up (or from 1000, as far as it goes), with the line end.
    static Q_ALWAYS_INLINE char *putLongLine(char *out, unsigned u)
    {
        if (u < 1000000) {
            const unsigned high = u / 1000;
            return putThreeLine(putShort(out, high), u - high * 1000);
        }
        const unsigned high = u / 1000000; // at most 4294
        const unsigned low = u - high * 1000000;
        out = high < 1000 ? putShort(out, high) : putThree(putShort(out, high / 1000), high % 1000);
        const unsigned thousands = low / 1000;
        return putThreeLine(putThree(out, thousands), low - thousands * 1000);
    }
    // The digits of a number below 1000, from its line; four bytes are
    // copied (the room of a line allows it), what lies past the digits is
    // overwritten by what follows.
    static Q_ALWAYS_INLINE char *putShort(char *out, unsigned u)
    {
        const NumberLine &line = kNumberLines[u + unsigned(kShortest)];
        std::memcpy(out, &line, 4);
        return out + (line.size - 2);
    }
    // Three digits, with leading zeros (four bytes copied, as above).
    static Q_ALWAYS_INLINE char *putThree(char *out, unsigned u)
    {
        std::memcpy(out, kThreeDigitLines[u].data(), 4);
        return out + 3;
    }
    // The same with the line end (eight bytes copied).
    static Q_ALWAYS_INLINE char *putThreeLine(char *out, unsigned u)
    {
        std::memcpy(out, kThreeDigitLines[u].data(), 8);
        return out + 5;
    }
    struct NumberLine
    {
        char bytes[7]; // the sign, the digits and CR LF
        char size;     // how many of them
    };
    static_assert(sizeof(NumberLine) == 8);
    // The lines of -9999 ... 9999, each at its number + 9999.
    static constexpr int kShortest = 9999;
    static constexpr std::array<NumberLine, 2 * kShortest + 1> kNumberLines = [] {
        std::array<NumberLine, 2 * kShortest + 1> lines{};
        for (int i = -kShortest; i <= kShortest; ++i) {
            NumberLine &n = lines[std::size_t(i + kShortest)];
            const int v = i < 0 ? -i : i;
            const int sign = i < 0 ? 1 : 0;
            const int digits = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
            if (sign)
                n.bytes[0] = '-';
            for (int k = sign + digits - 1, r = v; k >= sign; --k, r /= 10)
                n.bytes[k] = char('0' + r % 10);
            n.bytes[sign + digits] = '\r';
            n.bytes[sign + digits + 1] = '\n';
            n.size = char(sign + digits + 2);
        }
        return lines;
    }();
    // Three digits with leading zeros and CR LF, for each of 0 ... 999.
    static constexpr std::array<std::array<char, 8>, 1000> kThreeDigitLines = [] {
        std::array<std::array<char, 8>, 1000> texts{};
        for (int i = 0; i < 1000; ++i)
            texts[std::size_t(i)] = {char('0' + i / 100), char('0' + i / 10 % 10), char('0' + i % 10), '\r', '\n', 0, 0, 0};
        return texts;
    }();
    void truncate() const
    {
        if (mBytes.size() != mUsed)
            mBytes.resize(mUsed);
        mWritable = 0;
    }
    // Writes text as Windows-1252 from out on; returns the end. A non-zero
    // mark replaces every line end.
    char *put(char *out, QStringView text, char16_t lineEndMark = 0);
    template<bool MarkLineEnds>
    char *putChars(char *out, QStringView text, char16_t lineEndMark);

    std::array<RecentLong, kRecentLines> mRecentLong{};
    mutable QByteArray mBytes;
    char *mData = nullptr;
    mutable qsizetype mWritable = 0;
    qsizetype mUsed = 0;
    bool mLossless = true;
};

// Key lines: a key is recognised by the first 10 characters of a line
// ("Type     ="); the value is the rest of the line from character 12.
inline bool hasKey(QStringView line, QLatin1StringView key10)
{
    return line.startsWith(key10);
}
inline QString keyValue(QStringView line)
{
    return line.size() > 11 ? line.mid(11).toString() : QString();
}

// A decimal number, optionally signed, with leading (and trailing) blanks
// allowed; anything else, or a value outside the int range, gives
// defaultValue.
int parseNumber(QStringView text, int defaultValue = 0);
// The same for the 16-bit coordinate fields: out-of-range values are clamped.
qint16 parseCoordinate(QStringView text);

namespace linefile_detail {
// The common case of a number in a file: an optional minus and at most nine
// digits, nothing else. False for anything else, which the full rule reads.
Q_ALWAYS_INLINE bool plainNumber(QByteArrayView text, int &value)
{
    const char *p = text.data();
    const qsizetype n = text.size();
    const bool negative = n > 0 && p[0] == '-';
    qsizetype i = negative ? 1 : 0;
    if (i >= n || n - i > 9)
        return false;
    int v = 0;
    for (; i < n; ++i) {
        const unsigned d = unsigned(uchar(p[i])) - unsigned('0');
        if (d > 9)
            return false;
        v = v * 10 + int(d);
    }
    value = negative ? -v : v;
    return true;
}
int numberByFullRule(QByteArrayView text, int defaultValue);
qint16 coordinateByFullRule(QByteArrayView text);
} // namespace linefile_detail

// The byte forms, inline: element records are mostly numbers.
inline int parseNumber(QByteArrayView text, int defaultValue = 0)
{
    int v = 0;
    return linefile_detail::plainNumber(text, v) ? v : linefile_detail::numberByFullRule(text, defaultValue);
}
inline qint16 parseCoordinate(QByteArrayView text)
{
    int v = 0;
    if (linefile_detail::plainNumber(text, v))
        return qint16(std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
    return linefile_detail::coordinateByFullRule(text);
}

// The format version of a version line "Version  = Soccer Pitchlore 0.<d>",
// or -1 when the line is not one.
int versionOfLine(QStringView line);
int versionOfLine(QByteArrayView line);

inline constexpr QLatin1StringView kVersionLine07{"Version  = Soccer Pitchlore 0.7"};

} // namespace pitchlore
