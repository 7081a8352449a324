/*
 * Clicks the add and delete sequence buttons in a running main window and checks the stored
 * tables, the sequence shown and the questions asked. Each test seeds a play through a ProgramRun
 * before starting it, and the run also supplies the answers to message boxes and records their
 * texts. The buttons exist once per tab, so two of the tests repeat the same steps for the drawing
 * tab and the text tab.
 */
#include "apptestsupport.h"

#include "app/window/mainwindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace pitchlore::test {
namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};
constexpr int kDrawingTab = 0;
constexpr int kTextTab = 1;

// Rows are read in table order, so the list shows both which drawings exist and where a new one
// was put.
QList<int> drawings(MainWindow &w)
{
    QList<int> out;
    for (const SequenceRow &r : w.tables().SequenceDataSet)
        out << r.Drawingnr;
    return out;
}

TEST(SequenceButtons, AddSequenceInsertsAfterTheShownSequenceAndShowsTheNewOne)
{
    for (int tab : {kDrawingTab, kTextTab}) {
        ProgramRun run;
        run.seedPlay(kRondo, {false, false, false});
        MainWindow &w = run.start();
        ASSERT_EQ(w.currentSequence(), 1);

        w.addSequenceButton(tab)->click();
        // Drawings 1 to 3 are taken, so the new one is 4; it comes second because sequence 1 was
        // shown at the click.
        EXPECT_EQ(drawings(w), (QList<int>{1, 4, 2, 3})) << tab;
        EXPECT_EQ(w.currentSequence(), 2);
        EXPECT_TRUE(w.isModified());
        const SequenceDataSet &seqs = w.tables().SequenceDataSet;
        // The former second sequence is now number 3 and has kept its own text.
        EXPECT_TRUE(SequenceText(seqs, 3).contains(QStringLiteral("Sequence 2 of Rondo")));
        // The new drawing holds the field of the sequence it follows.
        const auto [first, last] = w.tables().PartsDataSet.drawingRange(4);
        ASSERT_EQ(last - first, 1);
        EXPECT_EQ(w.tables().PartsDataSet.at(first).Type, QStringLiteral("Court"));
        EXPECT_TRUE(run.messages.isEmpty());
    }
}

TEST(SequenceButtons, DeleteSequenceAsksAndDeletesOnlyOnOk)
{
    for (int tab : {kDrawingTab, kTextTab}) {
        ProgramRun run;
        run.seedPlay(kRondo, {false, false, false});
        MainWindow &w = run.start();
        w.sequenceForward()->click();
        w.sequenceForward()->click();
        ASSERT_EQ(w.currentSequence(), 3);

        // This one answer is used up by the first click.
        run.answers = {QMessageBox::Cancel};
        w.deleteSequenceButton(tab)->click();
        EXPECT_EQ(run.messages, QStringList{QStringLiteral("Delete Sequence\r\rNo restore possible, continue ?")});
        EXPECT_EQ(drawings(w), (QList<int>{1, 2, 3})) << tab;

        w.deleteSequenceButton(tab)->click(); // answered OK
        EXPECT_EQ(drawings(w), (QList<int>{1, 2}));
        EXPECT_EQ(w.currentSequence(), 2); // the last was deleted: the one before is shown
    }
}

TEST(SequenceButtons, DeletingTheOnlySequenceAsksToDeleteThePlay)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false});
    MainWindow &w = run.start();
    // Without its last sequence the play would be empty, so the question is about the play.
    run.answers = {QMessageBox::Cancel};
    w.deleteSequenceButton(kTextTab)->click();
    EXPECT_EQ(run.messages, QStringList{QStringLiteral("Delete Play\r\rNo restore possible, continue ?")});
    EXPECT_EQ(drawings(w), QList<int>{1});
}

} // namespace
} // namespace pitchlore::test
