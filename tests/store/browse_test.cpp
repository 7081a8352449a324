/*
 * Runs the functions of browse.h on small data sets built in memory. catalogue() supplies rows of
 * type, category and name for the selector lists; sequences() supplies numbered sequences, some of
 * them for the animation only. The counter and stepping tests use one set with the overview flag
 * on and off, since animation-only sequences are passed over only when it is on.
 */
#include "store/browse.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

PlayDataSet catalogue()
{
    PlayDataSet plays;
    // The rows are unsorted, and "passing" and "Passing" differ only in case, so sorting and exact
    // matching both show in the results.
    const char *rows[][3] = {{"Play", "Attack", "Overlap"}, {"Formation", "Basic", "4-4-2"},
                             {"Drill", "passing", "Rondo"}, {"Drill", "Passing", "Square"},
                             {"Drill", "Passing", "Diamond"}, {"Template", "Start", "Empty"},
                             {"Drill", "Defence", "Press"}};
    for (const auto &r : rows) {
        PlayRow row;
        row.Playtype = r[0];
        row.Category = r[1];
        row.Drillname = r[2];
        plays.insert(row);
    }
    return plays;
}

// Takes one flag per sequence and numbers them from 1: {false, true} gives sequence 1, which is
// shown everywhere, and sequence 2 for the animation only.
SequenceDataSet sequences(std::initializer_list<bool> animationOnly)
{
    SequenceDataSet seqs;
    int n = 0;
    for (bool a : animationOnly) {
        ++n;
        AddSequence(seqs, n, n, a);
    }
    return seqs;
}

} // namespace

TEST(Browser, SelectorsAreSortedWithFormationLast)
{
    const PlayDataSet plays = catalogue();
    EXPECT_EQ(browserTypes(plays), (QStringList{"Drill", "Play", "Template", "Formation"}));
    EXPECT_EQ(browserCategories(plays, "Drill"), (QStringList{"Defence", "Passing", "passing"}));
    // "Rondo" is missing because its category is the lower-case "passing".
    EXPECT_EQ(browserNames(plays, "Drill", "Passing"), (QStringList{"Diamond", "Square"}));
    EXPECT_TRUE(browserCategories(plays, "drill").isEmpty()); // types are matched exactly
}

TEST(Browser, SelectionLandsOnTheWantedEntryOrNothing)
{
    const QStringList entries{"Drill", "Play"};
    EXPECT_EQ(browserSelection(entries, "Play", true), 1);
    // With false as the last argument the wanted entry is ignored and the first one is taken; an
    // empty list still gives -1.
    EXPECT_EQ(browserSelection(entries, "Play", false), 0);
    EXPECT_EQ(browserSelection(entries, "Gone", true), -1);
    EXPECT_EQ(browserSelection(entries, "play", true), -1);
    EXPECT_EQ(browserSelection({}, QString(), false), -1);
}

TEST(Browser, CounterSkipsAnimationOnlySequencesOnTheOverview)
{
    // Sequences 2 and 3 are steps of the animation only.
    const SequenceDataSet seqs = sequences({false, true, true, false});
    struct Case
    {
        int current;
        bool overview;
        int sequence;
        const char *text;
    };
    // On the overview only 1 and 4 count, so 4 is "2 of 2", and the hidden 3 falls back to
    // sequence 1.
    const Case cases[] = {{1, true, 1, "1 of 2"}, {4, true, 4, "2 of 2"}, {3, true, 1, "1 of 2"},
                          {4, false, 4, "4 of 4"}, {2, false, 2, "2 of 4"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        const SequenceCounter counter = sequenceCounter(seqs, c.current, c.overview);
        EXPECT_EQ(counter.sequence, c.sequence);
        EXPECT_EQ(counter.text(), QString::fromLatin1(c.text));
    }
}

TEST(Browser, UpDownStepsOverAnimationOnlySequencesOnTheOverview)
{
    const SequenceDataSet seqs = sequences({false, true, true, false, true});
    // Going up from 1 passes over 2 and 3.
    EXPECT_EQ(steppedSequence(seqs, 1, true, true), 4);
    EXPECT_EQ(steppedSequence(seqs, 4, false, true), 1);
    // The last shown sequence goes nowhere, even with an animation step after it.
    EXPECT_EQ(steppedSequence(seqs, 4, true, true), 4);
    EXPECT_EQ(steppedSequence(seqs, 1, false, true), 1);
    // Elsewhere every sequence is a step.
    EXPECT_EQ(steppedSequence(seqs, 1, true, false), 2);
    // At either end the current sequence is returned unchanged.
    EXPECT_EQ(steppedSequence(seqs, 5, true, false), 5);
    EXPECT_EQ(steppedSequence(seqs, 1, false, false), 1);
}
