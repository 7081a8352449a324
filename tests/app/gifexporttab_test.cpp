/*
 * Checks the animated GIF tab: how typed numbers are corrected, how controls enable one another,
 * the stored settings and the export from the play dialog, both finished and cancelled. The early
 * tests use a tab alone and read its state through gifOptions(), pageOptions() and the save dialog
 * values. The later ones run the main window with scripted dialogs, then look at the written files
 * and the stored parameters. Settings are stored after a finished export, so the cancelled one has
 * to leave them untouched.
 */
#include "apptestsupport.h"

#include "app/animation/gifexportwindow.h"
#include "app/export/exportdialog.h"
#include "app/export/gifexporttab.h"
#include "app/export/numberedit.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kGive{"Drill", "Passing", "Give and go"};
const PlayKey kRondo{"Drill", "Passing", "Rondo"};

// Sends the focus event straight to the field, so its check runs whether or not the window is
// active.
void leave(QLineEdit *edit)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
}

} // namespace

TEST(GifExportTab, TimesFieldIsCheckedWhenLeft)
{
    struct Case
    {
        const char *typed;
        const char *left;
    };
    // The count is kept from 1 to 32767: "0" becomes 1, and "32768" and "99999" become 32767. Text
    // that is no whole number, such as "" or "1.2.3", becomes 1.
    const Case cases[] = {{"0", "1"}, {"", "1"}, {"1.2.3", "1"}, {"32768", "32767"}, {"99999", "32767"},
                          {"32767", "32767"}, {"7", "7"}};
    GifExportTab tab;
    tab.show();
    // The field is enabled by this button, and a disabled field would not take the typed keys.
    tab.timesButton()->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The rule is checked twice, first as a plain function and then through the field, which
        // has to apply it when the focus leaves.
        EXPECT_EQ(checkedTimes(c.typed), QString::fromLatin1(c.left));
        tab.timesEdit()->clear();
        QTest::keyClicks(tab.timesEdit(), c.typed);
        leave(tab.timesEdit());
        EXPECT_EQ(tab.timesEdit()->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(tab.gifOptions().times, QString::fromLatin1(c.left).toInt());
    }
    // Letters never get in.
    tab.timesEdit()->clear();
    QTest::keyClicks(tab.timesEdit(), "1x2");
    // The x is dropped and the digits close up, so "1x2" reads 12 and not 1.
    EXPECT_EQ(tab.timesEdit()->text(), "12");
}

TEST(GifExportTab, FieldsFollowTheirSwitchesAndTheSaveDialogFollowsThePage)
{
    GifExportTab tab;
    EXPECT_FALSE(tab.exportsCategory());
    EXPECT_EQ(tab.helpTopic(false), "exportplaygif");
    EXPECT_TRUE(QFile::exists(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/help/exportplaygif.html")));
    EXPECT_EQ(tab.proposedName("Give and go!"), "give_and_go");

    struct Case
    {
        bool html;
        bool times;
        const char *filter;
        const char *extension;
    };
    // The page is switched off, on and off again, so the fields have to follow in both directions.
    // The last case keeps the times choice on without a page, which shows that the two switches do
    // not depend on each other.
    const Case cases[] = {{false, false, "Animated gif (*.gif)", "gif"}, {true, true, "HTML files (*.html)", "html"},
                          {false, true, "Animated gif (*.gif)", "gif"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "html " << c.html << " times " << c.times);
        tab.htmlBox()->setChecked(c.html);
        (c.times ? tab.timesButton() : tab.loopButton())->setChecked(true);
        for (QWidget *page : std::initializer_list<QWidget *>{tab.headerBox(), tab.plainBox(), tab.browserBox(),
                                                              tab.widthEdit()})
            EXPECT_EQ(page->isEnabled(), c.html);
        EXPECT_EQ(tab.timesEdit()->isEnabled(), c.times);
        EXPECT_EQ(tab.fileFilter(), c.filter);
        EXPECT_EQ(tab.extension(), c.extension);
        // Looping is passed on as 0 times. With the times button chosen the field's own text
        // counts, here its initial 1.
        EXPECT_EQ(tab.gifOptions().times, c.times ? 1 : 0);
    }
    // The browser opens only a page.
    tab.browserBox()->setChecked(true);
    tab.htmlBox()->setChecked(false);
    EXPECT_FALSE(tab.opensResult());
    tab.htmlBox()->setChecked(true);
    EXPECT_TRUE(tab.opensResult());
}

TEST(GifExportTab, SettingsRoundTripAndDefaultsForMissingOrNonPositiveNumbers)
{
    // Nothing stored: the form's state.
    GifExportTab fresh;
    ParamDataSet empty;
    fresh.readSettings(empty);
    EXPECT_TRUE(fresh.transparentBox()->isChecked());
    EXPECT_TRUE(fresh.loopButton()->isChecked());
    EXPECT_EQ(fresh.timesEdit()->text(), "1");
    EXPECT_EQ(fresh.widthEdit()->text(), "776");
    const int defaults[4] = {500, 10, 300, 500};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fresh.delayBox(i)->value(), defaults[i]);

    // Stored zero or negative numbers read as the defaults.
    ParamDataSet params;
    // The flag of this parameter says loop forever and its number is the count. False with 0 thus
    // selects the times button, and the count falls back to 1.
    WriteParam(params, keys::Gifloop, {}, false, 0);
    WriteParam(params, keys::Gifwidth, {}, false, -5);
    WriteParam(params, keys::Giffirst, {}, false, 0);
    WriteParam(params, keys::Gifnorma, {}, false, -1);
    // The one positive number among these, to show that a valid value is kept while its neighbours
    // fall back to their defaults.
    WriteParam(params, keys::Gifsketc, {}, false, 40);
    GifExportTab tab;
    tab.readSettings(params);
    EXPECT_TRUE(tab.timesButton()->isChecked());
    EXPECT_TRUE(tab.timesEdit()->isEnabled());
    EXPECT_EQ(tab.timesEdit()->text(), "1");
    EXPECT_EQ(tab.widthEdit()->text(), "776");
    EXPECT_EQ(tab.delayBox(0)->value(), 500);
    EXPECT_EQ(tab.delayBox(1)->value(), 10);
    EXPECT_EQ(tab.delayBox(2)->value(), 40);
    // The last delay was not stored at all, and it gets its default just like the zero and
    // negative ones.
    EXPECT_EQ(tab.delayBox(3)->value(), 500);

    // Every control written and read back by another tab.
    tab.transparentBox()->setChecked(false);
    // Set from code, without leaving the field; writeSettings() has to take the text as it stands.
    tab.timesEdit()->setText("12");
    tab.htmlBox()->setChecked(true);
    tab.headerBox()->setChecked(true);
    tab.plainBox()->setChecked(true);
    tab.browserBox()->setChecked(true);
    tab.widthEdit()->setText("900");
    // Four different delays, in the order first, normal, sketch, last, so that an exchanged pair
    // would show.
    const int delays[4] = {1, 1000, 250, 7};
    for (int i = 0; i < 4; ++i)
        tab.delayBox(i)->setValue(delays[i]);
    tab.writeSettings(params);
    tab.storeFolder(params, "/home/coach/gifs/");
    EXPECT_EQ(ReadParam(params, keys::Gifloop).number, 12);
    // The flag stays false because the times button is still chosen from the reading above.
    EXPECT_FALSE(ReadParam(params, keys::Gifloop).flag);
    EXPECT_EQ(ReadParam(params, keys::Gifwidth).number, 900);

    GifExportTab back;
    back.readSettings(params);
    EXPECT_FALSE(back.transparentBox()->isChecked());
    EXPECT_TRUE(back.timesButton()->isChecked());
    EXPECT_EQ(back.timesEdit()->text(), "12");
    EXPECT_TRUE(back.htmlBox()->isChecked());
    // Reading the page switch also has to enable the fields that depend on it, not just set their
    // marks.
    EXPECT_TRUE(back.headerBox()->isEnabled());
    EXPECT_TRUE(back.headerBox()->isChecked());
    EXPECT_TRUE(back.plainBox()->isChecked());
    EXPECT_TRUE(back.browserBox()->isChecked());
    EXPECT_EQ(back.widthEdit()->text(), "900");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.delayBox(i)->value(), delays[i]);
    EXPECT_EQ(back.savedFolder(params), "/home/coach/gifs/");
    const GifOptions gif = back.gifOptions();
    EXPECT_FALSE(gif.transparent);
    EXPECT_EQ(gif.times, 12);
    EXPECT_EQ(gif.delays.first, 1);
    EXPECT_EQ(gif.delays.normal, 1000);
    EXPECT_EQ(gif.delays.sketch, 250);
    EXPECT_EQ(gif.delays.last, 7);
    const ExportOptions page = back.pageOptions();
    EXPECT_TRUE(page.header);
    EXPECT_TRUE(page.plainText);
    EXPECT_EQ(page.pageWidth, 900);
}

TEST(GifExportTab, ThePlayDialogExportsThePageAndTheCategoryDialogHidesTheTab)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    run.seedPlay(kRondo, {false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("Give.html")};
    bool gifShown = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        GifExportTab *tab = w.gifExportTab();
        gifShown = dialog.tabs()->indexOf(tab) >= 0;
        dialog.tabs()->setCurrentWidget(tab);
        tab->htmlBox()->setChecked(true);
        tab->timesButton()->setChecked(true);
        // A count other than the default 1, so finding 3 in the parameters proves that the
        // control's value was stored.
        tab->timesEdit()->setText("3");
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportPlayAction()->trigger();
    EXPECT_TRUE(gifShown);
    ASSERT_EQ(script.requests.size(), 1);
    EXPECT_EQ(script.requests.at(0).fileName, "give_and_go.html");
    EXPECT_EQ(script.requests.at(0).filter, "HTML files (*.html)");
    const QString page = QString::fromLatin1(readAll(out.filePath("Give.html")));
    // The size in the page has to match the real size of the picture, 369 x 465, which is read
    // from the file below. The folder is named after the chosen page and the picture after the
    // play.
    EXPECT_TRUE(page.contains("   <img src=\"Give/give_and_go.gif\" width=\"369\" height=\"465\">\r\n"));
    QImageReader gif(out.filePath("Give/give_and_go.gif"));
    EXPECT_EQ(gif.format(), "gif");
    EXPECT_EQ(gif.size(), QSize(369, 465));
    const ParamDataSet &params = w.tables().ParamDataSet;
    EXPECT_TRUE(ReadParam(params, keys::Gifhtml).flag);
    EXPECT_EQ(ReadParam(params, keys::Gifloop).number, 3);
    EXPECT_EQ(ReadParam(params, keys::Expcagif).text, out.path() + '/');

    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        // The variable is still true from the play dialog, so false afterwards can only come from
        // this callback having run.
        gifShown = dialog.tabs()->indexOf(w.gifExportTab()) >= 0;
        // The category dialog is closed without a click, since all that matters here is which tabs
        // it has.
        return int(QDialog::Rejected);
    };
    w.exportCategoryAction()->trigger();
    EXPECT_FALSE(gifShown);
}

TEST(GifExportTab, CancellingTheAnimationLeavesThePageStoresNothingAndKeepsTheDialog)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("give.html")};
    bool windowSeen = false;
    bool stillOpen = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        GifExportTab *tab = w.gifExportTab();
        dialog.tabs()->setCurrentWidget(tab);
        tab->htmlBox()->setChecked(true);
        // Switched on so that its parameter would become true if the settings were stored despite
        // the cancel.
        tab->browserBox()->setChecked(true);
        // The export window's Cancel as soon as it shows.
        QTimer::singleShot(0, &dialog, [&] {
            for (GifExportWindow *window : tab->findChildren<GifExportWindow *>()) {
                windowSeen = true;
                window->cancelButton()->click();
            }
        });
        // A value that no normal close sets, so finding 42 after the click means that the dialog
        // was left open.
        dialog.setResult(42);
        dialog.okButton()->click();
        stillOpen = dialog.result() == 42;
        // The dialog is still open at this point, so the callback ends it by reporting a rejection
        // to the command.
        return int(QDialog::Rejected);
    };
    // Counted beforehand, as the user's own cancel must not bring up a message.
    const qsizetype messagesBefore = run.messages.size();
    w.exportPlayAction()->trigger();
    // Without this check the test could not tell a cancelled animation from one that never began.
    EXPECT_TRUE(windowSeen);
    EXPECT_TRUE(stillOpen);
    // The page is written before the animation is made, so it remains after the cancel while the
    // picture it refers to is absent.
    EXPECT_TRUE(QFile::exists(out.filePath("give.html")));
    EXPECT_FALSE(QFile::exists(out.filePath("give/give_and_go.gif")));
    // Settings are stored only after an export that went through.
    EXPECT_FALSE(ReadParam(w.tables().ParamDataSet, keys::Gifbrowe).flag);
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Expcagif).text, QString());
    EXPECT_EQ(run.messages.size(), messagesBefore) << run.messages.join('\n').toStdString();
}
