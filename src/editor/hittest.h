#pragma once

#include "editor/elementops.h"
#include "store/tables.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>

namespace pitchlore {

// Width and height of a text element on the editing surface: its widest line
// and the number of lines times the line step, measured with the font the
// renderer writes it with.
QSize TextExtent(const PartRow &text);

// Reference point of an element for the nearest-element search (not for
// polygons, whose point is the mean of all their records).
QPoint referencePoint(const PartRow &element);

// The element nearest to (x, y), resolved to its end record for a chain;
// nothing when the drawing has no element within reach.
std::optional<PartRow> NearestElement(const PartsDataSet &parts, int drawing, int x, int y);

// Whether (x, y) lies inside the element (a chain by its bounds grown by 3).
bool InsideElement(const PartsDataSet &parts, const PartRow &element, int x, int y);

// The grab points of a line, polygon (from its end record) or ellipse.
QList<QPoint> ElementHandles(const PartsDataSet &parts, const PartRow &element);
// Index of the handle within 3 pixels of (x, y), searched from the last; -1.
int HandleAt(const QList<QPoint> &handles, int x, int y);
// Whether (x, y) is on a grab point of the one selected line, polygon or ellipse.
bool OverHandle(const PartsDataSet &parts, int drawing, int x, int y);

// Whether the element lies wholly inside the rectangle with the corners a and
// b (in any order, edges included). Inner chain records are never inside on
// their own: their chain is decided through its end record.
bool InRectangle(const PartsDataSet &parts, const PartRow &element, QPoint a, QPoint b);

} // namespace pitchlore
