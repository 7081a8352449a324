/*
 * Drives the main window through its own widgets and checks what it shows as well as what it
 * leaves on disk. Each test seeds play files through a ProgramRun, starts the program, works the
 * selectors, tabs and buttons, and then looks at the window's in-memory tables or reads the stored
 * file afresh. Seeding comes before the start that is meant to see it, and starting again on the
 * same ProgramRun shows what an earlier window left behind. Messages meant for the user collect in
 * run.messages, and a play's backup file serves as the trace that the play was rewritten.
 */
#include "apptestsupport.h"

#include "app/browser/addplaydialog.h"
#include "app/window/mainwindow.h"
#include "app/common/sketchview.h"
#include "app/text/sequencetexteditor.h"
#include "store/playdatabase.h"
#include "store/playfile.h"
#include "store/settingsfiles.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Both plays share type and category, so they stand next to each other in the name selector: Rondo
// at index 0, Square at index 1. The tests switch plays by these indexes.
const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kSquare{"Drill", "Passing", "Square"};

// Keeps the box's order, so comparing the result with a list checks the sorting along with the
// content.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// Reads into fresh tables, so a test sees what is in the file and not what the window still holds
// in memory.
Tables readBack(const QString &path, const QString &name)
{
    Tables t;
    readPlayDataFile(path, t, name);
    return t;
}

} // namespace

TEST(MainWindow, SelectorsAreFilledSortedWithFormationLastAndShowTheFirstPlay)
{
    ProgramRun run;
    // Seeded first, and alphabetically ahead of Play, so finding Formation at the end shows a rule
    // of its own and neither file order nor plain sorting.
    run.seedPlay({"Formation", "Basic", "4-4-2"});
    run.seedPlay({"Play", "Attack", "Overlap"});
    run.seedPlay(kSquare);
    // One flag per sequence, true for an animation-only one. Three false flags give three shown
    // sequences, hence "1 of 3" below.
    run.seedPlay(kRondo, {false, false, false});
    MainWindow &w = run.start();
    ASSERT_TRUE(run.started());

    EXPECT_EQ(items(w.typeSelector()), (QStringList{"Drill", "Play", "Formation"}));
    // Only names of the selected type and category are listed, so Overlap and 4-4-2 are absent.
    // Rondo comes before Square although it was seeded after it.
    EXPECT_EQ(items(w.nameSelector()), (QStringList{"Rondo", "Square"}));
    EXPECT_TRUE(w.currentPlay().matches(kRondo));
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 3"));
    EXPECT_TRUE(w.overviewText()->toPlainText().contains(QStringLiteral("Sequence 1 of Rondo")));
    EXPECT_TRUE(w.overviewText()->isVisibleTo(&w));
    EXPECT_TRUE(w.overviewSketch()->isVisibleTo(&w));
    EXPECT_EQ(w.overviewSketch()->image().size(), QSize(369, 465));
    EXPECT_EQ(w.textSketch()->image().size(), QSize(277, 349));
    EXPECT_TRUE(w.isReady());
    // A normal start must not bother the user at all. If it does, the collected texts are printed
    // with the failure.
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
}

TEST(MainWindow, AWantedTypeThatNoLongerExistsLeavesTheSelectorsEmpty)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();
    // Category and name do exist and only the type is wrong, so this shows that the window does
    // not fall back to a play that matches in part.
    w.selectWanted({"Gone", "Passing", "Rondo"});
    EXPECT_EQ(w.typeSelector()->currentIndex(), -1);
    EXPECT_EQ(w.typeSelector()->currentText(), QString());
    EXPECT_EQ(w.categorySelector()->count(), 0);
    EXPECT_EQ(w.nameSelector()->count(), 0);
    // The play loaded at the start has to go as well, otherwise its sequences would stay in memory
    // with no selection that belongs to them. The counter is blank then, not "0 of 0".
    EXPECT_TRUE(w.tables().SequenceDataSet.isEmpty());
    EXPECT_EQ(w.sequenceDisplay()->text(), QString());
}

TEST(MainWindow, CounterSkipsAnimationOnlySequencesOnTheOverviewOnly)
{
    ProgramRun run;
    // Sequences 2 and 3 are animation-only, which leaves 1 and 4 for the overview.
    run.seedPlay(kRondo, {false, true, true, false});
    MainWindow &w = run.start();
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 2"));
    w.sequenceForward()->click();
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("2 of 2"));
    // currentSequence() keeps the real number while the display counts the shown ones: sequence 4
    // reads as "2 of 2".
    EXPECT_EQ(w.currentSequence(), 4);
    w.sequenceForward()->click(); // the last shown sequence goes nowhere
    EXPECT_EQ(w.currentSequence(), 4);

    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    // The drawing tab counts every sequence, so the same sequence 4 now reads "4 of 4" and the
    // step back reaches 3, which the overview had skipped.
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("4 of 4"));
    w.sequenceBack()->click();
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("3 of 4"));
    EXPECT_TRUE(w.drawingAnimationOnly()->isChecked());
    EXPECT_TRUE(w.drawingAnimationOnly()->isEnabled());

    // Back on the overview the animation step gives way to the sequence before it.
    w.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 2"));
    // Sequence 2 is animation-only too, so the way back from 3 passes over it and ends at 1.
    EXPECT_EQ(w.currentSequence(), 1);
}

TEST(MainWindow, AnimationOnlyBoxesMirrorEachOtherAndMarkThePlayModified)
{
    ProgramRun run;
    // A second sequence is needed because the box is disabled on the first.
    run.seedPlay(kRondo, {false, false});
    MainWindow &w = run.start();
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    EXPECT_FALSE(w.drawingAnimationOnly()->isEnabled()); // never on sequence 1
    w.sequenceForward()->click();
    // click() does nothing on a disabled button, so the test stops here if the box is not enabled.
    ASSERT_TRUE(w.drawingAnimationOnly()->isEnabled());
    EXPECT_FALSE(w.isModified());
    w.drawingAnimationOnly()->click();
    EXPECT_TRUE(w.textAnimationOnly()->isChecked());
    // The table row changes with the click itself, before anything is stored. The 2 is the
    // sequence number.
    EXPECT_TRUE(IsAnimationOnly(w.tables().SequenceDataSet, 2));
    EXPECT_TRUE(w.isModified());
    // Unticking through the other box tests the mirroring in the opposite direction.
    w.textAnimationOnly()->click();
    EXPECT_FALSE(w.drawingAnimationOnly()->isChecked());
    EXPECT_FALSE(IsAnimationOnly(w.tables().SequenceDataSet, 2));
}

TEST(MainWindow, SwitchingPlaysStoresOnlyAModifiedPlay)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false, false});
    run.seedPlay(kSquare, {false, false});
    MainWindow &w = run.start();
    ASSERT_TRUE(w.currentPlay().matches(kRondo));

    // Only looked at: switching away leaves its file alone.
    w.nameSelector()->setCurrentIndex(1);
    ASSERT_TRUE(w.currentPlay().matches(kSquare));
    // Storing a play leaves a backup of its former file, as the second half of this test shows, so
    // a missing backup means that nothing was written.
    EXPECT_FALSE(QFile::exists(run.backupFile(kRondo)));

    // Changed: stored before the other play is loaded.
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    w.sequenceForward()->click();
    w.drawingAnimationOnly()->click();
    w.nameSelector()->setCurrentIndex(0);
    ASSERT_TRUE(w.currentPlay().matches(kRondo));
    EXPECT_TRUE(QFile::exists(run.backupFile(kSquare)));
    // The window's tables hold Rondo by now, so the change to Square can only be seen in its file.
    EXPECT_TRUE(IsAnimationOnly(readBack(run.playFile(kSquare), "Square").SequenceDataSet, 2));
    // Rondo has been loaded twice by now but was not changed, so it still has no backup.
    EXPECT_FALSE(QFile::exists(run.backupFile(kRondo)));
    // The modified flag speaks for the loaded play. Left set after the switch, it would get Rondo
    // stored for a change made to Square.
    EXPECT_FALSE(w.isModified());
}

TEST(MainWindow, TextEditsAreCommittedAndStoredWhenSwitching)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false}, QStringLiteral("keep the ball low"));
    run.seedPlay(kSquare);
    MainWindow &w = run.start();
    w.tabs()->setCurrentIndex(MainWindow::TextTab);
    w.textEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.textEditor(), QStringLiteral(" Quick feet."));
    // Typing marks the play modified at once, although the table row gets the text only when the
    // tab is left.
    EXPECT_TRUE(w.isModified());
    w.tabs()->setCurrentIndex(MainWindow::OverviewTab); // leaving the tab commits the text
    // A copy of the row, so the checks do not depend on what later happens to the tables.
    const SequenceRow committed = w.tables().SequenceDataSet.at(0);
    // The row holds RTF, so its end is the closing markup and not the last typed word.
    EXPECT_TRUE(committed.Text.endsWith(QStringLiteral("\\par\\pard }")));
    EXPECT_TRUE(committed.Focus.isEmpty());
    // The overview is rebuilt from the committed row: the new words appear there before the play
    // has been stored.
    EXPECT_TRUE(w.overviewText()->toPlainText().contains(QStringLiteral("Quick feet.")));

    w.nameSelector()->setCurrentIndex(1);
    // Switching to Square has replaced the tables, so Rondo's text is checked in its file.
    const Tables stored = readBack(run.playFile(kRondo), "Rondo");
    ASSERT_EQ(stored.SequenceDataSet.size(), 1);
    EXPECT_TRUE(stored.SequenceDataSet.at(0).Text.contains(QStringLiteral("Quick feet.")));
}

TEST(MainWindow, ClosingStoresTheCurrentPlayAndTheSettings)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false, false});
    MainWindow &w = run.start();
    // The counter and the settings path are taken while the window is still open, since both are
    // compared after close().
    const int counter = w.startCounter();
    const QString params = w.folders().data + QStringLiteral("sparam.xml");
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    w.sequenceForward()->click();
    w.drawingAnimationOnly()->click();
    w.close();

    EXPECT_TRUE(IsAnimationOnly(readBack(run.playFile(kRondo), "Rondo").SequenceDataSet, 2));
    const Result<std::vector<ParamRow>> read = readParamFile(params);
    ASSERT_TRUE(read.isOk()) << read.status().message().toStdString();
    const std::vector<ParamRow> &rows = *read;
    // The file gives plain rows. Putting them in a ParamDataSet allows looking them up by key.
    ParamDataSet saved;
    for (const ParamRow &r : rows)
        saved.set(r);
    // The file holds this start's own number and the next start adds one: if this run was number
    // n, the file says n and the window opened below reports n + 1.
    EXPECT_EQ(ReadParam(saved, keys::Counter).number, counter);
    // Asks only that a window position was written, not which one.
    EXPECT_EQ(saved.find(QStringLiteral("Formtop")) >= 0, true);

    // The next start counts on from there.
    ProgramRun *same = &run;
    MainWindow &again = same->start();
    EXPECT_EQ(again.startCounter(), counter + 1);
}

TEST(MainWindow, HelpTopicFollowsTheTab)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();
    const char *topics[] = {"overview", "edit", "text", "playlist"};
    const char *captions[] = {"Overview Help", "Edit Drawing Help", "Edit Text Help", "Play List Help"};
    // The position in both arrays is the tab index, so a new or moved tab needs its entries moved
    // along with it.
    for (int tab = 0; tab < 4; ++tab) {
        w.tabs()->setCurrentIndex(tab);
        EXPECT_EQ(w.tabHelpTopic(), QLatin1String(topics[tab]));
        EXPECT_EQ(w.tabHelpAction()->text(), QLatin1String(captions[tab]));
        // A topic is also the name of its help page, so a topic without a page in the source tree
        // fails here.
        EXPECT_TRUE(QFile::exists(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/help/") + QLatin1String(topics[tab])
                                  + QStringLiteral(".html")));
    }
    // The loop ends on tab 3, the play list, and these two checks depend on that: there the New
    // action speaks of lists and the Edit menu is hidden.
    EXPECT_EQ(w.newPlayAction()->text(), QStringLiteral("&New List..."));
    EXPECT_FALSE(w.editMenu()->menuAction()->isVisible());
}

TEST(MainWindow, PlayFolderFromTheCommandLineServesThisRunOnly)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    QTemporaryDir other;
    // The slash at the end matters, because the window's folder is compared with this string as it
    // stands.
    const QString folder = other.path() + QStringLiteral("/");
    {
        // Builds a second play folder holding only Square. The inner block ends the database
        // before the program starts on the same folder.
        Tables t;
        PlayDatabase db(t, folder);
        // DBUpdate() writes what the tables hold, so the sequence has to be in them first.
        AddSequence(t.SequenceDataSet, 1, 1, false);
        db.DBUpdate(kSquare);
    }
    run.arguments = {QStringLiteral("-d"), folder};
    MainWindow &w = run.start();
    EXPECT_EQ(w.folders().play, folder);
    EXPECT_TRUE(w.currentPlay().matches(kSquare));
    w.close();

    // Without it the next start is back in the stored play folder.
    run.arguments = {QStringLiteral("-d")};
    // "-d" with no folder after it counts as no choice. Rondo showing up also proves that the
    // first run did not save its folder in the settings.
    MainWindow &again = run.start();
    EXPECT_TRUE(again.currentPlay().matches(kRondo));
}

TEST(MainWindow, ShowingAPlayDropsItsBrokenPolygonsInEverySequence)
{
    ProgramRun run;
    {
        Tables t;
        PlayDatabase db(t, run.playFolder());
        // Sequence n uses drawing n, so every part below can be traced to its sequence by
        // Drawingnr.
        for (int n : {1, 2}) {
            AddSequence(t.SequenceDataSet, n, n, false);
            // Part numbers start again at 1 for each drawing.
            int partnr = 0;
            // Drawing 1 gets a polygon of three parts (poly, poly, ppoly), which must survive.
            // Drawing 2 has only two (poly, ppoly), which counts as broken.
            const QStringList types = n == 1 ? QStringList{"Court", "poly", "poly", "ppoly"}
                                             : QStringList{"Court", "poly", "ppoly", "Circle"};
            for (const QString &type : types) {
                PartRow r;
                r.Drawingnr = n;
                r.Partnr = ++partnr;
                r.Type = type;
                // Gives each part a position of its own, such as 80,60 for part 2, so no two
                // corners of a polygon coincide.
                r.x1 = std::int16_t(40 * partnr);
                r.y1 = std::int16_t(30 * partnr);
                t.PartsDataSet.insert(r);
            }
        }
        db.DBUpdate(kRondo);
    }
    MainWindow &w = run.start();
    ASSERT_TRUE(w.currentPlay().matches(kRondo));
    QStringList left;
    // Walks the parts of both drawings, although the window is showing sequence 1 only.
    for (const PartRow &r : w.tables().PartsDataSet)
        left << QStringLiteral("%1:%2").arg(r.Drawingnr).arg(r.Type);
    // Only the two polygon parts of drawing 2 are gone. Its court and circle stay, so the cleaning
    // takes out the polygon and not the drawing.
    EXPECT_EQ(left, (QStringList{"1:Court", "1:poly", "1:poly", "1:ppoly", "2:Court", "2:Circle"}));
}

TEST(MainWindow, APlayWhoseFileIsCorruptIsRetiredAndTheNextOneShown)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kSquare);
    // Cut the file after its key lines: the catalogue still lists it, reading it fails.
    const QString path = run.playFile(kRondo);
    QByteArray bytes = readAll(path);
    bytes.truncate(bytes.indexOf("Nr_seq"));
    writeAll(path, bytes);

    MainWindow &w = run.start();
    // Exactly one message: the user hears about the corrupt file once, not again while the
    // selectors are refilled.
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.at(0).contains(QStringLiteral("corrupt"))) << run.messages.at(0).toStdString();
    EXPECT_TRUE(w.currentPlay().matches(kSquare));
    EXPECT_FALSE(QFile::exists(path));
    // The file is kept under the backup name, so its remaining content is not lost when the play
    // leaves the list.
    EXPECT_TRUE(QFile::exists(run.backupFile(kRondo)));
    EXPECT_EQ(w.nameSelector()->count(), 1);
}

TEST(MainWindow, AWindowTopEdgeBelowTwentyIsRestoredAtTheNextStart)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    // Nothing has been stored yet, so this is the window's default height on the screen.
    const int centred = run.start().y();
    // The rounds below tell "restored" from "centred" by the value of y, which needs the centred
    // position to differ from both 19 and 20.
    ASSERT_GT(centred, 20);
    // Both sides of the limit: 19 comes back at the next start, 20 does not and the window is
    // centred again.
    for (int top : {19, 20}) {
        SCOPED_TRACE(top);
        // Each round starts twice, once to move the window and store its place by closing, once to
        // see what was made of it.
        MainWindow &w = run.start();
        w.move(w.x(), top);
        w.close();
        MainWindow &again = run.start();
        EXPECT_EQ(again.y(), top < 20 ? top : centred);
    }
}

TEST(MainWindow, APlayWhoseFileVanishedIsDroppedFromTheSelectors)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kSquare);
    MainWindow &w = run.start();
    // Removed after the start, so the window still lists the play and finds out only when it is
    // selected.
    ASSERT_TRUE(QFile::remove(run.playFile(kSquare)));
    w.nameSelector()->setCurrentIndex(1);
    ASSERT_EQ(run.messages.size(), 1);
    // The path stands between these two parts and differs from run to run, so only the beginning
    // and the end are compared.
    EXPECT_TRUE(run.messages.at(0).startsWith(QStringLiteral("Play path = ")));
    EXPECT_TRUE(run.messages.at(0).endsWith(QStringLiteral("Play not found, play list will be refreshed")));
    EXPECT_EQ(items(w.nameSelector()), QStringList{"Rondo"});
    EXPECT_TRUE(w.currentPlay().matches(kRondo));
    // Rondo is not just selected again, its one sequence is loaded too.
    EXPECT_EQ(w.tables().SequenceDataSet.size(), 1);
}

// The window draws and writes with what the settings say, read the same way
// as everywhere else: "Anti-alias rotated player symbols" (Antiexp) reaches the
// renderers, and the editor's font comes from the F* settings.
TEST(MainWindow, DrawingAndTextSettingsReachTheWindow)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.start().close(); // creates the settings files
    const QString paramFile = run.playFolder() + QStringLiteral("sparam.xml");
    // Both values are tried, so a setting that never reaches the window cannot pass by matching a
    // default.
    for (const bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing);
        // The file is read, changed and written as a whole, so the settings not named here keep
        // their values.
        const Result<std::vector<ParamRow>> read = readParamFile(paramFile);
        ASSERT_TRUE(read.isOk()) << read.status().message().toStdString();
        const std::vector<ParamRow> &rows = *read;
        ParamDataSet params;
        for (const ParamRow &r : rows)
            params.set(r);
        WriteParam(params, keys::Antiexp, "", smoothing, 0);
        // The text and the number together name the field set: "Grass" with 2 becomes "Grass2"
        // below.
        WriteParam(params, keys::Plugin, "Grass", true, 2);
        WriteParam(params, keys::Fname1, smoothing ? "Courier New" : "Times New Roman", false, 0);
        // Name and size change together with the round, so each round must read its own values:
        // Times New Roman 14 first, then Courier New 12.
        WriteParam(params, keys::Fsize, "", false, smoothing ? 12 : 14);
        ASSERT_TRUE(writeParamFile(paramFile, params.rows()).isOk());

        MainWindow &w = run.start();
        EXPECT_EQ(w.renderState().smoothing, smoothing);
        EXPECT_EQ(w.renderState().previewFieldSet, "Grass2");
        EXPECT_EQ(w.renderState().programFolder, run.programFolder());
        const EditorFont font = w.sequenceTextEditor()->defaultFont();
        EXPECT_EQ(font.name, smoothing ? "Courier New" : "Times New Roman");
        EXPECT_EQ(font.size, smoothing ? 12 : 14);
        // Closing writes the settings file, which the next round reads and changes.
        w.close();
    }
}
