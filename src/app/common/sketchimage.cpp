#include "app/common/sketchimage.h"

#include "render/canvas.h"
#include "render/field.h"
#include "render/sketch.h"

namespace pitchlore {

QImage sketchImage(Tables &tables, RenderState &state, int drawingnr, double s)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    drawDrawing(canvas, state, tables.PartsDataSet, drawingnr, s, DrawOrder::Level);
    return canvas.image();
}

QImage fieldPreview(RenderState &state, int fieldNumber, double s)
{
    QImage image = newSketchImage(s);
    Canvas canvas(image);
    PartsDataSet none;
    drawField(canvas, state, none, fieldNumber, -1, s);
    return canvas.image();
}

} // namespace pitchlore
