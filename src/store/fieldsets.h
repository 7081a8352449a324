#pragma once

#include "store/status.h"

#include <QString>
#include <QStringList>

namespace pitchlore {

// Bitmap field sets: a folder of the program folder announced by a
// description file of the same name with the extension ".plg". Line 2 of
// that file is the set name, a text followed by its number in decimal
// digits; lines 3 and on describe the set.

// The list entries of the sets in the program folder, sorted: the text of
// the set name, " - " and its number. A description file without a folder
// of its name beside it, or whose set name is not a plain folder name, is
// left out.
QStringList fieldSetEntries(const QString &programFolder);
bool hasFieldSets(const QString &programFolder);

// A list entry back to its set name: the three characters before the
// trailing digits go.
QString joinedFieldSetName(const QString &entry);

// A set name split into the text before its trailing digits and the number
// they form (0 when there are none).
struct FieldSetName
{
    QString text;
    int number = 0;
};
FieldSetName splitFieldSetName(const QString &name);

// Lines 3 and on of the set's description file.
Result<QStringList> fieldSetDescription(const QString &programFolder, const QString &setName);

} // namespace pitchlore
