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
            if (end > mPos && data[end - 1] == '\r')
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

void LineWriter::enlarge(qsizetype n)
{
    truncate();
    mBytes.resize(std::max({mBytes.size() * 2, mUsed + n, qsizetype(256)}));
}

char *LineWriter::put(char *out, QStringView text, char16_t lineEndMark)
{
    // Most values are plain ASCII without line ends: copied as they are.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype size = text.size();
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i)
        seen |= chars[i] < 0x20 ? char16_t(0x8000) : chars[i];
    if (seen < 0x80) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(chars[i]);
        return out + size;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text[i].unicode();
        if (lineEndMark && (u == u'\r' || u == u'\n')) {
            if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i; // CR LF is one line end
            u = lineEndMark;
        }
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

void LineWriter::line(QStringView text)
{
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
namespace {
// The common case of a number in a file: an optional minus and at most nine
// digits, nothing else. False for anything else, which the full rule reads.
bool plainNumber(QByteArrayView text, int &value)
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
} // namespace

int parseNumber(QByteArrayView text, int defaultValue)
{
    int v = 0;
    return plainNumber(text, v) ? v : toNumber(text, defaultValue);
}
qint16 parseCoordinate(QStringView text) { return toCoordinate(text); }
qint16 parseCoordinate(QByteArrayView text)
{
    int v = 0;
    if (plainNumber(text, v))
        return qint16(std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
    return toCoordinate(text);
}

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
