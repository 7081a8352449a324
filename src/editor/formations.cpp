/*
 * Lists the formations of the catalogue, checks a new formation's name, and builds, stores and
 * loads formations as small plays. To save one, checkFormation supplies the normalised key, and
 * saveFormation passes it to buildFormation and writes the result through PlayDatabase. Building
 * and saving use a separate set of tables and only read the source.
 */
#include "editor/formations.h"

#include "store/elementtypes.h"
#include "store/playdatabase.h"

namespace pitchlore {

namespace {

bool isFormation(const PlayRow &row)
{
    return row.Playtype == QLatin1String(kFormationType);
}

} // namespace

QStringList formationCategories(const PlayDataSet &catalogue)
{
    QStringList out;
    // Compares categories with case, so two spellings that differ only in case are both listed,
    // whereas checkFormation treats them as the same.
    for (const PlayRow &row : catalogue)
        if (isFormation(row) && !out.contains(row.Category))
            out.append(row.Category);
    return out;
}

QStringList formationNames(const PlayDataSet &catalogue, const QString &category)
{
    QStringList out;
    for (const PlayRow &row : catalogue)
        if (isFormation(row) && row.Category == category)
            out.append(row.Drillname);
    return out;
}

NewPlayCheck checkFormation(const PlayDataSet &catalogue, const QString &category, const QString &name)
{
    NewPlayCheck check;
    // The cut to 50 comes before normalizeName, so a full stop that the cut leaves at the end is
    // removed as well.
    const QString n = normalizeName(normalizeCategory(name).left(50));
    const QString c = normalizeCategory(category);
    // Fills the shared `check` and returns a copy, so each test below can refuse in one statement.
    // The key stays unset on refusal.
    const auto refuse = [&check](NewPlayCheck::Field field, const char *text,
                                 NewPlayCheck::Severity severity = NewPlayCheck::Severity::Information) {
        check.field = field;
        check.severity = severity;
        check.status = Status::error(Status::Code::Invalid, QString::fromLatin1(text));
        return check;
    };
    if (hasForbiddenNameCharacter(n))
        return refuse(NewPlayCheck::Field::Name, "Formation name contains characters which are not allowed");
    if (n.isEmpty())
        return refuse(NewPlayCheck::Field::Name, "Please fill in the new formation name");
    if (hasForbiddenNameCharacter(c))
        return refuse(NewPlayCheck::Field::Category, "Category name contains characters which are not allowed");
    if (c.isEmpty())
        return refuse(NewPlayCheck::Field::Category, "Please select or fill the category");
    // Ignores case, so "Corner" is refused when "corner" exists in the same category.
    for (const PlayRow &row : catalogue) {
        if (isFormation(row) && row.Category.compare(c, Qt::CaseInsensitive) == 0
            && row.Drillname.compare(n, Qt::CaseInsensitive) == 0)
            return refuse(NewPlayCheck::Field::Name, "Formation name in this category already exists please modify",
                          NewPlayCheck::Severity::Warning);
    }
    check.key = PlayKey{QString::fromLatin1(kFormationType), c, n};
    return check;
}

void buildFormation(const Tables &source, int drawing, const PlayKey &key, Tables &formation)
{
    ClearPlayTables(formation);
    const int target = NextDrawingnr(source.SequenceDataSet);
    SequenceRow seq;
    seq.Sequence = 1;
    seq.Drawingnr = target;
    seq.Animationonly = false;
    seq.Text = QStringLiteral("Formation ") + key.Category + QLatin1Char(' ') + key.Drillname;
    formation.SequenceDataSet.insert(seq);
    const auto [first, last] = source.PartsDataSet.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        PartRow row = source.PartsDataSet.at(i);
        // The field is taken whether selected or not; players and balls need mark 1. Lines, shapes
        // and texts are left out even when selected.
        const bool field = row.Type == QLatin1String("Court");
        if (!field && !(row.Selected == 1 && (isPlayerSymbol(row.Type) || isBall(row.Type))))
            continue;
        // Only the drawing number and the mark change. Part numbers stay, so selected parts 3 and
        // 7 keep those numbers, gap included.
        row.Drawingnr = target;
        row.Selected = 0;
        formation.PartsDataSet.insert(row);
    }
}

Status saveFormation(const Tables &source, int drawing, const PlayKey &key, const QString &playFolder)
{
    Tables formation;
    // The database object works on the temporary tables, so they get a copy of the catalogue; the
    // source's own catalogue is not touched by the update.
    formation.PlayDataSet = source.PlayDataSet;
    buildFormation(source, drawing, key, formation);
    PlayDatabase db(formation, playFolder);
    const Result<Written> stored = db.DBUpdate(key);
    return stored ? Status::ok() : stored.status();
}

Status loadFormation(Tables &formation, const PlayKey &key, const QString &playFolder)
{
    PlayDatabase db(formation, playFolder);
    // The rows arrive in `formation` through the database object; the returned play row serves
    // only to tell success from failure.
    const Result<PlayRow> read = db.FillSequenceDataset(key);
    return read ? Status::ok() : read.status();
}

} // namespace pitchlore
