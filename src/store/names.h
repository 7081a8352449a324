#pragma once

#include <QString>
#include <QStringView>

namespace pitchlore {

// Name helpers of the play database.

// Removes every '*', '|', '\', ':', '<', '>' and '/' (the characters a file
// name cannot hold); nothing else changes. Play keys become file paths this way.
QString removechars(QStringView text);
// True when fileName is removechars(drillname) + ".dat" without regard to
// case: the name of the play's file.
bool isFileNameOf(QStringView drillname, QStringView fileName);
// The same for a file name of Latin-1 bytes (a folder listing's plain ASCII).
bool isFileNameOf(QStringView drillname, QLatin1StringView fileName);

// Replaces every backquote, double quote, apostrophe and vertical bar by '_'.
// Applied to the names read from exchange and backup files.
QString replacechars(QStringView text);

// Play files are Windows-1252. A character that code page cannot hold is
// written as '?' (the file stays readable and the loss is visible instead of
// silent). These tell callers in advance, so dialogs can refuse such text
// where it is entered:
//   unstorableCharacters: the distinct characters that would become '?', in
//   order of first appearance (empty when the text is safe);
//   storedForm: the text as it reads back after a store.
QString unstorableCharacters(QStringView text);
QString storedForm(QStringView text);

} // namespace pitchlore
