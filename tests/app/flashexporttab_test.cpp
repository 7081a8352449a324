/*
 * Checks the Flash export tab: its bar preview and colour choice, what it tells the save dialog,
 * its stored settings and, in the last test, a complete export from the play dialog. Previews are
 * compared as pictures with a bar freshly drawn in the expected colour. Settings go from the
 * controls through writeSettings() into a ParamDataSet and through readSettings() into a second
 * tab, so a value that is not really stored cannot pass.
 */
#include "apptestsupport.h"

#include "animation/playerbar.h"
#include "app/export/exportdialog.h"
#include "app/export/flashexporttab.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kGive{"Drill", "Passing", "Give and go"};

// Both this picture and the one from barOf() are converted to RGB32, because QImage treats
// pictures of different formats as unequal even when they look the same.
QImage preview(const FlashExportTab &tab)
{
    return tab.barPreview()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage barOf(Colour c)
{
    return drawPlayerBar(c).bar.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(FlashExportTab, ButtonsSwitchTheBarPreviewAndTheColourChoice)
{
    FlashExportTab tab;
    EXPECT_FALSE(tab.exportsCategory());
    EXPECT_EQ(tab.helpTopic(false), "exportplayflash");
    EXPECT_TRUE(QFile::exists(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/help/exportplayflash.html")));
    tab.show();
    // The colour steps below rely on the buttons being on from the start, so the test stops here
    // if they are not.
    ASSERT_TRUE(tab.buttonsBox()->isChecked());
    EXPECT_EQ(preview(tab), barOf(DefaultPlayerBarColour));

    // The colour dialog offers the play's colours and its choice becomes the bar colour.
    const QList<Colour> play = {makeColour(10, 20, 30), makeColour(200, 0, 0)};
    tab.setPlayColours(play);
    QColor initial;
    // The runner replaces showing the dialog. Its return value says whether the user accepted, and
    // the colour is read from the dialog afterwards.
    tab.setColourDialogRunner([&](QColorDialog &dialog) {
        initial = dialog.currentColor();
        EXPECT_EQ(QColorDialog::customColor(0), toQColor(play[0]));
        EXPECT_EQ(QColorDialog::customColor(1), toQColor(play[1]));
        // Two colours were offered, so the third slot has to be white. The custom colours of
        // QColorDialog are static and outlive a dialog, which is why the unused slots matter too.
        EXPECT_EQ(QColorDialog::customColor(2), QColor(Qt::white));
        dialog.setCurrentColor(QColor(0, 0, 0));
        return true;
    });
    tab.colourButton()->click();
    EXPECT_EQ(initial, toQColor(DefaultPlayerBarColour));
    EXPECT_EQ(tab.barColour(), colours::Black);
    EXPECT_EQ(preview(tab), barOf(colours::Black));

    // A click on the preview opens the dialog too; cancelling keeps the colour.
    int opened = 0;
    tab.setColourDialogRunner([&](QColorDialog &dialog) {
        ++opened;
        // A different colour is picked before refusing, to show that the return value decides and
        // not the colour left in the dialog.
        dialog.setCurrentColor(Qt::green);
        return false;
    });
    QTest::mouseClick(tab.barPreview(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tab.barColour(), colours::Black);

    // Without buttons: grey, and neither the button nor the preview answers.
    tab.buttonsBox()->setChecked(false);
    EXPECT_FALSE(tab.colourButton()->isEnabled());
    EXPECT_FALSE(tab.barPreview()->isEnabled());
    // The preview and the stored choice part here: the bar is drawn in silver, while the options
    // below still carry the black chosen earlier.
    EXPECT_EQ(preview(tab), barOf(colours::Silver));
    QTest::mouseClick(tab.barPreview(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(tab.swfOptions().buttons);
    EXPECT_EQ(tab.swfOptions().barColour, colours::Black) << "the colour is kept for later";
}

TEST(FlashExportTab, SaveDialogAndOptionsFollowTheControls)
{
    FlashExportTab tab;
    EXPECT_EQ(tab.fileFilter(), "Macromedia flash (*.swf)");
    EXPECT_EQ(tab.extension(), "swf");
    EXPECT_FALSE(tab.pageSettings()->isEnabled());
    // This one switch changes the file filter, the extension and whether the page settings can be
    // edited.
    tab.htmlBox()->setChecked(true);
    EXPECT_EQ(tab.fileFilter(), "HTML files (*.html)");
    EXPECT_EQ(tab.extension(), "html");
    EXPECT_TRUE(tab.pageSettings()->isEnabled());
    // The name is put in lower case, blanks become underscores and the exclamation mark is
    // dropped.
    EXPECT_EQ(tab.proposedName("Give and go!"), "give_and_go");

    EXPECT_EQ(tab.swfOptions().smoothing, 0);
    tab.antiAliasBox()->setChecked(true);
    // The switch is passed on as a number, 0 when off and 8 when on.
    EXPECT_EQ(tab.swfOptions().smoothing, 8);
    EXPECT_TRUE(tab.swfOptions().infoAddress.isEmpty()) << "no built-in address";
    EXPECT_TRUE(tab.swfOptions().password.isEmpty()) << "no built-in password";
}

TEST(FlashExportTab, SettingsRoundTrip)
{
    FlashExportTab fresh;
    ParamDataSet empty;
    // Reading an empty set has to give usable values: buttons on, the default colour and the
    // default width and delays.
    fresh.readSettings(empty);
    EXPECT_TRUE(fresh.buttonsBox()->isChecked());
    EXPECT_EQ(fresh.barColour(), DefaultPlayerBarColour);
    EXPECT_EQ(fresh.widthEdit()->text(), "776");
    // The delays are ordered first, normal, sketch, last, as the checks of the options at the end
    // of this test show.
    const int defaults[4] = {500, 10, 300, 500};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fresh.delayBox(i)->value(), defaults[i]);

    ParamDataSet params;
    WriteParam(params, keys::Swfnorma, {}, false, 0);
    // One parameter carries two things: the flag is the buttons switch and the number is the bar
    // colour. With the flag off the blue is still read, though the preview stays silver.
    WriteParam(params, keys::Swfbutto, {}, false, int(colours::Blue));
    FlashExportTab tab;
    tab.readSettings(params);
    EXPECT_EQ(tab.delayBox(1)->value(), 10) << "0 stands for the default";
    EXPECT_FALSE(tab.buttonsBox()->isChecked());
    EXPECT_EQ(tab.barColour(), colours::Blue);
    EXPECT_EQ(preview(tab), barOf(colours::Silver));

    tab.buttonsBox()->setChecked(true);
    tab.htmlBox()->setChecked(true);
    tab.headerBox()->setChecked(true);
    tab.plainBox()->setChecked(true);
    tab.browserBox()->setChecked(true);
    tab.widthEdit()->setText("900");
    // Four different values, so that two delays exchanged on the way through the settings would be
    // noticed.
    const int delays[4] = {1, 1000, 250, 7};
    for (int i = 0; i < 4; ++i)
        tab.delayBox(i)->setValue(delays[i]);
    // The blanks around the address are deliberate: it has to come back without them.
    tab.infoEdit()->setText(" https://club.example/plays ");
    tab.passwordEdit()->setText("s3cret");
    tab.antiAliasBox()->setChecked(true);
    tab.writeSettings(params);
    // The folder is stored by a call of its own, apart from writeSettings().
    tab.storeFolder(params, "/home/coach/movies/");
    EXPECT_TRUE(ReadParam(params, keys::Swfbutto).flag);
    EXPECT_EQ(ReadParam(params, keys::Swfbutto).number, colours::Blue);
    EXPECT_EQ(ReadParam(params, keys::Expcaswf).text, "/home/coach/movies/");

    FlashExportTab back;
    back.readSettings(params);
    EXPECT_TRUE(back.buttonsBox()->isChecked());
    // Now that the flag is stored as true, the same blue shows in the preview, which was silver
    // after the first reading.
    EXPECT_EQ(preview(back), barOf(colours::Blue));
    EXPECT_TRUE(back.htmlBox()->isChecked());
    EXPECT_TRUE(back.headerBox()->isChecked());
    EXPECT_TRUE(back.plainBox()->isChecked());
    EXPECT_TRUE(back.browserBox()->isChecked());
    EXPECT_EQ(back.widthEdit()->text(), "900");
    EXPECT_FALSE(back.antiAliasBox()->isChecked()) << "anti-alias is not stored";
    const SwfOptions swf = back.swfOptions();
    EXPECT_EQ(swf.delays.first, 1);
    EXPECT_EQ(swf.delays.normal, 1000);
    EXPECT_EQ(swf.delays.sketch, 250);
    EXPECT_EQ(swf.delays.last, 7);
    EXPECT_EQ(swf.infoAddress, "https://club.example/plays");
    EXPECT_EQ(swf.password, "s3cret");
    EXPECT_EQ(back.savedFolder(params), "/home/coach/movies/");
    const ExportOptions page = back.pageOptions();
    EXPECT_TRUE(page.header);
    EXPECT_EQ(page.pageWidth, 900);
}

TEST(FlashExportTab, ThePlayDialogWritesThePageTheMovieAndTheScript)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("Give.html")};
    bool shown = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        FlashExportTab *tab = w.flashExportTab();
        // indexOf() returns -1 for a widget that is not among the tabs.
        shown = dialog.tabs()->indexOf(tab) >= 0;
        dialog.tabs()->setCurrentWidget(tab);
        // With the page switched on, one export has to write three files: the page, the movie and
        // the script it loads.
        tab->htmlBox()->setChecked(true);
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportPlayAction()->trigger();
    EXPECT_TRUE(shown);
    ASSERT_EQ(script.requests.size(), 1);
    EXPECT_EQ(script.requests.at(0).fileName, "give_and_go.html");
    const QString page = QString::fromLatin1(readAll(out.filePath("Give.html")));
    // The folder takes the name of the chosen page with its capital, "Give", while the movie is
    // named after the play in file name form. The address in the page is relative, so page and
    // folder can be moved together.
    EXPECT_TRUE(page.contains("  <param name=\"movie\" value=\"Give/give_and_go.swf\" />\r\n"));
    EXPECT_EQ(page.count("height=\"495\""), 2) << "object and embed, with buttons";
    EXPECT_TRUE(page.contains("<script type=\"text/javascript\" src=\"Give/ieflash.js\"></script>\r\n</html>"));
    EXPECT_TRUE(QFile::exists(out.filePath("Give/ieflash.js")));
    // A compressed Flash movie begins with the letters CWS; an uncompressed one would begin with
    // FWS.
    EXPECT_TRUE(readAll(out.filePath("Give/give_and_go.swf")).startsWith("CWS"));
    const ParamDataSet &params = w.tables().ParamDataSet;
    EXPECT_TRUE(ReadParam(params, keys::Swfhtml).flag);
    EXPECT_EQ(ReadParam(params, keys::Expcaswf).text, out.path() + '/');
}
