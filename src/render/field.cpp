/*
 * Paints the pitch under a drawing. drawField first looks for a ready-made bitmap of the field set
 * and otherwise paints a built-in template from tables of logical coordinates multiplied by the
 * scale s. Shapes stored with the drawing fill or tint pixels already there, so the background
 * must come before them, and the template lines follow on top. The shape styles read
 * state.monochrome, which therefore has to be set before drawShapes. Both routes end by leaving
 * the canvas with the pen meant for the symbols.
 */
#include "render/field.h"

#include "render/geometry.h"
#include "render/rounding.h"
#include "store/settings.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace pitchlore {

namespace {

int scaled(double s, double v)
{
    return roundHalfEven(s * v);
}

// For the numbers 0 to 13 this is the exact opposite of isMonochromeField, so the two lists have
// to change together. Numbers outside that range are in neither.
bool isColouredTemplate(int f)
{
    return f == 3 || f == 4 || f == 5 || f == 9 || f == 10 || f == 11 || f == 13;
}

// ---------------------------------------------------------------------------
// Templates. Every straight field line is axis-parallel. Above a scale of 0.9
// a line is several pixels wide and grows away from the inside of its box:
// each segment carries the side it grows to ('-' left/up, '+' right/down), and
// a vertex takes its x from the vertical and its y from the horizontal segment
// that meets there, so the copies of a box stay closed rectangles.
struct FieldLine
{
    std::vector<QPoint> points;
    const char *growth; // one character per segment
};

struct FieldArc
{
    int cx, cy, r, from, to; // to = -1: 142 up to a scale of 0.8, else 140
};

struct FieldLayout
{
    std::vector<FieldLine> lines;
    std::vector<FieldArc> arcs;
    bool hasCircle;
    QRect circle; // corners (left, top) and (right, bottom) as points
    std::vector<QPoint> spots;
};

// Coloured and black-on-white templates share geometry: 0 and 3, 1 and 4, 2 and 5, 6 and 9, 7 and
// 10, with 8 and 11 in the default. The tables are built once, at the first call, and returned by
// reference. A QRect made from two points gives exactly those values back from right() and
// bottom(), which drawTemplate relies on when it passes them to ellipse.
const FieldLayout &layoutOf(int f)
{
    static const FieldLayout goalTop{
        {{{{10, 335}, {358, 335}, {358, 70}, {10, 70}, {10, 335}}, "++--"},
         {{{10, 335}, {10, 375}}, "-"},
         {{{358, 335}, {358, 375}}, "+"},
         {{{87, 70}, {87, 150}, {281, 150}, {281, 70}}, "-++"},
         {{{139, 70}, {139, 97}, {229, 97}, {229, 70}}, "-++"},
         {{{164, 70}, {164, 60}, {204, 60}, {204, 70}}, "--+"}},
        {{184, 122, 44, 40, -1}},
        true,
        QRect(QPoint(140, 291), QPoint(228, 379)),
        {{184, 123}}};
    static const FieldLayout goalBottom{
        {{{{10, 130}, {358, 130}, {358, 395}, {10, 395}, {10, 130}}, "-++-"},
         {{{10, 130}, {10, 90}}, "-"},
         {{{358, 130}, {358, 90}}, "+"},
         {{{87, 395}, {87, 315}, {281, 315}, {281, 395}}, "--+"},
         {{{139, 395}, {139, 368}, {229, 368}, {229, 395}}, "--+"},
         {{{164, 395}, {164, 405}, {204, 405}, {204, 395}}, "-++"}},
        {{184, 343, 44, 220, 320}},
        true,
        QRect(QPoint(140, 86), QPoint(228, 174)),
        {{184, 342}}};
    static const FieldLayout wholeField{
        {{{{40, 22}, {328, 22}, {328, 444}, {40, 444}, {40, 22}}, "-++-"},
         {{{40, 233}, {328, 233}}, "-"},
         {{{104, 22}, {104, 88}, {264, 88}, {264, 22}}, "-++"},
         {{{104, 444}, {104, 378}, {264, 378}, {264, 444}}, "--+"},
         {{{147, 22}, {147, 44}, {221, 44}, {221, 22}}, "-++"},
         {{{147, 444}, {147, 422}, {221, 422}, {221, 444}}, "--+"},
         {{{169, 22}, {169, 14}, {199, 14}, {199, 22}}, "--+"},
         {{{169, 444}, {169, 452}, {199, 452}, {199, 444}}, "-++"}},
        {{184, 65, 36, 40, -1}, {184, 400, 36, 220, 320}},
        true,
        QRect(QPoint(148, 197), QPoint(220, 269)),
        {{184, 400}, {184, 66}}};
    static const FieldLayout enlargedRight{
        {{{{20, 10}, {20, 395}, {360, 395}}, "-+"},
         {{{20, 65}, {360, 65}}, "-"},
         {{{114, 395}, {114, 295}, {356, 295}, {356, 395}}, "--+"},
         {{{179, 395}, {179, 361}, {291, 361}, {291, 395}}, "--+"},
         {{{210, 395}, {210, 408}, {260, 408}, {260, 395}}, "-++"}},
        {{235, 329, 54, 220, 320}},
        true,
        QRect(QPoint(180, 10), QPoint(290, 120)),
        {{235, 329}}};
    static const FieldLayout enlargedLeft{
        {{{{349, 10}, {349, 395}, {9, 395}}, "++"},
         {{{349, 65}, {9, 65}}, "-"},
         {{{255, 395}, {255, 295}, {13, 295}, {13, 395}}, "+--"},
         {{{190, 395}, {190, 361}, {78, 361}, {78, 395}}, "+--"},
         {{{159, 395}, {159, 408}, {109, 408}, {109, 395}}, "++-"}},
        {{134, 329, 54, 220, 320}},
        true,
        QRect(QPoint(79, 10), QPoint(189, 120)),
        {{134, 329}}};
    static const FieldLayout penaltyArea{
        {{{{358, 395}, {10, 395}}, "+"},
         {{{14, 395}, {14, 255}, {354, 255}, {354, 395}}, "--+"},
         {{{105, 395}, {105, 347}, {263, 347}, {263, 395}}, "--+"},
         {{{149, 395}, {149, 413}, {219, 413}, {219, 395}}, "-++"}},
        {{184, 300, 71, 220, 320}},
        false,
        QRect(),
        {{184, 304}}};
    switch (f) {
    case 0:
    case 3:
        return goalTop;
    case 1:
    case 4:
        return goalBottom;
    case 2:
    case 5:
        return wholeField;
    case 6:
    case 9:
        return enlargedRight;
    case 7:
    case 10:
        return enlargedLeft;
    default:
        return penaltyArea;
    }
}

// Playing area of a coloured template in logical units, right and bottom
// exclusive.
struct AreaRect
{
    double x1, y1, x2, y2;
};

// How far the court colour reaches is chosen per template, and for some by scale, because fill and
// line are rounded separately and have to meet. Template 3 at scale 2 fills columns 20 to 713, and
// the first copy of its right line lies at 2 * 357 = 714.
AreaRect playingArea(int f, double s)
{
    switch (f) {
    case 3:
        return s <= 0.6 ? AreaRect{10, 70, 358, 336} : AreaRect{10, 70, 357, 334.5};
    case 4:
        return {10, 130, 357, 394.5};
    case 5:
        return {40, 22, 327.5, 444.5};
    case 9:
        return {20, 65, 360, 394.5};
    case 10:
        return {9, 65, 349, 394.5};
    default:
        return {10, 70, 359, 394.5};
    }
}

void fillArea(Canvas &canvas, const AreaRect &a, double s)
{
    canvas.rectangle(scaled(s, a.x1), scaled(s, a.y1), scaled(s, a.x2), scaled(s, a.y2));
}

// One coordinate of copy c of a thick line: growing left/up (-1), right/down
// (+1), or staying on the thin position (0, a free end).
int thickCoordinate(double s, int v, int growth, int c)
{
    // At scale 2 a left line at 10 takes 20, 19, 18 and 17 for c = 0 to 3, and a right line at 358
    // takes 714, 715, 716 and 717.
    if (growth < 0)
        return roundHalfEven(s * v - c);
    if (growth > 0)
        return roundHalfEven(s * (v - 1) + c);
    return roundHalfEven(s * v);
}

// Up to a scale of 0.9 the run is drawn once. Above that a thick line is built from one-pixel
// copies, each a pixel further out, 2 at scale 1 and 4 at scale 2. The caller must have set pen
// width 1, or the copies would thicken inwards too.
void drawFieldLine(Canvas &canvas, const FieldLine &line, double s)
{
    const std::size_t n = line.points.size();
    if (s <= 0.9) {
        canvas.moveTo(scaled(s, line.points[0].x()), scaled(s, line.points[0].y()));
        for (std::size_t i = 1; i < n; ++i)
            canvas.lineTo(scaled(s, line.points[i].x()), scaled(s, line.points[i].y()));
        return;
    }
    // Growth of each vertex's coordinates, from the segments that meet there.
    const bool closed = line.points.front() == line.points.back();
    // Growth per vertex; 0 marks a free end, which keeps its thin position in every copy.
    std::vector<int> gx(n, 0), gy(n, 0);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const int g = line.growth[j] == '+' ? 1 : -1;
        const bool vertical = line.points[j].x() == line.points[j + 1].x();
        auto &target = vertical ? gx : gy;
        target[j] = g;
        target[j + 1] = g;
        // In a closed run the first and last points are one corner, so the first segment also sets
        // the last vertex, and the last segment the first. The box of the whole field, "-++-",
        // starts at (40, 22): its top segment makes y grow up and its left segment, the last one,
        // makes x grow left. Without this the copies would not close at that corner.
        if (closed && j == 0)
            target[n - 1] = g;
        if (closed && j + 2 == n)
            target[0] = g;
    }
    const int copies = roundHalfEven(2 * s);
    for (int c = 0; c < copies; ++c) {
        canvas.moveTo(thickCoordinate(s, line.points[0].x(), gx[0], c), thickCoordinate(s, line.points[0].y(), gy[0], c));
        for (std::size_t i = 1; i < n; ++i)
            canvas.lineTo(thickCoordinate(s, line.points[i].x(), gx[i], c),
                          thickCoordinate(s, line.points[i].y(), gy[i], c));
    }
}

// Templates 0 .. 11 on a background already painted.
void drawTemplate(Canvas &canvas, const RenderState &state, const PartsDataSet *parts, int f, int drawing,
                  const FieldColours &colours, double s)
{
    // The order is court colour, shapes, then lines, so the markings stay visible over the shapes.
    // parts is null in the preview, which has no shapes.
    const bool coloured = isColouredTemplate(f);
    Colour lineColour = colours::Black;
    if (coloured) {
        canvas.setPenWidth(1);
        canvas.setPenColour(colours.court);
        canvas.setBrushColour(colours.court);
        canvas.setBrushStyle(Canvas::BrushStyle::Solid);
        fillArea(canvas, playingArea(f, s), s);
        if (s > 0.8 && s < 0.83 && (f == 3 || f == 4 || f == 5)) {
            // Closes a one-pixel seam the rounding leaves at these scales.
            AreaRect a = playingArea(f, s);
            // At scale 0.81 template 3 first ends before column 289 and row 271 (357 and 334.5
            // scaled); these bounds move that to 290 and 272.
            a.x2 = f == 5 ? 328 : 358;
            if (f == 3)
                a.y2 = 336;
            fillArea(canvas, a, s);
        }
        // White lines would vanish on a white court, so that one gets black lines.
        lineColour = colours.court == colours::White ? colours::Black : colours::White;
    }
    if (parts)
        drawShapes(canvas, state, *parts, drawing, s);

    const FieldLayout &layout = layoutOf(f);
    // drawShapes leaves its own pen settings behind, so the pen is set up afresh.
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenMode(Canvas::PenMode::Copy);
    canvas.setPenColour(lineColour);
    canvas.setPenWidth(1);
    for (const FieldLine &line : layout.lines)
        drawFieldLine(canvas, line, s);

    // Curves take their thickness from the pen itself, matching the number of copies of a straight
    // line: 3 at scale 1.5.
    const int curveWidth = s <= 0.9 ? 1 : std::max(1, roundHalfEven(2 * s));
    canvas.setPenWidth(curveWidth);
    for (const FieldArc &arc : layout.arcs) {
        const int to = arc.to >= 0 ? arc.to : (s <= 0.8 ? 142 : 140);
        drawArc(canvas, s * arc.cx, s * arc.cy, s * arc.r, arc.from, to);
    }
    if (layout.hasCircle) {
        // A clear brush keeps the court and the shapes inside the circle visible.
        canvas.setBrushStyle(Canvas::BrushStyle::Clear);
        canvas.ellipse(scaled(s, layout.circle.left()), scaled(s, layout.circle.top()),
                       scaled(s, layout.circle.right()), scaled(s, layout.circle.bottom()));
    }
    canvas.setPenWidth(1);
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColour(lineColour);
    for (const QPoint &spot : layout.spots)
        fillSmallCircle(canvas, scaled(s, spot.x()), scaled(s, spot.y()), roundHalfEven(2 * s));
}

// The pen a template leaves behind for the symbols: about s pixels wide.
void leaveFieldPen(Canvas &canvas, double s)
{
    // Rounds up unless s lies at most 0.1 above a whole number: 1.05 gives 1, but 1.25 gives 2,
    // where plain rounding would give 1. Scales below 1 give 1.
    int w = std::max(1, roundHalfEven(s));
    if (s - truncToInt(s) > 0.1)
        w = truncToInt(s) + 1;
    canvas.setPenWidth(w);
    canvas.setPenColour(colours::Black);
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenMode(Canvas::PenMode::Copy);
}

// A null parts leaves the shapes out. A number outside 0 to 13 gets the white, framed background
// alone.
void paintField(Canvas &canvas, RenderState &state, const PartsDataSet *parts, int f, int drawing,
                const FieldColours &colours, double s)
{
    // Background with a one-pixel black frame.
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenMode(Canvas::PenMode::Copy);
    canvas.setPenColour(colours::Black);
    canvas.setPenWidth(1);
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColour(isColouredTemplate(f) ? colours.border : colours::White);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());

    state.monochrome = isMonochromeField(f);
    if (f >= 0 && f <= 11) {
        drawTemplate(canvas, state, parts, f, drawing, colours, s);
    } else if (f == 12) {
        if (parts)
            drawShapes(canvas, state, *parts, drawing, s);
    } else if (f == 13) {
        canvas.setBrushColour(colours.court == 0 ? 10480548 : colours.court);
        // The thin black pen of the background is still set, so painting the full area again keeps
        // the frame.
        canvas.rectangle(0, 0, canvas.width(), canvas.height());
        if (parts)
            drawShapes(canvas, state, *parts, drawing, s);
    }
    leaveFieldPen(canvas, s);
}

// Returns the drawing's first row of type "court", in any letter case, or null when there is none.
// The pointer leads into the dataset, so it must not be kept across changes to the rows.
const PartRow *courtOf(const PartsDataSet &parts, int drawing)
{
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        if (parts.at(i).Type.compare(QLatin1String("court"), Qt::CaseInsensitive) == 0)
            return &parts.at(i);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Shapes

struct ShapeStyle
{
    // True recolours what is already on the field through tint; false paints fill over it.
    bool tinted;
    Colour fill;
    Colour outline; // < 0: none
    int outlineWidth;
    Tint tint;
};

// Reads the style from columns whose names say otherwise: extra4 holds the fill as text, color2
// the outline, extra3 the outline width and color the tint, while a non-zero thickness, rotation
// or arrow clears red, green or blue. On a monochrome field the colours turn grey and the clearing
// flags are ignored.
ShapeStyle styleOf(const PartRow &e, const RenderState &state, double s)
{
    const bool mono = state.monochrome;
    Colour fill = colourFromText(e.extra4, colours::Gray);
    Colour outline = e.color2;
    if (mono) {
        fill = toGray(fill);
        // A negative outline means none, so it skips toGray and keeps its sign.
        if (outline >= 0)
            outline = toGray(outline);
    }
    bool ok = false;
    // Text that is no number counts as 1, as does a width below 1; "2.5" at scale 2 becomes 5
    // pixels.
    double w = QLocale::c().toDouble(e.extra3.trimmed(), &ok);
    if (!ok || w < 1)
        w = 1;
    // A width from the file beyond any picture would only cost time.
    w = std::min(w, 1000.0);
    return {e.transparent == 1, fill, outline, std::max(1, roundHalfEven(s * w)),
            Tint(e.color, !mono && e.thickness != 0, !mono && e.rotation != 0, !mono && e.arrow != 0, mono)};
}

// The pixel range of the field a shape may tint: its logical box limited to
// the field, times s and truncated (inclusive bounds).
QRect tintArea(int x1, int y1, int x2, int y2, double s, const QRect &image)
{
    // Swapped corners are sorted before limiting. A box from -5 to 500 in x becomes 1 to 368, at
    // scale 2 pixels 2 to 736. The final intersection keeps the area on the image, which lets
    // applyTint index scan lines without a bounds check of its own.
    auto lim = [](int v, int lo, int hi) { return std::clamp(v, lo, hi); };
    const int left = truncToInt(s * lim(std::min(x1, x2), 1, 368));
    const int right = truncToInt(s * lim(std::max(x1, x2), 1, 368));
    const int top = truncToInt(s * lim(std::min(y1, y2), 1, 464));
    const int bottom = truncToInt(s * lim(std::max(y1, y2), 1, 464));
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(image);
}

// Tints the pixels of `area` that are black in the mask (the mask covers
// `maskOrigin` and onwards).
void applyTint(QImage &image, const QImage &mask, QPoint maskOrigin, const QRect &area, const Tint &tint)
{
    // Tinting writes straight into the image, past the canvas clip; the area passed in does the
    // limiting. Pixels the mask does not cover are left alone.
    if (tint.isIdentity())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int my = y - maskOrigin.y();
        if (my < 0 || my >= mask.height())
            continue;
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const QRgb *mrow = reinterpret_cast<const QRgb *>(mask.constScanLine(my));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int mx = x - maskOrigin.x();
            if (mx < 0 || mx >= mask.width() || (mrow[mx] & 0xFFFFFF) != 0)
                continue;
            row[x] = toQRgb(tint.apply(fromQRgb(row[x])));
        }
    }
}

// A white mask covering the pixel box of a shape (with a margin), on which
// the shape is drawn in black at the same pixel positions. Only the part
// over `area` (the pixels that can be tinted) is allocated: a shape's box
// comes from the file and may be far larger than the picture.
struct Mask
{
    QImage image;
    QPoint origin;
    bool whole = true; // the mask covers the shape's whole box
};

// Gives a Mask with a null image when shape and area do not meet, which callers test before
// drawing. whole tells whether something was cut off, and so how an ellipse can be filled.
Mask makeMask(const QRect &pixelBox, const QRect &area)
{
    const QRect full = pixelBox.adjusted(-2, -2, 2, 2);
    const QRect box = full.intersected(area.adjusted(-2, -2, 2, 2));
    if (box.isEmpty())
        return {};
    Mask m{QImage(box.size(), QImage::Format_RGB32), box.topLeft(), box == full};
    m.image.fill(Qt::white);
    return m;
}

// Draws the shape once more as a bare edge; the brush is cleared so that the fill or tint beneath
// stays. It changes the canvas pen and brush and does not put them back.
void outlineShape(Canvas &canvas, const ShapeStyle &st, const std::function<void()> &draw)
{
    if (st.outline < 0)
        return;
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenColour(st.outline);
    canvas.setPenWidth(st.outlineWidth);
    draw();
}

} // namespace

// ---------------------------------------------------------------------------

bool isMonochromeField(int f)
{
    return f == 0 || f == 1 || f == 2 || f == 6 || f == 7 || f == 8 || f == 12;
}

Colour colourFromText(const QString &text, Colour fallback)
{
    bool ok = false;
    const int v = QLocale::c().toInt(text.trimmed(), &ok);
    return ok ? v : fallback;
}

// Fills one 256-entry table per channel, so that apply needs three lookups per pixel. A tint
// channel of 128 means gain 1, 28 means 0 and 255 means 2.27. A tint of 0 is replaced by 108 in
// each channel, gain 0.8, which turns 200 into 160. Clearing a channel overrides its gain.
Tint::Tint(Colour tint, bool clearRed, bool clearGreen, bool clearBlue, bool monochrome)
{
    if (tint == 0)
        tint = makeColour(108, 108, 108);
    double gain[3] = {(redOf(tint) - 128) / 100.0 + 1, (greenOf(tint) - 128) / 100.0 + 1,
                      (blueOf(tint) - 128) / 100.0 + 1};
    if (monochrome) {
        // One common gain for the three channels keeps grey pixels grey. Medium grey is marked as
        // leaving pixels unchanged in this mode alone.
        const double average = (gain[0] + gain[1] + gain[2]) / 3;
        gain[0] = gain[1] = gain[2] = average;
        mIdentity = tint == colours::Gray;
    }
    const bool clear[3] = {clearRed, clearGreen, clearBlue};
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            // Gains below zero (channel values under 28) would give negative
            // channels; they stop at 0.
            mTable[c][v] = clear[c] ? 0 : quint8(std::clamp(roundHalfEven(v * gain[c]), 0, 255));
        }
    }
}

Colour Tint::apply(Colour pixel) const
{
    if (mIdentity)
        return pixel;
    return makeColour(mTable[0][redOf(pixel)], mTable[1][greenOf(pixel)], mTable[2][blueOf(pixel)]);
}

// The court row overrides the settings colour by colour. 0 counts as not set and falls back to the
// state, so black, which is 0, cannot be chosen in the row. The colours sit in the columns
// thickness, rotation, arrow and color.
FieldColours fieldColoursOf(const RenderState &state, const PartsDataSet &parts, int drawing)
{
    FieldColours c;
    if (const PartRow *court = courtOf(parts, drawing)) {
        c.border = court->thickness;
        c.court = court->rotation;
        c.third = court->arrow;
        c.fourth = court->color;
    }
    if (c.border == 0)
        c.border = state.border;
    if (c.court == 0)
        c.court = state.court;
    if (c.third == 0)
        c.third = state.third;
    if (c.fourth == 0)
        c.fourth = state.fourth;
    return c;
}

QString fieldSetBitmap(const QString &programFolder, const QString &setName, int fieldNumber, double s)
{
    // The name comes from play files: only a plain folder name of the
    // program folder may select a set, never a path leading elsewhere.
    if (setName.isEmpty() || programFolder.isEmpty() || setName.contains(u'/') || setName.contains(u'\\')
        || setName == QLatin1String(".") || setName == QLatin1String("..") || setName.contains(QChar(0)))
        return QString();
    const QString folder = programFolder + (programFolder.endsWith('/') ? "" : "/") + setName + '/';
    // Tries the largest picture first: field 3 of a set "Club" at scale 2 looks for Club-03-2.bmp,
    // then Club-03-1.bmp, in the folder Club. An empty result sends drawField to the built-in
    // template.
    for (int k = std::max(1, roundHalfEven(s)); k >= 1; --k) {
        const QString file = QStringLiteral("%1%2-%3-%4.bmp")
                                 .arg(folder, setName)
                                 .arg(fieldNumber, 2, 10, QLatin1Char('0'))
                                 .arg(k);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

QString previewFieldSetName(const ParamDataSet &params)
{
    // The set name is the parameter's text followed by its number, so "Club" and 2 give "Club2".
    // With the flag off the name is empty, and fieldSetBitmap then finds nothing.
    const ParamValue plugin = ReadParam(params, keys::Plugin);
    if (!plugin.flag)
        return QString();
    return plugin.text + QString::number(plugin.number);
}

void drawField(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int fieldNumber, int drawing,
               double s)
{
    // A drawing number above 0 takes the set name from its court row, and without such a row the
    // name is empty. Other numbers use the preview set of the state and get no shapes.
    const PartRow *court = drawing > 0 ? courtOf(parts, drawing) : nullptr;
    const QString setName = drawing > 0 ? (court ? court->tekst : QString()) : state.previewFieldSet;
    const QString bitmapFile = fieldSetBitmap(state.programFolder, setName, fieldNumber, s);
    if (!bitmapFile.isEmpty()) {
        QImage bitmap(bitmapFile);
        // A file that exists but cannot be loaded falls through to the built-in template.
        if (!bitmap.isNull()) {
            const QRect clip = canvas.clipRect();
            // The picture is stretched over the clip rectangle. clipRect gives inclusive right and
            // bottom edges and stretchDraw takes exclusive ones, hence the + 1.
            canvas.stretchDraw(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1,
                               bitmap.convertToFormat(QImage::Format_RGB32));
            state.monochrome = !isColouredTemplate(fieldNumber);
            drawShapes(canvas, state, parts, drawing, s);
            leaveFieldPen(canvas, s);
            return;
        }
    }
    paintField(canvas, state, &parts, fieldNumber, drawing, fieldColoursOf(state, parts, drawing), s);
}

// Paints template 3 without a dataset, so no shapes appear. third and fourth are passed on as they
// come, since painting a template reads border and court alone.
void drawFieldPreview(Canvas &canvas, RenderState &state, const FieldColours &colours, double s)
{
    FieldColours c = colours;
    if (c.border == 0)
        c.border = state.border;
    if (c.court == 0)
        c.court = state.court;
    paintField(canvas, state, nullptr, 3, -1, c, s);
}

// Returns false when the drawing has no ellipse or polygon rows. Rows are sorted into two lists
// first, so ellipses lie below polygons whatever their order in the data. The old clip is put back
// after each shape, but pen and brush stay changed.
bool drawShapes(Canvas &canvas, const RenderState &state, const PartsDataSet &parts, int drawing, double s)
{
    if (drawing <= 0)
        return false;
    const auto [first, last] = parts.drawingRange(drawing);
    std::vector<PartRow> ellipses;
    std::vector<PartRow> polyRecords;
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        const QString type = e.Type.toLower();
        if (type == QLatin1String("ellipse"))
            ellipses.push_back(e);
        else if (type == QLatin1String("poly") || type == QLatin1String("ppoly"))
            polyRecords.push_back(e);
    }
    if (ellipses.empty() && polyRecords.empty())
        return false;

    const QRect oldClip = canvas.clipRect();
    const QRect imageRect(0, 0, canvas.width(), canvas.height());
    // Untinted fills and outlines are cut at the field's edge: at scale 2 the clip runs from pixel
    // 2 to 735 in x, as fx2 = 736 is exclusive.
    const int fx1 = roundHalfEven(s), fy1 = roundHalfEven(s);
    const int fx2 = roundHalfEven(368 * s), fy2 = roundHalfEven(464 * s);
    auto clipToField = [&] { canvas.setClipRect(fx1, fy1, fx2, fy2); };
    auto restoreClip = [&] {
        if (oldClip == imageRect)
            canvas.clearClipRect();
        else
            canvas.setClipRect(oldClip.left(), oldClip.top(), oldClip.right() + 1, oldClip.bottom() + 1);
    };
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenMode(Canvas::PenMode::Copy);

    for (const PartRow &e : ellipses) {
        const ShapeStyle st = styleOf(e, state, s);
        const int x1 = scaled(s, e.x1), y1 = scaled(s, e.y1), x2 = scaled(s, e.x2), y2 = scaled(s, e.y2);
        if (st.tinted) {
            const QRect area = tintArea(e.x1, e.y1, e.x2, e.y2, s, imageRect);
            Mask mask = makeMask(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                                 area);
            if (!mask.image.isNull()) {
                // This canvas lives in its own block, so its painter has ended before applyTint
                // reads the mask.
                Canvas m(mask.image);
                const int ox = mask.origin.x(), oy = mask.origin.y();
                m.setPenColour(colours::Black);
                if (mask.whole) {
                    // The edge is drawn, flooded from the centre up to that black edge, then drawn
                    // again. In a tiny ellipse the centre may already be black, and floodFill then
                    // does nothing.
                    m.setBrushStyle(Canvas::BrushStyle::Clear);
                    m.ellipse(x1 - ox, y1 - oy, x2 - ox, y2 - oy);
                    m.setBrushStyle(Canvas::BrushStyle::Solid);
                    m.setBrushColour(colours::Black);
                    m.floodFill((x1 + x2) / 2 - ox, (y1 + y2) / 2 - oy, colours::Black);
                    m.setBrushStyle(Canvas::BrushStyle::Clear);
                    m.ellipse(x1 - ox, y1 - oy, x2 - ox, y2 - oy);
                } else {
                    // The centre may lie outside the cut mask, so no flood
                    // fill: the ellipse is filled as it is drawn.
                    m.setBrushStyle(Canvas::BrushStyle::Solid);
                    m.setBrushColour(colours::Black);
                    m.ellipse(x1 - ox, y1 - oy, x2 - ox, y2 - oy);
                }
            }
            if (!mask.image.isNull())
                applyTint(canvas.image(), mask.image, mask.origin, area, st.tint);
            clipToField();
        } else {
            clipToField();
            canvas.setPenWidth(1);
            // The pen takes the fill colour too, so the edge pixels are filled even when no
            // outline follows.
            canvas.setPenColour(st.fill);
            canvas.setBrushColour(st.fill);
            canvas.setBrushStyle(Canvas::BrushStyle::Solid);
            canvas.ellipse(x1, y1, x2, y2);
        }
        outlineShape(canvas, st, [&] { canvas.ellipse(x1, y1, x2, y2); });
        restoreClip();
    }

    // Polygons: runs of "poly" records closed by a "ppoly" record that
    // carries the style.
    QList<QPoint> vertices;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const PartRow &e : polyRecords) {
        // An empty list marks the start of a polygon, where the bounds restart from its first
        // point. They stay in logical units for tintArea, while vertices holds scaled pixels for
        // drawing and the mask.
        if (vertices.isEmpty()) {
            minX = maxX = e.x1;
            minY = maxY = e.y1;
        }
        minX = std::min<int>(minX, e.x1);
        maxX = std::max<int>(maxX, e.x1);
        minY = std::min<int>(minY, e.y1);
        maxY = std::max<int>(maxY, e.y1);
        // The closing row adds a vertex as well, so poly, poly, ppoly makes a triangle. A run
        // still open when the rows end is not drawn.
        vertices.append(QPoint(scaled(s, e.x1), scaled(s, e.y1)));
        if (e.Type.compare(QLatin1String("ppoly"), Qt::CaseInsensitive) != 0)
            continue;
        if (vertices.size() < 3) { // broken: DeleteBrokenPolygons removes these
            vertices.clear();
            continue;
        }
        const ShapeStyle st = styleOf(e, state, s);
        if (st.tinted) {
            const QRect area = tintArea(minX, minY, maxX, maxY, s, imageRect);
            Mask mask = makeMask(QPolygon(vertices).boundingRect(), area);
            if (!mask.image.isNull()) {
                Canvas m(mask.image);
                QList<QPoint> local = vertices;
                for (QPoint &p : local)
                    p -= mask.origin;
                m.setPenColour(colours::Black);
                m.setBrushColour(colours::Black);
                // The polygon fill needs no starting point inside, so a cut mask and a whole one
                // are drawn alike.
                m.polygon(local);
            }
            if (!mask.image.isNull())
                applyTint(canvas.image(), mask.image, mask.origin, area, st.tint);
            clipToField();
        } else {
            clipToField();
            canvas.setPenWidth(1);
            canvas.setPenColour(st.fill);
            canvas.setBrushColour(st.fill);
            canvas.setBrushStyle(Canvas::BrushStyle::Solid);
            canvas.polygon(vertices);
        }
        outlineShape(canvas, st, [&] { canvas.polygon(vertices); });
        restoreClip();
        // Emptying the list lets the next row start a new polygon. It has to wait until the
        // outline is drawn, as the lambda refers to the same list.
        vertices.clear();
    }
    return true;
}

} // namespace pitchlore
