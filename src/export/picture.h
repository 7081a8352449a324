#pragma once

#include "export/exportformat.h"
#include "render/colour.h"
#include "render/renderstate.h"
#include "store/status.h"
#include "store/tables.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace pitchlore {

// The factor tried after a smoothed rendering at `factor` failed: 8, 4, 2,
// 1, then 0 (no smoothing).
int lowerSmoothingFactor(int factor);

// Tries render(factor) from smoothing.factor downwards until one succeeds or
// the factor reaches 0; smoothing is left at the factor in effect and
// whether it succeeded. The lowered factor is what the caller stores.
bool runSmoothing(Smoothing &smoothing, const std::function<bool(int factor)> &render);

// A picture of one sequence of the play in the tables: Round(369 s) x
// Round(465 s) pixels, smoothed with the factor of `smoothing` when above 0
// (lowered on failure), plain otherwise. `state` ends with the monochrome
// mode of the field drawn.
QImage renderSequencePicture(RenderState &state, const Tables &tables, int sequence, double s,
                             Smoothing &smoothing);

enum class PictureKind { Bitmap, Jpeg, Png };
// By the file's extension (bmp, jpg/jpeg, png, any case); Bitmap otherwise,
// as the save dialog proposes.
PictureKind pictureKindOf(const QString &path);

// The depth of an exported bitmap: full (24) with more than 256 colours, a
// field picture or a smoothed rendering; 8 with more than 16 colours; 4 otherwise.
int bitmapDepth(int colours, bool fieldPicture, bool smoothed);

// True when the field of the sequence's drawing comes from a field-set picture.
bool drawnFromFieldPicture(const RenderState &state, const Tables &tables, int sequence, double s);

// The bytes of a sequence picture file of the given kind. Bitmaps follow
// bitmapDepth with the colour list of the sequence's drawing (the palette
// writer reduces to it); JPEG uses `jpegQuality`.
Result<QByteArray> encodeSequencePicture(const QImage &picture, PictureKind kind, const RenderState &state,
                                         const Tables &tables, int sequence, double s, bool smoothed,
                                         int jpegQuality = 100);

// PNG or JPEG bytes of an image (quality -1: the writer's default).
Result<QByteArray> encodeImage(const QImage &image, const char *format, int quality = -1);

// The name proposed for a picture of sequence n of a play: the play name
// followed directly by the number, without the characters *|\:<>/.
QString proposedPictureName(const QString &playName, int sequence);

} // namespace pitchlore
