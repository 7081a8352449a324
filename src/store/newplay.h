#pragma once

#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pitchlore {

// Rules every play and category name typed by the user must pass, and the
// creation of a new play in the play tables.

// The play types offered in the dialogs, in this order.
QStringList offeredPlayTypes();

// Blanks trimmed, first character upper case and the rest lower case, and
// trailing dots removed: " corner KICK." becomes "Corner kick".
QString normalizeName(const QString &text);
// The same without the removal of dots.
QString normalizeCategory(const QString &text);

// True when the text holds a backquote, double quote, apostrophe or vertical
// bar, or a character the play files cannot hold (it would be stored as '?'
// and the play would no longer be found under the name it was given).
bool hasForbiddenNameCharacter(const QString &text);

// Outcome of checking the fields of the add-play dialog.
struct NewPlayCheck
{
    enum class Field { None, Name, Category };
    enum class Severity { Information, Warning };

    PlayKey key; // the normalised key (valid when ok)
    Status status; // the refusal as the dialog words it
    Field field = Field::None;
    Severity severity = Severity::Information;
    bool ok() const { return status.isOk(); }
};

// Checks the add-play fields in the dialog's order: name characters, name
// empty, category characters, category empty, play exists. `existingFile`
// says whether a file is already stored under the path of a key (two keys
// can share one file path when they differ only in characters a file name
// cannot hold); such a key is refused like an existing play.
NewPlayCheck checkNewPlay(const PlayDataSet &catalogue, const QString &type, const QString &category,
                          const QString &name, const std::function<bool(const PlayKey &)> &existingFile = {});

// Replaces the play tables by a new play: sequence 1 (drawing NextDrawingnr of
// the tables as they were, not animation-only) holding one field element of
// the given type and field number, `tekst` = the field set (may be empty),
// `color2` -1 and every other value 0 or empty.
void createNewPlay(Tables &tables, const QString &fieldType, int fieldGraphicnr, const QString &fieldSet);

// The active field set of the parameter table: the "Plugin" text followed by
// its number, or empty when no field set is active.
QString activeFieldSet(const ParamDataSet &params);

} // namespace pitchlore
