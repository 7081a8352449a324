/*
 * Checks how the PDF export tab turns stored settings into widgets, widgets into export options,
 * and widgets back into settings. One tab object goes through the whole test, so later checks rely
 * on boxes set earlier. Switching mode or reader availability hides a choice without forgetting
 * it.
 */
#include "app/export/pdfexporttab.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSlider>

using namespace pitchlore;

TEST(PdfExportTab, ModesOptionsAndSettings)
{
    ParamDataSet params;
    // Both category options start ticked, so the false values in play mode come from the mode and
    // not from the settings.
    WriteParam(params, keys::Pdfcacon, QString(), true, 0);
    WriteParam(params, keys::Pdfcapag, QString(), true, 0);
    WriteParam(params, keys::Pdfcapla, QString(), true, 0);
    WriteParam(params, keys::Pdfcaimg, QString(), false, 40);
    PdfExportTab tab;
    tab.readSettings(params);
    EXPECT_EQ(tab.qualitySlider()->value(), 40);

    // Play mode hides, and ignores, what only a category has.
    tab.setCategoryMode(false);
    EXPECT_FALSE(tab.contentsBox()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.newPageBox()->isVisibleTo(&tab));
    PdfOptions play = tab.options();
    EXPECT_FALSE(play.showContents);
    EXPECT_FALSE(play.newPagePerPlay);
    EXPECT_TRUE(play.plainText);
    EXPECT_EQ(play.imageQuality, 40);

    tab.setCategoryMode(true);
    EXPECT_TRUE(tab.contentsBox()->isVisibleTo(&tab));
    const PdfOptions category = tab.options();
    // The ticks read at the start are still there: play mode only left them out of the options.
    EXPECT_TRUE(category.showContents);
    EXPECT_TRUE(category.newPagePerPlay);

    // "Open in reader" only where the desktop has a reader.
    tab.readerBox()->setChecked(true);
    tab.setReaderAvailable(false);
    EXPECT_FALSE(tab.readerBox()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.openInReader());
    tab.setReaderAvailable(true);
    // The box was never ticked again, so its tick outlived being hidden.
    EXPECT_TRUE(tab.openInReader());

    tab.setBusy(true);
    EXPECT_FALSE(tab.headerBox()->isEnabled());
    EXPECT_FALSE(tab.qualitySlider()->isEnabled());
    tab.setBusy(false);
    EXPECT_TRUE(tab.headerBox()->isEnabled());

    tab.headerBox()->setChecked(true);
    tab.plainTextBox()->setChecked(false);
    tab.includeFontsBox()->setChecked(true);
    tab.qualitySlider()->setValue(85);
    tab.writeSettings(params);
    tab.storeFolder(params, QStringLiteral("/home/coach/handouts/"));
    EXPECT_TRUE(ReadParam(params, keys::Pdfcahea).flag);
    EXPECT_FALSE(ReadParam(params, keys::Pdfcapla).flag);
    EXPECT_TRUE(ReadParam(params, keys::Pdfcainc).flag);
    // Still true from the reader box ticked above.
    EXPECT_TRUE(ReadParam(params, keys::Pdfcabro).flag);
    EXPECT_EQ(ReadParam(params, keys::Pdfcaimg).number, 85);
    EXPECT_EQ(tab.savedFolder(params), QStringLiteral("/home/coach/handouts/"));
}
