/*
 * Encodes and decodes uncompressed bitmap files held in memory. The encoders lay out a zeroed file
 * with newBitmap and fill it row by row through rowOf, either with 24-bit pixels or with 4-bit or
 * 8-bit indexes into a palette made from a colour list. decodeBmp checks the header, palette and
 * pixel sizes before it reads a pixel, and returns a 32-bit image. convertBmpTo24 and reduceBmp
 * join the two halves and pass a decoding error on.
 */
#include "render/bitmaps.h"

#include "render/rounding.h"

#include <QHash>
#include <QtEndian>

#include <cstring>

namespace pitchlore {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits need 15 bytes and take 16.
int rowSize(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Writes byte by byte in effect, so the odd positions of header fields and the byte order of the
// machine do not matter.
void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Header and (zeroed) palette and pixel area of a bitmap file.
QByteArray newBitmap(int width, int height, int bits, int paletteEntries)
{
    // The pixels follow both headers and the palette of four bytes an entry: at 54 without a
    // palette, at 118 with 16 entries. A 2 by 2 picture of 24 bits has rows of 8 bytes and 70
    // bytes in all.
    const int offset = FileHeaderSize + InfoHeaderSize + 4 * paletteEntries;
    const int imageSize = rowSize(width, bits) * height;
    QByteArray b(offset + imageSize, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, quint32(b.size()));
    put32(b, 10, quint32(offset));
    put32(b, 14, InfoHeaderSize);
    put32(b, 18, quint32(width));
    // A positive height says that the rows are stored from the bottom up, which rowOf relies on.
    put32(b, 22, quint32(height));
    put16(b, 26, 1);
    put16(b, 28, quint16(bits));
    put32(b, 30, 0);
    put32(b, 34, quint32(imageSize));
    return b;
}

// Picture row 0 is the last one in the file. Width, height, depth and palette size must be those
// given to newBitmap, or the pointer lands in the wrong place.
uchar *rowOf(QByteArray &b, int width, int height, int bits, int paletteEntries, int y)
{
    const int offset = FileHeaderSize + InfoHeaderSize + 4 * paletteEntries;
    return reinterpret_cast<uchar *>(b.data()) + offset + std::size_t(height - 1 - y) * rowSize(width, bits);
}

int squaredDistance(Colour a, Colour b)
{
    const int dr = redOf(a) - redOf(b);
    const int dg = greenOf(a) - greenOf(b);
    const int db = blueOf(a) - blueOf(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

QByteArray encodeBmp24(const QImage &source)
{
    // Gives each pixel the QRgb layout that the loop reads, whatever format the source had.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    QByteArray b = newBitmap(w, h, 24, 0);
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = rowOf(b, w, h, 24, 0, y);
        for (int x = 0; x < w; ++x) {
            // The file wants blue, green, red. The padding at the end of a row keeps the zeros
            // from newBitmap.
            out[3 * x] = uchar(qBlue(in[x]));
            out[3 * x + 1] = uchar(qGreen(in[x]));
            out[3 * x + 2] = uchar(qRed(in[x]));
        }
    }
    return b;
}

// Fills the palette from its end: of 16 entries, three colours take 15, 14 and 13 in list order,
// and 0 to 12 stay black. Colours beyond the number of entries are left out.
std::vector<Colour> reductionPalette(const QList<Colour> &colourList, int entries)
{
    std::vector<Colour> palette(std::size_t(entries), colours::Black);
    const int used = std::min<int>(int(colourList.size()), entries);
    for (int i = 0; i < used; ++i)
        palette[std::size_t(entries - 1 - i)] = colourList[i];
    return palette;
}

int nearestPaletteIndex(const std::vector<Colour> &palette, int listLength, Colour c)
{
    const int entries = int(palette.size());
    // Also the limit of the search: a colour whose squared distance to each searched entry is
    // 30000 or more gets index 0.
    int best = 30000;
    int index = 0;
    // Starts one entry before the listed colours: with three of them in 16 entries it runs from 12
    // to 15, so the black entry at 12 can be chosen too. At equal distance the lower index wins,
    // which is the colour later in the list.
    for (int k = std::max(0, entries - 1 - listLength); k < entries; ++k) {
        const int d = squaredDistance(c, palette[std::size_t(k)]);
        if (d < best) {
            best = d;
            index = k;
        }
    }
    return index;
}

QByteArray encodeBmpReduced(const QImage &source, const QList<Colour> &colourList, int bits)
{
    // bits must be 4 or 8: other values would get 256 entries here but be packed two to a byte
    // below.
    const int entries = bits == 4 ? 16 : 256;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const std::vector<Colour> palette = reductionPalette(colourList, entries);
    QByteArray b = newBitmap(w, h, bits, entries);
    uchar *pal = reinterpret_cast<uchar *>(b.data()) + FileHeaderSize + InfoHeaderSize;
    for (int i = 0; i < entries; ++i) {
        // Palette entries are blue, green, red and a fourth byte that stays 0.
        pal[4 * i] = uchar(blueOf(palette[std::size_t(i)]));
        pal[4 * i + 1] = uchar(greenOf(palette[std::size_t(i)]));
        pal[4 * i + 2] = uchar(redOf(palette[std::size_t(i)]));
    }
    // Sketches hold few colours: remember each colour's index.
    QHash<QRgb, int> known;
    const int listLength = int(colourList.size());
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = rowOf(b, w, h, bits, entries, y);
        for (int x = 0; x < w; ++x) {
            // Drops the alpha byte, so that the lookup depends on the colour alone.
            const QRgb rgb = in[x] & 0xFFFFFF;
            auto it = known.constFind(rgb);
            int index;
            if (it != known.constEnd()) {
                index = *it;
            } else {
                index = nearestPaletteIndex(palette, listLength, fromQRgb(rgb));
                known.insert(rgb, index);
            }
            // With 4 bits the left pixel of a pair takes the high half of the byte. It must be
            // written first, as it sets the whole byte and the right pixel is added to it: indexes
            // 13 and 15 give 0xDF.
            if (bits == 8)
                out[x] = uchar(index);
            else if (x % 2 == 0)
                out[x / 2] = uchar(index << 4);
            else
                out[x / 2] |= uchar(index);
        }
    }
    return b;
}

Result<QImage> decodeBmp(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    // The 54 bytes required here cover the header fields read below, the last of which ends at
    // byte 50.
    if (size < FileHeaderSize + InfoHeaderSize || d[0] != 'B' || d[1] != 'M')
        return Status::error(Status::Code::Unsupported, QStringLiteral("not a bitmap file"));
    const quint32 offset = qFromLittleEndian<quint32>(d + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(d + 14);
    const qint32 width = qFromLittleEndian<qint32>(d + 18);
    const qint32 rawHeight = qFromLittleEndian<qint32>(d + 22);
    const int bits = qFromLittleEndian<quint16>(d + 28);
    const quint32 compression = qFromLittleEndian<quint32>(d + 30);
    quint32 colorsUsed = qFromLittleEndian<quint32>(d + 46);
    const bool topDown = rawHeight < 0;
    // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart.
    const qint64 height = topDown ? -qint64(rawHeight) : rawHeight;
    if (infoSize < InfoHeaderSize || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return Status::error(Status::Code::Corrupt, QStringLiteral("corrupt bitmap header"));
    if (bits != 32 && bits != 24 && bits != 16 && bits != 8 && bits != 4)
        return Status::error(Status::Code::Unsupported, QStringLiteral("unsupported bitmap depth %1").arg(bits));
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        return Status::error(Status::Code::Unsupported, QStringLiteral("compressed bitmaps are not supported"));

    std::vector<Colour> palette;
    if (bits <= 8) {
        const quint32 maxEntries = 1u << bits;
        // A count of 0 stands for a full palette in this format; a count above what the depth can
        // address is cut to it.
        if (colorsUsed == 0 || colorsUsed > maxEntries)
            colorsUsed = maxEntries;
        // The palette follows the info header, which may be longer than the usual 40 bytes, so the
        // size in the file is used.
        const qsizetype paletteAt = FileHeaderSize + qsizetype(infoSize);
        if (paletteAt + 4 * qsizetype(colorsUsed) > size)
            return Status::error(Status::Code::Corrupt, QStringLiteral("bitmap palette is cut short"));
        for (quint32 i = 0; i < colorsUsed; ++i) {
            const uchar *p = d + paletteAt + 4 * i;
            palette.push_back(makeColour(p[2], p[1], p[0]));
        }
    }
    const qsizetype stride = rowSize(width, bits);
    // Checks that the last row ends inside the data, which the pixel loop depends on. height is
    // 64-bit, so the largest case, 262140 bytes a row times 65535 rows, does not overflow the
    // product.
    if (qsizetype(offset) < FileHeaderSize + InfoHeaderSize || qsizetype(offset) + stride * height > size)
        return Status::error(Status::Code::Corrupt, QStringLiteral("bitmap pixel data is cut short"));

    QImage image(width, int(height), QImage::Format_RGB32);
    if (image.isNull())
        return Status::error(Status::Code::TooLarge, QStringLiteral("bitmap too large"));
    // A palette may hold fewer entries than the depth allows, so a pixel can name one that is
    // absent, such as 200 out of 16. It is drawn black.
    auto fromPalette = [&](int index) {
        return index < int(palette.size()) ? toQRgb(palette[std::size_t(index)]) : qRgb(0, 0, 0);
    };
    for (int y = 0; y < height; ++y) {
        // Output rows run from the top: in a bottom-up file of three rows, y 0 reads stored row 2.
        const uchar *in = d + offset + stride * (topDown ? y : height - 1 - y);
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 32:
                out[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
                break;
            case 24:
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                break;
            case 16: {
                // 5-5-5: each 5-bit channel is spread over 0 .. 255.
                const quint16 v = qFromLittleEndian<quint16>(in + 2 * x);
                // 0 stays 0, 16 becomes 132 and 31 becomes 255. The top bit of the 16 is not used.
                auto spread = [](int c) { return roundHalfEven(c * 255.0 / 31); };
                out[x] = qRgb(spread((v >> 10) & 31), spread((v >> 5) & 31), spread(v & 31));
                break;
            }
            case 8:
                out[x] = fromPalette(in[x]);
                break;
            case 4:
                out[x] = fromPalette(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15);
                break;
            }
        }
    }
    return image;
}

Result<QByteArray> convertBmpTo24(const QByteArray &bmp)
{
    const Result<QImage> image = decodeBmp(bmp);
    if (!image)
        return image.status();
    return encodeBmp24(*image);
}

// Goes through a full image whatever the source depth, so even a bitmap that already has the
// wanted depth gets its colours matched again to colourList.
Result<QByteArray> reduceBmp(const QByteArray &bmp, const QList<Colour> &colourList, int bits)
{
    const Result<QImage> image = decodeBmp(bmp);
    if (!image)
        return image.status();
    return encodeBmpReduced(*image, colourList, bits);
}

} // namespace pitchlore
