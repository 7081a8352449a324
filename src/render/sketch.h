#pragma once

#include "render/canvas.h"
#include "render/colour.h"
#include "render/renderstate.h"
#include "render/sketchsize.h"
#include "store/tables.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace pitchlore {

// The order the elements of a drawing are drawn in. The editor's view draws
// by level (and keeps a 1-pixel pen between elements); image production
// walks the stored order with a pen of about s pixels.
enum class DrawOrder { Level, Stored };

// Pixel size of a sketch image at scale s: Round(369 s) by Round(465 s).
QSize sketchImageSize(double s);
// A white sketch image of that size.
QImage newSketchImage(double s);

// Renders one drawing: the field (which sets the monochrome mode of `state`),
// chains of line records as curves or shots, everything else through
// drawElement. `afterField` runs right after the field is drawn (the editor
// draws the previous positions there).
void drawDrawing(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int drawing, double s,
                 DrawOrder order, const std::function<void(Canvas &)> &afterField = {});

// Renders the given records of one drawing in the given order as drawDrawing
// does, with the pen width set to `penWidth` before each record. Line records
// that form a chain must follow each other in `rows`.
void drawRecords(Canvas &canvas, RenderState &state, const PartsDataSet &parts, int drawing,
                 const std::vector<const PartRow *> &rows, double s, int penWidth,
                 const std::function<void(Canvas &)> &afterField = {});

// The drawing of a sequence of the current play, in stored order, into
// `image` (which keeps its content where the drawing paints nothing). A
// sequence that does not exist renders nothing.
void getimage(QImage &image, RenderState &state, const SequenceDataSet &sequences, const PartsDataSet &parts, double s,
              int sequenceNumber);

// The same drawing supersampled by `factor` (1, 2, 4 or 8): rendered at twice
// the factor and halved step by step to Round(369 s) x Round(465 s), with a
// black frame. Symbol smoothing is off meanwhile. Returns false, leaving
// `image` alone, when the work images cannot be had (memory), or when a
// factor above 1 would need a work image of more than kMaxSmoothWorkPixels.
constexpr qint64 kMaxSmoothWorkPixels = 48LL * 1024 * 1024;
bool getSmoothImage(QImage &image, const RenderState &state, const SequenceDataSet &sequences,
                    const PartsDataSet &parts, double s, int factor, int sequenceNumber);

// getSmoothImage that retries with the factor halved (8, 4, 2, 1) while the
// memory runs short; `factor` is left at the one that worked. False when
// even factor 1 failed.
bool getSmoothImageWithFallback(QImage &image, const RenderState &state, const SequenceDataSet &sequences,
                                const PartsDataSet &parts, double s, int &factor, int sequenceNumber);

// Averages 2 x 2 blocks of `source` into an image of the given size (blocks
// that reach past the source reuse its last row or column).
QImage halveInto(const QImage &source, QSize size);

// The colours a palette picture of a drawing needs (all drawings of the play
// for AllDrawings), in the order the palette takes them; the monochrome mode
// of `state` (the last field drawn) turns them gray.
constexpr int AllDrawings = -999;
QList<Colour> colourList(const RenderState &state, const PartsDataSet &parts, int drawing);
int colourCount(const RenderState &state, const PartsDataSet &parts, int drawing);

// Stores a line through `points` as a chain of segment records in the parts
// table: the plain type for every segment but the last, which bears "p" +
// baseType. Each record copies the other fields of `style`; part numbers
// count up from style.Partnr. Returns the part number after the chain.
int appendLineChain(PartsDataSet &parts, const PartRow &style, const QString &baseType, const QList<QPoint> &points);

// A bold caption across the upper part of a sketch image, with a silver shadow.
void drawCaption(Canvas &canvas, const QString &text, double s);
void drawCaption(QImage &image, const QString &text, double s);

} // namespace pitchlore
