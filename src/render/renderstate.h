#pragma once

#include "render/colour.h"

#include <QString>

namespace pitchlore {

// Appearance of one player family (offence or defence): which symbol code it
// uses, whether its symbols are filled, and its default fill colour.
struct FamilyAppearance
{
    int symbol = 0;
    bool filled = true;
    Colour fill = 0;
};

// The working appearance and the mode flags every renderer reads. One object
// is handed to the renderers of one picture, so two renderings (the editor
// view and an export, say) can never disturb each other's modes.
struct RenderState
{
    // Default field colours, used where a Court element holds 0.
    Colour border = 1271084;
    Colour court = 10480548;
    Colour third = 13697016;
    Colour fourth = 14734472;

    FamilyAppearance offense{0, true, 13697016};
    FamilyAppearance defense{1, true, 14734472};

    // Set by each field drawn: black-and-white fields switch the symbols and
    // lines drawn after them to black, white and gray.
    bool monochrome = false;
    // Smoothing of rotated symbols (the "Anti-alias rotated player symbols" preference).
    bool smoothing = true;

    // Where bitmap field sets live (the shipped data folder), and the field set
    // chosen for previews without a drawing (empty: none).
    QString programFolder;
    QString previewFieldSet;
};

} // namespace pitchlore
