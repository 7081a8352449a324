#pragma once

#include <QColor>
#include <QRgb>

namespace pitchlore {

// Colours are held as 0x00BBGGRR integers (red in the low byte), the layout of
// every colour stored in play files and settings.
using Colour = int;

namespace colours {
constexpr Colour Black = 0x000000;
constexpr Colour White = 0xFFFFFF;
constexpr Colour Silver = 0xC0C0C0;
constexpr Colour Gray = 0x808080;
constexpr Colour Yellow = 0x00FFFF;
constexpr Colour Blue = 0xFF0000;
constexpr Colour Red = 0x0000FF;
} // namespace colours

constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }
constexpr Colour makeColour(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

constexpr QRgb toQRgb(Colour c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }
constexpr Colour fromQRgb(QRgb rgb) { return makeColour(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
inline QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

} // namespace pitchlore
