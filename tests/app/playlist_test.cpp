/*
 * Drives the started program through its main window to check the play list: adding, dragging,
 * sorting, saving, reloading after a restart, exporting, and opening from the command line. Each
 * test seeds five plays into a ProgramRun before start(), works the window as a user would, and
 * then reads back the list, the tabs and run.messages. Answers to message boxes come from
 * run.answers and those to file and other dialogs from Scripted, so both must be filled before the
 * call that asks.
 */
#include "apptestsupport.h"

#include "app/export/exportdialog.h"
#include "app/export/pdfexporttab.h"
#include "app/playlist/playlistcommands.h"
#include "app/print/printdialog.h"
#include "app/playlist/playlistpage.h"
#include "playlist/playlistmodel.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Three plays share the category Passing, so adding a whole category can meet listed and unlisted
// plays at once.
const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kWall{"Drill", "Passing", "Wall pass"};
const PlayKey kSquare{"Drill", "Passing", "Square"};
const PlayKey kCorner{"Play", "Set pieces", "Corner"};
const PlayKey kThrow{"Play", "Set pieces", "Throw-in"};

// Chooses a play in the browser, as the coach does with the three lists.
void choose(MainWindow &w, const PlayKey &key)
{
    // findText() gives -1 for a text that is not offered, which clears the selector; the check at
    // the end then fails.
    w.typeSelector()->setCurrentIndex(w.typeSelector()->findText(key.Playtype));
    w.categorySelector()->setCurrentIndex(w.categorySelector()->findText(key.Category));
    w.nameSelector()->setCurrentIndex(w.nameSelector()->findText(key.Drillname));
    // A fatal assertion leaves this helper alone, not the test that called it, and it needs a
    // function returning void.
    ASSERT_EQ(w.currentPlay(), key);
}

void add(MainWindow &w, const PlayKey &key)
{
    choose(w, key);
    w.playListCommands()->addCurrentPlay();
}

// Reduces the list to its play names in list order. The seeded names are all different, so a name
// is enough to tell the rows apart.
QStringList names(MainWindow &w)
{
    QStringList out;
    for (const PlayKey &k : w.playList()->plays())
        out << k.Drillname;
    return out;
}

// Gives a point inside a row, counted from 0, in viewport coordinates. Mouse events using it must
// therefore go to grid->viewport() and not to the grid itself.
QPoint rowCentre(PlayListGrid *grid, int row)
{
    return QPoint(grid->columnViewportPosition(2) + 5, grid->rowViewportPosition(row) + grid->rowHeight(row) / 2);
}

void seedAll(ProgramRun &run)
{
    for (const PlayKey &k : {kRondo, kWall, kSquare, kCorner, kThrow})
        run.seedPlay(k);
}

} // namespace

TEST(PlayList, AddingDraggingSortingAndDeletingOnTheGrid)
{
    ProgramRun run;
    seedAll(run);
    MainWindow &w = run.start();
    for (const PlayKey &k : {kRondo, kWall, kSquare, kCorner, kThrow})
        add(w, k);
    // Wall pass is listed already, so this sixth add leaves five plays and gives one message.
    add(w, kWall);
    EXPECT_EQ(run.messages, QStringList{"Play is already in the play list"});
    EXPECT_EQ(w.playList()->plays().size(), 5);
    EXPECT_TRUE(w.playList()->isModified());

    w.tabs()->setCurrentIndex(MainWindow::ListTab);
    PlayListPage *page = w.playListPage();
    PlayListGrid *grid = page->grid();
    // Row and header positions are taken from the laid out grid, so the page gets its size and is
    // shown before the first mouse event.
    page->resize(700, 500);
    page->show();
    // Row 5 dragged onto row 2; the play of the dropped row is shown.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, 4));
    QTest::mouseMove(grid->viewport(), rowCentre(grid, 1));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, 1));
    // Throw-in is taken from index 4 and put in at index 1; Wall pass, Square and Corner each move
    // down by one.
    EXPECT_EQ(names(w), (QStringList{"Rondo", "Throw-in", "Wall pass", "Square", "Corner"}));
    EXPECT_EQ(grid->selectedRow(), 1);
    EXPECT_EQ(w.currentPlay(), kThrow);

    // A click on the Name header sorts by name.
    QHeaderView *header = grid->horizontalHeader();
    const QPoint nameHeader(header->sectionViewportPosition(PlayListModel::NameColumn) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_EQ(names(w), (QStringList{"Corner", "Rondo", "Square", "Throw-in", "Wall pass"}));

    // "Delete" takes the selected row.
    grid->selectRow(2);
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    // Index 2 of the sorted list was Square; the order of the others is kept.
    EXPECT_EQ(names(w), (QStringList{"Corner", "Rondo", "Throw-in", "Wall pass"}));

    // Renaming and deleting plays reach the list through the play commands.
    w.playList()->renamePlay(kRondo, {"Drill", "Passing", "Rondo 4v1"});
    // The rename touches the list entry and not the seeded play. The database still holds Rondo,
    // so the category add further down finds it unlisted and appends it.
    EXPECT_EQ(names(w).at(1), "Rondo 4v1");

    // A whole category: the plays already listed are named, the rest added
    // in the order of the browser.
    run.messages.clear();
    choose(w, kSquare);
    w.playListCommands()->addCategory();
    // Passing holds Rondo, Square and Wall pass. Wall pass alone is still listed under its own
    // name, so there is one message and two new rows at the end.
    EXPECT_EQ(run.messages, QStringList{"The play Wall pass is already in the play list"});
    EXPECT_EQ(names(w), (QStringList{"Corner", "Rondo 4v1", "Throw-in", "Wall pass", "Rondo", "Square"}));

    // The title takes only its characters.
    QLineEdit *title = page->titleField();
    title->clear();
    QTest::keyClicks(title, "U12: #3/4");
    // The colon is refused while blank, hash and slash pass; the accepted text reaches the list
    // without a further step.
    EXPECT_EQ(title->text(), "U12 #3/4");
    EXPECT_EQ(w.playList()->title(), "U12 #3/4");
}

TEST(PlayList, SaveQuestionAndListFilesFromTheTab)
{
    ProgramRun run;
    seedAll(run);
    MainWindow &w = run.start();
    Scripted scripted;
    // Clearing an empty list asks nothing.
    EXPECT_TRUE(w.playListCommands()->clearList());
    EXPECT_TRUE(run.messages.isEmpty());

    add(w, kCorner);
    add(w, kRondo);
    // The character filter sits on the title field; a title set directly keeps its colon.
    w.playList()->setTitle("Week: 3/4");
    // Cancel keeps the list; Yes without a list file runs the save dialog.
    run.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w.playListCommands()->clearList());
    EXPECT_EQ(run.messages.constLast(),
              "The play list \"Week: 3/4\" has been modified\rDo you want to save your changes?");
    EXPECT_EQ(w.playList()->plays().size(), 2);

    const QString saved = run.playFolder() + "week.lst";
    scripted.files = {saved};
    run.answers = {QMessageBox::Yes};
    EXPECT_TRUE(w.playListCommands()->clearList());
    ASSERT_EQ(scripted.requests.size(), 1);
    // The proposed file name is the title in lower case without colon and slash: "Week: 3/4"
    // becomes "week 34".
    EXPECT_TRUE(scripted.requests.constFirst().fileName.endsWith("week 34")) << scripted.requests.constFirst().fileName.toStdString();
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(w.playList()->hasPlays());
    EXPECT_EQ(w.playList()->title(), "Play List");

    // Opened again: the rows and the title come back; a play deleted since
    // is asked about and left out.
    choose(w, kCorner);
    // The saved file still names Rondo after this. Corner was chosen first, so the deleted play is
    // not the one on display.
    ASSERT_TRUE(w.database()->DeletePlay(kRondo).isOk());
    run.answers = {QMessageBox::Yes};
    w.playListCommands()->openFile(saved);
    EXPECT_EQ(run.messages.constLast(), "The play Passing - Rondo is not part of your database.\rContinue anyway?");
    EXPECT_EQ(w.playList()->plays(), QList<PlayKey>{kCorner});
    EXPECT_EQ(w.playList()->title(), "Week: 3/4");
    EXPECT_EQ(w.playListPage()->titleField()->text(), "Week: 3/4");
    EXPECT_EQ(w.tabs()->currentIndex(), int(MainWindow::ListTab));

    // A damaged list changes nothing.
    QFile bad(run.playFolder() + "bad.lst");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The last line promises 3 plays where one play row is given, so the count does not match and
    // the file is refused.
    bad.write("Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name= X\r\nDrill\tPassing\tSquare\r\n"
              "Nr plays = 3\r\n");
    bad.close();
    w.playListCommands()->openFile(bad.fileName());
    EXPECT_EQ(run.messages.constLast(), "Importfile " + bad.fileName() + " is corrupt");
    EXPECT_EQ(w.playList()->plays(), QList<PlayKey>{kCorner});
}

TEST(PlayList, TheLastListComesBackAfterARestart)
{
    ProgramRun run;
    seedAll(run);
    const QString last = PlayListCommands::lastListPath(run.playFolder());
    {
        MainWindow &w = run.start();
        add(w, kSquare);
        add(w, kThrow);
        w.playList()->setTitle("Thursday");
        w.close();
    }
    ASSERT_TRUE(QFile::exists(last));
    {
        MainWindow &w = run.start();
        EXPECT_EQ(w.playList()->plays(), (QList<PlayKey>{kSquare, kThrow}));
        EXPECT_EQ(w.playList()->title(), "Thursday");
        // The reloaded list was never saved under a name of its own, so it still counts as
        // modified.
        EXPECT_TRUE(w.playList()->isModified());
        EXPECT_TRUE(w.playList()->startupReload());
        // Unlike openFile(), the reload at start does not bring the list tab to the front.
        EXPECT_EQ(w.tabs()->currentIndex(), int(MainWindow::OverviewTab));
        // Emptied, the list leaves no file behind.
        w.playList()->deleteRow(0);
        // The second row has moved up to index 0, so deleting index 0 twice empties the list.
        w.playList()->deleteRow(0);
        w.close();
    }
    EXPECT_FALSE(QFile::exists(last));
    {
        MainWindow &w = run.start();
        EXPECT_FALSE(w.playList()->hasPlays());
        add(w, kCorner);
        // A true flag in Loadlist turns the loading off. It is written before close() so that the
        // next start reads it.
        WriteParam(w.tables().ParamDataSet, keys::Loadlist, QString(), true, 0);
        w.close();
    }
    // The file is written in spite of the setting, so the empty list below is due to the setting
    // and not to a lack of the file.
    ASSERT_TRUE(QFile::exists(last));
    MainWindow &w = run.start();
    EXPECT_FALSE(w.playList()->hasPlays()) << "the setting keeps the last list from loading";
}

TEST(PlayList, ExportAndPrintDialogsOfTheList)
{
    ProgramRun run;
    seedAll(run);
    MainWindow &w = run.start();
    add(w, kRondo);
    add(w, kCorner);
    w.tabs()->setCurrentIndex(MainWindow::ListTab);
    Scripted scripted;
    QStringList titles, tabs;
    bool categoryBoxShown = false, layoutOffWithListOnly = false;
    scripted.dialogs = [&](QDialog &d) {
        // isVisible() is false for the children of a hidden dialog, so the dialog is shown before
        // its controls are looked at.
        d.show();
        titles << d.windowTitle();
        if (auto *exporter = dynamic_cast<ExportDialog *>(&d)) {
            for (int i = 0; i < exporter->tabs()->count(); ++i)
                tabs << exporter->tabs()->tabText(i);
            // The names were collected in tab order, so the position in the list is also the tab
            // index.
            exporter->tabs()->setCurrentIndex(tabs.indexOf("PDF"));
            if (auto *pdf = dynamic_cast<PdfExportTab *>(exporter->currentTab()))
                categoryBoxShown = pdf->newCategoryBox()->isVisible() && pdf->contentsBox()->isVisible();
        }
        if (auto *print = dynamic_cast<PrintDialog *>(&d)) {
            print->listOnlyBox()->setChecked(true);
            layoutOffWithListOnly = !print->rowsButton()->isEnabled() && !print->qualitySlider()->isEnabled()
                                    && print->titleEdit()->isEnabled() && print->listOnlyBox()->isVisible();
        }
        d.hide();
        // Rejected ends the dialog as a cancel would.
        return int(QDialog::Rejected);
    };
    w.exportListAction()->trigger();
    w.printAction()->trigger();
    EXPECT_EQ(titles, (QStringList{"Export Play List", "Print Play List"}));
    EXPECT_EQ(tabs, (QStringList{"HTML", "PDF"})) << "a list is exported as pages or a document only";
    EXPECT_TRUE(categoryBoxShown);
    EXPECT_TRUE(layoutOffWithListOnly);
}

TEST(PlayList, AListGivenOnTheCommandLineOpensOnItsTab)
{
    ProgramRun run;
    seedAll(run);
    const QString path = run.programFolder() + "friday.lst";
    // Corner stands before Rondo here, the reverse of the seeding order, which shows that the
    // order of the file is kept. The count of 2 matches the two rows.
    writeAll(path, "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name= Friday\r\n"
                   "Play\tSet pieces\tCorner\r\nDrill\tPassing\tRondo\r\nNr plays = 2\r\n");
    // The arguments are read at start, so they must be set before it.
    run.arguments = {path};
    MainWindow &w = run.start();
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(w.playList()->plays(), (QList<PlayKey>{kCorner, kRondo}));
    EXPECT_EQ(w.playList()->title(), "Friday");
    EXPECT_EQ(w.playList()->listFile(), path);
    EXPECT_EQ(w.tabs()->currentIndex(), int(MainWindow::ListTab));
}
