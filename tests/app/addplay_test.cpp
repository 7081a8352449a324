/*
 * Runs the program with a real main window and plays the user in its dialog for new plays, both on
 * request and at a start with nothing stored. Each test builds a ProgramRun, seeds a play or
 * leaves the database empty, and supplies a lambda that fills in fields, clicks buttons and
 * returns whether the dialog was accepted. That lambda must be in place before newPlay() or be
 * passed to start(), because the dialog runs inside those calls. The checks then read the run's
 * messages, the window's current play and the stored files.
 */
#include "apptestsupport.h"

#include "app/browser/addplaydialog.h"
#include "app/window/mainwindow.h"
#include "store/playfile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};

// Counts at any depth, so the result does not depend on which subfolders the type and category
// lead to; a folder without such files gives 0.
int playFiles(const QString &folder)
{
    int n = 0;
    QDirIterator it(folder, {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

TEST(AddPlay, ChecksTheFieldsWithTheirMessagesThenCreatesThePlay)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();

    // Starts as the opposite of what is expected, so the check after newPlay() also fails if the
    // dialog never ran.
    bool shownAsFirst = true;
    w.setAddPlayRunner([&](AddPlayDialog &d) {
        shownAsFirst = d.abortButton()->isVisibleTo(&d);
        EXPECT_TRUE(d.cancelButton()->isVisibleTo(&d));
        EXPECT_EQ(d.typeBox()->currentText(), QStringLiteral("Drill"));
        EXPECT_EQ(d.categoryBox()->currentText(), QStringLiteral("Passing"));
        EXPECT_EQ(d.existingPlays()->count(), 1);

        // Four refusals on one open dialog: blanks only, an apostrophe, the seeded name in other
        // case, and a valid name without a category. The messages must come out in this order.
        d.nameEdit()->setText(QStringLiteral("  "));
        d.okButton()->click();
        d.nameEdit()->setText(QStringLiteral("it's"));
        d.okButton()->click();
        d.nameEdit()->setText(QStringLiteral("RONDO"));
        d.okButton()->click();
        d.categoryBox()->setEditText(QStringLiteral(""));
        d.nameEdit()->setText(QStringLiteral("Give and go"));
        d.okButton()->click();
        EXPECT_FALSE(d.created());

        // Accepted input is tidied: finishing becomes Finishing, and the name loses its outer
        // blanks and closing dots and is recased to Give and go.
        d.categoryBox()->setEditText(QStringLiteral("finishing"));
        d.nameEdit()->setText(QStringLiteral("  GIVE and GO.. "));
        d.okButton()->click();
        return d.result() == QDialog::Accepted;
    });
    w.newPlay();

    EXPECT_FALSE(shownAsFirst);
    EXPECT_EQ(run.messages,
              (QStringList{"Please fill in the new play name", "Play name contains characters which are not allowed",
                           "Play name in this category already exists please modify",
                           "Please select or fill the category"}));
    const PlayKey created{"Drill", "Finishing", "Give and go"};
    EXPECT_TRUE(w.currentPlay().matches(created));
    EXPECT_EQ(w.tabs()->currentIndex(), MainWindow::DrawingTab);
    EXPECT_EQ(w.nameSelector()->currentText(), QStringLiteral("Give and go"));
    EXPECT_EQ(w.categorySelector()->currentText(), QStringLiteral("Finishing"));
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 1"));

    Tables stored;
    ASSERT_TRUE(readPlayDataFile(run.playFile(created), stored, created.Drillname).isOk());
    // The size checks must be ASSERTs, since at(0) below would run out of range on an empty list.
    ASSERT_EQ(stored.SequenceDataSet.size(), 1);
    ASSERT_EQ(stored.PartsDataSet.size(), 1);
    EXPECT_EQ(stored.PartsDataSet.at(0).Type, QStringLiteral("Court"));
    EXPECT_EQ(stored.PartsDataSet.at(0).Drawingnr, stored.SequenceDataSet.at(0).Drawingnr);
}

TEST(AddPlay, CancelledAddPlayLeavesTheCurrentPlay)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();
    w.setAddPlayRunner([](AddPlayDialog &d) {
        // A filled-in name shows that Cancel drops typed input too.
        d.nameEdit()->setText(QStringLiteral("Never"));
        d.cancelButton()->click();
        return false;
    });
    w.newPlay();
    EXPECT_TRUE(w.currentPlay().matches(kRondo));
    EXPECT_EQ(w.tables().SequenceDataSet.size(), 1);
    EXPECT_EQ(playFiles(run.playFolder()), 1);
}

TEST(AddPlay, AnEmptyDatabaseLeadsIntoAddPlayAndStoresTheFirstPlay)
{
    ProgramRun run;
    bool abortOffered = false;
    MainWindow &w = run.start([&](AddPlayDialog &d) {
        // With no play to fall back on, Abort takes the place of Cancel, the reverse of the first
        // test.
        abortOffered = d.abortButton()->isVisibleTo(&d) && !d.cancelButton()->isVisibleTo(&d);
        EXPECT_EQ(d.categoryBox()->currentText(), QString());
        EXPECT_EQ(d.existingPlays()->count(), 0);
        d.categoryBox()->setEditText(QStringLiteral("warm-up"));
        d.nameEdit()->setText(QStringLiteral("Jog"));
        d.okButton()->click();
        return d.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(abortOffered);
    const PlayKey created{"Drill", "Warm-up", "Jog"};
    EXPECT_TRUE(w.currentPlay().matches(created));
    EXPECT_TRUE(QFile::exists(run.playFile(created)));
    EXPECT_TRUE(w.isReady());
}

TEST(AddPlay, AbortingOnAnEmptyDatabaseEndsTheRunWithoutAPlay)
{
    ProgramRun run;
    run.answers = {QMessageBox::Cancel, QMessageBox::Ok};
    int rounds = 0;
    MainWindow &w = run.start([&](AddPlayDialog &d) {
        d.nameEdit()->setText(QStringLiteral("Jog"));
        d.abortButton()->click(); // Cancel in the question: the dialog stays
        // Stays at 1 if the refused abort keeps this dialog instead of opening another.
        ++rounds;
        d.reject(); // Escape asks the same question; this time OK
        return d.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(run.started());
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(run.messages, (QStringList{"This will end the Program!", "This will end the Program!"}));
    EXPECT_FALSE(w.isReady());
    EXPECT_EQ(playFiles(run.playFolder()), 0);
    // The settings of the run are saved all the same.
    EXPECT_TRUE(QFile::exists(w.folders().data + QStringLiteral("sparam.xml")));
}
