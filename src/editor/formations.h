#pragma once

#include "store/newplay.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

namespace pitchlore {

// Formations: saved arrangements of players and balls, stored as plays of
// the type "Formation" with one sequence, dropped into any sketch.

inline constexpr char kFormationType[] = "Formation";

// The formation categories of the catalogue (each once, in its order) and
// the names of one category.
QStringList formationCategories(const PlayDataSet &catalogue);
QStringList formationNames(const PlayDataSet &catalogue, const QString &category);

// Checks the "Save as formation" fields in the dialog's order: name
// characters, name empty, category characters, category empty, formation
// exists. The key is normalised (the name without trailing full stops, at
// most 50 characters).
NewPlayCheck checkFormation(const PlayDataSet &catalogue, const QString &category, const QString &name);

// The tables of the formation play for `key`: one sequence whose drawing
// holds the field of `drawing` and its selected players and balls, with
// their fields and part numbers.
void buildFormation(const Tables &source, int drawing, const PlayKey &key, Tables &formation);

// Stores the formation of the selection of `drawing` in the play folder,
// leaving the tables of the play being edited as they are. The catalogue of
// `source` is not rescanned.
Status saveFormation(const Tables &source, int drawing, const PlayKey &key, const QString &playFolder);

// Reads a stored formation into `formation` (its own tables).
Status loadFormation(Tables &formation, const PlayKey &key, const QString &playFolder);

} // namespace pitchlore
