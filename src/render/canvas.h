#pragma once

#include "render/colour.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;

namespace pitchlore {

// The raster canvas every renderer draws through: a pen, a brush and a font
// over a 32-bit image (the alpha byte is unused, so it is 24-bit colour),
// with the classic raster semantics the renderers rely on:
//  - thin lines (pen width 1) are drawn pixel by pixel with Bresenham's
//    algorithm and leave out their last pixel, so a polyline never paints a
//    joint twice (which matters in the inverting modes);
//  - rectangles and ellipses take two corners and leave out the right and
//    bottom edge (x2 and y2 are exclusive);
//  - no antialiasing of shapes; text is written with its top-left corner at
//    the given point, on the brush colour unless the brush is clear;
//  - flood fill spreads the brush colour from a point up to a border colour;
//  - a clip rectangle limits everything, pixel writes included.
// Colours are 0x00BBGGRR. Font sizes are points at 96 dots per inch.
class Canvas
{
public:
    enum class PenStyle { Solid, Dash, Dot, Clear };
    // Copy paints the pen colour; Not inverts what is under the pen; Xor
    // combines the pen colour with what is there (drawn twice, it vanishes).
    enum class PenMode { Copy, Not, Xor };
    enum class BrushStyle { Solid, Clear };
    enum FontStyleBits { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    // Draws onto `image`, which must outlive the canvas. An image that is not
    // 32-bit RGB is converted first.
    explicit Canvas(QImage &image);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QImage &image();
    int width() const { return mImage.width(); }
    int height() const { return mImage.height(); }

    // Pen
    void setPenColour(Colour c) { mPenColour = c; }
    Colour penColour() const { return mPenColour; }
    void setPenWidth(int w) { mPenWidth = w < 1 ? 1 : w; }
    int penWidth() const { return mPenWidth; }
    void setPenStyle(PenStyle s) { mPenStyle = s; }
    PenStyle penStyle() const { return mPenStyle; }
    void setPenMode(PenMode m) { mPenMode = m; }
    PenMode penMode() const { return mPenMode; }

    // Brush
    void setBrushColour(Colour c) { mBrushColour = c; }
    Colour brushColour() const { return mBrushColour; }
    void setBrushStyle(BrushStyle s) { mBrushStyle = s; }
    BrushStyle brushStyle() const { return mBrushStyle; }

    // Font
    void setFont(const QString &name, int sizePoints, int styleBits = 0);
    void setFontName(const QString &name);
    void setFontSize(int sizePoints);
    void setFontStyle(int styleBits);
    void setFontColour(Colour c) { mFontColour = c; }
    // Off: glyphs are drawn with hard edges (only the font colour and the
    // background appear), needed where pixels of a text are copied by colour.
    void setFontSmoothing(bool on);
    QString fontName() const { return mFontName; }
    int fontSize() const { return mFontSize; }
    int fontStyle() const { return mFontStyle; }
    Colour fontColour() const { return mFontColour; }
    // The font height in the classic sign convention: negative, minus the em
    // height in pixels (size 10 -> -13).
    int fontHeight() const;
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    QFont qfont() const { return mFont; }

    // Lines
    void moveTo(int x, int y) { mPos = QPoint(x, y); }
    void lineTo(int x, int y);
    QPoint penPos() const { return mPos; }
    void line(int x1, int y1, int x2, int y2)
    {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }
    void polyline(const QList<QPoint> &points);

    // Shapes: filled with the brush, outlined with the pen.
    void polygon(const QList<QPoint> &points);
    void ellipse(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    // Fills x1..x2-1 by y1..y2-1 with the brush colour, no outline.
    void fillRect(int x1, int y1, int x2, int y2);

    // Pixels; reading outside the image gives -1.
    void setPixel(int x, int y, Colour c);
    Colour pixel(int x, int y) const;

    void textOut(int x, int y, const QString &text);

    // Fills with the brush colour the 4-connected area around (x, y) that
    // does not have the border colour.
    void floodFill(int x, int y, Colour border);

    // Images: drawn unscaled at a point, or stretched over a rectangle
    // (x2 and y2 exclusive) without smoothing.
    void draw(int x, int y, const QImage &source);
    void stretchDraw(int x1, int y1, int x2, int y2, const QImage &source);

    // Clipping (x2 and y2 exclusive); everything drawn afterwards stays inside.
    void setClipRect(int x1, int y1, int x2, int y2);
    void clearClipRect();
    QRect clipRect() const { return mClip; }

private:
    QPainter &painter();
    void endPainter();
    void applyPenToPainter(QPainter &p, bool outline) const;
    void thinLine(QPoint from, QPoint to);
    // Wide copy-mode lines up to this length in x and y are stamped from a
    // record of the pixels QPainter draws for them.
    static constexpr int kMaxStampLength = 24;
    // The stamp's scratch picture and its cached pixels grow with the square
    // of the width, which comes from the file: wider pens go to QPainter.
    static constexpr int kMaxStampWidth = 128;
    void stampWideLine(QPoint from, QPoint to);
    void rebuildFont();

    QImage &mImage;
    std::unique_ptr<QPainter> mPainter;
    QRect mClip;
    QPoint mPos;

    Colour mPenColour = colours::Black;
    int mPenWidth = 1;
    PenStyle mPenStyle = PenStyle::Solid;
    PenMode mPenMode = PenMode::Copy;

    Colour mBrushColour = colours::White;
    BrushStyle mBrushStyle = BrushStyle::Solid;

    QString mFontName = QStringLiteral("Arial");
    int mFontSize = 10;
    int mFontStyle = 0;
    bool mFontSmoothing = true;
    Colour mFontColour = colours::Black;
    QFont mFont;
};

} // namespace pitchlore
