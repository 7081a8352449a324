#pragma once

#include "store/newplay.h"
#include "store/playdatabase.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pitchlore {

// Copy, rename, template, delete and play information: the decisions of those
// commands, apart from their dialogs.

enum class CopyMode { Copy, Rename, Template };

// Outcome of checking the target of the copy dialog.
struct CopyCheck
{
    PlayKey key; // the normalised target (valid when ok or unchanged)
    Status status; // the refusal (or the "nothing to do" notice) as the dialog words it
    NewPlayCheck::Field field = NewPlayCheck::Field::None;
    NewPlayCheck::Severity severity = NewPlayCheck::Severity::Information;
    bool unchanged = false; // same type, category and name: nothing to do
    bool ok() const { return status.isOk(); }
};

// Checks the "To :" fields in the dialog's order: name characters, name
// empty, category characters, category empty, unchanged, target exists.
CopyCheck checkCopyTarget(const PlayDataSet &catalogue, const PlayKey &source, const QString &type,
                          const QString &category, const QString &name,
                          const std::function<bool(const PlayKey &)> &existingFile = {});

// Copies every sequence of the play tables onto the tables themselves with
// fresh drawing numbers (sequence numbers, texts and every element field
// kept), then drops the originals, so the tables hold the copy. `progress`
// is called once per sequence.
void copyPlayTables(Tables &t, const std::function<void(int done, int total)> &progress = {});

// Gives `target` the catalogue information of `source` (Quality ... Createdby
// and the intro), inserting its row when missing.
void copyPlayInformation(PlayDataSet &catalogue, const PlayKey &source, const PlayKey &target);

// Carries out the copy dialog's OK after a successful check: Copy and
// Template store a copy under target, Rename moves the play to target (the
// old file becomes its ".~at"). The play tables hold the source play.
Result<Written> copyPlay(PlayDatabase &db, Tables &t, CopyMode mode, const PlayKey &source, const PlayKey &target,
                         const std::function<void(int done, int total)> &progress = {});

// The play shown after deleting `key`: the catalogue row after it, or the
// first row when it is the last; empty when it is the only one.
PlayKey playAfterDeleting(const PlayDataSet &catalogue, const PlayKey &key);

// ---------------------------------------------------------------------------
// "Edit play info"

struct PlayInformation
{
    int Quality = 0; // 1 ... 5, 0 when none is set
    int Nrplayers = 0;
    int Nrballs = 0;
    int Agegroup = 0;
    QString Subcat1, Subcat2, Subcat3;
};

PlayInformation readPlayInformation(const PlayDataSet &catalogue, const PlayKey &key);

// The entries of a sub-category list: the categories of the type, the stored
// value when it is not among them (unless empty or "None"), then "None".
QStringList subcategoryChoices(const PlayDataSet &catalogue, const QString &type, const QString &stored);
// The entry selected for a stored value ("None" when it is empty).
QString subcategorySelection(const QString &stored);

// A numeric field when it is left: above 100 becomes 100; below 0 or not a
// number becomes 0.
QString correctedInfoNumber(const QString &text);

// OK: writes the values into the catalogue row of key (inserted if missing).
// A Quality outside 1 ... 5 leaves the stored one unchanged.
void writePlayInformation(PlayDataSet &catalogue, const PlayKey &key, const PlayInformation &info);

} // namespace pitchlore
