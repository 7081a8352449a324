/*
 * Converts between Windows-1252 bytes and UTF-16 text, with one 32-entry table serving both
 * directions. Decoding runs through decodeTo, which fills memory its caller has already sized:
 * fromCp1252 hands it a new string, assignCp1252 the old one where that can be reused. Encoding
 * and the isCp1252 test both ask cp1252Byte, so they agree on which characters have a byte.
 * Nothing is kept between calls.
 */
#include "richtext/cp1252.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pitchlore {

namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Widens the bytes as Latin-1, which the code page is but for 0x80..0x9F;
// those are put right afterwards, in text that has any byte from 0x80 on.
void decodeTo(char16_t *out, const char *data, qsizetype size)
{
    qsizetype i = 0;
    unsigned high = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;
    for (; i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // ORs the bytes together: the top bit of a lane stays set once a byte from 0x80 on has
        // passed through it, and one movemask after the loops reads them out.
        any = _mm_or_si128(any, b);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(b, zero));
    }
    // At most 15 bytes are left here. Eight go in one step, which leaves at most 7 for the plain
    // loop.
    if (i + 8 <= size) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(data + i));
        any = _mm_or_si128(any, b);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(b, zero));
        i += 8;
    }
    high = unsigned(_mm_movemask_epi8(any));
#endif
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        high |= b & 0x80u;
        out[i] = b;
    }
    if (!high)
        return;
    // Reads the source bytes a second time, so out must not overlap data.
    for (i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b < 0xA0)
            out[i] = kHigh[b - 0x80];
    }
}

} // namespace

QString fromCp1252(const char *data, qsizetype size)
{
    // No bytes decode as Latin-1 does: a null text for no data, else an
    // empty one.
    if (size <= 0)
        return QString::fromLatin1(data, size);
    QString out(size, Qt::Uninitialized);
    decodeTo(reinterpret_cast<char16_t *>(out.data()), data, size);
    return out;
}

void assignCp1252(QString &text, const char *data, qsizetype size)
{
    // A shared string would be detached by data(), which allocates, so it takes the other branch
    // just as one with too little room does.
    if (size > 0 && text.isDetached() && size <= text.capacity()) {
        if (text.size() != size)
            text.resize(size);
        decodeTo(reinterpret_cast<char16_t *>(text.data()), data, size);
    } else {
        text = fromCp1252(data, size);
    }
}

QString fromCp1252(const QByteArray &bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

int cp1252Byte(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    // U+20AC is entry 0 and gives 0x80. U+0081 stands for itself at entry 1, while U+0080 is in no
    // entry and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

QByteArray toCp1252(QStringView text, bool *lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The pair is joined so that a character beyond U+FFFF costs one '?' and not two.
            ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int b = cp1252Byte(ch);
        if (b < 0) {
            ok = false;
            out.append('?');
        } else {
            out.append(char(b));
        }
    }
    if (lossless)
        *lossless = ok;
    return out;
}

bool isCp1252(QStringView text)
{
    for (QChar c : text) {
        if (cp1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace pitchlore
