/*
 * Checks the print dialogs from single widgets up to the stored settings. The first two tests
 * build a PrintDialog straight on a parameter table: readSettings() fills the widgets, and
 * writeSettings() puts the choices back for a later dialog to read. The third starts the program
 * with a seeded play and triggers the Print command, while a replaced dialogRunner() acts as the
 * user. That runner is entered again for the dialogs opened from inside the first one, so it tells
 * them apart by type.
 */
#include "apptestsupport.h"

#include "app/print/classicprintdialog.h"
#include "app/print/printdialog.h"
#include "app/print/printmodedialog.h"
#include "app/window/mainwindow.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};

} // namespace

TEST(PrintDialog, ColumnsFieldNewspaperAndEnabledControls)
{
    ParamDataSet params;
    PrintDialog d(params);
    d.readSettings();
    // The locked preview box and the column limit depend on the machine, so the checks below run
    // only where Qt reports no printer. Elsewhere the test counts as skipped.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    // Without a printer: preview only, two columns at most.
    EXPECT_TRUE(d.previewBox()->isChecked());
    EXPECT_FALSE(d.previewBox()->isEnabled());
    EXPECT_FALSE(d.setupButton()->isEnabled());
    EXPECT_EQ(d.maximumColumns(), 2);

    // With limits of 1 and 2, a typed 9 falls to 2 and a 0 rises to 1. The emptied field becomes 2
    // although the row before it left 1, so the earlier value is not what comes back.
    const struct
    {
        const char *typed;
        const char *becomes;
    } fields[] = {{"9", "2"}, {"0", "1"}, {"", "2"}, {"1", "1"}};
    for (const auto &f : fields) {
        // Starting each pass from Rows makes sure that a checked Columns button is the result of
        // this pass's input.
        d.rowsButton()->setChecked(true);
        d.columnsEdit()->clear();
        QTest::keyClicks(d.columnsEdit(), QString::fromLatin1(f.typed));
        // Key clicks neither press Return nor move the focus, so the signal that ends the editing
        // is raised by hand.
        QMetaObject::invokeMethod(d.columnsEdit(), "editingFinished");
        EXPECT_EQ(d.columnsEdit()->text(), QString::fromLatin1(f.becomes)) << f.typed;
        // The empty row sends no key at all, so it cannot be expected to switch to Columns.
        if (*f.typed)
            EXPECT_TRUE(d.columnsButton()->isChecked()) << "typing selects Columns";
    }
    // Letters are refused.
    d.columnsEdit()->setText(QStringLiteral("1"));
    QTest::keyClicks(d.columnsEdit(), QStringLiteral("x"));
    EXPECT_EQ(d.columnsEdit()->text(), QStringLiteral("1"));

    // Newspaper ticks Columns; Rows chosen afterwards prints rows.
    d.rowsButton()->setChecked(true);
    d.newspaperBox()->setChecked(true);
    EXPECT_TRUE(d.columnsButton()->isChecked());
    EXPECT_EQ(d.options().layout, PrintLayout::Newspaper);
    d.rowsButton()->setChecked(true);
    EXPECT_EQ(d.options().layout, PrintLayout::Rows);

    // The title needs the contents page; a new page per play needs the category.
    d.contentsBox()->setChecked(false);
    EXPECT_FALSE(d.titleEdit()->isEnabled());
    d.contentsBox()->setChecked(true);
    EXPECT_TRUE(d.titleEdit()->isEnabled());
    d.playButton()->setChecked(true);
    EXPECT_FALSE(d.newPageBox()->isEnabled());
    // setChecked() also works on a disabled box. The tick stays while options() reports false, and
    // it counts once the category is chosen below.
    d.newPageBox()->setChecked(true);
    EXPECT_FALSE(d.options().newPagePerPlay);
    d.categoryButton()->setChecked(true);
    EXPECT_TRUE(d.newPageBox()->isEnabled());
    EXPECT_TRUE(d.options().newPagePerPlay);
}

TEST(PrintDialog, SettingsRoundTrip)
{
    ParamDataSet params;
    {
        PrintDialog d(params);
        d.readSettings();
        d.headerBox()->setChecked(true);
        d.contentsBox()->setChecked(true);
        d.titleEdit()->setText(QStringLiteral("Autumn"));
        d.noTextBox()->setChecked(true);
        d.hideNamesBox()->setChecked(true);
        d.columnsButton()->setChecked(true);
        d.columnsEdit()->setText(QStringLiteral("2"));
        d.qualitySlider()->setValue(3);
        d.writeSettings();
    }
    EXPECT_TRUE(ReadParam(params, keys::Prshwhea).flag);
    EXPECT_TRUE(ReadParam(params, keys::Prconten).flag);
    EXPECT_EQ(ReadParam(params, keys::Headtext).text, QStringLiteral("Autumn"));
    // One parameter carries both facts: the flag says Columns is chosen and the number holds the
    // column count.
    EXPECT_EQ(ReadParam(params, keys::Prcolpri), (ParamValue{QString(), true, 2}));
    EXPECT_EQ(ReadParam(params, keys::primgqua).number, 3);
    EXPECT_TRUE(ReadParam(params, keys::prhidepl).flag);
    // The first dialog is gone by now, so whatever this one shows has travelled through params.
    PrintDialog again(params);
    again.readSettings();
    EXPECT_TRUE(again.noTextBox()->isChecked());
    EXPECT_TRUE(again.columnsButton()->isChecked());
    EXPECT_EQ(again.titleEdit()->text(), QStringLiteral("Autumn"));
    EXPECT_EQ(again.qualitySlider()->value(), 3);
}

TEST(PrintDialog, PrintCommandPreviewsThePlayAndOldFormOnRequest)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false, true, false});
    MainWindow &w = run.start();
    ASSERT_EQ(w.printAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(w.printAction()->text(), QStringLiteral("&Print..."));

    int previewPages = -1;
    bool sawPrint = false;
    // Clicking OK opens the preview while this call is still running, so the runner is re-entered
    // and the second half handles that dialog.
    dialogRunner() = [&](QDialog &dialog) {
        if (auto *print = qobject_cast<PrintDialog *>(&dialog)) {
            sawPrint = true;
            print->playButton()->setChecked(true);
            print->previewBox()->setChecked(true);
            print->okButton()->click();
            EXPECT_TRUE(print->lastStatus().isOk()) << print->lastStatus().fullText().toStdString();
            return int(QDialog::Rejected);
        }
        dialog.show();
        // The preview is built only when events run, so counting the pages before this would be
        // too early.
        QApplication::processEvents();
        if (auto *preview = dialog.findChild<QPrintPreviewWidget *>())
            previewPages = preview->pageCount();
        dialog.hide();
        return int(QDialog::Rejected);
    };
    w.printAction()->trigger();
    EXPECT_TRUE(sawPrint);
    EXPECT_EQ(previewPages, 1);

    // "Use old print form" opens "Prepare print"; its Mode button keeps the print mode.
    WriteParam(w.tables().ParamDataSet, keys::Oldprint, QString(), true, 0);
    bool sawClassic = false;
    dialogRunner() = [&](QDialog &dialog) {
        // Reached from within the classic branch below, when its Mode button is clicked.
        if (auto *mode = qobject_cast<PrintModeDialog *>(&dialog)) {
            mode->modeButton(3)->setChecked(true);
            return int(QDialog::Accepted);
        }
        if (auto *classic = qobject_cast<ClassicPrintDialog *>(&dialog)) {
            sawClassic = true;
            EXPECT_EQ(classic->windowTitle(), QStringLiteral("Prepare print"));
            classic->a4Button()->click();
            classic->rowsButton()->click();
            // The size follows paper and layout, so the click order matters: A4 with rows gives 9,
            // Letter 8, the full page keeps 8 and locks the slider, and columns then gives 10.
            EXPECT_EQ(classic->fontSlider()->value(), 9);
            classic->letterButton()->click();
            EXPECT_EQ(classic->fontSlider()->value(), 8);
            classic->fullPageButton()->click();
            EXPECT_EQ(classic->fontSlider()->value(), 8);
            EXPECT_FALSE(classic->fontSlider()->isEnabled());
            classic->columnsButton()->click();
            EXPECT_EQ(classic->fontSlider()->value(), 10);
            classic->modeButton()->click();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    w.printAction()->trigger();
    // The runner holds references to locals of this test, so it must be cleared before they go out
    // of scope.
    dialogRunner() = {};
    EXPECT_TRUE(sawClassic);
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Printmod).number, 3);
    // The classic dialog ended with Rejected, yet the table is expected to hold its last choices:
    // columns instead of rows, and size 10.
    EXPECT_FALSE(ReadParam(w.tables().ParamDataSet, keys::Rows).flag);
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Fontsize).number, 10);
}
