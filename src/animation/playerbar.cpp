#include "animation/playerbar.h"

#include "render/canvas.h"
#include "render/geometry.h"
#include "render/rounding.h"

#include <algorithm>

namespace pitchlore {
namespace {

constexpr int Scale = 4;
constexpr int W = PlayerBar::Width * Scale; // 1476
constexpr int H = PlayerBar::Height * Scale; // 120
// Luminance steps of the button shading for up, over and down.
constexpr int kShades[3] = {0, 15, 30};
// Left edges of the shading squares (Info counted from the right).
constexpr int kSquareLeft[4] = {16, 136, 256, W - 120 - 16};
// Where the reduced bar's button pictures start.
constexpr int kCutLeft[4] = {6, 36, 66, 337};

QImage blankImage()
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Every pixel of `target` that has the key colour takes the pixel of `source`.
void copyIntoKey(QImage &target, const QImage &source, Colour key)
{
    const QRgb k = toQRgb(key) & 0xFFFFFF;
    for (int y = 0; y < target.height(); ++y) {
        auto *to = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < target.width(); ++x)
            if ((to[x] & 0xFFFFFF) == k)
                to[x] = from[x];
    }
}

void setSolid(Canvas &canvas, Colour c)
{
    canvas.setPenColour(c);
    canvas.setBrushColour(c);
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setPenStyle(Canvas::PenStyle::Solid);
}

QRect circleBox(int i)
{
    const int left = i == PlayerBar::Info ? W - 128 : 24 + 120 * i;
    return QRect(QPoint(left, 8), QPoint(left + 104, 112));
}

// The body: a rounded rectangle over the whole image with the vertical
// gradient from white at the top to the bar colour at the bottom.
QImage drawBody(Colour key, const Hls &hls)
{
    QImage body = blankImage();
    {
        Canvas canvas(body);
        setSolid(canvas, key);
        constexpr int r = 10; // corner ellipse 20 x 20
        canvas.fillRect(r, 0, W - r, H);
        canvas.fillRect(0, r, W, H - r);
        canvas.ellipse(0, 0, 2 * r, 2 * r);
        canvas.ellipse(W - 2 * r, 0, W, 2 * r);
        canvas.ellipse(0, H - 2 * r, 2 * r, H);
        canvas.ellipse(W - 2 * r, H - 2 * r, W, H);
    }
    QImage gradient = blankImage();
    {
        Canvas canvas(gradient);
        for (int row = 0; row < H; ++row) {
            const int l = 240 - roundHalfEven(row * (240.0 - hls.l) / H);
            setSolid(canvas, colorFromHLS(hls.h, l, hls.s));
            canvas.fillRect(0, row, W, row + 1);
        }
    }
    copyIntoKey(body, gradient, key);
    return body;
}

// The bar with its buttons in one state, at four times the size.
QImage drawButtons(const QImage &body, Colour key, const Hls &hls, int shade)
{
    QImage bar = body;
    Canvas canvas(bar);
    setSolid(canvas, key);
    for (int i = 0; i < 4; ++i) {
        const QRect box = circleBox(i);
        canvas.ellipse(box.left(), box.top(), box.right(), box.bottom());
    }

    // A diagonal shading over each button's square, lighter at the upper left.
    QImage shading = blankImage();
    {
        Canvas shadingCanvas(shading);
        const auto shadeColour = [&](int m) {
            const int l = std::max(0, roundHalfEven(240 - shade - m * (240.0 - hls.l) / 240));
            return colorFromHLS(hls.h, l, hls.s);
        };
        for (int x0 : kSquareLeft) {
            int m = 0;
            for (int j = 0; j < 120; ++j) {
                shadingCanvas.setPenColour(shadeColour(++m));
                shadingCanvas.line(x0 + j, 0, x0, j);
            }
            for (int j = 0; j < 120; ++j) {
                shadingCanvas.setPenColour(shadeColour(++m));
                shadingCanvas.line(x0 + 119, j, x0 + j, 119);
            }
        }
    }
    copyIntoKey(bar, shading, key);

    canvas.setPenColour(colours::Gray);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    for (int i = 0; i < 4; ++i) {
        const QRect box = circleBox(i);
        canvas.ellipse(box.left(), box.top(), box.right(), box.bottom());
    }

    setSolid(canvas, colours::Black);
    canvas.polygon({{56, 38}, {102, 60}, {56, 82}});
    canvas.rectangle(174, 38, 192, 82);
    canvas.rectangle(200, 38, 218, 82);
    canvas.rectangle(294, 38, 338, 82);

    const QString i = QStringLiteral("i");
    canvas.setFont(QStringLiteral("Arial"), 56, Canvas::Bold | Canvas::Italic);
    canvas.setFontColour(colours::Black);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    const int width = canvas.textWidth(i);
    canvas.textOut(roundHalfEven(W - 38 - (120 - width) / 2.0), roundHalfEven((H - canvas.textHeight(i)) / 2.0), i);
    return bar;
}

QImage reduce(const QImage &big)
{
    QImage small(PlayerBar::Width, PlayerBar::Height, QImage::Format_RGB32);
    if (!small.isNull())
        halveImage(big, small, Scale);
    // Without the memory for averaging the bar is stretched instead.
    if (small.isNull())
        small = big.scaled(PlayerBar::Width, PlayerBar::Height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return small;
}

} // namespace

Colour playerBarKeyColour(Colour barColour)
{
    return (barColour & 0xFFFFFF) == colours::Black ? colours::Blue : colours::Black;
}

PlayerBar drawPlayerBar(Colour barColour)
{
    barColour &= 0xFFFFFF;
    const Hls hls = colorToHLS(barColour);
    const Colour key = playerBarKeyColour(barColour);
    const QImage body = drawBody(key, hls);
    PlayerBar result;
    for (int state = PlayerBar::Up; state <= PlayerBar::Down; ++state) {
        const QImage reduced = reduce(drawButtons(body, key, hls, kShades[state]));
        if (state == PlayerBar::Up)
            result.bar = reduced;
        for (int b = 0; b < 4; ++b)
            result.buttons[std::size_t(b)][std::size_t(state)] =
                reduced.copy(kCutLeft[b], 2, PlayerBar::ButtonSize, PlayerBar::ButtonSize);
    }
    return result;
}

} // namespace pitchlore
