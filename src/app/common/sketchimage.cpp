/*
 * Renders sketches off screen: each function creates an image for the given scale, draws on it
 * through a Canvas and returns the result.
 */
#include "app/common/sketchimage.h"

#include "render/canvas.h"
#include "render/field.h"
#include "render/sketch.h"

namespace pitchlore {

QImage sketchImage(const Tables &tables, RenderState &state, int drawing, double s)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    drawDrawing(canvas, state, tables.PartsDataSet, drawing, s, DrawOrder::Level);
    return canvas.image();
}

QImage fieldPreview(RenderState &state, int fieldNumber, double s)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    // drawField() takes a parts set, so a fresh one is passed.
    const PartsDataSet none;
    drawField(canvas, state, none, fieldNumber, -1, s);
    return canvas.image();
}

} // namespace pitchlore
