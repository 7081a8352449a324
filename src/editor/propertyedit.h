#pragma once

#include "render/colour.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QPoint>
#include <QString>

namespace pitchlore {

// The rules of the property dialogs, apart from their widgets. Every dialog
// edits one copy of an element's fields (the edited element) and keeps a
// second copy for "Reset" and "Cancel"; the editor compares, journals and
// writes back when the dialog is confirmed.

enum class PropertyDialog { None, Player, Line, Shape, Text };
// Which dialog edits the element (a chain by its end record).
PropertyDialog propertyDialogOf(const PartRow &element);

// The label a player symbol shows by default for its number.
QString DefaultNumberLabel(int graphicnr);
// The default fill colour of a symbol type: the offence or defence player
// colour, 0 for every other type.
Colour DefaultFillColour(const QString &type, const RenderState &appearance);

// --- "Edit player" ------------------------------------------------------------
// The "Number" box and the stored `tekst`: empty means the default label,
// "##" no label.
QString numberBoxText(const PartRow &player);
QString tekstFromNumberBox(const QString &typed, int graphicnr);
// "Zoom %" as typed: outside 50 ... 150 it is pulled to the nearer end, a
// non-number is 100.
int zoomFromText(const QString &typed);
// The zoom the dialog opens with: a stored value outside the range is 100.
int openingZoom(int stored);
// "Rotation" as typed: above 360 it is reduced by 360 until it is not.
int rotationFromValue(int typed);
// A click on the 160 by 160 preview: the direction from its centre in whole
// degrees clockwise from straight up (the centre itself gives 90).
int rotationFromClick(QPoint click);
// `arrow` from "Facing arrow" and "Arrow".
int facingArrowValue(bool facing, bool arrowHead);

// The optional controls the dialog shows for a type.
struct PlayerControls
{
    bool number = false;       // "Number" and "Number color"
    bool zoom = false;
    bool onlyNumber = false;
    bool rotation = false;
    bool facingArrow = false;  // rotation then follows the facing arrow
    bool operator==(const PlayerControls &) const = default;
};
PlayerControls playerControls(const QString &type);
// "Default" of the player dialog.
void playerDefaults(PartRow &edited, const RenderState &appearance);

// --- "Edit line" --------------------------------------------------------------
// Position of the kind up-down (1 ploop ... 5 pshot, 6 pfast, 7 pback), 0 for
// other codes, and the end-segment code of a position.
int lineKindIndex(const QString &endType);
QString lineKindCode(int index);
void lineDefaults(PartRow &edited);

// --- "Edit polygon" / "Edit ellipse" -------------------------------------------
constexpr Colour kShapeDefaultColour = makeColour(108, 108, 108);
// The tint from the three sliders (-50 ... 50 each).
Colour tintColour(int red, int green, int blue);
// The border switched on or off: the sign of color2 (0 counting as -1).
int borderColour(int color2, bool on);
void shapeDefaults(PartRow &edited);
// "Clear": see-through, every channel applied, border on, neutral tint.
void shapeClear(PartRow &edited);

// --- "Edit text" --------------------------------------------------------------
inline constexpr int kMaxTextLength = 255;
// The confirmed text: trailing spaces and line breaks removed.
QString trimTextEnd(QString text);
int textStyleBits(bool bold, bool italic, bool underline, bool strikeOut);
// The font values from the settings: Fname1, Fsize, the style flags, Fcolor.
void textFontDefaults(PartRow &edited, const ParamDataSet &params);
// "Default" of the text dialog.
void textDefaults(PartRow &edited, const ParamDataSet &params);

// The fields the dialogs edit differ between the two records.
bool propertiesDiffer(const PartRow &a, const PartRow &b);

} // namespace pitchlore
