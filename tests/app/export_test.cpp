/*
 * Drives the picture commands and the HTML export dialog through a running main window and checks
 * what reaches the clipboard, the disk and the stored parameters. A test seeds plays, starts the
 * window, puts the answers to the coming dialogs into a Scripted object and triggers an action;
 * the recorded file requests and messages are compared afterwards. The dialog callback runs inside
 * trigger(), so the locals it captures by reference are filled once trigger() returns. Two tests
 * build the HTML tab alone, without a main window.
 */
#include "apptestsupport.h"

#include "app/common/filechooser.h"
#include "app/export/exportdialog.h"
#include "app/export/htmlexporttab.h"
#include "app/export/numberedit.h"
#include "app/text/sequencetexteditor.h"
#include "app/window/helpdialog.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kGive{"Drill", "Passing", "Give and go"};
const PlayKey kRondo{"Drill", "Passing", "Rondo"};

} // namespace

TEST(PictureCommands, CopyImageAtEitherScaleExceptOnTheTextTabWhereItIsItalic)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    MainWindow &w = run.start();
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The clipboard is shared by the whole process, so it is emptied first; a picture left by
    // something else could otherwise satisfy the size check.
    clipboard->clear();
    w.copyImageAction()->trigger();
    EXPECT_EQ(clipboard->image().size(), QSize(369, 465));
    w.copyImage2Action()->trigger();
    // The second command doubles both sides: 2 x 369 = 738 and 2 x 465 = 930.
    EXPECT_EQ(clipboard->image().size(), QSize(738, 930));

    // On the text tab the same two actions toggle italic: the first trigger flips the state and
    // the second flips it back. The clipboard is emptied before them, so the null image at the end
    // proves that neither copied a picture.
    w.tabs()->setCurrentIndex(MainWindow::TextTab);
    clipboard->clear();
    QAction *italic = w.sequenceTextEditor()->action(SequenceTextEditor::Italic);
    const bool before = italic->isChecked();
    w.copyImageAction()->trigger();
    EXPECT_NE(italic->isChecked(), before);
    w.copyImage2Action()->trigger();
    EXPECT_EQ(italic->isChecked(), before);
    EXPECT_TRUE(clipboard->image().isNull());
}

TEST(PictureCommands, ExportImageWritesTheFileAndRemembersTheFolder)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;

    // The chosen name ends in png while the dialog proposes bmp as default suffix. The extension
    // of the chosen name has to win, which the image reader confirms below.
    script.files = {out.filePath("give.png")};
    w.exportImage2Action()->trigger();
    ASSERT_EQ(script.requests.size(), 1);
    EXPECT_EQ(script.requests.at(0).caption, "Export image 200%");
    EXPECT_EQ(script.requests.at(0).fileName, "Give and go1");
    EXPECT_EQ(script.requests.at(0).defaultSuffix, "bmp");
    QImageReader reader(out.filePath("give.png"));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(738, 930));
    // The folder is stored with a trailing slash, whereas QTemporaryDir::path() returns it without
    // one.
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Imginit).text, out.path() + '/');

    // No to the overwrite question leaves the file as it was.
    writeAll(out.filePath("old.bmp"), "old");
    script.files = {out.filePath("old.bmp")};
    // The question comes up while the command runs, so its answer has to be queued before the
    // trigger.
    run.answers = {QMessageBox::No};
    w.exportImageAction()->trigger();
    EXPECT_EQ(run.messages.last(), "OK to overwrite old.bmp?");
    EXPECT_EQ(readAll(out.filePath("old.bmp")), QByteArray("old"));
    EXPECT_EQ(script.requests.last().caption, "Export image");
    // The folder stored by the first export is where the save dialog of the second one starts.
    EXPECT_EQ(script.requests.last().folder, out.path() + '/');
}

TEST(ExportDialog, PlayModeWritesThePageAndStoresTheOptions)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, true, false});
    run.seedPlay(kRondo, {false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("give.html")};
    QStringList titles;
    // Starts with the value the test does not want, so a callback that never ran makes the check
    // fail.
    bool onePageShown = true;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        titles << dialog.windowTitle();
        HtmlExportTab *tab = w.htmlExportTab();
        // isHidden() tells whether the box itself was hidden; isVisible() would also be false
        // because of a parent that is not on screen.
        onePageShown = !tab->onePageBox()->isHidden();
        tab->headerBox()->setChecked(true);
        tab->plainBox()->setChecked(true);
        tab->widthEdit()->setText("640");
        // The click runs the whole export, save dialog included, before it returns, so the result
        // read next is final.
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportPlayAction()->trigger();
    EXPECT_EQ(titles, QStringList{"Export Play"});
    EXPECT_FALSE(onePageShown);
    ASSERT_EQ(script.requests.size(), 1);
    // The proposed name is the play's name in lower case with underscores for blanks. The scripted
    // answer differs from it on purpose, to tell apart what follows the chosen file and what
    // follows the play.
    EXPECT_EQ(script.requests.at(0).fileName, "give_and_go.html");
    EXPECT_EQ(script.requests.at(0).caption, "Export Play");

    const QString page = QString::fromLatin1(readAll(out.filePath("give.html")));
    EXPECT_TRUE(page.contains("<title>Soccer: Passing - Give and go</title>\r\n"));
    EXPECT_TRUE(page.contains("<h2>\r\n<b>Passing</b>\r\n</div>"));
    EXPECT_TRUE(page.contains("<table width=\"640\" "));
    // Three entries were seeded, one of them flagged true, and two pictures come out. Their files
    // are numbered without a gap, so number 2 exists and number 3 does not.
    EXPECT_EQ(page.count("width=332 height=418"), 2);
    // The picture folder is named after the chosen page, give.html, and the pictures in it after
    // the play. Either picture format will do here.
    EXPECT_TRUE(QFile::exists(out.filePath("give/give_and_go2.png")) || QFile::exists(out.filePath("give/give_and_go2.jpg")));
    EXPECT_FALSE(QFile::exists(out.filePath("give/give_and_go3.png")));

    const ParamDataSet &params = w.tables().ParamDataSet;
    EXPECT_TRUE(ReadParam(params, keys::Htmcahea).flag);
    EXPECT_TRUE(ReadParam(params, keys::Htmcapla).flag);
    EXPECT_EQ(ReadParam(params, keys::Htmcawid).number, 640);
    EXPECT_EQ(ReadParam(params, keys::Expcahtm).text, out.path() + '/');

    // The next time the dialog opens in that folder with those options.
    script.files = {};
    // With no file scripted the save dialog counts as cancelled, so this second round shows the
    // remembered options and folder without writing a page.
    bool headerAgain = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        headerAgain = w.htmlExportTab()->headerBox()->isChecked();
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportPlayAction()->trigger();
    EXPECT_TRUE(headerAgain);
    EXPECT_EQ(script.requests.last().folder, out.path() + '/');
}

TEST(ExportDialog, CategoryModeShowsThePageOptionsAndWritesEveryPlay)
{
    ProgramRun run;
    run.seedPlay(kGive, {false});
    run.seedPlay(kRondo, {false, false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("passing.html")};
    bool contentsFollowsOnePage = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        HtmlExportTab *tab = w.htmlExportTab();
        EXPECT_EQ(dialog.windowTitle(), "Export Category");
        EXPECT_FALSE(tab->onePageBox()->isHidden());
        EXPECT_FALSE(tab->contentsBox()->isHidden());
        // The box is switched off and on again, because one state alone would not show that the
        // contents box follows it. It also has to end up on, or the contents list could not be
        // asked for.
        tab->onePageBox()->setChecked(false);
        const bool disabled = !tab->contentsBox()->isEnabled();
        tab->onePageBox()->setChecked(true);
        contentsFollowsOnePage = disabled && tab->contentsBox()->isEnabled();
        tab->contentsBox()->setChecked(true);
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportCategoryAction()->trigger();
    EXPECT_TRUE(contentsFollowsOnePage);
    EXPECT_EQ(script.requests.at(0).fileName, "passing.html");
    const QString page = QString::fromLatin1(readAll(out.filePath("passing.html")));
    // An anchor is the category followed by the play, both in file name form: "Passing" and "Give
    // and go" give "passinggive_and_go". The entries end in CR LF.
    EXPECT_TRUE(page.contains("<a href=\"#passinggive_and_go\">Give and go</a><br>\r\n"
                              "<a href=\"#passingrondo\">Rondo</a><br>\r\n"));
    // One picture of the first play and two of the second make three on the one page.
    EXPECT_EQ(page.count("width=332 height=418"), 3);
    EXPECT_TRUE(ReadParam(w.tables().ParamDataSet, keys::Htmcacon).flag);
}

TEST(ExportDialog, CancellingTheSaveDialogClosesWithoutWriting)
{
    ProgramRun run;
    run.seedPlay(kGive, {false});
    MainWindow &w = run.start();
    Scripted script;
    int result = -1;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        // 42 is neither Rejected (0) nor Accepted (1), so reading Rejected afterwards proves that
        // the click itself closed the dialog. No file is scripted, which cancels the save dialog.
        dialog.setResult(42);
        dialog.okButton()->click();
        result = dialog.result();
        return result;
    };
    w.exportPlayAction()->trigger();
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Expcahtm).text, QString());
}

TEST(ExportDialog, PageWidthFieldTakesDigitsAndIsCheckedWhenLeft)
{
    struct Case
    {
        const char *typed;
        const char *left;
    };
    // A width below the range is raised to 350 and one above it lowered to 2000. Text that is no
    // number, such as "" or "12.5.1", becomes the default 776, and 800 stays as it is.
    const Case cases[] = {{"100", "350"}, {"", "776"}, {"2500", "2000"}, {"800", "800"}, {"12.5.1", "776"}};
    for (const Case &c : cases)
        EXPECT_EQ(checkedPageWidth(c.typed), QString::fromLatin1(c.left)) << c.typed;

    HtmlExportTab tab;
    QLineEdit other;
    tab.show();
    QLineEdit *width = tab.widthEdit();
    width->clear();
    // The letters are dropped as they are typed, so "1a0x0" leaves "100".
    QTest::keyClicks(width, "1a0x0");
    EXPECT_EQ(width->text(), "100");
    // Return does not count as leaving the field: 100 stays although it is below the minimum, and
    // becomes 350 when the focus goes.
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(width->text(), "100");
    // The event is sent straight to the field, so the test does not depend on the window really
    // having the keyboard focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(width, &out);
    EXPECT_EQ(width->text(), "350");
}

TEST(ExportDialog, HelpTopicsOfTheHtmlTabAreShipped)
{
    HtmlExportTab tab;
    for (const bool category : {false, true}) {
        const QString topic = tab.helpTopic(category);
        EXPECT_EQ(topic, category ? "exportcategoryhtml" : "exportplayhtml");
        // The help page is looked up in the source tree, so a topic renamed in the code but not in
        // the data folder fails here.
        EXPECT_TRUE(QFile::exists(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/help/") + topic + ".html")) << topic.toStdString();
    }
}

TEST(ExportDialog, ControlsAreDisabledWhileRunningAndCancelStopsTheExport)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    run.seedPlay(kRondo, {false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("passing.html")};
    QList<bool> enabledWhileRunning;
    int result = -1;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        // Each step of the bar comes from the running export.
        QObject::connect(dialog.progressBar(), &QProgressBar::valueChanged, &dialog, [&](int value) {
            // Zero and changes outside a run are skipped, so that what gets recorded are the
            // button states during the export.
            if (value == 0 || !dialog.isRunning())
                return;
            enabledWhileRunning << dialog.okButton()->isEnabled() << dialog.helpButton()->isEnabled()
                                << dialog.tabs()->isEnabled();
            // This click arrives while the OK click further down is still running the export,
            // which therefore has to notice the cancel between its steps.
            dialog.cancelButton()->click();
        });
        // A value that no normal close sets: if cancelling closed the dialog, 42 would be
        // replaced.
        dialog.setResult(42);
        dialog.okButton()->click();
        result = dialog.result();
        return result;
    };
    w.exportCategoryAction()->trigger();
    // An export that never moved the bar would leave the list empty, and the next check would then
    // pass without having tested anything.
    ASSERT_FALSE(enabledWhileRunning.isEmpty());
    EXPECT_FALSE(enabledWhileRunning.contains(true));
    // The dialog stays open, nothing is written, the options are not stored.
    EXPECT_EQ(result, 42);
    // An empty folder means that neither the page nor a picture folder was left behind.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Expcahtm).text, QString());
}
