/*
 * Parses a whole Flash movie held in memory into plain structs, and can redraw the pictures the
 * movie shows. readSwf checks the header, inflates the body when it is compressed, then walks the
 * tags in file order, giving each tag's bytes their own bit cursor and collecting the results in
 * one SwfMovie. When a size or format does not fit, it returns early with ok still false, so test
 * ok before relying on the rest. Shapes, bitmaps and placements refer to each other by id, and
 * screens joins them. Positions stay in twips, 20 to a pixel, until screens divides them.
 */
#pragma once

// A small reader of Flash movies for the tests, written from the file format
// alone so that it checks the writer instead of repeating it.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <zlib.h>

namespace pitchlore::test {

// Cursor that mixes bit fields, read from the high bit down, with little-endian whole-byte values.
// Byte reads first drop what is left of a partly read byte. It keeps a reference to the data, so
// the array must outlive it and a temporary must not be passed.
class SwfBits
{
public:
    SwfBits(const QByteArray &data, qsizetype at = 0)
        : mData(data)
        , mPos(at)
    {
    }
    // Past the end of the data, missing bits read as 0 while the position still advances. From a
    // fresh byte 0xA0, ub(3) gives 5 and leaves mBit at 5.
    quint32 ub(int n)
    {
        quint32 v = 0;
        while (n-- > 0) {
            if (mBit == 0) {
                mByte = mPos < mData.size() ? quint8(mData[mPos]) : 0;
                ++mPos;
                mBit = 8;
            }
            --mBit;
            v = (v << 1) | ((mByte >> mBit) & 1u);
        }
        return v;
    }
    // Two's complement in n bits: when the top bit is set, the bits above it are filled with ones.
    // With n = 5, the bits 11101 read as 29 and become 29 | ~31 = -3.
    qint32 sb(int n)
    {
        // A zero width stands for the value 0 and takes no bits; without this the shift by n - 1
        // would be negative.
        if (n == 0)
            return 0;
        const quint32 v = ub(n);
        return (v & (1u << (n - 1))) ? qint32(v | ~((1u << n) - 1)) : qint32(v);
    }
    void align() { mBit = 0; }
    // Gives -1 at the end of the data. Loops over records therefore test for > 0, which stops them
    // at a zero terminator and at the end alike.
    int u8()
    {
        align();
        return mPos < mData.size() ? quint8(mData[mPos++]) : -1;
    }
    int u16()
    {
        // A statement of its own fixes the order, low byte first; the operands of | may be
        // evaluated either way round.
        const int lo = u8();
        return lo | (u8() << 8);
    }
    quint32 u32()
    {
        const quint32 lo = quint32(u16());
        return lo | (quint32(u16()) << 16);
    }
    QByteArray string()
    {
        align();
        const qsizetype end = mData.indexOf('\0', mPos);
        const QByteArray s = mData.mid(mPos, end - mPos);
        mPos = end + 1;
        return s;
    }
    qsizetype pos() const { return mPos; }
    void skipTo(qsizetype p)
    {
        align();
        mPos = p;
    }

private:
    const QByteArray &mData;
    qsizetype mPos;
    quint8 mByte = 0;
    // Bits of mByte not read yet; at 0 the next ub fetches a new byte.
    int mBit = 0;
};

struct SwfRect
{
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// One five-bit width serves all four values. The closing align matters because the next field
// starts on a whole byte.
inline SwfRect readRect(SwfBits &b)
{
    const int n = int(b.ub(5));
    SwfRect r;
    r.xMin = b.sb(n);
    r.xMax = b.sb(n);
    r.yMin = b.sb(n);
    r.yMax = b.sb(n);
    b.align();
    return r;
}

struct SwfMatrix
{
    double scale = 1; // x scale; the movies use uniform scales only
    QPoint translate; // twips
};

inline SwfMatrix readMatrix(SwfBits &b)
{
    SwfMatrix m;
    if (b.ub(1)) {
        const int n = int(b.ub(5));
        // 16.16 fixed point: 1310720 / 65536 = 20. The y scale after it is dropped, but must be
        // read to keep the cursor in step.
        m.scale = b.sb(n) / 65536.0;
        b.sb(n);
    }
    // The optional rotation pair is read only to get past it.
    if (b.ub(1)) {
        const int n = int(b.ub(5));
        b.sb(n);
        b.sb(n);
    }
    const int n = int(b.ub(5));
    // Read before the QPoint is built, since the order in which arguments are evaluated is
    // unspecified.
    const int x = b.sb(n);
    m.translate = QPoint(x, b.sb(n));
    b.align();
    return m;
}

struct SwfAction
{
    int code = 0;
    // Empty for codes below 0x80, which carry no data.
    QByteArray payload;
};

struct SwfButton
{
    QMap<int, int> states; // state bit (1 up, 2 over, 4 down, 8 hit) -> character
    int conditions = 0;
    QList<SwfAction> actions;
};

// A bitmap fill of a shape: the bitmap's top left (twips, in the shape) and
// the bounds of the edges drawn with it (twips).
struct SwfFill
{
    int bitmap = 0;
    QPoint at;
    QRect edges;
};

struct SwfPlace
{
    int depth = 0;
    // Stays 0 when the tag names no character.
    int character = 0;
    QPoint at; // twips
    int frame = 0; // the shown frame it first appears in (the first is 0)
};

// The parts of a movie the tests look at.
struct SwfMovie
{
    // Set only when parsing reaches the end tag.
    bool ok = false;
    QByteArray signature;
    int version = 0;
    SwfRect frame;
    double frameRate = 0;
    int frameCount = 0;
    // Counted from the show-frame tags, independently of frameCount, which the header states.
    int shownFrames = 0;
    QList<int> tagOrder;
    QMap<int, QImage> bitmaps;
    QMap<int, int> formats; // bitmap -> 3 (colour-mapped) or 5 (24-bit)
    QMap<int, int> shapeBitmap; // shape -> the bitmap of its first fill
    QMap<int, QList<SwfFill>> shapeFills;
    QMap<int, SwfButton> buttons;
    QList<SwfPlace> places;
    bool hasProtect = false;
    QByteArray protectData;
    bool ended = false;

    // The first placement in file order wins. The pointer leads into places, so it lasts only
    // until that list changes or the movie goes.
    const SwfPlace *atDepth(int depth) const
    {
        for (const SwfPlace &p : places)
            if (p.depth == depth)
                return &p;
        return nullptr;
    }

    // What the picture area (from the top left, `size`) shows in every shown
    // frame: the bitmap shapes placed at depths from `firstDepth` on, drawn in
    // depth order. Empty when a shape is missing or placed below an earlier one.
    QList<QImage> screens(QSize size, int firstDepth) const
    {
        // Carried over from frame to frame, so each picture is drawn on top of the earlier ones.
        QImage canvas(size, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QList<QImage> shown;
        int lastDepth = -1;
        qsizetype next = 0;
        for (int f = 0; f < shownFrames; ++f) {
            // Placements are stored in file order and their frame numbers do not fall, so one
            // running index visits each entry once.
            for (; next < places.size() && places[next].frame <= f; ++next) {
                const SwfPlace &p = places[next];
                if (p.depth < firstDepth)
                    continue;
                // An equal depth is refused as well, so the drawing order is the depth order.
                if (p.depth <= lastDepth || !shapeFills.contains(p.character))
                    return {};
                lastDepth = p.depth;
                QPainter painter(&canvas);
                // Each fill's bitmap, only where the shape's edges drawn with it reach.
                for (const SwfFill &fill : shapeFills.value(p.character)) {
                    const QRect edges = fill.edges.translated(p.at);
                    // The right and bottom edges hold the largest coordinate reached, so the last
                    // pixel is one less: 0 to 2000 twips becomes pixels 0 to 99.
                    painter.setClipRect(QRect(edges.topLeft() / 20, edges.bottomRight() / 20 - QPoint(1, 1)));
                    painter.drawImage((p.at + fill.at) / 20, bitmaps.value(fill.bitmap));
                }
            }
            shown.append(canvas.copy());
        }
        return shown;
    }
};

// Data longer than expected makes zlib fail and gives an empty array; shorter data gives a shorter
// array. Callers compare the size to catch both.
inline QByteArray inflateAll(const QByteArray &data, qsizetype expected)
{
    QByteArray out(expected, '\0');
    uLongf size = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                   uLong(data.size()))
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

inline SwfMovie readSwf(const QByteArray &file)
{
    SwfMovie m;
    if (file.size() < 8)
        return m;
    m.signature = file.left(3);
    m.version = quint8(file[3]);
    SwfBits head(file, 4);
    // Counts the uncompressed file including its 8 header bytes, hence the - 8 for the body.
    const quint32 length = head.u32();
    QByteArray body = m.signature == "CWS" ? inflateAll(file.mid(8), qsizetype(length) - 8) : file.mid(8);
    if (body.size() != qsizetype(length) - 8)
        return m;
    SwfBits b(body);
    m.frame = readRect(b);
    // 8.8 fixed point with the fraction first: bytes 128 and 12 mean 12.5.
    const int fraction = b.u8();
    m.frameRate = b.u8() + fraction / 256.0;
    m.frameCount = b.u16();
    while (b.pos() < body.size()) {
        const int codeAndLength = b.u16();
        // The low six bits hold the size and the rest the code. 0x53F is code 20 with the size
        // marker 0x3F, so the real size follows in 32 bits.
        const int code = codeAndLength >> 6;
        qsizetype size = codeAndLength & 0x3F;
        if (size == 0x3F)
            size = qsizetype(b.u32());
        const qsizetype start = b.pos();
        m.tagOrder.append(code);
        // With its own copy, offsets count from the tag's start and a read too far meets the end
        // instead of the next tag.
        const QByteArray tag = body.mid(start, size);
        SwfBits t(tag);
        switch (code) {
        case 0: m.ended = true; break;
        case 1: ++m.shownFrames; break;
        case 20: { // DefineBitsLossless: 8-bit colour-mapped or 24-bit colour
            const int id = t.u16();
            const int format = t.u8();
            const int w = t.u16();
            const int h = t.u16();
            QImage image(w, h, QImage::Format_RGB32);
            if (format == 3) {
                // Stored as one less than the count, so 255 means 256 colours.
                const int colours = t.u8() + 1;
                // Rows of indices are padded to a multiple of 4 bytes: a width of 5 takes 8.
                const int stride = (w + 3) & ~3;
                const QByteArray data = inflateAll(tag.mid(t.pos()), colours * 3 + qsizetype(stride) * h);
                if (data.size() != colours * 3 + qsizetype(stride) * h)
                    return m;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // The palette, three bytes a colour, comes before the rows: with 2 colours
                        // the first index is at byte 6.
                        const int i = quint8(data[colours * 3 + qsizetype(y) * stride + x]);
                        if (i >= colours)
                            return m;
                        image.setPixel(x, y, qRgb(quint8(data[3 * i]), quint8(data[3 * i + 1]), quint8(data[3 * i + 2])));
                    }
            } else if (format == 5) {
                const QByteArray pixels = inflateAll(tag.mid(t.pos()), qsizetype(w) * h * 4);
                if (pixels.size() != qsizetype(w) * h * 4)
                    return m;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Four bytes a pixel, the first one ignored, so rows need no padding.
                        const char *p = pixels.constData() + (qsizetype(y) * w + x) * 4;
                        image.setPixel(x, y, qRgb(quint8(p[1]), quint8(p[2]), quint8(p[3])));
                    }
            } else {
                return m;
            }
            m.formats.insert(id, format);
            m.bitmaps.insert(id, image);
            break;
        }
        case 2: { // DefineShape: bitmap fills and straight or curved edges
            const int id = t.u16();
            readRect(t);
            QList<SwfFill> fills;
            for (int n = t.u8(); n > 0; --n) {
                const int type = t.u8();
                if (type < 0x40 || type > 0x43)
                    return m;
                SwfFill fill;
                fill.bitmap = t.u16();
                fill.at = readMatrix(t).translate;
                fills.append(fill);
            }
            // Line styles, a two-byte width and three colour bytes each, are consumed only to
            // reach the edges.
            for (int n = t.u8(); n > 0; --n) {
                t.u16();
                t.u8(), t.u8(), t.u8();
            }
            const int fillBits = int(t.ub(4)), lineBits = int(t.ub(4));
            QPoint pen;
            int fill = 0;
            // Grows the bounds of the current fill to take in a point. Fill numbers start at 1,
            // and 0 means no fill.
            const auto reach = [&](QPoint p) {
                if (fill > 0 && fill <= fills.size()) {
                    QRect &e = fills[fill - 1].edges;
                    e = e.isNull() ? QRect(p, p) : e.united(QRect(p, p));
                }
            };
            // Truncated data also ends the loop, because missing bits read as 0 and look like the
            // end record.
            for (;;) {
                if (t.ub(1) == 0) { // style change or end
                    const quint32 flags = t.ub(5);
                    if (flags == 0)
                        break;
                    if (flags & 0x10)
                        return m; // new styles: not written by us
                    // The announced fields follow in this order, and each must be read even if
                    // unused, or the later bits would shift. The move is absolute, not relative to
                    // the pen.
                    if (flags & 0x01) {
                        const int n = int(t.ub(5));
                        const int x = t.sb(n);
                        pen = QPoint(x, t.sb(n));
                    }
                    if (flags & 0x02)
                        t.ub(fillBits);
                    if (flags & 0x04)
                        fill = int(t.ub(fillBits));
                    if (flags & 0x08)
                        t.ub(lineBits);
                    // The edge branches add only the points they lead to, so the starting point is
                    // counted here, after the fill has changed.
                    reach(pen);
                } else if (t.ub(1) == 1) { // straight edge
                    // The width is stored less two. The next bit announces both deltas; without
                    // it, one more bit picks vertical or horizontal.
                    const int n = int(t.ub(4)) + 2;
                    QPoint d;
                    if (t.ub(1) == 1) {
                        const int dx = t.sb(n);
                        d = QPoint(dx, t.sb(n));
                    } else if (t.ub(1) == 1) {
                        d = QPoint(0, t.sb(n));
                    } else {
                        d = QPoint(t.sb(n), 0);
                    }
                    pen += d;
                    reach(pen);
                } else { // curved edge: control and anchor
                    // Each delta is relative to the point before it. The control point is counted
                    // too, so the bounds can be larger than the curve.
                    const int n = int(t.ub(4)) + 2;
                    for (int k = 0; k < 2; ++k) {
                        const int dx = t.sb(n);
                        pen += QPoint(dx, t.sb(n));
                        reach(pen);
                    }
                }
            }
            if (!fills.isEmpty())
                m.shapeBitmap.insert(id, fills.first().bitmap);
            m.shapeFills.insert(id, fills);
            break;
        }
        case 34: { // DefineButton2
            SwfButton button;
            const int id = t.u16();
            t.u8();
            // The action offset is counted from the position of its own field, so that position is
            // kept.
            const qsizetype offsetAt = t.pos();
            const int actionOffset = t.u16();
            for (int flags = t.u8(); flags > 0; flags = t.u8()) {
                const int character = t.u16();
                t.u16(); // depth
                readMatrix(t);
                // colour transform with alpha
                const bool add = t.ub(1), mult = t.ub(1);
                const int n = int(t.ub(4));
                // Skips up to eight values in one read; the result is not used, so bits shifted
                // out of it do not matter.
                t.ub(n * ((add ? 4 : 0) + (mult ? 4 : 0)));
                t.align();
                // One record can serve several states: flags 9 sets both up and hit to this
                // character.
                for (int bit : {1, 2, 4, 8})
                    if (flags & bit)
                        button.states.insert(bit, character);
            }
            if (actionOffset != 0) {
                t.skipTo(offsetAt + actionOffset);
                t.u16(); // the size of this condition (last one: 0)
                // Condition flags, the first byte's high bit first.
                t.align();
                // Read as bits, so the first byte is the high one, unlike u16: bytes 1 and 0 give
                // 256.
                button.conditions = int(t.ub(16));
                for (int action = t.u8(); action > 0; action = t.u8()) {
                    SwfAction a{action, {}};
                    // Codes from 0x80 on are followed by a 16-bit length and that many bytes;
                    // lower codes stand alone.
                    if (action >= 0x80) {
                        const int n = t.u16();
                        a.payload = tag.mid(t.pos(), n);
                        t.skipTo(t.pos() + n);
                    }
                    button.actions.append(a);
                }
            }
            m.buttons.insert(id, button);
            break;
        }
        case 26: { // PlaceObject2
            const int flags = t.u8();
            SwfPlace place;
            place.depth = t.u16();
            // Frames shown so far, so whatever is placed before the first show-frame tag gets 0.
            place.frame = m.shownFrames;
            if (flags & 0x02)
                place.character = t.u16();
            if (flags & 0x04)
                place.at = readMatrix(t).translate;
            m.places.append(place);
            break;
        }
        case 24:
            m.hasProtect = true;
            m.protectData = tag;
            break;
        default: break;
        }
        // Goes to the next tag however much of this one was read, which also passes over tags with
        // no case here.
        b.skipTo(start + size);
        if (m.ended)
            break;
    }
    m.ok = m.ended;
    return m;
}

} // namespace pitchlore::test
