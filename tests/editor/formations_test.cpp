// Saving a selection as a formation and dropping it into another play.
#include "editor/formations.h"

#include "editor/samplesource.h"
#include "editor/sketcheditor.h"
#include "store/elementtypes.h"
#include "editorfixture.h"
#include "store/playdatabase.h"

#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// Makes a catalogue row with the formation play type. A caller that needs another kind of play
// changes Playtype afterwards.
PlayRow formationRow(const char *category, const char *name)
{
    PlayRow r;
    r.Playtype = QString::fromLatin1(kFormationType);
    r.Category = QString::fromLatin1(category);
    r.Drillname = QString::fromLatin1(name);
    return r;
}

TEST(FormationNames, RulesInTheDialogsOrder)
{
    PlayDataSet catalogue;
    catalogue.insert(formationRow("Defence", "4-4-2"));
    PlayRow drill = formationRow("Attack", "3-5-2");
    // A row under another play type: its name must stay free for a formation, and its category
    // must not show up among the formation categories.
    drill.Playtype = QStringLiteral("Drill");
    catalogue.insert(drill);

    struct Case
    {
        const char *category;
        const char *name;
        const char *message; // empty when accepted
        NewPlayCheck::Field field;
        const char *storedCategory;
        const char *storedName;
    };
    using F = NewPlayCheck::Field;
    // The first row shows the clean-up: outer spaces and trailing dots go, the category takes the
    // spelling already in the catalogue, and the capitals of "Back Four" become small. The
    // duplicate check works on cleaned values, so "DEFENCE" with "4-4-2." clashes with the
    // existing "Defence" and "4-4-2".
    const Case cases[] = {
        {"  defence ", "4-4-2 Back Four..", "", F::None, "Defence", "4-4-2 back four"},
        {"Defence", "  ", "Please fill in the new formation name", F::Name, "", ""},
        {"Defence", "Bad|name", "Formation name contains characters which are not allowed", F::Name, "", ""},
        {"De'f", "Fine", "Category name contains characters which are not allowed", F::Category, "", ""},
        {" ", "Fine", "Please select or fill the category", F::Category, "", ""},
        {"DEFENCE", "4-4-2.", "Formation name in this category already exists please modify", F::Name, "", ""},
        {"Attack", "3-5-2", "", F::None, "Attack", "3-5-2"}, // a drill of that name is no formation
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NewPlayCheck check =
            checkFormation(catalogue, QString::fromLatin1(c.category), QString::fromLatin1(c.name));
        EXPECT_EQ(check.status.message(), QString::fromLatin1(c.message));
        EXPECT_EQ(check.field, c.field);
        // The key is compared for accepted rows, so rejected ones leave their stored columns
        // empty.
        if (check.ok()) {
            EXPECT_EQ(check.key, (PlayKey{QStringLiteral("Formation"), QString::fromLatin1(c.storedCategory),
                                          QString::fromLatin1(c.storedName)}));
        }
    }
    const NewPlayCheck exists = checkFormation(catalogue, QStringLiteral("Defence"), QStringLiteral("4-4-2"));
    EXPECT_EQ(exists.severity, NewPlayCheck::Severity::Warning);
    // A name of 60 letters is cut to 50.
    EXPECT_EQ(checkFormation(catalogue, QStringLiteral("x"), QString(60, QLatin1Char('a'))).key.Drillname.size(), 50);

    EXPECT_EQ(formationCategories(catalogue), QStringList{"Defence"});
    EXPECT_EQ(formationNames(catalogue, QStringLiteral("Defence")), QStringList{"4-4-2"});
}

// Adds an editor that works on the fixture's own tables, so its changes can be checked through
// records() and journal(). The tables belong to the base class and thus exist before the editor is
// built from them; the folder is removed with the test object.
class Formations : public EditorFixture
{
protected:
    QTemporaryDir folder;
    SketchEditor editor{t};
    const PlayKey key{QStringLiteral("Formation"), QStringLiteral("Defence"), QStringLiteral("Back four")};

    Formations() { editor.setPlay(play, sequence); }
};

TEST_F(Formations, OnlyTheSelectedPlayersAndBallsAndTheFieldAreStored)
{
    ASSERT_TRUE(folder.isValid());
    const int a = add(QStringLiteral("Circle"), 40, 50, 0, 100, 4);
    const int b = add(QStringLiteral("Ball"), 60, 70, 0, 100);
    // Two points make a single segment, which is stored directly as the end record, ppass.
    const int line = chain(QStringLiteral("pass"), {{10, 10}, {50, 50}});
    const int text = add(QStringLiteral("Text"), 5, 5);
    add(QStringLiteral("Circle"), 200, 200, 0, 100, 9); // not selected
    // Four elements are selected, but the line and the text are of kinds a formation does not
    // keep.
    for (int p : {a, b, line, text})
        select(p);

    ASSERT_TRUE(saveFormation(t, drawing, key, folder.path()).isOk());
    Tables stored;
    ASSERT_TRUE(loadFormation(stored, key, folder.path()).isOk());
    ASSERT_EQ(stored.SequenceDataSet.size(), 1);
    const SequenceRow &seq = stored.SequenceDataSet.at(0);
    EXPECT_EQ(seq.Sequence, 1);
    EXPECT_FALSE(seq.Animationonly);
    EXPECT_TRUE(seq.Text.contains(QLatin1String("Formation Defence Back four"))) << seq.Text.toStdString();
    QStringList kept;
    for (const PartRow &r : stored.PartsDataSet)
        kept << QStringLiteral("%1:%2 %3,%4").arg(r.Partnr).arg(r.Type).arg(r.x1).arg(r.y1);
    // The field comes first as part 1, followed by the two kept symbols.
    EXPECT_EQ(kept, (QStringList{"1:Court 0,0", "2:Circle 40,50", "3:Ball 60,70"}));
    // The play being edited is untouched.
    EXPECT_EQ(records().size(), 6);
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
}

TEST_F(Formations, AddedFormationIsNumberedAfterTheDrawingSelectedAndOneUndoStep)
{
    // The formation: eleven players with their levels and tags.
    Tables formation;
    // Drawing 7 is not the target's number and tag 99 serves as a marker, so a row copied over
    // unchanged would show in the checks below.
    AddSequence(formation.SequenceDataSet, 1, 7, false);
    PartRow court;
    court.Drawingnr = 7;
    court.Partnr = 1;
    court.Type = QStringLiteral("Court");
    formation.PartsDataSet.insert(court);
    for (int i = 0; i < 11; ++i) {
        PartRow p;
        p.Drawingnr = 7;
        p.Partnr = i + 2;
        p.Type = i == 10 ? QStringLiteral("Ball") : QStringLiteral("Circle");
        p.Graphicnr = i + 1;
        p.x1 = std::int16_t(20 + 25 * i);
        p.y1 = 300;
        p.y2 = 100;
        p.level = LevelOfType(p.Type);
        p.tagnr = 99;
        formation.PartsDataSet.insert(p);
    }
    // The drawing's records are numbered 1, 2, 5.
    add(QStringLiteral("Circle"), 10, 10, 0, 100, 20);
    add(QStringLiteral("Circle"), 10, 40, 0, 100, 21);
    add(QStringLiteral("Circle"), 10, 70, 0, 100, 22);
    add(QStringLiteral("Circle"), 10, 100, 0, 100, 23);
    // The field is 1 and the circles are 2 to 5; without 3 and 4 the last number is still 5, so
    // the added parts start at 6 and end at 16.
    DeletePart(t.PartsDataSet, drawing, 3);
    DeletePart(t.PartsDataSet, drawing, 4);

    const EditorResponse r = editor.addFormation(formation);
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(editor.hasSelection());
    const QStringList all = records();
    // Three records were there and eleven symbols came in: the formation's own field record is
    // left out, as the sketch already has one.
    ASSERT_EQ(all.size(), 14);
    EXPECT_EQ(all[3], QStringLiteral("6:Circle 20,300-0,100"));
    EXPECT_EQ(all[13], QStringLiteral("16:Ball 270,300-0,100"));
    for (int p = 6; p <= 16; ++p) {
        EXPECT_TRUE(IsSelected(t.PartsDataSet, drawing, p));
        EXPECT_EQ(part(p).level, p == 16 ? level::Ball : level::Player);
        EXPECT_NE(part(p).tagnr, 99); // tags of this play
    }
    // There is one journal entry per added record, in a single group; that is why one undo() takes
    // all eleven away and one redo() brings them back.
    EXPECT_EQ(journal().size(), 11);
    EXPECT_TRUE(journal().first().startsWith(QLatin1String("1/1 Undo Add formation")));

    editor.undo();
    EXPECT_EQ(records().size(), 3);
    editor.redo();
    EXPECT_EQ(records().size(), 14);
}

TEST_F(Formations, SavedFormationDroppedIntoAnotherPlay)
{
    ASSERT_TRUE(folder.isValid());
    const int a = add(QStringLiteral("Circle"), 40, 50, 0, 100, 4);
    const int b = add(QStringLiteral("Triangle"), 90, 50, 0, 120, 5);
    select(a);
    select(b);
    ASSERT_TRUE(saveFormation(t, drawing, key, folder.path()).isOk());

    // A separate set of tables with its own editor, so the players that arrive here can have come
    // through the saved formation alone.
    Tables other;
    AddSequence(other.SequenceDataSet, 1, 1, false);
    PartRow court;
    court.Type = QStringLiteral("Court");
    AddPart(other.PartsDataSet, 1, court);
    SketchEditor otherEditor(other);
    otherEditor.setPlay({QStringLiteral("Drill"), QStringLiteral("Other"), QStringLiteral("Play")}, 1);
    Tables loaded;
    ASSERT_TRUE(loadFormation(loaded, key, folder.path()).isOk());
    otherEditor.addFormation(loaded);
    // These are the target's field and the two players; the field saved with the formation is not
    // added again.
    ASSERT_EQ(other.PartsDataSet.size(), 3);
    EXPECT_EQ(other.PartsDataSet.at(1).Type, QStringLiteral("Circle"));
    EXPECT_EQ(QPoint(other.PartsDataSet.at(2).x1, other.PartsDataSet.at(2).y1), QPoint(90, 50));
    EXPECT_EQ(other.PartsDataSet.at(2).y2, 120);
}

} // namespace

namespace {

// Compiles the sample folder of the source tree and drops each formation into a new sketch with
// nothing but a field, so that counts cannot carry over from one sample to the next.
TEST(SampleFormations, TheShippedFormationsDropIntoASketch)
{
    const auto plays = compileSampleFolder(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/sampleplays"));
    ASSERT_TRUE(plays.isOk()) << plays.status().message().toStdString();
    int seen = 0;
    for (const SamplePlay &sample : plays.value()) {
        if (sample.info.Playtype != QLatin1String(kFormationType))
            continue;
        SCOPED_TRACE(sample.info.Drillname.toStdString());
        // Counted so that a folder without formations fails below instead of passing with nothing
        // checked.
        ++seen;
        Tables formation;
        for (const SequenceRow &s : sample.sequences)
            formation.SequenceDataSet.insert(s);
        for (const PartRow &p : sample.parts)
            formation.PartsDataSet.insert(p);
        Tables t;
        AddSequence(t.SequenceDataSet, 1, 1, false);
        PartRow court;
        court.Type = QStringLiteral("Court");
        AddPart(t.PartsDataSet, 1, court);
        SketchEditor editor(t);
        editor.setPlay({QStringLiteral("Drill"), QStringLiteral("A"), QStringLiteral("B")}, 1);
        editor.addFormation(formation);
        int players = 0, balls = 0;
        for (const PartRow &p : t.PartsDataSet) {
            players += isPlayerSymbol(p.Type);
            balls += isBall(p.Type);
        }
        EXPECT_EQ(players, 11);
        EXPECT_LE(balls, 1);
        // The dropped symbols must end up selected and the field must not, or the counts would
        // differ.
        EXPECT_EQ(CountSelected(t.PartsDataSet, 1), players + balls);
    }
    EXPECT_GE(seen, 2); // 4-4-2 and 4-3-3 at least
}

} // namespace
