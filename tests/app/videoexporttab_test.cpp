/*
 * Tests the video tab of the export dialog first alone, then in the play export. Alone, its
 * controls are written to a ParamDataSet and read back by a second tab. In the play export, a
 * Scripted object supplies the file name and a callback that works the dialog's buttons, and the
 * result is judged by the video file and the stored settings.
 */
#include "apptestsupport.h"

#include "app/export/exportdialog.h"
#include "app/export/videoexporttab.h"
#include "common/videoprobe.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kGive{"Drill", "Passing", "Give and go"};

} // namespace

TEST(VideoExportTab, DefaultsSettingsAndTheFileAsked)
{
    VideoExportTab tab;
    ParamDataSet params;
    // Nothing is stored yet, so the values checked next are the defaults.
    tab.readSettings(params);
    VideoOptions o = tab.videoOptions();
    EXPECT_EQ(tab.container(), VideoContainer::Mp4);
    EXPECT_EQ(o.size, VideoSize::Normal);
    EXPECT_EQ(o.quality, kDefaultVideoQuality);
    EXPECT_EQ(tab.qualityLabel()->text(), "23");
    EXPECT_EQ(o.delays.first, 500);
    EXPECT_EQ(o.delays.normal, 10);
    EXPECT_EQ(o.delays.sketch, 300);
    EXPECT_EQ(o.delays.last, 500);
    EXPECT_FALSE(tab.pageSettings()->isEnabled());

    struct Case
    {
        int format;
        bool html;
        const char *extension;
        const char *filter;
    };
    const Case cases[] = {
        {0, false, "mp4", "MP4 video (*.mp4)"},
        {1, false, "webm", "WebM video (*.webm)"},
        {1, true, "html", "HTML files (*.html)"},
    };
    // The last case leaves WebM chosen and the page box checked; the second tab below must read
    // back just that state.
    for (const Case &c : cases) {
        tab.formatBox()->setCurrentIndex(c.format);
        tab.htmlBox()->setChecked(c.html);
        EXPECT_EQ(tab.extension(), c.extension);
        EXPECT_EQ(tab.fileFilter(), c.filter);
        EXPECT_EQ(tab.pageSettings()->isEnabled(), c.html);
    }

    // Every control comes back from the settings, under keys of its own.
    tab.sizeButton(VideoSize::FullHd)->setChecked(true);
    // Zero is a valid quality and must survive the round trip, not be taken for a missing value
    // and replaced by the default.
    tab.qualitySlider()->setValue(0);
    tab.headerBox()->setChecked(true);
    tab.openBox()->setChecked(true);
    // Four different values, 11 to 14, would reveal two delays stored under each other's keys.
    for (int i = 0; i < 4; ++i)
        tab.delayBox(i)->setValue(11 + i);
    tab.writeSettings(params);
    EXPECT_EQ(ReadParam(params, keys::Giffirst).number, 0) << "the GIF tab's delays are its own";
    VideoExportTab again;
    again.readSettings(params);
    o = again.videoOptions();
    EXPECT_EQ(again.container(), VideoContainer::WebM);
    EXPECT_EQ(o.size, VideoSize::FullHd);
    EXPECT_EQ(o.quality, 0);
    EXPECT_TRUE(again.withinPage());
    EXPECT_TRUE(again.headerBox()->isChecked());
    EXPECT_FALSE(again.plainBox()->isChecked());
    EXPECT_TRUE(again.opensResult());
    EXPECT_EQ(o.delays.first, 11);
    EXPECT_EQ(o.delays.normal, 12);
    EXPECT_EQ(o.delays.sketch, 13);
    EXPECT_EQ(o.delays.last, 14);
}

TEST(VideoExportTab, ThePlayDialogWritesTheVideoAndCancelLeavesNone)
{
    ProgramRun run;
    run.seedPlay(kGive, {false, false});
    MainWindow &w = run.start();
    QTemporaryDir out;
    Scripted script;
    script.files = {out.filePath("give.webm")};
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        VideoExportTab *tab = w.videoExportTab();
        dialog.tabs()->setCurrentWidget(tab);
        tab->formatBox()->setCurrentIndex(1);
        tab->delayBox(0)->setValue(40);
        tab->delayBox(3)->setValue(60);
        dialog.okButton()->click();
        return dialog.result();
    };
    w.exportPlayAction()->trigger();
    ASSERT_EQ(script.requests.size(), 1);
    // The suggested name is made from the play's name, "Give and go"; the file itself goes to the
    // scripted path.
    EXPECT_EQ(script.requests.at(0).fileName, "give_and_go.webm");
    const auto info = probeVideo(out.filePath("give.webm"));
    EXPECT_EQ(info.value("codec_name"), "vp9");
    // The two sequences are shown for the first delay, 40, and the last, 60: together 100
    // hundredths of a second, or 1.0 second.
    EXPECT_NEAR(info.value("duration").toDouble(), 1.0, 0.1);
    const ParamDataSet &params = w.tables().ParamDataSet;
    EXPECT_EQ(ReadParam(params, keys::Vidform).number, 1);
    EXPECT_EQ(ReadParam(params, keys::Vidfirst).number, 40);
    EXPECT_EQ(ReadParam(params, keys::Expcavid).text, out.path() + '/');

    // The dialog's Cancel while the video is written.
    script.files = {out.filePath("cancelled.mp4")};
    bool stillOpen = false;
    script.dialogs = [&](QDialog &d) {
        auto &dialog = static_cast<ExportDialog &>(d);
        dialog.tabs()->setCurrentWidget(w.videoExportTab());
        w.videoExportTab()->formatBox()->setCurrentIndex(0);
        // A zero timer fires only once events are processed again, so it is set before OK is
        // clicked; Cancel then arrives while the export that OK started is running.
        QTimer::singleShot(0, &dialog, [&] { dialog.cancelButton()->click(); });
        // 42 is neither Accepted nor Rejected, so finding it unchanged after the click shows that
        // cancelling the export did not close the dialog.
        dialog.setResult(42);
        dialog.okButton()->click();
        stillOpen = dialog.result() == 42;
        return int(QDialog::Rejected);
    };
    w.exportPlayAction()->trigger();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(QFile::exists(out.filePath("cancelled.mp4")));
    // The format box was set to 0 for the cancelled export, but the stored value is still the 1
    // from the first one.
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Vidform).number, 1) << "settings stay as last stored";
}
