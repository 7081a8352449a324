/*
 * Checks the bitmap encoder, the palette reduction and the decoder at byte level. Encoded files
 * are inspected at fixed header offsets and then decoded again, so a mistake shared by both
 * directions still shows in the bytes. Source depths that the encoders here do not produce are
 * built by handMade. Colours are numbers with red in the lowest byte, whereas the files store blue
 * first, which is why many checks spell out single bytes.
 */
#include "render/bitmaps.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Reads the stored byte order whatever the host uses, and needs no alignment. Nothing checks the
// range, so at + 4 must not pass the end of b; tests assert the size or a successful decode where
// that matters.
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

uchar byteAt(const QByteArray &b, int at)
{
    // The cast keeps values above 127 positive: where char is signed, a stored 200 would otherwise
    // compare as -56.
    return uchar(b[at]);
}

// A hand-made bitmap of one row: header fields as a writer of that depth
// puts them, `extra` bytes (masks) before the pixels.
QByteArray handMade(int width, int bits, const QByteArray &pixels, int compression = 0,
                    const QByteArray &extra = QByteArray(), const QByteArray &palette = QByteArray())
{
    // 54 bytes are the 14-byte file header and the 40-byte info header. Fields not written below
    // stay zero, including the image size at 34 and the palette count at 46, so the decoder has to
    // cope with zero there.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Pixels start after masks and palette, so this offset must count both: a full 8-bit palette
    // gives 54 + 1024 = 1078.
    const int offset = 54 + int(extra.size() + palette.size());
    qToLittleEndian<quint32>(quint32(offset + pixels.size()), b.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(1, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(quint16(bits), b.data() + 28);
    qToLittleEndian<quint32>(quint32(compression), b.data() + 30);
    return b + extra + palette + pixels;
}

QList<Colour> tenColours()
{
    // The order matters: colour i lands in the palette entry i places below the top, and the index
    // checks below rely on it. The plain 255 is pure red, since red is the low byte.
    return {colours::Black, colours::White, 0xCCCCCC, 0x123456, 0x00FF00, 0xFF0000, 255, 0xD0FFF8, 0x808080, 0x007FFF};
}

} // namespace

TEST(Bitmaps, TwentyFourBitHeaderRowsAndPadding)
{
    QImage image(3, 2, QImage::Format_RGB32);
    // Only the two pixels set here are compared later, because a new QImage does not initialise
    // its contents.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    const QByteArray b = encodeBmp24(image);
    const int row = 12; // 9 bytes padded to 12
    ASSERT_EQ(b.size(), 54 + 2 * row);
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(u32(b, 2), quint32(b.size()));
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 3u);
    EXPECT_EQ(u32(b, 22), 2u);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 24);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), quint32(2 * row));
    // Bottom-up: the top row comes last; blue, green, red per pixel.
    EXPECT_EQ(byteAt(b, 54 + row + 0), 3);
    EXPECT_EQ(byteAt(b, 54 + row + 1), 2);
    EXPECT_EQ(byteAt(b, 54 + row + 2), 1);
    // The bottom row is stored first, at 54. Its pixel x = 2 starts 6 bytes in, with blue 50 there
    // and red 200 two bytes later.
    EXPECT_EQ(byteAt(b, 54 + 6), 50);
    EXPECT_EQ(byteAt(b, 54 + 8), 200);

    // A failed decode becomes a null image, which the assertion below stops at before any pixel is
    // read.
    const QImage back = decodeBmp(b).valueOr(QImage());
    ASSERT_FALSE(back.isNull());
    // The mask drops the alpha byte, which a 24-bit file cannot carry.
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
}

// Ten colours reduce to a 4-bit palette whose entries 15 .. 6 hold the list
// (first colour last) and 5 .. 0 are black.
TEST(Bitmaps, FourBitPaletteFromTheColourList)
{
    const QList<Colour> list = tenColours();
    const std::vector<Colour> palette = reductionPalette(list, 16);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(palette[15 - i], list[i]) << i;
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(palette[i], colours::Black) << i;

    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, toQRgb(0x123456));
    image.setPixel(1, 0, toQRgb(colours::White));
    // One step away from list entry 4 in both green and red, so it has no exact match and must be
    // found by distance, at index 15 - 4 = 11.
    image.setPixel(2, 0, toQRgb(0x00FE01)); // near green
    const QByteArray b = encodeBmpReduced(image, list, 4);
    // 54 header bytes plus 16 palette entries of 4 bytes.
    EXPECT_EQ(u32(b, 10), 118u);
    EXPECT_EQ(u16(b, 28), 4);
    // Three pixels need 2 bytes at 4 bits each, padded to 4.
    EXPECT_EQ(u32(b, 34), 4u);
    ASSERT_EQ(b.size(), 118 + 4);
    // Palette entry 12 = list[3] = 0x123456 as blue, green, red, 0.
    EXPECT_EQ(byteAt(b, 54 + 4 * 12), 0x12);
    EXPECT_EQ(byteAt(b, 54 + 4 * 12 + 1), 0x34);
    EXPECT_EQ(byteAt(b, 54 + 4 * 12 + 2), 0x56);
    // Two pixels per byte, high half first: indexes 12, 14 | 11.
    EXPECT_EQ(byteAt(b, 118), (12 << 4) | 14);
    // The odd third pixel fills the high half and leaves the low half zero.
    EXPECT_EQ(byteAt(b, 119), 11 << 4);
}

TEST(Bitmaps, PaletteSearchRules)
{
    const QList<Colour> two{colours::White, colours::Red};
    // The search starts one entry below the list, at 16 - 2 - 1 = 13, so black can be matched even
    // though the list does not name it.
    const std::vector<Colour> p16 = reductionPalette(two, 16);
    // Entries 13 (black, just below the list), 14 (red) and 15 (white) are searched.
    EXPECT_EQ(nearestPaletteIndex(p16, 2, colours::White), 15);
    EXPECT_EQ(nearestPaletteIndex(p16, 2, makeColour(250, 0, 0)), 14);
    EXPECT_EQ(nearestPaletteIndex(p16, 2, makeColour(10, 10, 10)), 13);
    // Nothing nearer than 30000: index 0.
    const QList<Colour> whiteOnly{colours::White};
    const std::vector<Colour> pw = reductionPalette(whiteOnly, 16);
    // As sums of squared channel differences, pure blue is 65025 from black and 130050 from white,
    // both past the limit. The light grey below is 3 * 55 * 55 = 9075 from white and therefore
    // matches.
    EXPECT_EQ(nearestPaletteIndex(pw, 1, makeColour(0, 0, 255)), 0);
    EXPECT_EQ(nearestPaletteIndex(pw, 1, makeColour(200, 200, 200)), 15);
    // Ties go to the lower index: a colour halfway between two entries.
    const QList<Colour> pair{makeColour(100, 0, 0), makeColour(0, 0, 0) | makeColour(120, 0, 0)};
    const std::vector<Colour> pp = reductionPalette(pair, 256);
    // Entry 255 holds red 100 and entry 254 red 120. Red 110 is 10 away from both, so the lower
    // index wins.
    EXPECT_EQ(nearestPaletteIndex(pp, 2, makeColour(110, 0, 0)), 254);
    // A list longer than the palette: only its first entries are used and
    // every entry is searched.
    QList<Colour> many;
    for (int i = 0; i < 20; ++i)
        many.append(makeColour(10 * i, 0, 0));
    const std::vector<Colour> pm = reductionPalette(many, 16);
    // The first 16 colours run from red 0 in entry 15 down to red 150 in entry 0. With 20 colours
    // the usual start, 16 - 20 - 1, would be negative, so the search has to be held at entry 0.
    EXPECT_EQ(pm[0], makeColour(150, 0, 0));
    EXPECT_EQ(nearestPaletteIndex(pm, 20, makeColour(190, 0, 0)), 0);
}

TEST(Bitmaps, EightBitRoundTrip)
{
    const QList<Colour> list = tenColours();
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(toQRgb(0xD0FFF8));
    image.setPixel(4, 2, toQRgb(0x007FFF));
    const QByteArray b = encodeBmpReduced(image, list, 8);
    // 54 header bytes plus 256 palette entries of 4 bytes.
    EXPECT_EQ(u32(b, 10), 1078u);
    EXPECT_EQ(u16(b, 28), 8);
    // Five index bytes are padded to 8, for three rows.
    EXPECT_EQ(u32(b, 34), 8u * 3);
    const QImage back = decodeBmp(b).valueOr(QImage());
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(fromQRgb(back.pixel(0, 0)), 0xD0FFF8);
    EXPECT_EQ(fromQRgb(back.pixel(4, 2)), 0x007FFF);
    // The rows are stored bottom-up: the first stored row is the last one.
    EXPECT_EQ(byteAt(b, 1078 + 4), 255 - 9);

    // Reducing the bytes again gives the same file; the 4-bit one has the
    // same colours (all within the first 16 entries).
    EXPECT_EQ(reduceBmp(b, list, 8).valueOr({}), b);
    // The same colour moves from index 255 - 9 = 246 to 15 - 9 = 6, so the reduction has to match
    // colours and cannot carry indexes over.
    const QImage four = decodeBmp(reduceBmp(b, list, 4).valueOr({})).valueOr(QImage());
    EXPECT_EQ(fromQRgb(four.pixel(4, 2)), 0x007FFF);
}

TEST(Bitmaps, ReadsSixteenBitSourcesWithAndWithoutMasks)
{
    // 5-5-5 pixels: red 31, green 16, blue 1; and a black one.
    const quint16 v = quint16((31 << 10) | (16 << 5) | 1);
    // Two 16-bit pixels fill exactly one 4-byte row, so no padding is needed; the second stays
    // zero and reads as black.
    QByteArray px(4, '\0');
    qToLittleEndian<quint16>(v, px.data());
    for (int compression : {0, 3}) {
        // Compression 3 announces three 32-bit masks before the pixels. The explicit length is
        // needed because the masks contain zero bytes, and a plain string would end at the first
        // of them.
        const QByteArray masks = compression == 3 ? QByteArray("\x00\x7C\x00\x00\xE0\x03\x00\x00\x1F\x00\x00\x00", 12)
                                                  : QByteArray();
        const QImage img = decodeBmp(handMade(2, 16, px, compression, masks)).valueOr(QImage());
        ASSERT_FALSE(img.isNull()) << compression;
        // Round(v 255 / 31): 31 -> 255, 16 -> 132 (131.6), 1 -> 8 (8.2).
        EXPECT_EQ(fromQRgb(img.pixel(0, 0)), makeColour(255, 132, 8)) << compression;
        EXPECT_EQ(fromQRgb(img.pixel(1, 0)), 0) << compression;
        // Conversion drops the masks as well, so pixels start at 54 whether or not the source had
        // them.
        const QByteArray b24 = convertBmpTo24(handMade(2, 16, px, compression, masks)).valueOr({});
        EXPECT_EQ(u16(b24, 28), 24);
        EXPECT_EQ(byteAt(b24, 54), 8);
        EXPECT_EQ(byteAt(b24, 55), 132);
        EXPECT_EQ(byteAt(b24, 56), 255);
    }
}

TEST(Bitmaps, ReadsThirtyTwoAndEightBitSources)
{
    // Pixels are blue, green, red and a fourth byte; the fourth differs between the two and must
    // not affect the colour.
    const QByteArray px32("\x01\x02\x03\x7F\x0A\x0B\x0C\xFF", 8);
    const QImage img32 = decodeBmp(handMade(2, 32, px32)).valueOr(QImage());
    ASSERT_FALSE(img32.isNull());
    EXPECT_EQ(fromQRgb(img32.pixel(0, 0)), makeColour(3, 2, 1));
    EXPECT_EQ(fromQRgb(img32.pixel(1, 0)), makeColour(12, 11, 10));

    QByteArray palette(256 * 4, '\0');
    palette[4 * 7] = 0x30;     // blue
    palette[4 * 7 + 1] = 0x20; // green
    palette[4 * 7 + 2] = 0x10; // red
    // One index byte, 7, and three bytes of row padding.
    const QImage img8 =
        decodeBmp(handMade(1, 8, QByteArray("\x07\x00\x00\x00", 4), 0, QByteArray(), palette)).valueOr(QImage());
    ASSERT_FALSE(img8.isNull());
    EXPECT_EQ(fromQRgb(img8.pixel(0, 0)), makeColour(0x10, 0x20, 0x30));
}

TEST(Bitmaps, RejectsDataThatIsNoBitmap)
{
    // Ten pixels take 30 bytes, padded to 32, so the file has 54 + 320 = 374 bytes. Cutting 20
    // leaves the header intact, and only a comparison of the promised and the present pixel data
    // can notice.
    QByteArray cut = encodeBmp24(QImage(10, 10, QImage::Format_RGB32));
    cut.chop(20);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Status::Code code;
        QString message;
    };
    const Case cases[] = {
        {"another format", QByteArray("GIF89a"), Status::Code::Unsupported, "not a bitmap file"},
        {"pixels cut short", cut, Status::Code::Corrupt, "bitmap pixel data is cut short"},
        {"1-bit source", handMade(2, 1, QByteArray(4, '\0')), Status::Code::Unsupported, "unsupported bitmap depth 1"},
    };
    for (const Case &c : cases) {
        const Result<QImage> image = decodeBmp(c.bytes);
        ASSERT_FALSE(image.isOk()) << c.name;
        EXPECT_TRUE(image.status().is(c.code)) << c.name;
        EXPECT_EQ(image.status().message(), c.message) << c.name;
        // Both conversions have to report the same message as decodeBmp, so a caller sees one
        // reason whichever function it used.
        const Result<QByteArray> converted = convertBmpTo24(c.bytes);
        const Result<QByteArray> reduced = reduceBmp(c.bytes, tenColours(), 8);
        ASSERT_FALSE(converted.isOk()) << c.name;
        ASSERT_FALSE(reduced.isOk()) << c.name;
        EXPECT_EQ(converted.status().message(), c.message) << c.name;
        EXPECT_EQ(reduced.status().message(), c.message) << c.name;
    }
}
