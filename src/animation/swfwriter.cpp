#include "animation/swfwriter.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include <libdeflate.h>

#include <cmath>
#include <vector>

namespace pitchlore {
namespace {

constexpr int Twips = 20;
// The fastest level: higher ones shrink the pictures by little and cost
// more than the drawing of the frames.
constexpr int kBitmapCompression = 1;
constexpr char kCryptLetters[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Bit fields, most significant bit first, as the movie format packs them.
class BitWriter
{
public:
    void bits(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            mByte = quint8((mByte << 1) | ((value >> i) & 1u));
            if (++mUsed == 8)
                flush();
        }
    }
    void signedBits(qint32 value, int count) { bits(quint32(value) & (count >= 32 ? ~0u : ((1u << count) - 1)), count); }
    // Pads the last byte with zero bits.
    void align()
    {
        if (mUsed > 0) {
            mByte = quint8(mByte << (8 - mUsed));
            flush();
        }
    }
    void u8(int v)
    {
        align();
        mBytes.append(char(v & 0xFF));
    }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void bytes(const QByteArray &b)
    {
        align();
        mBytes.append(b);
    }
    QByteArray take()
    {
        align();
        return std::move(mBytes);
    }

private:
    void flush()
    {
        mBytes.append(char(mByte));
        mByte = 0;
        mUsed = 0;
    }
    QByteArray mBytes;
    quint8 mByte = 0;
    int mUsed = 0;
};

// Bits a signed field needs to hold every value.
int signedWidth(std::initializer_list<qint32> values)
{
    int width = 1;
    for (qint32 v : values) {
        int n = 1;
        while (v < -(qint32(1) << (n - 1)) || v >= (qint32(1) << (n - 1)))
            ++n;
        width = std::max(width, n);
    }
    return width;
}

void writeRect(BitWriter &w, int xMin, int xMax, int yMin, int yMax)
{
    const int n = signedWidth({xMin, xMax, yMin, yMax});
    w.bits(quint32(n), 5);
    w.signedBits(xMin, n);
    w.signedBits(xMax, n);
    w.signedBits(yMin, n);
    w.signedBits(yMax, n);
    w.align();
}

// A matrix of a uniform scale (16.16 fixed point, 0: none) and a translation in twips.
void writeMatrix(BitWriter &w, qint32 scale, qint32 tx, qint32 ty)
{
    w.bits(scale != 0, 1);
    if (scale != 0) {
        const int n = signedWidth({scale});
        w.bits(quint32(n), 5);
        w.signedBits(scale, n);
        w.signedBits(scale, n);
    }
    w.bits(0, 1); // no rotation
    const int n = (tx == 0 && ty == 0) ? 0 : signedWidth({tx, ty});
    w.bits(quint32(n), 5);
    if (n > 0) {
        w.signedBits(tx, n);
        w.signedBits(ty, n);
    }
    w.align();
}

void writeStraightEdge(BitWriter &w, qint32 dx, qint32 dy)
{
    const int n = std::max(2, signedWidth({dx, dy}));
    w.bits(1, 1); // edge
    w.bits(1, 1); // straight
    w.bits(quint32(n - 2), 4);
    w.bits(1, 1); // general line
    w.signedBits(dx, n);
    w.signedBits(dy, n);
}

void writeCurvedEdge(BitWriter &w, qint32 cx, qint32 cy, qint32 ax, qint32 ay)
{
    const int n = std::max(2, signedWidth({cx, cy, ax, ay}));
    w.bits(1, 1);
    w.bits(0, 1); // curved
    w.bits(quint32(n - 2), 4);
    w.signedBits(cx, n);
    w.signedBits(cy, n);
    w.signedBits(ax, n);
    w.signedBits(ay, n);
}

// Shape bounds, one clipped bitmap fill with its matrix, no lines, and the
// record that moves to `start` and selects the fill; edges follow.
void writeBitmapFill(BitWriter &w, int bitmap, qint32 x, qint32 y)
{
    w.u8(0x43); // clipped bitmap, not smoothed
    w.u16(bitmap);
    writeMatrix(w, Twips << 16, x, y);
}

// Style change: a move to `start` and fill style 1 (the right of the path)
// set to `fill` (counted from 1), written in `fillBits` bits.
void writeMoveAndFill(BitWriter &w, QPoint start, int fill, int fillBits)
{
    w.bits(0, 1);
    w.bits(0, 1); // new styles
    w.bits(0, 1); // line style
    w.bits(1, 1); // fill style 1
    w.bits(0, 1); // fill style 0
    w.bits(1, 1); // move to
    const int n = signedWidth({start.x(), start.y()});
    w.bits(quint32(n), 5);
    w.signedBits(start.x(), n);
    w.signedBits(start.y(), n);
    w.bits(quint32(fill), fillBits);
}

BitWriter shapeStart(int id, QRect boundsTwips, int bitmap, qint32 fillX, qint32 fillY, QPoint start)
{
    BitWriter w;
    w.u16(id);
    writeRect(w, boundsTwips.left(), boundsTwips.right(), boundsTwips.top(), boundsTwips.bottom());
    w.u8(1); // fill styles
    writeBitmapFill(w, bitmap, fillX, fillY);
    w.u8(0); // line styles
    w.bits(1, 4); // fill index bits
    w.bits(0, 4); // line index bits
    writeMoveAndFill(w, start, 1, 1);
    return w;
}

QByteArray shapeEnd(BitWriter &w)
{
    w.bits(0, 6); // end of shape
    return w.take();
}

// A zlib stream of the data (libdeflate: the same format as zlib's, in
// about half the time at the fast levels). A movie compresses every picture
// at one level, so each thread keeps its compressor for the last level.
QByteArray zlibCompress(const QByteArray &data, int level)
{
    struct Compressor
    {
        libdeflate_compressor *state = nullptr;
        int level = -1;
        ~Compressor() { libdeflate_free_compressor(state); }
    };
    thread_local Compressor compressor;
    if (compressor.level != level) {
        libdeflate_free_compressor(compressor.state);
        compressor.state = libdeflate_alloc_compressor(level);
        compressor.level = compressor.state ? level : -1;
    }
    if (!compressor.state)
        return {};
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor.state, std::size_t(data.size()))),
                   Qt::Uninitialized);
    const std::size_t size = libdeflate_zlib_compress(compressor.state, data.constData(), std::size_t(data.size()),
                                                      out.data(), std::size_t(out.size()));
    if (size == 0)
        return {};
    out.resize(qsizetype(size));
    return out;
}

QByteArray actionRecord(int code, const QByteArray &payload = {})
{
    BitWriter w;
    w.u8(code);
    if (code >= 0x80) {
        w.u16(int(payload.size()));
        w.bytes(payload);
    }
    return w.take();
}

} // namespace

SwfWriter::SwfWriter(int width, int height, int frameRate)
    : mWidth(width)
    , mHeight(height)
    , mFrameRate(frameRate)
{
    // Version 8 and later expect the attributes first: plain, without scripts of the later kind.
    tag(FileAttributes, QByteArray(4, '\0'));
    BitWriter w;
    w.u8(255);
    w.u8(255);
    w.u8(255);
    tag(SetBackgroundColor, w.take());
}

void SwfWriter::tag(int code, const QByteArray &body)
{
    BitWriter w;
    // Bitmaps always take the long form, whatever their size.
    if (body.size() < 63 && code != DefineBitsLossless) {
        w.u16((code << 6) | int(body.size()));
    } else {
        w.u16((code << 6) | 0x3F);
        w.u32(quint32(body.size()));
    }
    mTags.append(w.take());
    mTags.append(body);
}

namespace {

// The picture as palette indexes when it has at most 256 colours (a frame
// without smoothing mostly has a few dozen): a quarter of the data to
// compress. Rows are padded to four bytes. Empty when there are more colours.
QByteArray colourMapped(const QImage &image, QList<QRgb> &palette)
{
    const int width = image.width(), height = image.height();
    const int stride = (width + 3) & ~3;
    QByteArray indexes(qsizetype(stride) * height, '\0');
    QHash<QRgb, int> known;
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *out = reinterpret_cast<uchar *>(indexes.data()) + qsizetype(y) * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = row[x] & 0xFFFFFF;
            if (rgb != last || lastIndex < 0) {
                auto it = known.constFind(rgb);
                if (it == known.constEnd()) {
                    if (palette.size() == 256)
                        return {};
                    it = known.insert(rgb, int(palette.size()));
                    palette.append(rgb);
                }
                last = rgb;
                lastIndex = *it;
            }
            out[x] = uchar(lastIndex);
        }
    }
    return indexes;
}

} // namespace

int SwfWriter::defineBitmap(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int id = mNextId++;
    BitWriter w;
    w.u16(id);
    QList<QRgb> palette;
    const QByteArray indexes = colourMapped(image, palette);
    if (!indexes.isEmpty()) {
        w.u8(3); // 8-bit colour-mapped
        w.u16(image.width());
        w.u16(image.height());
        w.u8(int(palette.size()) - 1);
        QByteArray data;
        data.reserve(palette.size() * 3 + indexes.size());
        for (QRgb c : palette)
            data.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        data.append(indexes);
        w.bytes(zlibCompress(data, kBitmapCompression));
        tag(DefineBitsLossless, w.take());
        return id;
    }
    // Pixels as reserved byte, red, green, blue; rows need no padding at 4 bytes a pixel.
    QByteArray pixels(qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(pixels.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *out++ = 0;
            *out++ = uchar(qRed(row[x]));
            *out++ = uchar(qGreen(row[x]));
            *out++ = uchar(qBlue(row[x]));
        }
    }
    w.u8(5); // 24-bit colour
    w.u16(image.width());
    w.u16(image.height());
    w.bytes(zlibCompress(pixels, kBitmapCompression));
    tag(DefineBitsLossless, w.take());
    return id;
}

int SwfWriter::defineBitmapRectangle(int bitmap, int width, int height)
{
    return defineBitmapTiles({{bitmap, QRect(0, 0, width, height)}});
}

int SwfWriter::defineBitmapTiles(const QList<BitmapTile> &tiles)
{
    const int id = mNextId++;
    QRect bounds;
    for (const BitmapTile &t : tiles)
        bounds |= t.area;
    BitWriter s;
    s.u16(id);
    writeRect(s, bounds.left() * Twips, (bounds.right() + 1) * Twips, bounds.top() * Twips, (bounds.bottom() + 1) * Twips);
    s.u8(int(tiles.size())); // fill styles
    for (const BitmapTile &t : tiles)
        writeBitmapFill(s, t.bitmap, t.area.left() * Twips, t.area.top() * Twips);
    s.u8(0); // line styles
    const int fillBits = signedWidth({qint32(tiles.size())}) - 1;
    s.bits(quint32(fillBits), 4);
    s.bits(0, 4); // line index bits
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const QRect &a = tiles[i].area;
        writeMoveAndFill(s, a.topLeft() * Twips, int(i + 1), fillBits);
        // Clockwise on the screen, so the fill lies to the right of the path.
        const qint32 w = a.width() * Twips, h = a.height() * Twips;
        writeStraightEdge(s, w, 0);
        writeStraightEdge(s, 0, h);
        writeStraightEdge(s, -w, 0);
        writeStraightEdge(s, 0, -h);
    }
    tag(DefineShape, shapeEnd(s));
    return id;
}

int SwfWriter::defineBitmapCircle(int bitmap, int radius)
{
    const int id = mNextId++;
    const int r = radius * Twips;
    BitWriter s = shapeStart(id, QRect(QPoint(-r, -r), QPoint(r, r)), bitmap, -r, -r, QPoint(r, 0));
    // Eight quadratic arcs of 45 degrees, clockwise on the screen; the points
    // are rounded where they lie, so the outline closes exactly.
    const double control = r / std::cos(M_PI / 8);
    QPoint at(r, 0);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * M_PI / 4, end = i * M_PI / 4;
        const QPoint c(qRound(control * std::cos(mid)), qRound(control * std::sin(mid)));
        const QPoint a = i == 8 ? QPoint(r, 0) : QPoint(qRound(r * std::cos(end)), qRound(r * std::sin(end)));
        writeCurvedEdge(s, c.x() - at.x(), c.y() - at.y(), a.x() - c.x(), a.y() - c.y());
        at = a;
    }
    tag(DefineShape, shapeEnd(s));
    return id;
}

QByteArray SwfWriter::playAction()
{
    return actionRecord(ActionPlay);
}

QByteArray SwfWriter::stopAction()
{
    return actionRecord(ActionStop);
}

QByteArray SwfWriter::gotoAndStopAction(int frame)
{
    BitWriter w;
    w.u16(frame);
    return actionRecord(ActionGotoFrame, w.take()) + actionRecord(ActionStop);
}

QByteArray SwfWriter::getUrlAction(const QString &url, const QString &target)
{
    return actionRecord(ActionGetUrl, url.toUtf8() + '\0' + target.toUtf8() + '\0');
}

int SwfWriter::defineButton(int up, int over, int down, const QByteArray &actions)
{
    const int id = mNextId++;
    BitWriter records;
    struct State
    {
        int character;
        int flags; // hit test 8, down 4, over 2, up 1
    };
    for (const State state : {State{up, 0x8 | 0x1}, State{over, 0x2}, State{down, 0x4}}) {
        records.u8(state.flags);
        records.u16(state.character);
        records.u16(1); // depth within the button
        writeMatrix(records, 0, 0, 0);
        // Colour transform with alpha: none.
        records.bits(0, 1);
        records.bits(0, 1);
        records.bits(1, 4);
        records.align();
    }
    records.u8(0);
    const QByteArray characters = records.take();

    BitWriter w;
    w.u16(id);
    w.u8(0); // a push button, not a menu item
    // The offset counts from the offset field itself to the first action.
    w.u16(int(characters.size()) + 2);
    w.bytes(characters);
    w.u16(0); // the only, so the last, condition
    w.u8(0x08); // over-down to over-up: released over the button
    w.u8(0);
    w.bytes(actions);
    w.u8(0); // end of actions
    tag(DefineButton2, w.take());
    return id;
}

void SwfWriter::place(int character, int depth, QPoint at)
{
    BitWriter w;
    w.u8(0x02 | 0x04); // a new character, with a matrix
    w.u16(depth);
    w.u16(character);
    writeMatrix(w, 0, at.x() * Twips, at.y() * Twips);
    tag(PlaceObject2, w.take());
}

void SwfWriter::showFrame()
{
    tag(ShowFrame, {});
    ++mFrames;
}

void SwfWriter::protect(const QString &password)
{
    if (password.isEmpty()) {
        tag(Protect, {});
        return;
    }
    QByteArray salt;
    for (int i = 0; i < 8; ++i)
        salt.append(kCryptLetters[QRandomGenerator::system()->bounded(64)]);
    BitWriter w;
    w.u16(0);
    w.bytes(md5Crypt(password.toUtf8(), salt) + '\0');
    tag(Protect, w.take());
}

Result<QByteArray> SwfWriter::finish(int compressionLevel)
{
    if (mFrames > 0xFFFF)
        return Status::error(Status::Code::Invalid,
                             QStringLiteral("The movie would have %1 frames, more than a Flash movie can hold").arg(mFrames));
    BitWriter body;
    writeRect(body, 0, mWidth * Twips, 0, mHeight * Twips);
    body.u8(0); // frame rate: 8.8 fixed point, whole frames per second
    body.u8(mFrameRate);
    body.u16(mFrames);
    body.bytes(mTags);
    body.u16(End << 6);
    const QByteArray uncompressed = body.take();
    const QByteArray compressed = zlibCompress(uncompressed, compressionLevel);
    if (compressed.isEmpty())
        return Status::error(Status::Code::WriteFailed, QStringLiteral("The movie could not be compressed"));
    BitWriter file;
    file.bytes("CWS");
    file.u8(Version);
    file.u32(quint32(uncompressed.size() + 8));
    file.bytes(compressed);
    return file.take();
}

QByteArray md5Crypt(const QByteArray &password, const QByteArray &saltIn)
{
    const QByteArray magic = "$1$";
    const QByteArray salt = saltIn.left(8);
    const auto md5 = [](const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); };

    QByteArray alternate = md5(password + salt + password);
    QByteArray context = password + magic + salt;
    for (qsizetype left = password.size(); left > 0; left -= 16)
        context += alternate.left(std::min<qsizetype>(16, left));
    for (qsizetype i = password.size(); i != 0; i >>= 1)
        context += (i & 1) ? QByteArray(1, '\0') : password.left(1);
    QByteArray final = md5(context);

    for (int i = 0; i < 1000; ++i) {
        QByteArray round = (i & 1) ? password : final;
        if (i % 3)
            round += salt;
        if (i % 7)
            round += password;
        round += (i & 1) ? final : password;
        final = md5(round);
    }

    QByteArray out = magic + salt + '$';
    const auto b = [&](int i) { return quint32(uchar(final[i])); };
    const auto put = [&](quint32 v, int n) {
        while (n-- > 0) {
            out += kCryptLetters[v & 0x3F];
            v >>= 6;
        }
    };
    put((b(0) << 16) | (b(6) << 8) | b(12), 4);
    put((b(1) << 16) | (b(7) << 8) | b(13), 4);
    put((b(2) << 16) | (b(8) << 8) | b(14), 4);
    put((b(3) << 16) | (b(9) << 8) | b(15), 4);
    put((b(4) << 16) | (b(10) << 8) | b(5), 4);
    put(b(11), 2);
    return out;
}

} // namespace pitchlore
