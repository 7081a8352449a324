#include "store/linefile.h"

#include "richtext/cp1252.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace pitchlore {

// ---------------------------------------------------------------------------
// LineReader

LineReader::LineReader(QIODevice *device, qsizetype chunkSize)
    : mDevice(device)
    , mChunkSize(std::max<qsizetype>(chunkSize, 256))
{
}

LineReader::LineReader(QByteArray bytes)
    : mBuffer(std::move(bytes))
    , mEof(true)
{
}

bool LineReader::fill()
{
    if (mEof || mFailed)
        return false;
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

bool LineReader::readLineBytes(QByteArrayView &line)
{
    if (mFailed)
        return false;
    qsizetype searchFrom = mPos;
    for (;;) {
        const qsizetype nl = mBuffer.indexOf('\n', searchFrom);
        if (nl >= 0) {
            qsizetype end = nl;
            if (end > mPos && mBuffer.at(end - 1) == '\r')
                --end;
            if (end - mPos > kMaxLineLength) {
                mFailed = true;
                return false;
            }
            line = QByteArrayView(mBuffer.constData() + mPos, end - mPos);
            mPos = nl + 1;
            ++mLineNumber;
            return true;
        }
        if (mBuffer.size() - mPos > kMaxLineLength) {
            mFailed = true;
            return false;
        }
        const qsizetype scanned = mBuffer.size() - mPos;
        if (!fill()) {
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
    if (!readLineBytes(bytes))
        return false;
    line = fromCp1252(bytes.data(), bytes.size());
    return true;
}

// ---------------------------------------------------------------------------
// LineWriter

char *LineWriter::grow(qsizetype n)
{
    // Room for n more bytes; the capacity grows geometrically, so a writer
    // that builds a large file copies its bytes a bounded number of times.
    const qsizetype start = mBytes.size();
    if (start + n > mBytes.capacity())
        mBytes.reserve(std::max(mBytes.capacity() * 2, start + n));
    mBytes.resize(start + n);
    return mBytes.data() + start;
}

char *LineWriter::put(char *out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        int b = -1;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character outside the code page
        else
            b = cp1252Byte(u);
        if (b < 0) {
            mLossless = false;
            *out++ = '?';
        } else {
            *out++ = char(b);
        }
    }
    return out;
}

namespace {
char *putAscii(char *out, QLatin1StringView text)
{
    std::memcpy(out, text.data(), std::size_t(text.size()));
    return out + text.size();
}
char *putLineEnd(char *out)
{
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}
} // namespace

void LineWriter::finish(const char *start, const char *end, qsizetype grown)
{
    // Gives back what a conversion did not use (a character of two units
    // written as one '?').
    mBytes.resize(mBytes.size() - grown + (end - start));
}

void LineWriter::line(QStringView text)
{
    const qsizetype n = text.size() + 2;
    char *start = grow(n);
    finish(start, putLineEnd(put(start, text)), n);
}

void LineWriter::line(QLatin1StringView text)
{
    // Keys and fixed texts are plain ASCII.
    const qsizetype n = text.size() + 2;
    char *start = grow(n);
    putLineEnd(putAscii(start, text));
}

void LineWriter::keyed(QLatin1StringView key, QStringView value)
{
    const qsizetype n = key.size() + value.size() + 2;
    char *start = grow(n);
    finish(start, putLineEnd(put(putAscii(start, key), value)), n);
}

void LineWriter::keyed(QLatin1StringView key, int value)
{
    const qsizetype n = key.size() + 16;
    char *start = grow(n);
    char *out = putAscii(start, key);
    out = std::to_chars(out, out + 14, value).ptr;
    finish(start, putLineEnd(out), n);
}

void LineWriter::number(int value)
{
    const qsizetype n = 16;
    char *start = grow(n);
    char *out = std::to_chars(start, start + 14, value).ptr;
    finish(start, putLineEnd(out), n);
}

// ---------------------------------------------------------------------------
// Values

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

char16_t code(QChar c) { return c.unicode(); }
char16_t code(char c) { return char16_t(uchar(c)); }

// Works on characters or bytes alike (only ASCII matters in a number).
template<class Text>
bool parseLong(Text text, qint64 &value)
{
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
    return qint16(std::clamp<qint64>(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
} // namespace

int parseNumber(QStringView text, int defaultValue) { return toNumber(text, defaultValue); }
int parseNumber(QByteArrayView text, int defaultValue) { return toNumber(text, defaultValue); }
qint16 parseCoordinate(QStringView text) { return toCoordinate(text); }
qint16 parseCoordinate(QByteArrayView text) { return toCoordinate(text); }

int versionOfLine(QStringView line)
{
    static constexpr QLatin1StringView prefix{"Version  = Soccer Pitchlore 0."};
    if (!line.startsWith(prefix) || line.size() <= prefix.size())
        return -1;
    const QChar d = line[prefix.size()];
    if (d < u'0' || d > u'9')
        return -1;
    for (qsizetype i = prefix.size() + 1; i < line.size(); ++i) {
        if (!isBlank(line[i]))
            return -1;
    }
    return d.unicode() - u'0';
}

} // namespace pitchlore
