#pragma once

#include "render/field.h"
#include "store/tables.h"

namespace pitchlore {

// A change of the field colours of the current play, as the field-colour
// dialog confirms it.
struct FieldColourChange
{
    FieldColours colours;    // border, field, third and fourth colour
    bool monochrome = false; // black-and-white field and players
    bool wholePlay = true;   // else the current sequence only
};

// What the dialog opened with, to tell whether a sequence changed at all.
struct FieldColourOpening
{
    FieldColours colours;
    bool monochrome = false;
};

// Writes the change into the Court element of the sequence's drawing, or of
// every sequence's drawing for the whole play, journalled first so that Undo
// brings the old fields back. In black-and-white the layout becomes its
// black-and-white twin and the colours stay; otherwise the coloured twin with
// the four colours. A single sequence left as it opened is not touched.
// Returns whether anything was written.
bool applyFieldColours(Tables &t, const PlayKey &play, int sequence, const FieldColourChange &change,
                       const FieldColourOpening &opening);

} // namespace pitchlore
