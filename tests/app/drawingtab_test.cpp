/*
 * Drives the drawing tab of a started main window with synthetic mouse and key events, then checks
 * the part rows of the sequence shown and the pixels of the surface. DrawingRun seeds a play,
 * activates the window and opens the tab; the tests drag symbols, click lines or press keys and
 * read the outcome back through parts() and screen(). Dialogs are answered by runners, which a
 * test installs before the action that opens them. Rows hold coordinates of the classic sketch,
 * which equal surface pixels only at scale 1.
 */
#include "apptestsupport.h"

#include "app/drawing/drawingtab.h"
#include "app/drawing/editsurface.h"
#include "app/common/sketchview.h"
#include "store/settings.h"
#include "app/window/mainwindow.h"
#include "app/drawing/paletteview.h"
#include "app/text/textpartdialog.h"
#include "app/dialogs/propertydialog.h"
#include <QComboBox>
#include "app/drawing/undohistorydialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// A click on a check box's own box and caption (its widget may be wider).
void tick(QAbstractButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

const PlayKey kRondo{"Drill", "Passing", "Rondo"};

// A started window on the "Edit Drawing" tab of a one-sequence play, shown
// and active so mouse grabs and shortcuts behave as on screen.
struct DrawingRun
{
    // Owns the window; the three pointers below are borrowed from it and are valid only as long as
    // this run keeps that window.
    ProgramRun run;
    MainWindow *w = nullptr;
    DrawingTabPage *tab = nullptr;
    EditSurface *surface = nullptr;

    explicit DrawingRun(int sequences = 1)
    {
        run.seedPlay(kRondo, QList<bool>(sequences, false));
        w = &run.start();
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        // An EXPECT, because a constructor cannot return from a fatal ASSERT; a window that fails
        // to become active is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->tabs()->setCurrentIndex(MainWindow::DrawingTab);
        tab = w->drawingTab();
        surface = tab->surface();
    }

    // Reads the rows of the current sequence's drawing from the live tables. The field is a row
    // too and is left out, so an untouched sketch gives an empty list.
    QList<PartRow> parts() const
    {
        QList<PartRow> rows;
        const int drawing = DrawingOfSequence(w->tables().SequenceDataSet, w->currentSequence());
        for (const PartRow &row : w->tables().PartsDataSet)
            if (row.Drawingnr == drawing && row.Type != QLatin1String("Court"))
                rows.append(row);
        return rows;
    }

    // Places a record on the sequence shown, as a play file would hold it.
    int place(const QString &type, int x, int y, int graphicnr = 0)
    {
        PartRow r;
        r.Type = type;
        r.x1 = std::int16_t(x);
        r.y1 = std::int16_t(y);
        r.y2 = 100;
        r.Graphicnr = graphicnr;
        r.color2 = -1;
        // The row goes straight into the table, past the mouse handling, so the sketch has to be
        // rendered by hand afterwards. The part number returned lets a test recognise the row
        // later.
        const int partnr = AddPart(w->tables().PartsDataSet,
                                   DrawingOfSequence(w->tables().SequenceDataSet, w->currentSequence()), r);
        tab->renderSketch();
        return partnr;
    }

    // Grabbing paints the widget at once, without waiting for a repaint event. One fixed pixel
    // format lets two grabs be compared as whole images.
    QImage screen() const { return surface->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Drags the current symbol of palette i and releases it over the surface point p.
    void dragSymbol(int i, QPoint p)
    {
        QWidget *picture = tab->paletteView(i)->picture();
        QTest::mousePress(picture, Qt::LeftButton, {}, picture->rect().center());
        // The picture received the press, so it also gets the move and the release, even though
        // the pointer is over another widget by then. The surface point therefore goes through
        // global coordinates into the picture's own, where it may lie outside its rectangle.
        const QPoint over = picture->mapFromGlobal(surface->mapToGlobal(p));
        QTest::mouseMove(picture, over);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, over);
    }
};

// Counts the pixels that differ within the area, both edges included: QRect(60, 100, 161, 161)
// covers x 60 to 220 and y 100 to 260. The area has to lie inside both images.
int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(DrawingTab, PaletteSymbolDraggedOntoTheSurfaceLandsWhereDropped)
{
    DrawingRun d;
    ASSERT_FALSE(d.tab->palettes().offense.isEmpty());
    const SymbolPalette &offense = d.tab->palettes().offense;
    // Number and type are copied before the drop, because the palette behind the reference may
    // move on to its next symbol once this one is placed.
    const int graphicnr = offense.graphicnr();
    const QString type = offense.type();
    const QImage before = d.screen();

    // Released beside the sketch (on the panel) the symbol is put back.
    QWidget *picture = d.tab->paletteView(0)->picture();
    QTest::mousePress(picture, Qt::LeftButton, {}, picture->rect().center());
    QTest::mouseRelease(picture, Qt::LeftButton, {}, picture->rect().center());
    EXPECT_TRUE(d.parts().isEmpty());
    EXPECT_FALSE(d.w->isModified());

    d.dragSymbol(0, {150, 200});
    const QList<PartRow> parts = d.parts();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].Type, type);
    EXPECT_EQ(parts[0].Graphicnr, graphicnr);
    // The pointer holds the symbol 10 pixels in from its top-left corner.
    EXPECT_EQ(parts[0].x1, 140);
    EXPECT_EQ(parts[0].y1, 190);
    EXPECT_TRUE(d.w->isModified());
    // The 20 by 20 square at the landing point must change while the far corner stays as it was,
    // so a symbol drawn elsewhere fails even when its row is right.
    EXPECT_GT(differingPixels(before, d.screen(), QRect(140, 190, 20, 20)), 0);
    EXPECT_EQ(differingPixels(before, d.screen(), QRect(0, 0, 100, 100)), 0);
    // Shirt numbers move on so the next drop is the next player.
    if (graphicnr >= 1 && graphicnr < 30)
        EXPECT_EQ(d.tab->palettes().offense.graphicnr(), graphicnr + 1);
}

TEST(DrawingTab, PassDrawnWithClicksAppearsAndCtrlZTakesItAway)
{
    DrawingRun d;
    const QImage before = d.screen();
    QToolButton *pass = d.tab->toolButton(Tool::Pass);
    ASSERT_TRUE(pass && pass->isVisible());
    EXPECT_FALSE(d.tab->toolButton(Tool::FastRun)->isVisible());
    EXPECT_FALSE(d.tab->toolButton(Tool::BackRun)->isVisible());
    QTest::mouseClick(pass, Qt::LeftButton);
    EXPECT_TRUE(pass->isChecked());

    // Three clicks make two segments, (60, 100) to (160, 120) and on to (220, 260), each stored as
    // a row of its own. The right click that follows ends the line and adds no third row.
    for (const QPoint p : {QPoint(60, 100), QPoint(160, 120), QPoint(220, 260)}) {
        QTest::mouseMove(d.surface, p);
        QTest::mouseClick(d.surface, Qt::LeftButton, {}, p);
    }
    QTest::mouseClick(d.surface, Qt::RightButton, {}, QPoint(220, 260));

    const QList<PartRow> parts = d.parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Type, QStringLiteral("pass"));
    EXPECT_EQ(QPoint(parts[0].x1, parts[0].y1), QPoint(60, 100));
    // The last segment of the line carries a different type from the one before it, so the order
    // of the rows matters here.
    EXPECT_EQ(parts[1].Type, QStringLiteral("ppass"));
    EXPECT_EQ(QPoint(parts[1].x2, parts[1].y2), QPoint(220, 260));
    EXPECT_FALSE(pass->isChecked()); // the tool is put away after the line
    EXPECT_TRUE(d.w->isModified());
    EXPECT_GT(differingPixels(before, d.screen(), QRect(60, 100, 161, 161)), 20);

    ASSERT_EQ(d.w->undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_TRUE(d.w->undoAction()->isEnabled());
    // A single undo has to remove both rows: the whole line is one step in the journal, not one
    // step for each segment.
    QTest::keyClick(d.surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(d.parts().isEmpty());
    // Nothing of the line or its rubber band is left on the screen.
    EXPECT_EQ(d.screen(), before);
}

TEST(DrawingTab, EnlargedWindowGrowsTheSketchAndKeepsEveryPointWhereItIsMade)
{
    DrawingRun d;
    EXPECT_EQ(d.surface->fitScale(), 1.0); // the classic window shows the classic sketch
    d.w->resize(1600, 1000);
    // The new size takes effect through the event loop, so the scale is polled instead of being
    // read right after the resize.
    ASSERT_TRUE(processUntil([&] { return d.surface->fitScale() > 1.5; }));
    const double s = d.surface->fitScale();
    // The field keeps its shape and the panel keeps its room.
    EXPECT_EQ(d.surface->pictureRect().size(), QSize(qRound(369 * s), qRound(465 * s)));
    EXPECT_LE(d.surface->width() - d.surface->pictureRect().width(), 1);
    const QImage before = d.screen();

    // A symbol dropped on the enlarged sketch lands under the pointer.
    d.dragSymbol(0, d.surface->fromClassic({150, 200}));
    QList<PartRow> parts = d.parts();
    ASSERT_EQ(parts.size(), 1);
    // The same row values as for a drop at scale 1: the 10 pixel grip is scaled along with the
    // sketch, so the stored position does not depend on the window size.
    EXPECT_EQ(QPoint(parts[0].x1, parts[0].y1), QPoint(140, 190));
    const QRect symbol(d.surface->fromClassic({140, 190}), QSize(qRound(20 * s), qRound(20 * s)));
    EXPECT_GT(differingPixels(before, d.screen(), symbol), 0);
    // Drawn at the larger scale: the symbol reaches beyond its classic size.
    EXPECT_GT(differingPixels(before, d.screen(), QRect(symbol.topLeft() + QPoint(22, 0), QSize(qRound(20 * s) - 22, 30))),
              0);
    // At this scale the symbol's corner lies at about (210, 285) or further out, clear of this 200
    // by 200 corner.
    EXPECT_EQ(differingPixels(before, d.screen(), QRect(0, 0, 200, 200)), 0);

    // A pass drawn with clicks keeps the points of the classic sketch.
    QTest::mouseClick(d.tab->toolButton(Tool::Pass), Qt::LeftButton);
    // Two clicks give one segment, stored after the symbol as parts[1]. Its ends must survive the
    // way to surface pixels and back without a rounding error.
    for (const QPoint p : {QPoint(60, 100), QPoint(220, 260)}) {
        QTest::mouseMove(d.surface, d.surface->fromClassic(p));
        QTest::mouseClick(d.surface, Qt::LeftButton, {}, d.surface->fromClassic(p));
    }
    QTest::mouseClick(d.surface, Qt::RightButton, {}, d.surface->fromClassic({220, 260}));
    parts = d.parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(QPoint(parts[1].x1, parts[1].y1), QPoint(60, 100));
    EXPECT_EQ(QPoint(parts[1].x2, parts[1].y2), QPoint(220, 260));

    // The overview grows with the window too, rendered at its size.
    d.w->tabs()->setCurrentIndex(MainWindow::OverviewTab);
    // The overview has a scale of its own, which is waited for separately once its tab is shown.
    ASSERT_TRUE(processUntil([&] { return d.w->overviewSketch()->fitScale() > 1.5; }));
    EXPECT_EQ(d.w->overviewSketch()->image().size(),
              QSize(qRound(369 * d.w->overviewSketch()->fitScale()), qRound(465 * d.w->overviewSketch()->fitScale())));
}

// Two separate rules are checked: the tab decides whether an edit action is visible, and the
// journal decides whether undo, redo and the history are enabled. On the drawing tab with an empty
// journal undo is therefore visible but disabled.
TEST(DrawingTab, EditMenuFollowsTheTabAndTheJournal)
{
    DrawingRun d;
    MainWindow &w = *d.w;
    EXPECT_TRUE(w.undoAction()->isVisible());
    EXPECT_FALSE(w.undoAction()->isEnabled());
    EXPECT_TRUE(w.selectAllAction()->isVisible());
    EXPECT_TRUE(w.flipAction()->isVisible());
    EXPECT_TRUE(w.mirrorAction()->isVisible());

    d.dragSymbol(0, {100, 100});
    d.dragSymbol(0, {200, 300});
    ASSERT_EQ(d.parts().size(), 2);
    EXPECT_TRUE(w.undoAction()->isEnabled());
    // "Showhis" is on by default: redo and the history are offered.
    EXPECT_TRUE(w.redoAction()->isVisible());
    EXPECT_FALSE(w.redoAction()->isEnabled());
    EXPECT_TRUE(w.historyAction()->isEnabled());

    // Mirror left to right keeps the symbols on the sketch.
    w.mirrorAction()->trigger();
    // The drops at x 100 and 200 were stored 10 pixels further left, at 90 and 190, so neither
    // value may remain after mirroring.
    for (const PartRow &row : d.parts())
        EXPECT_TRUE(row.x1 != 90 && row.x1 != 190) << row.x1;

    // The history undoes the mirror and both drops in one go.
    d.tab->setHistoryDialogRunner([](UndoHistoryDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Undo - redo history"));
        // Three lines stand for two drops and one mirror. Choosing index 2, the last line, takes
        // all three back, so the list runs from the newest step to the oldest.
        EXPECT_EQ(dialog.list()->count(), 3);
        dialog.clickLine(2);
        EXPECT_EQ(dialog.applyButton()->text(), QStringLiteral("Undo"));
        return true;
    });
    w.historyAction()->trigger();
    EXPECT_TRUE(d.parts().isEmpty());
    EXPECT_TRUE(w.redoAction()->isEnabled());
    w.redoAction()->trigger();
    // Redo brings back one step only, the first drop, so there is one symbol and not the two that
    // were there before.
    EXPECT_EQ(d.parts().size(), 1);

    // Select all, an arrow key moves the selection by a pixel, then Delete on the tab.
    w.selectAllAction()->trigger();
    const int x = d.parts().at(0).x1;
    QTest::keyClick(d.surface, Qt::Key_Right);
    EXPECT_EQ(d.parts().at(0).x1, x + 1);
    QTest::keyClick(d.surface, Qt::Key_Delete);
    EXPECT_TRUE(d.parts().isEmpty());

    w.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    EXPECT_FALSE(w.undoAction()->isVisible());
    EXPECT_FALSE(w.redoAction()->isVisible());
    EXPECT_FALSE(w.flipAction()->isVisible());
    EXPECT_FALSE(w.selectAllAction()->isVisible());
}

TEST(DrawingTab, TextToolAsksForTheTextAndPlacesItAtTheClick)
{
    DrawingRun d;
    int asked = 0;
    QString answer;
    // The runner captures the answer by reference, so the one installed here gives an empty text
    // the first time and the real one after the variable is set. Returning true stands for
    // accepting the dialog.
    d.tab->setTextDialogRunner([&](TextPartDialog &dialog) {
        ++asked;
        dialog.textEdit()->setPlainText(answer);
        dialog.sizeBox()->setCurrentIndex(dialog.sizeBox()->findText(QStringLiteral("14")));
        return true;
    });
    // An empty text stores nothing.
    QTest::mouseClick(d.tab->toolButton(Tool::Text), Qt::LeftButton);
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, QPoint(80, 90));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(d.parts().isEmpty());

    answer = QStringLiteral("Keep the ball\nmoving");
    QTest::mouseClick(d.tab->toolButton(Tool::Text), Qt::LeftButton);
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, QPoint(80, 90));
    ASSERT_EQ(asked, 2);
    const QList<PartRow> parts = d.parts();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].Type, QStringLiteral("Text"));
    // The edit's single line feed is stored as a carriage return and line feed pair, and the
    // chosen font size ends up in the thickness field.
    EXPECT_EQ(parts[0].tekst, QStringLiteral("Keep the ball\r\nmoving"));
    EXPECT_EQ(parts[0].thickness, 14);
    EXPECT_EQ(QPoint(parts[0].x1, parts[0].y1), QPoint(80, 90));
    EXPECT_FALSE(d.tab->toolButton(Tool::Text)->isChecked());
    EXPECT_TRUE(d.w->isModified());
}

TEST(DrawingTab, LeavingTheTabHalfWayThroughALineLeavesNothingBehind)
{
    DrawingRun d;
    const QImage before = d.screen();
    QTest::mouseClick(d.tab->toolButton(Tool::Dribble), Qt::LeftButton);
    QTest::mouseMove(d.surface, {100, 100});
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, {100, 100});
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, {200, 150});
    QTest::mouseMove(d.surface, {250, 300});
    // The stored segment and the rubber line to the pointer are on the screen.
    EXPECT_EQ(d.parts().size(), 1);
    // The area runs from (100, 100) to (250, 300), so it takes in the stored segment as well as
    // the rubber line from (200, 150) to the pointer.
    EXPECT_GT(differingPixels(before, d.screen(), QRect(100, 100, 151, 201)), 20);
    // Whether lines are curved cannot be switched while one is in progress; the box is enabled
    // again once the line is dropped.
    EXPECT_FALSE(d.tab->curvedLinesBox()->isEnabled());

    d.w->tabs()->setCurrentIndex(MainWindow::OverviewTab);
    d.w->tabs()->setCurrentIndex(MainWindow::DrawingTab);
    // Leaving the tab discards the segment already stored as well as the rubber line, and puts the
    // tool away.
    EXPECT_TRUE(d.parts().isEmpty());
    EXPECT_FALSE(d.tab->toolButton(Tool::Dribble)->isChecked());
    EXPECT_TRUE(d.tab->curvedLinesBox()->isEnabled());
    EXPECT_EQ(d.screen(), before);
}

TEST(DrawingTab, DeletingTheSequenceUnderALineInProgressTouchesNoOtherDrawing)
{
    DrawingRun d(3);
    d.w->sequencebox(3);
    // The player stands on sequence 3 at the very point where the line on sequence 2 will begin,
    // so a leftover edit applied to the wrong drawing would show up in this row.
    const int player = d.place(QStringLiteral("Circle"), 60, 100, 7);
    d.w->sequencebox(2);
    ASSERT_EQ(d.w->currentSequence(), 2);
    QTest::mouseClick(d.tab->toolButton(Tool::Pass), Qt::LeftButton);
    // No right click follows, so the line is still in progress when its sequence is deleted.
    for (const QPoint p : {QPoint(60, 100), QPoint(160, 120), QPoint(220, 260)}) {
        QTest::mouseMove(d.surface, p);
        QTest::mouseClick(d.surface, Qt::LeftButton, {}, p);
    }
    // Queued before the click, because the confirmation is asked and answered while the click is
    // being handled.
    d.run.answers.push_back(QMessageBox::Ok);
    QTest::mouseClick(d.w->deleteSequenceButton(0), Qt::LeftButton);
    ASSERT_EQ(d.run.messages.size(), 1);
    // The old sequence 3 is shown as 2 now; a right click there edits
    // properties and draws nothing.
    ASSERT_EQ(d.w->currentSequence(), 2);
    EXPECT_FALSE(d.tab->editor().isDrawing());
    EXPECT_FALSE(d.tab->toolButton(Tool::Pass)->isChecked());
    // The right click below opens the properties of the player under it; returning false declines
    // them, so the row must come through unchanged.
    d.tab->setPropertyDialogRunner([](PropertyDialogBase &) { return false; });
    QTest::mouseClick(d.surface, Qt::RightButton, {}, QPoint(60, 100));
    const QList<PartRow> parts = d.parts();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].Partnr, player);
    EXPECT_EQ(parts[0].Type, QStringLiteral("Circle"));
    // The segments belonged to a drawing that is gone, so no step may remain that undo could apply
    // to the sequence now shown as 2.
    EXPECT_FALSE(d.w->undoAction()->isEnabled());
}

TEST(DrawingTab, KeysTypedIntoAFieldNeverReachTheSketch)
{
    DrawingRun d;
    d.place(QStringLiteral("Circle"), 60, 100, 7);
    d.place(QStringLiteral("Circle"), 160, 100, 8);
    QLineEdit *sequenceBox = d.w->sequenceDisplay();
    sequenceBox->setFocus();
    ASSERT_TRUE(sequenceBox->hasFocus());
    // On the sketch these three keys would select everything, delete it and move it; in the field
    // they may only edit its text, so both rows and their positions stay.
    QTest::keyClick(sequenceBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(sequenceBox, Qt::Key_Delete);
    QTest::keyClick(sequenceBox, Qt::Key_Left);
    EXPECT_EQ(d.parts().size(), 2);
    EXPECT_EQ(d.parts()[0].x1, 60);

    // With the focus on the sketch the same keys act on the selection.
    d.surface->setFocus();
    // Left moves the first circle from 60 to 59, and Delete then removes both, since both are
    // selected.
    d.tab->selectAll();
    QTest::keyClick(d.surface, Qt::Key_Left);
    EXPECT_EQ(d.parts()[0].x1, 59);
    QTest::keyClick(d.surface, Qt::Key_Delete);
    EXPECT_TRUE(d.parts().isEmpty());
}

TEST(DrawingTab, EscapeGivesUpTheLineBeingDrawn)
{
    DrawingRun d;
    const QImage before = d.screen();
    QTest::mouseClick(d.tab->toolButton(Tool::Screen), Qt::LeftButton);
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, {100, 100});
    QTest::mouseClick(d.surface, Qt::LeftButton, {}, {200, 150});
    QTest::mouseMove(d.surface, {250, 300});
    QTest::keyClick(d.surface, Qt::Key_Escape);
    // One segment, (100, 100) to (200, 150), was already stored when Escape came, and it has to go
    // along with the rubber line.
    EXPECT_TRUE(d.parts().isEmpty());
    // Unlike finishing a line or leaving the tab, Escape keeps the tool in hand, ready for another
    // try.
    EXPECT_TRUE(d.tab->toolButton(Tool::Screen)->isChecked());
    EXPECT_EQ(d.screen(), before);
}

TEST(DrawingTab, AnimationOnlyAndTabChangesReleaseTheSelection)
{
    DrawingRun d(2);
    d.w->sequencebox(2);
    d.place(QStringLiteral("Circle"), 60, 100, 7);
    // Taken with the circle in place but nothing selected, so any later difference comes from the
    // selection marks alone.
    const QImage clean = d.screen();
    const auto selectEverything = [&] {
        d.tab->selectAll();
        // A failed ASSERT returns from this lambda only; the test itself carries on with the
        // checks after the call.
        ASSERT_TRUE(d.tab->editor().hasSelection());
        ASSERT_NE(d.screen(), clean);
    };
    selectEverything();
    tick(d.w->drawingAnimationOnly());
    EXPECT_FALSE(d.tab->editor().hasSelection());
    EXPECT_EQ(d.screen(), clean);

    selectEverything();
    d.w->tabs()->setCurrentIndex(MainWindow::TextTab);
    d.w->tabs()->setCurrentIndex(MainWindow::DrawingTab);
    EXPECT_FALSE(d.tab->editor().hasSelection());
    EXPECT_EQ(d.screen(), clean);
    // No marks, so the arrows move nothing.
    d.surface->setFocus();
    QTest::keyClick(d.surface, Qt::Key_Right);
    EXPECT_EQ(d.parts()[0].x1, 60);
}

TEST(DrawingTab, PreviousPositionsShowFromTheSecondSequenceAndTheBoxIsRemembered)
{
    DrawingRun d(2);
    d.place(QStringLiteral("Circle"), 60, 100, 7); // sequence 1
    d.w->sequencebox(2);
    QCheckBox *positions = d.tab->previousPositionsBox();
    // The box starts in whatever state the parameters give it, so it is brought to off before the
    // reference image is taken.
    if (positions->isChecked())
        tick(positions);
    const QImage without = d.screen();
    tick(positions);
    EXPECT_TRUE(ReadParam(d.w->tables().ParamDataSet, keys::Prevpos).flag);
    // The circle belongs to sequence 1 but must appear here, on sequence 2, at its own place.
    EXPECT_GT(differingPixels(without, d.screen(), QRect(60, 100, 21, 21)), 10);
    tick(positions);
    EXPECT_FALSE(ReadParam(d.w->tables().ParamDataSet, keys::Prevpos).flag);
    EXPECT_EQ(d.screen(), without);

    // The first sequence has nothing before it.
    tick(positions);
    d.w->sequencebox(1);
    d.tab->renderSketch();
    // This image is taken with the box on and compared after the next tick turns it off; on
    // sequence 1 the two must be identical.
    const QImage first = d.screen();
    tick(positions);
    EXPECT_EQ(d.screen(), first);
}

TEST(DrawingTab, FieldTabChangesTheFieldAndUndoRestoresIt)
{
    DrawingRun d;
    const int drawing = DrawingOfSequence(d.w->tables().SequenceDataSet, d.w->currentSequence());
    // The field is part 1 of its drawing, as seeded, and parts() leaves it out, so it is read
    // directly and afresh on each call.
    const auto field = [&] { return ReadPart(d.w->tables().PartsDataSet, drawing, 1).value_or(PartRow{}); };
    const int before = field().Graphicnr;
    d.tab->panel()->setCurrentIndex(1);
    // Picks a field that differs from the present one: 3 when that is 4, otherwise 4. A number
    // missing from the list gives -1, which the next check catches.
    const int target = d.tab->fieldPictures().indexOf(before == 4 ? 3 : 4);
    ASSERT_GE(target, 0);
    const QImage preview = d.tab->fieldPreview()->image();
    d.tab->setFieldIndex(target);
    EXPECT_NE(d.tab->fieldPreview()->image(), preview);
    // Taken after the choice but before OK is pressed; this is the image that undo has to bring
    // back.
    const QImage sketch = d.screen();
    QTest::mouseClick(d.tab->fieldOkButton(), Qt::LeftButton);
    EXPECT_EQ(field().Graphicnr, before == 4 ? 3 : 4);
    EXPECT_NE(d.screen(), sketch);
    EXPECT_TRUE(d.w->isModified());
    d.tab->undo();
    EXPECT_EQ(field().Graphicnr, before);
    EXPECT_EQ(d.screen(), sketch);
}
