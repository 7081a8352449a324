#pragma once

#include "render/canvas.h"
#include "render/colour.h"
#include "render/geometry.h"
#include "render/renderstate.h"

#include <QString>

namespace pitchlore {

// Lines show what players and the ball do: runs ("loop"), passes ("pass"),
// dribbles ("dribbel"), screens ("screen") and shots ("shot"). A line is a
// chain of segment records whose last record bears the "p" form of the type
// and the head.

// One straight segment of a chain (loop, pass, dribbel, screen and their "p"
// forms; any other type draws nothing). Coordinates are logical units; the
// "p" forms draw the head when arrow is 0. The pen colour is `color` (gray in
// monochrome mode, silver when faded), its width max(1, thickness) times the
// base width (Round(s) above s = 1.9, else the width the caller set); the
// width found is restored.
void drawSegment(Canvas &canvas, const RenderState &state, const QString &type, int x1, int y1, int x2, int y2,
                 bool faded, double s, Colour color, int arrow, int thickness);

// A whole chain as one curve (or, for shots, as a double line) through its
// control list (see buildControlList). endType is the type of the chain's
// last record (ploop, pscreen, ppass, pdribbel, pshot; others draw nothing).
// The pen width is 1 afterwards.
void drawChain(Canvas &canvas, const RenderState &state, const QString &endType, const PointList &controlList,
               bool faded, double s, Colour color, int graphicnr, int arrow, int rotation, int thickness);

// The joints of a straight shot's second line: moves the new point by whole
// pixels so that its step from `previous` runs as parallel as possible to the
// first line's segment between the same joints (a division by zero ends the
// search where it stands).
QPoint alignShotJoint(QPoint previous, QPoint point, QPoint firstFrom, QPoint firstTo);

} // namespace pitchlore
