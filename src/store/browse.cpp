/*
 * Supplies what a play browser shows: lists that narrow from type to category to name, the entry
 * to select in them, and the position within a play's sequences. Nothing is remembered between
 * calls; the caller passes in the catalogue or sequences and the current choice. Sequences are
 * named by their number, which is turned into a row index for walking and back again for the
 * result.
 */
#include "store/browse.h"

#include <algorithm>

namespace pitchlore {

namespace {

const QString kFormation = QStringLiteral("Formation");

void sortDistinct(QStringList &list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
    // std::unique only drops equal neighbours, so the sort has to come first.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace

QStringList browserTypes(const PlayDataSet &catalogue)
{
    QStringList types;
    for (const PlayRow &r : catalogue)
        types.append(r.Playtype);
    sortDistinct(types);
    // Moves the formation type from its sorted place to the end, and adds nothing when the
    // catalogue has none.
    if (types.removeAll(kFormation) > 0)
        types.append(kFormation);
    return types;
}

QStringList browserCategories(const PlayDataSet &catalogue, const QString &type)
{
    QStringList categories;
    for (const PlayRow &r : catalogue) {
        if (r.Playtype == type)
            categories.append(r.Category);
    }
    sortDistinct(categories);
    return categories;
}

QStringList browserNames(const PlayDataSet &catalogue, const QString &type, const QString &category)
{
    QStringList names;
    for (const PlayRow &r : catalogue) {
        if (r.Playtype == type && r.Category == category)
            names.append(r.Drillname);
    }
    sortDistinct(names);
    return names;
}

// Returns -1, meaning no selection, when the wanted entry is missing or the list is empty.
int browserSelection(const QStringList &entries, const QString &wanted, bool selectWanted)
{
    if (selectWanted)
        return int(entries.indexOf(wanted));
    return entries.isEmpty() ? -1 : 0;
}

QString SequenceCounter::text() const
{
    return QString::number(shown) + QStringLiteral(" of ") + QString::number(total);
}

int shownSequence(const SequenceDataSet &seqs, int current, bool skipAnimationOnly)
{
    if (!skipAnimationOnly)
        return current;
    qsizetype i = seqs.find(current);
    // Walks back to the nearest row that is not animation-only, stopping at row 0 whatever that
    // is. A number not found gives a negative index, which skips the loop and returns current
    // unchanged.
    while (i > 0 && seqs.at(i).Animationonly)
        --i;
    return i < 0 ? current : seqs.at(i).Sequence;
}

SequenceCounter sequenceCounter(const SequenceDataSet &seqs, int current, bool skipAnimationOnly)
{
    SequenceCounter c;
    if (!skipAnimationOnly) {
        c.sequence = current;
        c.shown = current;
        c.total = SequenceCount(seqs);
        return c;
    }
    c.sequence = shownSequence(seqs, current, true);
    c.shown = DisplayNumberOf(seqs, c.sequence);
    c.total = DisplaySequenceCount(seqs);
    return c;
}

int steppedSequence(const SequenceDataSet &seqs, int current, bool forward, bool skipAnimationOnly)
{
    qsizetype i = seqs.find(current);
    if (i < 0)
        return current;
    const qsizetype last = seqs.size() - 1;
    if (!skipAnimationOnly) {
        if (forward && i < last)
            ++i;
        else if (!forward && i > 0)
            --i;
        return seqs.at(i).Sequence;
    }
    const SequenceCounter c = sequenceCounter(seqs, current, true);
    if (forward) {
        // Stops at the last counted sequence; otherwise the step could run on into animation-only
        // rows at the end.
        if (c.shown >= c.total)
            return current;
        if (i < last)
            ++i;
        // With row 1 animation-only, a step from row 0 moves to 1 and on to 2.
        while (i < last && seqs.at(i).Animationonly)
            ++i;
    } else {
        if (c.shown <= 1)
            return current;
        if (i > 0)
            --i;
        while (i > 0 && seqs.at(i).Animationonly)
            --i;
    }
    return seqs.at(i).Sequence;
}

} // namespace pitchlore
