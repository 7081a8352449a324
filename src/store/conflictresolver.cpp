#include "store/conflictresolver.h"

namespace pitchlore {

namespace {

struct Word
{
    ConflictAnswer::Kind kind;
    const char *text;
};
constexpr Word kWords[] = {
    {ConflictAnswer::Cancel, "CANCEL"},   {ConflictAnswer::Skip, "SKIP"},
    {ConflictAnswer::SkipAll, "SKIPALL"}, {ConflictAnswer::Replace, "REPLACE"},
    {ConflictAnswer::ReplaceAll, "REPLACEALL"},
};

} // namespace

ConflictAnswer ConflictAnswer::fromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A new name is normalised (capital first letter, the rest small), so it
    // can never read as one of the upper-case answer words.
    for (const Word &w : kWords) {
        if (text == QLatin1String(w.text))
            return {w.kind, {}};
    }
    return {NewName, text};
}

QString ConflictAnswer::text() const
{
    for (const Word &w : kWords) {
        if (w.kind == kind)
            return QString::fromLatin1(w.text);
    }
    return kind == NewName ? name : QString();
}

ConflictAnswer ScriptedConflictResolver::resolve(const PlayKey &existing, bool)
{
    asked.append(existing);
    if (mAnswers.empty())
        return {ConflictAnswer::Cancel, {}};
    const QString next = mAnswers.front();
    mAnswers.pop_front();
    return ConflictAnswer::fromText(next);
}

} // namespace pitchlore
