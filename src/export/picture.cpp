/*
 * Turns one sequence of a play into an image, and that image into the bytes of a bitmap, JPEG or
 * PNG file. renderSequencePicture draws it, smoothed when a factor works and plain otherwise, and
 * reports the outcome through the Smoothing it is given. encodeSequencePicture takes that outcome
 * as a flag, because a smoothed bitmap is written in full colour instead of with a palette.
 */
#include "export/picture.h"

#include "render/bitmaps.h"
#include "render/field.h"
#include "render/sketch.h"
#include "store/names.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace pitchlore {

int lowerSmoothingFactor(int factor)
{
    switch (factor) {
    case 8:
        return 4;
    case 4:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// Starting at 8 with failures at 8 and 4 and a success at 2, this ends with factor 2 and succeeded
// true. A positive factor other than 8, 4 or 2 is tried once and then drops to 0.
bool runSmoothing(Smoothing &smoothing, const std::function<bool(int factor)> &render)
{
    smoothing.succeeded = false;
    while (smoothing.factor > 0) {
        if (render(smoothing.factor)) {
            smoothing.succeeded = true;
            return true;
        }
        smoothing.factor = lowerSmoothingFactor(smoothing.factor);
    }
    smoothing.factor = 0;
    return false;
}

QImage renderSequencePicture(RenderState &state, const Tables &tables, int sequence, double s,
                             Smoothing &smoothing)
{
    QImage image = newSketchImage(s);
    const bool smoothed = runSmoothing(smoothing, [&](int factor) {
        return getSmoothImage(image, state, tables.SequenceDataSet, tables.PartsDataSet, s, factor, sequence);
    });
    // Also reached when the factor was 0 from the start, in which case the smoothed drawing was
    // never tried.
    if (!smoothed)
        getimage(image, state, tables.SequenceDataSet, tables.PartsDataSet, s, sequence);
    return image;
}

PictureKind pictureKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return PictureKind::Jpeg;
    if (suffix == u"png")
        return PictureKind::Png;
    return PictureKind::Bitmap;
}

int bitmapDepth(int colours, bool fieldPicture, bool smoothed)
{
    // Without a field picture or smoothing, 257 colours give 24 bits, 17 give 8 and 16 still give
    // 4.
    if (colours > 256 || fieldPicture || smoothed)
        return 24;
    return colours > 16 ? 8 : 4;
}

bool drawnFromFieldPicture(const RenderState &state, const Tables &tables, int sequence, double s)
{
    const int drawing = DrawingOfSequence(tables.SequenceDataSet, sequence);
    if (drawing <= 0)
        return false;
    // The first Court row of the drawing decides alone; an empty result from fieldSetBitmap means
    // the field does not come from a picture.
    for (const PartRow &row : tables.PartsDataSet)
        if (row.Drawingnr == drawing && row.Type == u"Court")
            return !fieldSetBitmap(state.programFolder, row.tekst, row.Graphicnr, s).isEmpty();
    return false;
}

Result<QByteArray> encodeImage(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return Status::failed(QStringLiteral("The picture could not be encoded"), writer.errorString());
    return bytes;
}

Result<QByteArray> encodeSequencePicture(const QImage &picture, PictureKind kind, const RenderState &state,
                                         const Tables &tables, int sequence, double s, bool smoothed,
                                         int jpegQuality)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return encodeImage(picture, "jpeg", jpegQuality);
    case PictureKind::Png:
        return encodeImage(picture, "png");
    case PictureKind::Bitmap:
        break;
    }
    // Only bitmaps get here; the colour list is both the count that chooses the depth and the
    // palette for the reduced writer.
    const int drawing = DrawingOfSequence(tables.SequenceDataSet, sequence);
    const QList<Colour> colours = colourList(state, tables.PartsDataSet, drawing);
    const int bits = bitmapDepth(int(colours.size()), drawnFromFieldPicture(state, tables, sequence, s), smoothed);
    if (bits == 24)
        return encodeBmp24(picture);
    return encodeBmpReduced(picture, colours, bits);
}

QString proposedPictureName(const QString &playName, int sequence)
{
    return removechars(QString(playName + QString::number(sequence)));
}

} // namespace pitchlore
