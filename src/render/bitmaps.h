#pragma once

#include "render/colour.h"
#include "store/status.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

namespace pitchlore {

// Windows bitmap files as the picture exports write them: a 54-byte header
// (file header and BITMAPINFOHEADER), then for palette pictures the palette
// (blue, green, red, 0 per entry), then bottom-up rows padded to 4 bytes.

// A 24-bit bitmap of an image.
QByteArray encodeBmp24(const QImage &image);

// Palette of a picture reduced to `entries` (256 or 16) colours: entry
// entries - 1 - i holds colour i of the list, the entries below the list are
// black.
std::vector<Colour> reductionPalette(const QList<Colour> &colourList, int entries);
// The palette index a colour is reduced to: the nearest entry (squared RGB
// distance) among the entries from max(0, entries - 1 - listLength) upwards,
// the lower index on ties, index 0 when none is nearer than 30000.
int nearestPaletteIndex(const std::vector<Colour> &palette, int listLength, Colour c);

// An 8-bit (bits 8) or 4-bit (bits 4) palette bitmap of an image, every
// pixel reduced to the palette of the colour list.
QByteArray encodeBmpReduced(const QImage &image, const QList<Colour> &colourList, int bits);

// Reads a bitmap of 32, 24, 16 (5-5-5, with or without the colour masks of
// compression 3), 8 or 4 bits per pixel into a 32-bit RGB image, or the
// reason the data is not such a bitmap.
Result<QImage> decodeBmp(const QByteArray &bytes);

// The conversions between bitmap files, on the files' bytes: any readable
// bitmap to 24-bit, or reduced to 8 or 4 bits with the colour list; the
// reason when the source cannot be read.
Result<QByteArray> convertBmpTo24(const QByteArray &bmp);
Result<QByteArray> reduceBmp(const QByteArray &bmp, const QList<Colour> &colourList, int bits);

} // namespace pitchlore
