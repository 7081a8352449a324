#pragma once

#include "render/sketchsize.h"
#include "store/partchains.h"
#include "store/tables.h"

#include <QPoint>
#include <QString>

#include <optional>

namespace pitchlore {

// A message for the user (an information box with an OK button), carried as a
// value so the editor stays free of dialogs.
struct EditorMessage
{
    QString text;
    bool operator==(const EditorMessage &) const = default;
};

inline constexpr char kMoveOutsideMessage[] = "Move outside the sketch not possible";

// The element operations on the records of one drawing. Every change of the
// parts table by the editor goes through these.

// Adds `fields` as a new record of `drawing` with Partnr = LastPartnr + 1 and
// Selected 0; returns that Partnr.
int AddPart(PartsDataSet &parts, int drawing, PartRow fields);
// Overwrites every field except Drawingnr, Partnr and Selected; nothing when
// the record is missing.
void UpdatePart(PartsDataSet &parts, int drawing, int partnr, const PartRow &fields);
std::optional<PartRow> ReadPart(const PartsDataSet &parts, int drawing, int partnr);
void DeletePart(PartsDataSet &parts, int drawing, int partnr);
void DeleteSelectedParts(PartsDataSet &parts, int drawing);
void DeleteDrawingParts(PartsDataSet &parts, int drawing);

void SetSelected(PartsDataSet &parts, int drawing, int partnr, int value);
bool IsSelected(const PartsDataSet &parts, int drawing, int partnr);
// Every Selected 1 becomes 3 (released, mark still on the screen).
void ReleaseSelection(PartsDataSet &parts, int drawing);

enum class SelectionKind { All, Players };
// Selected elements (records with Selected 1 or 2), a chain counted once
// through its end record; Players counts only player symbols and balls.
int CountSelected(const PartsDataSet &parts, int drawing, SelectionKind kind = SelectionKind::All);

struct SelectedElement
{
    QString type;
    int partnr = -1;
};
// The one selected element (its end record for a chain), or Partnr -1.
SelectedElement SingleSelected(const PartsDataSet &parts, int drawing);

struct Bounds
{
    int minX = 10000;
    int minY = 10000;
    int maxX = -10000;
    int maxY = -10000;
    void add(int x, int y);
    bool operator==(const Bounds &) const = default;
};
Bounds SelectionBounds(const PartsDataSet &parts, int drawing);
// All points of the chain that ends in (drawing, partnr).
Bounds ChainBounds(const PartsDataSet &parts, int drawing, int partnr, const QString &type);
// The index of the segment right before `current` in its chain (Partnr one
// lower, base type, ending where `current` starts), or -1.
qsizetype previousChainSegment(const PartsDataSet &parts, const PartRow &current);

int LastPartnr(const PartsDataSet &parts, int drawing);

QPoint SnapToGrid(int x, int y, int grid);

// Moves the selected elements of the sequence's drawing by (new - old),
// journaling the move first. Refused (nothing changed or journaled) when the
// selection would leave the sketch.
std::optional<EditorMessage> MoveSelection(Tables &t, const PlayKey &play, int newX, int newY, int oldX, int oldY,
                                           int sequence, int grid, bool snap);

} // namespace pitchlore
