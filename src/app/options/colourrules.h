#pragma once

#include "editor/colourpalette.h"

#include "render/colour.h"
#include "render/field.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>
#include <QList>

#include <QPixmap>

#include <functional>
#include <optional>

class QDialog;
class QDialogButtonBox;

namespace pitchlore {

// The rules the field-colour and default-colour dialogs share.

// The areas of a field a colour can be given to. `Third` and `Fourth` share
// one (blank) name in the dialogs.
enum class FieldArea { None, Third, Border, Field, Fourth };

// The area a click on a field preview names, from the colour under the
// pointer: an exact match of one of the four colours, else the nearest by a
// chain of comparisons (each with the distance before it only). Black, white
// and the red and cream of the markings name nothing where they cannot be an
// area's colour.
FieldArea pickFieldArea(Colour clicked, const FieldColours &colours);

// The twin of a field layout: the coloured one of a black-and-white layout
// and back (0-2, 6-8 <-> 3-5, 9-11; 12 <-> 13). Other numbers keep theirs.
int colouredLayout(int layout);
int monochromeLayout(int layout);

// A palette image: 6 by 6 cells on a pitch of 27 pixels in 160 by 160.
inline constexpr int kPaletteImageSize = ColourPalette::kSize;
inline constexpr int kPalettePitch = ColourPalette::kPitch;
// True on a cell's frame lines, where a click takes no colour.
bool isPaletteFrameLine(int x, int y);
QImage paletteImage(const QList<Colour> &colours);

// The palette colours: the fixed greens and blues, the four default field
// colours, the default player colours and red, then `extra` (each once, no
// negative values).
QList<Colour> paletteColours(const RenderState &state, const QList<Colour> &extra = {});

// "More Colors ": the system colour dialog on `start`, with the first 16
// colours of `palette` as its custom colours. Nothing when cancelled.
std::optional<Colour> chooseMoreColour(QWidget *parent, Colour start, const QList<Colour> &palette);
// A swatch picture of one colour.
QPixmap swatchPixmap(QSize size, Colour colour);

// The buttons of the appearance dialogs: "OK", "Cancel", "Default", "Reset"
// and "&Help" (the topic asked for when pressed).
QDialogButtonBox *appearanceButtons(QDialog *dialog, const std::function<void()> &defaults,
                                    const std::function<void()> &reset, const std::function<QString()> &helpTopic);

} // namespace pitchlore
