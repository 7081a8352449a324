#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QString>

namespace pitchlore {

// Copies the appearance settings "Border", "Court", "Threepoi", "Bucket",
// "Offense" and "Defense" into the working appearance and turns monochrome
// mode off. A missing setting reads as empty text, false and 0, like every
// setting.
void LoadAppearance(RenderState &state, const ParamDataSet &params);

// The render state the settings ask for, the one the program and the
// command-line tool both draw with: the appearance (LoadAppearance), the
// smoothing of rotated symbols ("Antiexp") and the field set of previews
// ("Plugin"), with bitmap field sets looked up in `programFolder`.
RenderState renderStateFromSettings(const ParamDataSet &params, const QString &programFolder);

// Number of a family's symbol code ("0" ... "8"); -1 when the text is not a
// plain decimal number, which selects the family's fallback symbol.
int symbolCodeOf(const QString &text);

// Element type of a family's symbol code as the palettes name it ("Circle",
// "Otriangl", ... for offence, "Dcircle", "Triangle", ... for defence).
// Codes not listed give "Circle" for offence and "Triangle" for defence.
QString playerSymbolType(bool offense, int code);

} // namespace pitchlore
