/*
 * Draws one element record onto a canvas: player symbols, balls, equipment, text boxes and single
 * straight line segments. drawElement lower-cases the record's type, reads its zoom, bundles the
 * lot in a Job and hands that to the routine for the type. Positions stay in sketch units until px
 * or scaled turns them into pixels. The canvas is shared state whose pen, brush and font settings
 * carry over between calls, so the order of settings matters; drawElement leaves the pen 1 pixel
 * wide. Some turned shapes take a detour through drawSmoothed, which calls drawElement once more
 * on an enlarged copy.
 */
#include "render/symbols.h"

#include "render/geometry.h"
#include "render/lines.h"
#include "render/rounding.h"
#include "store/elementtypes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace pitchlore {

namespace {

constexpr double Pi = std::numbers::pi;
const QString Arial = QStringLiteral("Arial");

// Everything one element's routines share.
struct Job
{
    // The references are borrowed from the arguments of drawElement, so a Job must not outlive
    // that call.
    Canvas &canvas;
    const RenderState &state;
    const PartRow &e;
    QString type; // lower-cased
    // Faded wins over both the element's own colours and the monochrome mode: the routines test it
    // last, or first where they return at once.
    bool faded;
    double s;
    // 1.0 is normal size. Offsets such as 11 - 11 * z shrink or grow a symbol about its middle, so
    // zooming does not move it on the field.
    double z; // zoom factor
};

int px(double v)
{
    return roundHalfEven(v);
}

bool isOffense(const QString &type)
{
    // The comparison is case-sensitive, so the type must already be lower-cased. A type that is
    // not listed, "triangf" and "crossf" included, takes the defense appearance in familyOf.
    static const QStringList offense{"circle", "otriangl", "ocross", "ochair", "osquare", "opop", "circlef"};
    return offense.contains(type);
}

const FamilyAppearance &familyOf(const Job &j)
{
    return isOffense(j.type) ? j.state.offense : j.state.defense;
}

// Fill of a player symbol: its own colour, else the family's; white on
// black-and-white fields.
Colour playerFill(const Job &j)
{
    if (j.state.monochrome)
        return colours::White;
    // A colour of 0 counts as "not set" here and falls through to the family's fill.
    return j.e.color != 0 ? j.e.color : familyOf(j).fill;
}

// Colour of outlines and numbers: the element's second colour when set.
Colour outlineColour(const Job &j)
{
    return j.e.color2 > 0 ? j.e.color2 : colours::Black;
}

Colour grayIfMonochrome(const Job &j, Colour c)
{
    return j.state.monochrome ? toGray(c) : c;
}

// Pen width wanted for outlines: Round(w) when w > 1.9 and wider than the
// width set, never below 1.
void widenPen(Canvas &c, double w)
{
    // The pen is only ever widened here, so a thicker pen set earlier survives. With s = 2
    // drawElement has set 2 pixels; a zoom of 1.5 asks for 3 and gets it, while a zoom of 0.5 asks
    // for 1 and leaves the 2.
    if (w > 1.9 && px(w) > c.penWidth())
        c.setPenWidth(px(w));
    if (c.penWidth() < 1)
        c.setPenWidth(1);
}

// One pixel more where the scale is noticeably above a whole number.
int widthWithFraction(int base, double s, int whole, double margin)
{
    // With s = 1.2 and whole = 1 the excess of 0.2 passes a margin of 0.05 and the width grows by
    // one. With s = 1.8 and whole = 2 the difference is negative and the base stays.
    return s - whole > margin ? base + 1 : base;
}

QPoint scaled(double x, double y, double s)
{
    return QPoint(px(x * s), px(y * s));
}

// ---------------------------------------------------------------------------
// Numbers and labels of circles, squares and triangles

enum class Shape { Circle, Square, Triangle };

// The defaults are placeholders; numberPlacement fills in all three values whenever it returns a
// placement.
struct Placement
{
    double x = 0;
    double y = 0;
    double fontFactor = 10; // font size in units of s*z
};

// Offsets of a shirt number from the symbol's corner, in units of z. 13 and
// 31 sit with their neighbours' group so that every shirt number shows.
std::optional<Placement> numberPlacement(Shape shape, int n)
{
    // Triangles need their own offsets because the room for digits lies low in the shape:
    // two-digit numbers start 9.4 or 11 units down, against 4 or 5 in circles and squares. Numbers
    // outside 1 to 31 have no placement, and the caller then writes nothing.
    const bool tri = shape == Shape::Triangle;
    if (n < 1 || n > 31)
        return std::nullopt;
    if (n <= 9)
        return tri ? Placement{8, 7, 10} : Placement{7, 3, 10};
    if (n <= 12)
        return tri ? Placement{5, 9.4, 8} : Placement{4, 4, 9};
    // From 13 up the font factor is 7 throughout and only the left offset varies, between 4 and 6
    // units, according to which digits the number has. A number missing from both lists of its
    // shape falls to the last return.
    auto in = [n](std::initializer_list<int> list) { return std::find(list.begin(), list.end(), n) != list.end(); };
    if (!tri) {
        if (in({13, 14, 15, 21, 22, 25, 26, 27, 29, 30, 31}))
            return Placement{5, 5, 7};
        if (in({16, 17, 28}))
            return Placement{6, 5, 7};
        return Placement{4, 5, 7}; // 18, 19, 20, 23, 24
    }
    if (in({13, 14, 15, 18, 21, 24, 29, 30, 31}))
        return Placement{5, 11, 7};
    if (in({16, 17, 22, 25, 26, 27, 28}))
        return Placement{6, 11, 7};
    return Placement{4, 11, 7}; // 19, 20, 23
}

// Tells whether a text of w by h pixels overruns the symbol, k being the pixels per zoomed unit.
// The pairs approximate a shape with cut corners: a text may be wide if it is low, or high if it
// is narrow. In a circle at k = 1, 16 by 12 fits, but 16 by 14 fails the 15 and 13 pair.
bool labelTooBig(Shape shape, int w, int h, double k)
{
    auto t = [k](double f) { return px(f * k); };
    if (shape != Shape::Triangle)
        return (w > t(17) && h > t(11)) || (w > t(15) && h > t(13)) || (w > t(13) && h > t(15)) || w > t(18);
    return (w > t(13) && h > t(5)) || (w > t(12) && h > t(6)) || (w > t(11) && h > t(7)) || (w > t(10) && h > t(8))
           || (w > t(9) && h > t(9)) || (w > t(8) && h > t(10)) || (w > t(7) && h > t(11));
}

} // namespace

// Shrinks the canvas font until the label fits the symbol and returns the size reached. The caller
// must have set the starting font, since the size is only lowered, and the canvas keeps the
// result. Squares are measured with the circle's limits. At s = 2 the steps are 2 points, for
// example 20, 18, 16.
int fitSymbolLabel(Canvas &canvas, const QString &label, bool triangle, double s, double z)
{
    const double k = s * z;
    // At scales below 0.5 Round(s) is 0: step by at least one point so the
    // loop always ends.
    const int step = std::max(1, px(s));
    const Shape shape = triangle ? Shape::Triangle : Shape::Circle;
    while (labelTooBig(shape, canvas.textWidth(label), canvas.textHeight(label), k) && canvas.fontSize() >= 1)
        canvas.setFontSize(canvas.fontSize() - step);
    return canvas.fontSize();
}

namespace {

// Writes the text inside a circle, square or triangle; f is the inset of the zoomed symbol from
// the element's corner. The record's text, cut to three characters, takes precedence over the
// number, and "##" suppresses both. With withLabel false the text is ignored, but a number from 1
// to 31 is still written.
void writeNumberOrLabel(const Job &j, Shape shape, double f, bool withLabel)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    const int number = j.e.Graphicnr;
    const QString numberText = QString::number(number);
    const QString tekst = withLabel ? j.e.tekst : QString();
    const QString label = tekst.isEmpty() ? numberText.left(3) : tekst.left(3);
    if (label == QLatin1String("##"))
        return;

    Colour fontColour = outlineColour(j);
    if (j.state.monochrome)
        fontColour = colours::Black;
    // This test comes after the monochrome one so that a faded number is silver on black-and-white
    // fields too.
    if (j.faded)
        fontColour = colours::Silver;
    c.setFont(Arial, px(10 * s * z));
    c.setFontColour(fontColour);
    c.setBrushStyle(Canvas::BrushStyle::Clear);

    const double x0 = j.e.x1 + f;
    const double y0 = j.e.y1 + f;
    // A text that spells the element's own number is placed as a number as well. Numbers use fixed
    // offsets instead of measured widths: 7 in a circle at x1 = 100, y1 = 50 with s and z at 1
    // starts at (107, 53). A Graphicnr of 0 without a text ends here with nothing written.
    if (label == numberText) {
        const std::optional<Placement> at = numberPlacement(shape, number);
        if (!at)
            return;
        // Single digits keep the size of 10 set above, which is also their font factor.
        if (number >= 10)
            c.setFontSize(px(at->fontFactor * s * z));
        c.textOut(px((x0 + at->x * z) * s), px((y0 + at->y * z) * s), numberText);
        return;
    }

    fitSymbolLabel(c, label, shape == Shape::Triangle, s, z);
    const int w = c.textWidth(label);
    const int h = c.textHeight(label);
    // For circles and triangles x0 + 11 * z comes to x1 + 11 at every zoom, because the inset in
    // x0 cancels the zoom; the label therefore stays centred.
    const int cx = px((x0 + 11 * z) * s);
    if (shape == Shape::Triangle) {
        // In a triangle the label stands on the base rather than at mid-height, where the sides
        // leave less room. Its bottom is put 21 zoomed units below the corner, and a single
        // character goes one unit lower still.
        int y = px(s * y0) + px(21 * s * z) - h;
        if (label.size() == 1)
            y += px(s * z);
        c.textOut(cx - px(w / 2.0), y, label);
    } else {
        const int cy = px((y0 + 11 * z) * s);
        c.textOut(cx - px((w + 1) / 2.0), cy - px((h + 1) / 2.0), label);
    }
}

// Pen and brush of a circle's or square's shape.
void setShapePenAndBrush(const Job &j)
{
    Canvas &c = j.canvas;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(j.faded ? colours::Silver : outlineColour(j));
    c.setBrushColour(playerFill(j));
    // A symbol that is faded or belongs to an unfilled family gets a clear brush, so whatever was
    // drawn beneath it shows through.
    c.setBrushStyle(familyOf(j).filled && !j.faded ? Canvas::BrushStyle::Solid : Canvas::BrushStyle::Clear);
}

void drawCircle(const Job &j, bool withLabel)
{
    // The ellipse spans 22 * z - 1 units: 21 at normal size, 10 at z = 0.5, where f is 5.5 and the
    // shape runs from x1 + 5.5 to x1 + 15.5.
    const double f = 11 - 11 * j.z;
    const double s = j.s;
    widenPen(j.canvas, s * j.z);
    setShapePenAndBrush(j);
    // A transparent element loses its shape but keeps its number or label, which is written
    // further down regardless.
    if (j.e.transparent == 0) {
        const QPoint a = scaled(j.e.x1 + f, j.e.y1 + f, s);
        const QPoint b = scaled(j.e.x1 + 21 - f, j.e.y1 + 21 - f, s);
        j.canvas.ellipse(a.x(), a.y(), b.x(), b.y());
    }
    writeNumberOrLabel(j, Shape::Circle, f, withLabel);
}

void drawSquare(const Job &j)
{
    const double f = 10.5 - 10.5 * j.z;
    const double s = j.s;
    widenPen(j.canvas, s);
    setShapePenAndBrush(j);
    if (j.e.transparent == 0) {
        // The square's sides are 19 * z units, slightly less than the 21-unit box that f insets
        // for the text. At normal size it runs from x1 + 1 to x1 + 20. Its pen follows the scale
        // alone, not the zoom.
        const double lo = 10.5 - 9.5 * j.z;
        const double hi = 10.5 + 9.5 * j.z;
        const QPoint a = scaled(j.e.x1 + lo, j.e.y1 + lo, s);
        const QPoint b = scaled(j.e.x1 + hi, j.e.y1 + hi, s);
        j.canvas.rectangle(a.x(), a.y(), b.x(), b.y());
    }
    writeNumberOrLabel(j, Shape::Square, f, true);
}

void drawTriangle(const Job &j, bool withLabel)
{
    Canvas &c = j.canvas;
    const double f = 11 - 11 * j.z;
    const double s = j.s;
    const QList<QPoint> corners{scaled(j.e.x1 + 11, j.e.y1 + f, s), scaled(j.e.x1 + 21 - f, j.e.y1 + 21 - f, s),
                                scaled(j.e.x1 + f, j.e.y1 + 21 - f, s)};
    c.setPenStyle(Canvas::PenStyle::Solid);
    if (familyOf(j).filled && !j.faded) {
        // The triangle is painted in two passes: first the area, with a 1-pixel pen in the fill
        // colour, then the outline on top. The old width is put back in between because widenPen
        // compares against the current one and would otherwise start from 1.
        const int width = c.penWidth();
        const Colour fill = playerFill(j);
        c.setPenWidth(1);
        c.setPenColour(fill);
        c.setBrushColour(fill);
        c.setBrushStyle(Canvas::BrushStyle::Solid);
        if (j.e.transparent == 0)
            c.polygon(corners);
        c.setPenWidth(width);
    }
    widenPen(c, s * j.z);
    Colour outline = j.state.monochrome ? colours::Black : outlineColour(j);
    if (j.faded)
        outline = colours::Silver;
    c.setPenColour(outline);
    // A polyline does not close itself, so the first corner is repeated to draw the third side.
    if (j.e.transparent == 0)
        c.polyline({corners[0], corners[1], corners[2], corners[0]});
    writeNumberOrLabel(j, Shape::Triangle, f, withLabel);
}

// ---------------------------------------------------------------------------
// Crosses

void drawNumberedCross(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    const double cx = j.e.x1 + 10, cy = j.e.y1 + 10;
    // Here the element's first colour paints the strokes and the second one the number, unlike the
    // filled symbols, where the first is the fill.
    Colour pen = (j.e.color == 0 || j.state.monochrome) ? colours::Black : j.e.color;
    Colour font = j.state.monochrome ? colours::Black : outlineColour(j);
    if (j.faded)
        pen = font = colours::Silver;
    widenPen(c, s * z);
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(pen);
    c.setFont(Arial, px(9 * s * z));
    c.setFontColour(font);

    const int number = j.e.Graphicnr;
    const QString numberText = QString::number(number);
    QString label = j.e.tekst.isEmpty() ? numberText.left(3) : j.e.tekst.left(3);
    if (label.isEmpty())
        label = QStringLiteral("##");
    const bool isNumber = label == numberText;
    // Decides between two shapes. Without a text the cross is symmetric, 8 units each way from its
    // middle. With one, the strokes move up and left and shorten on the right, leaving room for
    // the label that starts 5 units right of the middle. At x1 = 100 and normal size the strokes
    // then span 100 to 116 and the label begins at 115.
    const bool nothingToWrite = label == QLatin1String("##") || (isNumber && (number < 1 || number > 31));
    auto line = [&](double ax, double ay, double bx, double by) {
        const QPoint a = scaled(cx + ax * z, cy + ay * z, s);
        const QPoint b = scaled(cx + bx * z, cy + by * z, s);
        c.line(a.x(), a.y(), b.x(), b.y());
    };
    if (nothingToWrite) {
        line(-8, -8, 8, 8);
        line(8, -8, -8, 8);
        return;
    }
    line(-10, -10, 4, 4);
    line(6, -10, -10, 6);
    c.setBrushStyle(Canvas::BrushStyle::Clear);
    const QPoint at = scaled(cx + 5 * z, cy - 3 * z, s);
    c.textOut(at.x(), at.y(), label);
}

void drawPlainCross(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    widenPen(c, s);
    Colour pen = grayIfMonochrome(j, j.e.color);
    if (j.faded)
        pen = colours::Silver;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(pen);
    const double cx = j.e.x1 + 10, cy = j.e.y1 + 10;
    const QPoint a = scaled(cx - 8 * z, cy - 8 * z, s), b = scaled(cx + 8 * z, cy + 8 * z, s);
    const QPoint d = scaled(cx + 8 * z, cy - 8 * z, s), e = scaled(cx - 8 * z, cy + 8 * z, s);
    c.line(a.x(), a.y(), b.x(), b.y());
    c.line(d.x(), d.y(), e.x(), e.y());
    c.setPenWidth(1);
}

// ---------------------------------------------------------------------------
// Chairs

// The shirt number turned with the chair: written on its own bitmap without
// font smoothing, turned, and its pure black pixels copied over.
void drawChairNumber(const Job &j, Colour colour)
{
    const int number = j.e.Graphicnr;
    if (number < 1 || number > 31)
        return;
    const double s = j.s;
    // The bitmap has a fixed side of 21 units whatever the zoom, so the digits stop growing at
    // 1.35 even when the chair itself is larger.
    const double zz = std::min(j.z, 1.35);
    const int side = px(21 * s);
    if (side < 1)
        return;
    QImage bitmap(side, side, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        Canvas b(bitmap);
        // Smoothed glyphs would have gray edge pixels, and the copy loop below, which takes pure
        // black only, would drop them and leave thin, broken digits.
        b.setFontSmoothing(false);
        b.setBrushStyle(Canvas::BrushStyle::Clear);
        b.setFontColour(colours::Black);
        const QString text = QString::number(number);
        if (number < 10) {
            b.setFont(Arial, px(9 * s * zz));
            b.textOut(px(s * (10.5 - 3.5 * zz)), px(s * (10.5 - 10 * zz)), text);
        } else {
            b.setFont(Arial, px(7 * s * zz));
            b.textOut(px(s * (10.5 - 5.95 * zz)), px(s * (12.5 - 10 * zz)), text);
        }
    }
    // The canvas on the bitmap is gone by now, its scope having closed, so the pixels can be
    // worked on directly. The angle is handed over in radians as a full turn less the rotation: 90
    // degrees becomes 270 degrees, or 1.5 Pi.
    rotateBitmap(bitmap, px(bitmap.width() / 2.0), px(bitmap.height() / 2.0), 2 * Pi - j.e.rotation * Pi / 180);
    const int ox = px(s * j.e.x1);
    const int oy = px(s * j.e.y1);
    for (int y = 1; y < bitmap.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(bitmap.constScanLine(y));
        for (int x = 1; x < bitmap.width(); ++x) {
            // The mask drops the top byte, which is 0xFF in Format_RGB32 pixels and would make a
            // comparison with 0 fail. White pixels are skipped, so the seat colour stays visible
            // around the digits.
            if ((row[x] & 0xFFFFFF) == 0)
                j.canvas.setPixel(ox + x, oy + y, colour); // the canvas skips what lies outside
        }
    }
}

void drawChair(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    const double bx = j.e.x1 + 10.5, by = j.e.y1 + 10.5;
    const int cx = px(bx * s), cy = px(s * by);
    const int rotation = j.e.rotation;
    // Offsets are given from the chair's middle in zoomed units and turned about that middle in
    // pixels. Every point goes through this one lambda, so legs and seat stay joined at any
    // rotation.
    auto at = [&](double ox, double oy) { return rotateAbout(cx, cy, (bx + ox * z) * s, (by + oy * z) * s, rotation); };

    Colour pen = j.state.monochrome ? colours::Black : outlineColour(j);
    if (j.faded)
        pen = colours::Silver;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(pen);
    for (double legX : {-9.5, 9.5}) {
        const QPoint a = at(legX, 10.5), b = at(legX, -4.5);
        c.line(a.x(), a.y(), b.x(), b.y());
    }
    c.setBrushColour(playerFill(j));
    c.setBrushStyle(familyOf(j).filled && !j.faded ? Canvas::BrushStyle::Solid : Canvas::BrushStyle::Clear);
    // Both seats span 15 by 18 units; the "ochair" one has its two far corners cut off by 5 units,
    // which tells it apart from the plain rectangle.
    if (j.type == QLatin1String("ochair"))
        c.polygon({at(-2.5, -13.5), at(2.5, -13.5), at(7.5, -8.5), at(7.5, 4.5), at(-7.5, 4.5), at(-7.5, -8.5)});
    else
        c.polygon({at(-7.5, -13.5), at(7.5, -13.5), at(7.5, 4.5), at(-7.5, 4.5)});
    drawChairNumber(j, pen);
}

// ---------------------------------------------------------------------------
// Pops

void drawPop(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    const double bx = j.e.x1 + 10.5, by = j.e.y1 + 10.5;
    const int cx = px(bx * s), cy = px(s * by);
    Colour colour = j.e.color != 0 ? j.e.color : familyOf(j).fill;
    Colour font = outlineColour(j);
    // A white pop on white would vanish.
    const Colour under = c.pixel(cx, cy);
    if (j.state.monochrome || (under == colours::White && colour == colours::White))
        colour = font = colours::Black;
    if (j.faded)
        colour = font = colours::Silver;

    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenWidth(px(3 * s));
    c.setPenColour(colour);
    c.setBrushColour(colour);
    c.setBrushStyle(Canvas::BrushStyle::Solid);
    // The cap is an arc around a point 7.5 zoomed units from the pop's middle, and both that point
    // and the arc's end angles follow the rotation. It covers 140 degrees, from 20 to 160 past the
    // rotation.
    const QPoint capCentre = rotateAbout(cx, cy, bx * s, (by - 7.5 * z) * s, j.e.rotation);
    drawArc(c, capCentre.x(), capCentre.y(), 10 * s * z, j.e.rotation + 20, j.e.rotation + 160);

    c.setPenWidth(1);
    fillSmallCircle(c, cx, cy, px(6 * s * z));

    const int number = j.e.Graphicnr;
    if (number >= 1 && number <= 30 && j.e.tekst != QLatin1String("##")) {
        c.setFont(Arial, px(9 * s * z));
        c.setFontColour(font);
        c.setBrushStyle(Canvas::BrushStyle::Clear);
        // The number is placed with scaled and not with rotateAbout: it stays upright in the same
        // spot however the pop is turned.
        const QPoint at = scaled(bx + 6.5 * z, by + 3.5 * z, s);
        c.textOut(at.x(), at.y(), QString::number(number));
    }
}

// ---------------------------------------------------------------------------
// Balls, coach and equipment

void drawBall(const Job &j, bool full, int x1, int y1)
{
    // The position comes in as parameters, not from the record, so that drawRack can place several
    // balls with one Job. Colours still come from the record, and the zoom is not applied.
    Canvas &c = j.canvas;
    const double s = j.s;
    const Colour colour = j.e.color;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setBrushStyle(Canvas::BrushStyle::Solid);
    if (!full) {
        c.setBrushColour(colours::White);
        c.setPenColour(j.state.monochrome ? colours::Black : colour);
    } else {
        c.setBrushColour(j.state.monochrome ? colours::Black : colour);
        c.setPenColour(colours::Black);
    }
    if (j.faded) {
        c.setPenColour(colours::Silver);
        if (full)
            c.setBrushColour(colours::Silver);
        else
            c.setBrushStyle(Canvas::BrushStyle::Clear);
    }
    // From s = 4 up the ball is a true ellipse 8 units across. Below that it goes to the
    // small-circle helpers with a radius of px(3 * s), for example 3 pixels at s = 1.
    if (3 * s >= 12) {
        const QPoint a = scaled(x1 + 7, y1 + 7, s), b = scaled(x1 + 15, y1 + 15, s);
        c.ellipse(a.x(), a.y(), b.x(), b.y());
        return;
    }
    const int cx = px((2.0 * x1 + 21) * s / 2), cy = px((2.0 * y1 + 21) * s / 2);
    // A faded open ball has to let the background through, so it takes the outline helper instead
    // of the filling one.
    if (j.faded && !full)
        drawSmallCircle(c, cx, cy, px(3 * s));
    else
        fillSmallCircle(c, cx, cy, px(3 * s));
}

void drawCoach(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s, z = j.z;
    Colour colour = grayIfMonochrome(j, j.e.color);
    if (j.faded)
        colour = colours::Silver;
    c.setFont(Arial, px(15 * s * z));
    c.setFontColour(colour);
    c.setBrushStyle(Canvas::BrushStyle::Clear);
    // The offsets shrink with the zoom to keep the letter around the box's middle: 4 units from x1
    // at normal size, 7.25 at z = 0.5.
    c.textOut(px(s * (j.e.x1 + 10.5 - 6.5 * z)), px(s * (j.e.y1 + 10.5 - 10.5 * z)), QStringLiteral("C"));
}

Colour equipmentColour(const Job &j)
{
    if (j.faded)
        return colours::Silver;
    // Goals and racks turn plain black in monochrome, not the gray shade that grayIfMonochrome
    // would give.
    return j.state.monochrome ? colours::Black : j.e.color;
}

void drawGoal(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s;
    // Adds half a turn while keeping the angle at 360 or below: 90 gives 270, 270 gives 90. As the
    // net is laid out above the goal line, a goal with rotation 0 ends up with its net below the
    // line.
    const int angle = j.e.rotation + 180 > 360 ? j.e.rotation - 180 : j.e.rotation + 180;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(equipmentColour(j));
    c.setPenWidth(std::max(1, px(2 * s)));
    const double bx = j.e.x1 + 10.5, by = j.e.y1 + 10.5;
    const int cx = px(bx * s), cy = px(s * by);
    auto at = [&](double x, double y) { return rotateAbout(cx, cy, x * s, y * s, angle); };
    const QPoint a = at(j.e.x1 - 3, by), b = at(j.e.x1 + 24, by);
    c.line(a.x(), a.y(), b.x(), b.y());
    // The net is an open shape of three sides; the 27-unit goal line drawn before it closes the
    // mouth and sticks out on both sides.
    c.polyline({at(j.e.x1 + 1, by), at(j.e.x1 + 1, j.e.y1 + 3.5), at(j.e.x1 + 20, j.e.y1 + 3.5), at(j.e.x1 + 20, by)});
}

void drawRack(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s;
    const int x1 = j.e.x1, y1 = j.e.y1;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(equipmentColour(j));
    c.setBrushColour(colours::Black);
    c.setBrushStyle(Canvas::BrushStyle::Solid);
    c.setPenWidth(widthWithFraction(px(2 * s), s, px(s), 0.05));
    auto p = [s](double x, double y) { return scaled(x, y, s); };
    c.polyline({p(x1 + 1, y1 + 3), p(x1 + 1, y1 + 19), p(x1 + 21, y1 + 19), p(x1 + 21, y1 + 3)});
    for (const auto &[from, to] : {std::pair{p(x1, y1 + 3), p(x1 + 4, y1 + 3)}, std::pair{p(x1 + 18, y1 + 3), p(x1 + 22, y1 + 3)}})
        c.line(from.x(), from.y(), to.x(), to.y());
    // The rack's frame is done, so the pen is narrowed for the balls. A fraction above 0.1 rounds
    // the width up: s = 1.2 gives 2 pixels, s = 1.05 gives 1. Later balls paint over earlier ones
    // where they touch.
    c.setPenWidth(s - truncToInt(s) > 0.1 ? truncToInt(s) + 1 : std::max(1, px(s)));
    drawBall(j, false, x1 - 4, y1 - 3);
    drawBall(j, true, x1 - 3, y1 + 3);
    drawBall(j, false, x1 + 5, y1 + 4);
    drawBall(j, true, x1 + 4, y1 - 3);
}

void drawCone(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s;
    Colour colour = (j.e.color == 0 || j.state.monochrome) ? colours::Black : j.e.color;
    if (j.faded)
        colour = colours::Silver;
    c.setPenStyle(Canvas::PenStyle::Solid);
    c.setPenColour(colour);
    c.setBrushColour(colour);
    c.setBrushStyle(Canvas::BrushStyle::Solid);
    c.setPenWidth(widthWithFraction(c.penWidth(), s, px(s), 0.05));
    const double x1 = j.e.x1, y1 = j.e.y1;
    auto p = [s](double x, double y) { return scaled(x, y, s); };
    auto body = [&](QPoint t1, QPoint t2, QPoint t3, QPoint r1, QPoint r2) {
        c.polygon({t1, t2, t3});
        c.rectangle(r1.x(), r1.y(), r2.x(), r2.y());
    };
    const int size = j.e.Graphicnr;
    // Holds for scales close to 1. There the two smaller cones use coordinates set by hand in
    // whole units; at other scales they are computed from the factor q. The exact cases must be
    // tested before the general one.
    const bool atTen = px(10 * s) == 10;
    if (size == 1) {
        body(p(x1 + 11, y1 + 1), p(x1 + 16, y1 + 20), p(x1 + 6, y1 + 20), p(x1 + 3, y1 + 19), p(x1 + 20, y1 + 21));
    } else if (size == 2 && atTen) {
        body(p(x1 + 11, y1 + 3), p(x1 + 15, y1 + 18), p(x1 + 7, y1 + 18), p(x1 + 5, y1 + 17), p(x1 + 18, y1 + 19));
    } else if (size == 3 && atTen) {
        body(p(x1 + 11, y1 + 6), p(x1 + 13, y1 + 16), p(x1 + 9, y1 + 16), p(x1 + 7, y1 + 17), p(x1 + 16, y1 + 18));
    } else if (size == 2 || size == 3) {
        // The factor shrinks the large cone about (x1 + 10, y1 + 10). For size 2 the tip lands at
        // x1 + 10.75, y1 + 3.25, close to the 11 and 3 used near scale 1. A size other than 1, 2
        // or 3 draws nothing.
        const double q = size == 2 ? 0.75 : 0.5;
        const double vx = x1 + 10, vy = y1 + 10;
        body(p(vx + q, vy - 9 * q), p(vx + 6 * q, vy + 10 * q), p(vx - 4 * q, vy + 10 * q), p(vx - 7 * q, vy + 9 * q),
             p(vx + 10 * q, vy + 11 * q));
    }
}

// ---------------------------------------------------------------------------
// Texts

Colour textColourOf(const QString &decimal, Colour fallback)
{
    bool ok = false;
    const int v = decimal.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

int lineStep(const Canvas &c)
{
    return std::abs(px(1.1 * c.fontHeight()));
}

int widestLine(const Canvas &c, const QStringList &lines)
{
    int w = 0;
    for (const QString &l : lines)
        w = std::max(w, c.textWidth(l));
    return w;
}

void drawText(const Job &j)
{
    Canvas &c = j.canvas;
    const double s = j.s;
    const PartRow &e = j.e;
    const QStringList lines = e.tekst.split(QStringLiteral("\r\n"));

    // In a text record thickness holds the font size and arrow is a font argument, not a line
    // ending. Width and height are measured at this unscaled size, so the frame below can be
    // computed in sketch units and then scaled.
    c.setFont(e.fontname, e.thickness, e.arrow);
    const int w = widestLine(c, lines);
    const int h = int(lines.size()) * lineStep(c);

    // Frame and background.
    c.setPenWidth(std::max(1, px(s)));
    // A negative second colour means no frame. The background rectangle is still painted, with the
    // pen switched off.
    if (e.color2 < 0) {
        c.setPenColour(colours::White);
        c.setPenStyle(Canvas::PenStyle::Clear);
    } else {
        c.setPenStyle(Canvas::PenStyle::Solid);
        c.setPenColour(j.faded ? colours::Gray : grayIfMonochrome(j, e.color2));
    }
    c.setBrushColour(grayIfMonochrome(j, textColourOf(e.extra4, colours::White)));
    c.setBrushStyle(e.transparent == 1 || j.faded ? Canvas::BrushStyle::Clear : Canvas::BrushStyle::Solid);
    const QPoint a = scaled(e.x1 - 3, e.y1 - 3, s), b = scaled(e.x1 + w + 4, e.y1 + h + 4, s);
    c.rectangle(a.x(), a.y(), b.x(), b.y());
    c.setPenStyle(Canvas::PenStyle::Solid);

    c.setFontColour(j.faded ? colours::Silver : grayIfMonochrome(j, e.color));
    // Glyph widths do not grow evenly with the font size, so the size is searched for rather than
    // multiplied. If 20 gives 79 pixels and 21 gives 83 for a target of 80, the loop stops at 21
    // and the step back yields 20. Blank text is left out, since an empty line has no width and
    // would run the search up to its cap.
    if (s != 1 && !e.tekst.trimmed().isEmpty()) {
        // The largest size whose widest line still fits the scaled width.
        const int target = px(s * w);
        int size = 1;
        c.setFontSize(size);
        while (target >= widestLine(c, lines) && size < 4096)
            c.setFontSize(++size);
        c.setFontSize(std::max(1, size - 1));
    }
    const int x = px(s * e.x1);
    int y = px(s * e.y1);
    // Measured again because the font may have changed since the frame was computed.
    const int step = lineStep(c);
    for (const QString &l : lines) {
        c.textOut(x, y, l);
        y += step;
    }
}

// ---------------------------------------------------------------------------
// Direction mark and smoothing

void drawDirectionMark(const Job &j)
{
    const PartRow &e = j.e;
    const double r = e.rotation * Pi / 180;
    // The mark runs 21 units from the symbol's middle, with 0 degrees pointing up and angles
    // growing clockwise: rotation 0 ends at (x1 + 11, y1 - 10), rotation 90 at (x1 + 32, y1 + 11).
    const int x2 = px(e.x1 + 11 + 21 * std::sin(r));
    const int y2 = px(e.y1 + 11 - 21 * std::cos(r));
    // "ploop" with arrow 0 carries the head; a plain "loop" has none.
    const bool head = e.arrow == 2;
    drawSegment(j.canvas, j.state, head ? QStringLiteral("ploop") : QStringLiteral("loop"), e.x1 + 11, e.y1 + 11, x2,
                y2, j.faded, j.s, colours::Black, 0, e.thickness);
}

// Shots are always drawn as chains; back and fast lines draw nothing.
bool isStraightSegmentType(const QString &type)
{
    static const QStringList types{"loop", "ploop", "pass", "ppass", "dribbel", "pdribbel", "screen", "pscreen"};
    return types.contains(type);
}

bool awayFromRightAngles(int rotation)
{
    for (int k : {0, 90, 180, 270, 360}) {
        // Within 2 degrees of a right angle the edges run nearly along the pixel rows and need no
        // softening: 88 is refused, 87 accepted.
        if (std::abs(rotation - k) <= 2)
            return false;
    }
    return true;
}

bool wantsSmoothing(const RenderState &state, const PartRow &e, const QString &type, double s)
{
    // An x2 of -1 is the mark drawSmoothed puts on its enlarged copy. Without this test the nested
    // drawElement call could ask for smoothing again.
    if (!state.smoothing || e.x2 == -1 || s < 0.88 || s > 2)
        return false;
    if (type == QLatin1String("opop") || type == QLatin1String("dpop") || type == QLatin1String("goal")
        || type == QLatin1String("pylon"))
        return true;
    return (type == QLatin1String("ochair") || type == QLatin1String("dchair")) && awayFromRightAngles(e.rotation);
}

// Each pixel becomes an f x f block.
QImage replicatePixels(const QImage &source, int f)
{
    QImage out(source.width() * f, source.height() * f, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *first = reinterpret_cast<QRgb *>(out.scanLine(y * f));
        for (int x = 0; x < source.width(); ++x)
            std::fill_n(first + x * f, f, src[x]);
        // Only the first row of each block is built pixel by pixel; the other f - 1 rows are
        // copies of it. The source must have 32-bit pixels, as its rows are read as QRgb.
        for (int k = 1; k < f; ++k)
            std::copy_n(first, out.width(), reinterpret_cast<QRgb *>(out.scanLine(y * f + k)));
    }
    return out;
}

// Draws the element f times larger on a copy of its surroundings and
// box-averages it back, which gives turned shapes soft edges.
void drawSmoothed(Canvas &canvas, const RenderState &state, const PartRow &element, bool faded, double s)
{
    // Small scales get the finer enlargement. At s = 1 and x1 = 100 the window starts at pixel 85
    // and is 60 wide, the work image is 240 wide, and the element is drawn in it at scale 4.
    const int f = s <= 1.11 ? 4 : 2;
    const int side = px(60 * s);
    const int left = px(s * (element.x1 - 15));
    const int top = px(s * (element.y1 - 15));
    if (side < 1)
        return;

    QImage window(side, side, QImage::Format_RGB32);
    window.fill(Qt::white);
    const QImage &image = canvas.image();
    // Near an edge of the image only the overlap is copied. With left = -10, area.left() is 0 and
    // the pixels go into the window from column 10 on; the columns before it stay white and are
    // not drawn back.
    const QRect area = QRect(left, top, side, side).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(image.constScanLine(y)) + area.left(), area.width(),
                    reinterpret_cast<QRgb *>(window.scanLine(y - top)) + (area.left() - left));

    QImage large = replicatePixels(window, f);
    {
        Canvas big(large);
        big.setPenWidth(canvas.penWidth());
        PartRow shifted = element;
        // The element sits 15 units inside the window, matching the offset used for left and top.
        // That margin also holds the direction mark, which reaches from 10 units before x1 to 32
        // after it, or 5 to 47 in the window's 60.
        shifted.x1 = 15;
        shifted.y1 = 15;
        shifted.x2 = -1;
        drawElement(big, state, shifted, faded, f * s);
    }
    halveImage(large, window, f);
    canvas.draw(area.left(), area.top(), window.copy(area.translated(-left, -top)));
}

} // namespace

void drawElement(Canvas &canvas, const RenderState &state, const PartRow &element, bool faded, double s)
{
    const QString type = element.Type.toLower();
    // Clears a style that an earlier text element may have left on the canvas.
    canvas.setFontStyle(0);
    int zoom = element.y2;
    // For symbols y2 holds the zoom in percent, and a value outside 50 to 150 counts as 100. For
    // line segments y2 is an end coordinate; they do not use the zoom.
    if (zoom < 50 || zoom > 150)
        zoom = 100;

    // This branch returns before the direction mark because the nested call on the enlarged copy
    // draws it along with the symbol.
    if (wantsSmoothing(state, element, type, s)) {
        drawSmoothed(canvas, state, element, faded, s);
        canvas.setPenWidth(1);
        return;
    }
    // At smaller scales the width set by the caller stays in force.
    if (s > 1.9)
        canvas.setPenWidth(px(s));

    Job job{canvas, state, element, type, faded, s, zoom / 100.0};
    // The mark goes first so that a filled symbol covers the part that starts at its middle. Texts
    // are excluded because their arrow field belongs to the font. The width is restored since
    // drawing the segment may change it.
    if ((element.arrow == 2 || element.arrow == 3) && isPlayerSymbol(type) && type != QLatin1String("text")) {
        const int width = canvas.penWidth();
        drawDirectionMark(job);
        canvas.setPenWidth(width);
    }

    // The filled palette variants: thick outline, no label, zoom straight from y2.
    if (type == QLatin1String("circlef") || type == QLatin1String("triangf") || type == QLatin1String("crossf")) {
        canvas.setPenWidth(std::max(1, px(2 * s)));
        if (type != QLatin1String("crossf"))
            job.z = (element.y2 == 0 ? 100 : element.y2) / 100.0;
    }

    if (type == QLatin1String("circle") || type == QLatin1String("dcircle"))
        drawCircle(job, true);
    else if (type == QLatin1String("circlef"))
        drawCircle(job, false);
    else if (type == QLatin1String("otriangl") || type == QLatin1String("triangle"))
        drawTriangle(job, true);
    else if (type == QLatin1String("triangf"))
        drawTriangle(job, false);
    else if (type == QLatin1String("osquare") || type == QLatin1String("dsquare"))
        drawSquare(job);
    else if (type == QLatin1String("ocross") || type == QLatin1String("ncross"))
        drawNumberedCross(job);
    else if (type == QLatin1String("cross") || type == QLatin1String("crossf"))
        drawPlainCross(job);
    else if (type == QLatin1String("ochair") || type == QLatin1String("dchair"))
        drawChair(job);
    else if (type == QLatin1String("opop") || type == QLatin1String("dpop"))
        drawPop(job);
    else if (type == QLatin1String("ball") || type == QLatin1String("ballf"))
        drawBall(job, type == QLatin1String("ballf"), element.x1, element.y1);
    else if (type == QLatin1String("coach"))
        drawCoach(job);
    else if (type == QLatin1String("goal"))
        drawGoal(job);
    else if (type == QLatin1String("rack"))
        drawRack(job);
    else if (type == QLatin1String("pylon"))
        drawCone(job);
    else if (type == QLatin1String("text"))
        drawText(job);
    else if (isStraightSegmentType(type))
        drawSegment(canvas, state, type, element.x1, element.y1, element.x2, element.y2, faded, s, element.color,
                    element.arrow, element.thickness);

    // Reached for unknown types too, which draw nothing, so the next element starts from the same
    // pen either way.
    canvas.setPenWidth(1);
}

} // namespace pitchlore
