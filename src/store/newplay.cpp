/*
 * Normalises and checks the type, category and name typed for a new play, and fills the play
 * tables with its starting content. The check yields either a key or the first refusal with the
 * field it concerns; it changes no table. Creation is a separate step that takes no key and does
 * not repeat the check, so callers run the check first.
 */
#include "store/newplay.h"

#include "store/names.h"
#include "store/settings.h"

namespace pitchlore {

QStringList offeredPlayTypes()
{
    return {QStringLiteral("Drill"), QStringLiteral("Play"),  QStringLiteral("Template"),
            QStringLiteral("Formation"), QStringLiteral("Other"), QStringLiteral("Unknown")};
}

QString normalizeCategory(const QString &text)
{
    QString t = text.trimmed();
    if (!t.isEmpty())
        t = t.left(1).toUpper() + t.mid(1).toLower();
    return t;
}

QString normalizeName(const QString &text)
{
    QString t = normalizeCategory(text);
    // Loops so that a run of dots goes as a whole: "corner..." becomes "Corner".
    while (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

bool hasForbiddenNameCharacter(const QString &text)
{
    for (const QChar c : text) {
        // The same four characters that replacechars turns into '_' when a block head is read, so
        // a name holding one would come back from an exchange file under a different key.
        if (c == QLatin1Char('`') || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('|'))
            return true;
    }
    return !unstorableCharacters(text).isEmpty();
}

NewPlayCheck checkNewPlay(const PlayDataSet &catalogue, const QString &type, const QString &category,
                          const QString &name, const std::function<bool(const PlayKey &)> &existingFile)
{
    NewPlayCheck check;
    // Only the part after the first character is limited, as the name field
    // holds 50 characters and the first one may have been a blank.
    const QString cut = name.left(1) + name.mid(1).left(50);
    const QString playName = normalizeName(cut);
    if (hasForbiddenNameCharacter(playName)) {
        check.status = Status::error(Status::Code::Invalid, QStringLiteral("Play name contains characters which are not allowed"));
        check.field = NewPlayCheck::Field::Name;
        return check;
    }
    // Tested after normalising, so input of only blanks and dots, such as " ... ", is refused here
    // too.
    if (playName.isEmpty()) {
        check.status = Status::error(Status::Code::Invalid, QStringLiteral("Please fill in the new play name"));
        check.field = NewPlayCheck::Field::Name;
        return check;
    }
    const QString cat = normalizeCategory(category);
    if (hasForbiddenNameCharacter(cat)) {
        check.status = Status::error(Status::Code::Invalid, QStringLiteral("Category name contains characters which are not allowed"));
        check.field = NewPlayCheck::Field::Category;
        return check;
    }
    if (cat.isEmpty()) {
        check.status = Status::error(Status::Code::Invalid, QStringLiteral("Please select or fill the category"));
        check.field = NewPlayCheck::Field::Category;
        return check;
    }
    const PlayKey key{type, cat, playName};
    // The callback is asked only when the catalogue lacks the key, and an empty one is skipped.
    if (PlayExists(catalogue, key) || (existingFile && existingFile(key))) {
        check.status = Status::error(Status::Code::Conflict, QStringLiteral("Play name in this category already exists please modify"));
        check.field = NewPlayCheck::Field::Name;
        // The other refusals keep the default severity, Information.
        check.severity = NewPlayCheck::Severity::Warning;
        return check;
    }
    check.key = key;
    return check;
}

void createNewPlay(Tables &tables, const QString &fieldType, int fieldGraphicnr, const QString &fieldSet)
{
    // Must be taken before the clear below, since the number is derived from the rows still in the
    // table.
    const int drawing = NextDrawingnr(tables.SequenceDataSet);
    tables.SequenceDataSet.clear();
    tables.PartsDataSet.clear();
    AddSequence(tables.SequenceDataSet, 1, drawing, false);

    PartRow field;
    field.Drawingnr = drawing;
    field.Partnr = 1; // the first record of an empty drawing
    field.Graphicnr = fieldGraphicnr;
    field.Type = fieldType;
    field.tekst = fieldSet;
    field.color2 = -1;
    // The field set comes from the caller at any length, so the row is cut to its column widths
    // before it is stored.
    cutToWidths(field);
    tables.PartsDataSet.insert(field);
}

QString activeFieldSet(const ParamDataSet &params)
{
    const PluginParam plugin = ReadPluginParam(params);
    // Without this test a missing text would yield the bare number as a field set.
    if (plugin.text.isEmpty())
        return {};
    return plugin.text + QString::number(plugin.number);
}

} // namespace pitchlore
