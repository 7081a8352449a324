#pragma once

#include "store/tables.h"

#include <QString>

namespace pitchlore {

// Lines and polygons are chains of consecutive part records: inner segments
// of a base code ("pass", "poly") closed by one end record ("ppass", "ppoly").

// Base code of a chain record: the end codes ("ppass", "ppoly") lose their
// leading "p"; every other code is its own base.
QString chainBaseCode(const QString &type);
// True for the codes whose records form chains: the line codes and "poly".
bool isChainCode(const QString &base);
// End record of a line or polygon ("ppass" ... or "ppoly").
bool isChainEnd(const QString &type);
// Inner segment of a line or polygon ("pass" ... or "poly").
bool isChainInner(const QString &type);

// Deletes the record and, for a chain end (or inner code), the records of the
// same base code right below it.
void DeleteElement(PartsDataSet &parts, int drawing, int partnr, const QString &type);

// A polygon that closes with fewer than three vertices cannot be drawn. This
// deletes every such polygon of a drawing with all its records and returns
// how many there were. Called where a drawing enters the program or is
// edited, so that rendering works on const tables and draws the same picture
// before and after.
int DeleteBrokenPolygons(PartsDataSet &parts, int drawing);
// The same for every drawing of the current play.
int DeleteBrokenPolygons(PartsDataSet &parts);

} // namespace pitchlore
