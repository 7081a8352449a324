/*
 * Checks a new name for a play, then copies or renames it, and reads and writes the details kept
 * in its catalogue row. A caller runs the target check first, since the copy step doesn't repeat
 * it and overwrites an existing target row. Copying works on the shared play tables, which must
 * already hold the source play's drawings and afterwards hold the copy's. The remaining functions
 * touch only the catalogue or plain text, preparing values for editing and bounding what is
 * written back.
 */
#include "store/playmanagement.h"

#include "store/browse.h"

#include <QLocale>

namespace pitchlore {

// The target key is built by checkNewPlay, run against an empty catalogue so that it cannot report
// a duplicate. Otherwise an unchanged name would be reported as already existing, because the
// source's own row matches it.
CopyCheck checkCopyTarget(const PlayDataSet &catalogue, const PlayKey &source, const QString &type,
                          const QString &category, const QString &name,
                          const std::function<bool(const PlayKey &)> &existingFile)
{
    // The name and category rules are those of a new play; the existence
    // test comes after the unchanged test here, so it is done below.
    const NewPlayCheck names = checkNewPlay(PlayDataSet(), type, category, name);
    CopyCheck check;
    if (!names.ok()) {
        check.status = names.status.message() == u"Please select or fill the category"
                           ? Status::error(Status::Code::Invalid, QStringLiteral("Please select or fill the Category"))
                           : names.status;
        check.field = names.field;
        return check;
    }
    check.key = names.key;
    if (check.key == PlayKey{source.Playtype.trimmed(), source.Category.trimmed(), source.Drillname.trimmed()}) {
        check.unchanged = true;
        check.status = Status::error(Status::Code::Invalid, QStringLiteral("The Category and Play name have not changed no modifications will be made"));
        return check;
    }
    // The catalogue alone may miss a file on disk, so the optional callback is asked too; without
    // one, only the catalogue counts.
    if ((PlayExists(catalogue, check.key) || (existingFile && existingFile(check.key)))) {
        check.status = Status::error(Status::Code::Conflict, QStringLiteral("Play name in this category already exists please modify"));
        check.field = NewPlayCheck::Field::Name;
        check.severity = NewPlayCheck::Severity::Warning;
    }
    return check;
}

// Replaces the drawings in the tables with renumbered copies, and gives the parts of a drawing its
// new number so the two stay linked. If drawings 4 and 5 are loaded and the next number is 6, they
// become 6 and 7. Progress runs from 1 to the number of drawings, and an empty play reports none.
void copyPlayTables(Tables &t, const std::function<void(int, int)> &progress)
{
    const std::vector<SequenceRow> originals = t.SequenceDataSet.rows();
    SequenceDataSet seqs;
    PartsDataSet parts;
    int next = NextDrawingnr(t.SequenceDataSet);
    int done = 0;
    for (const SequenceRow &seq : originals) {
        SequenceRow copy = seq;
        copy.Drawingnr = next++;
        const auto [first, last] = t.PartsDataSet.drawingRange(seq.Drawingnr);
        for (qsizetype i = first; i < last; ++i) {
            PartRow p = t.PartsDataSet.at(i);
            p.Drawingnr = copy.Drawingnr;
            parts.insert(std::move(p));
        }
        seqs.insert(std::move(copy));
        if (progress)
            progress(++done, int(originals.size()));
    }
    t.SequenceDataSet = std::move(seqs);
    t.PartsDataSet = std::move(parts);
}

void copyPlayInformation(PlayDataSet &catalogue, const PlayKey &source, const PlayKey &target)
{
    const qsizetype from = catalogue.find(source);
    // Held by value, so changing the catalogue below cannot disturb it. A missing source yields a
    // default row carrying just the target's key.
    PlayRow info = from >= 0 ? catalogue.at(from) : PlayRow();
    target.writeTo(info);
    const qsizetype to = catalogue.find(target);
    if (to >= 0 && to != from)
        catalogue.modify(to, [&](PlayRow &row) { row = info; });
    else
        catalogue.insert(info);
}

Result<Written> copyPlay(PlayDatabase &db, Tables &t, CopyMode mode, const PlayKey &source, const PlayKey &target,
                         const std::function<void(int, int)> &progress)
{
    copyPlayInformation(t.PlayDataSet, source, target);
    // A rename leaves the loaded drawings and their numbers alone and never calls progress.
    if (mode == CopyMode::Rename)
        return db.updateName(source, target);
    copyPlayTables(t, progress);
    return db.DBUpdate(target);
}

// Must be asked before the row is removed, as the neighbour is found from its position. With rows
// A, B, C, deleting B gives C and deleting C wraps to A; deleting the sole row gives an empty key.
PlayKey playAfterDeleting(const PlayDataSet &catalogue, const PlayKey &key)
{
    const qsizetype i = catalogue.find(key);
    if (i < 0)
        return catalogue.isEmpty() ? PlayKey() : catalogue.at(0).key();
    if (catalogue.size() < 2)
        return {};
    const qsizetype next = i + 1 < catalogue.size() ? i + 1 : 0;
    return catalogue.at(next).key();
}

PlayInformation readPlayInformation(const PlayDataSet &catalogue, const PlayKey &key)
{
    PlayInformation info;
    const qsizetype i = catalogue.find(key);
    if (i < 0)
        return info;
    const PlayRow &row = catalogue.at(i);
    info.Quality = row.Quality;
    info.Nrplayers = row.Nrplayers;
    info.Nrballs = row.Nrballs;
    info.Agegroup = row.Agegroup;
    info.Subcat1 = row.Subcat1;
    info.Subcat2 = row.Subcat2;
    info.Subcat3 = row.Subcat3;
    return info;
}

QStringList subcategoryChoices(const PlayDataSet &catalogue, const QString &type, const QString &stored)
{
    QStringList choices = browserCategories(catalogue, type);
    // A stored value that is no longer a category is still offered, so it can be shown as the
    // selection. "None" is left out here because it is appended last anyway.
    if (!stored.isEmpty() && stored != u"None" && !choices.contains(stored))
        choices.append(stored);
    choices.append(QStringLiteral("None"));
    return choices;
}

QString subcategorySelection(const QString &stored)
{
    return stored.isEmpty() ? QStringLiteral("None") : stored;
}

// Accepted text is returned as typed apart from outer spaces, so "7.50" keeps its zero; "-3" and
// "abc" give "0", and "250" gives "100". The C locale makes the decimal sign a point whatever the
// user's settings.
QString correctedInfoNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || value < 0)
        return QStringLiteral("0");
    if (value > 100)
        return QStringLiteral("100");
    return text.trimmed();
}

void writePlayInformation(PlayDataSet &catalogue, const PlayKey &key, const PlayInformation &info)
{
    qsizetype i = catalogue.find(key);
    if (i < 0) {
        i = catalogue.insert(PlayRow::withKey(key));
        if (i < 0)
            return;
    }
    catalogue.modify(i, [&](PlayRow &row) {
        // A quality outside 1 to 5 keeps the row's present value, while the other fields are
        // overwritten even when empty.
        if (info.Quality >= 1 && info.Quality <= 5)
            row.Quality = info.Quality;
        row.Nrplayers = info.Nrplayers;
        row.Nrballs = info.Nrballs;
        row.Agegroup = info.Agegroup;
        row.Subcat1 = info.Subcat1;
        row.Subcat2 = info.Subcat2;
        row.Subcat3 = info.Subcat3;
    });
}

} // namespace pitchlore
