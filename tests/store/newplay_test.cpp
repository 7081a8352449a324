/*
 * Checks how raw input becomes a new play: the key is cleaned and tested first, then the tables
 * are set up. checkNewPlay gets a catalogue built in memory and answers either with a refusal
 * (message, field to blame, severity) or with a key whose parts are already normalised. The last
 * test gives createNewPlay tables that hold an older play and looks at the one sequence and one
 * field record which remain. The tests write no files; a file that is already there is simulated
 * by a callback.
 */
#include "store/newplay.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// The inner braces in the calls hold one key each, in the order Playtype, Category, Drillname.
PlayDataSet catalogueWith(std::initializer_list<PlayKey> keys)
{
    PlayDataSet plays;
    for (const PlayKey &k : keys)
        plays.insert(PlayRow::withKey(k));
    return plays;
}

} // namespace

TEST(NewPlayNames, NormaliseNamesAndCategories)
{
    // Blanks go before dots: in "  FAST break..  " the dots are last only once the blanks behind
    // them are gone. Then the first letter is raised and the rest lowered, which gives "Fast
    // break".
    EXPECT_EQ(normalizeName(QStringLiteral("  FAST break..  ")), QStringLiteral("Fast break"));
    EXPECT_EQ(normalizeName(QStringLiteral("corner KICK.")), QStringLiteral("Corner kick"));
    EXPECT_EQ(normalizeName(QStringLiteral("...")), QString());
    EXPECT_EQ(normalizeName(QString()), QString());
    EXPECT_EQ(normalizeCategory(QStringLiteral("defence")), QStringLiteral("Defence"));
    // Categories keep their dots.
    EXPECT_EQ(normalizeCategory(QStringLiteral(" u.12. ")), QStringLiteral("U.12."));
    // The change of case has to reach letters outside ASCII, so the small accented e becomes a
    // capital while COLE becomes small.
    EXPECT_EQ(normalizeName(QStringLiteral("éCOLE")), QStringLiteral("École"));
}

TEST(NewPlayNames, ChecksInOrderWithTheirMessages)
{
    const PlayDataSet plays = catalogueWith({{"Drill", "Passing", "Rondo"}});
    struct Case
    {
        const char *category;
        const char *name;
        const char *message;
        NewPlayCheck::Field field;
        NewPlayCheck::Severity severity;
    };
    // The last row finds the catalogued play only because "passing" and "RONDO." are normalised to
    // "Passing" and "Rondo" before the lookup. It is also the one refusal with the severity
    // Warning; input that is wrong in itself gives Information.
    const Case cases[] = {
        {"Passing", "Bad \"name\"", "Play name contains characters which are not allowed", NewPlayCheck::Field::Name,
         NewPlayCheck::Severity::Information},
        {"Passing", "pipe|", "Play name contains characters which are not allowed", NewPlayCheck::Field::Name,
         NewPlayCheck::Severity::Information},
        // The name is checked before the category.
        {"it's", "   ", "Please fill in the new play name", NewPlayCheck::Field::Name,
         NewPlayCheck::Severity::Information},
        {"it's", "Ok", "Category name contains characters which are not allowed", NewPlayCheck::Field::Category,
         NewPlayCheck::Severity::Information},
        {"  ", "Ok", "Please select or fill the category", NewPlayCheck::Field::Category,
         NewPlayCheck::Severity::Information},
        {"passing", "RONDO.", "Play name in this category already exists please modify", NewPlayCheck::Field::Name,
         NewPlayCheck::Severity::Warning},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NewPlayCheck check = checkNewPlay(plays, "Drill", c.category, c.name);
        EXPECT_EQ(check.status.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.severity, c.severity);
    }
}

TEST(NewPlayNames, AcceptedKeyIsNormalisedAndNameIsCutAfterTheFirstCharacter)
{
    const PlayDataSet plays = catalogueWith({{"Drill", "Passing", "Rondo"}});
    NewPlayCheck check = checkNewPlay(plays, "Play", "passing", "  FAST break..  ");
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.key.Playtype, QStringLiteral("Play"));
    EXPECT_EQ(check.key.Category, QStringLiteral("Passing"));
    EXPECT_EQ(check.key.Drillname, QStringLiteral("Fast break"));

    // A leading blank does not cost the name its 50th character.
    const QString fifty(50, QLatin1Char('a'));
    // The input has 54 characters. Trimming first leaves 53, and the cut then keeps 50 letters;
    // cutting first would spend one place on the blank and leave 49.
    check = checkNewPlay(plays, "Play", "Passing", QStringLiteral(" ") + fifty + QStringLiteral("zzz"));
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.key.Drillname.size(), 50);
}

TEST(NewPlayNames, RefusesNamesThePlayFilesCannotHoldOrThatShareAFile)
{
    // With an empty catalogue the "already exists" answer below can come only from the callback.
    const PlayDataSet plays;
    // Stored as '?', the play would no longer be found under its name.
    EXPECT_EQ(checkNewPlay(plays, "Drill", "Passing", QStringLiteral("Ω shape")).status.message(),
              QStringLiteral("Play name contains characters which are not allowed"));
    // Another play's file already lies where this key would be stored.
    const NewPlayCheck check = checkNewPlay(plays, "Drill", "Passing", "A:b",
                                            [](const PlayKey &k) { return k.Drillname == QStringLiteral("A:b"); });
    EXPECT_EQ(check.status.message(), QStringLiteral("Play name in this category already exists please modify"));
}

TEST(NewPlay, ReplacesThePlayTablesByOneSequenceWithItsField)
{
    Tables t;
    AddSequence(t.SequenceDataSet, 1, 3, false);
    // Drawing numbers run ahead of sequence numbers here, so the 8 expected later follows from
    // drawing 7 and not from the count of sequences.
    AddSequence(t.SequenceDataSet, 2, 7, true);
    PartRow old;
    old.Drawingnr = 7;
    old.Partnr = 1;
    old.Type = QStringLiteral("Court");
    t.PartsDataSet.insert(old);
    // Name and number of this row are joined into "Grass2", the text which the new field record
    // carries below.
    t.ParamDataSet.set({QStringLiteral("Plugin"), QStringLiteral("Grass"), true, 2});

    // The next drawing number has to be taken before the old sequences are cleared, since emptied
    // tables no longer know of drawing 7.
    createNewPlay(t, QStringLiteral("Court"), 5, activeFieldSet(t.ParamDataSet));

    ASSERT_EQ(t.SequenceDataSet.size(), 1);
    EXPECT_EQ(t.SequenceDataSet.at(0).Sequence, 1);
    EXPECT_EQ(t.SequenceDataSet.at(0).Drawingnr, 8); // next drawing number of the tables as they were
    EXPECT_FALSE(t.SequenceDataSet.at(0).Animationonly);
    ASSERT_EQ(t.PartsDataSet.size(), 1);
    const PartRow &field = t.PartsDataSet.at(0);
    EXPECT_EQ(field.Drawingnr, 8);
    EXPECT_EQ(field.Partnr, 1);
    EXPECT_EQ(field.Graphicnr, 5);
    EXPECT_EQ(field.Type, QStringLiteral("Court"));
    EXPECT_EQ(field.tekst, QStringLiteral("Grass2"));
    // color2 starts at -1 while color, level and x2 start at 0, so a record filled with zeros
    // would not do.
    EXPECT_EQ(field.color2, -1);
    EXPECT_EQ(field.color, 0);
    EXPECT_EQ(field.level, 0);
    EXPECT_EQ(field.x2, 0);

    // A field set that is switched off is not named.
    t.ParamDataSet.set({QStringLiteral("Plugin"), QStringLiteral("Grass"), false, 2});
    // Setting the same pair again must replace the earlier row; if that one stayed, the answer
    // would still be "Grass2".
    EXPECT_EQ(activeFieldSet(t.ParamDataSet), QString());
}
