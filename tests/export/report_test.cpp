/*
 * Checks the page arithmetic that reports are laid out with, and the search for the logo file. The
 * arithmetic tests work in inches and follow one chain: borders become margins, margins leave a
 * usable width and height, and these decide how many columns fit and how large a picture cell
 * gets. The logo test changes one set of parameters and three folders step by step, so its checks
 * depend on their order.
 */
#include "export/report.h"
#include "export/reportplays.h"

#include "store/settings.h"
#include "store/settingkeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;

// Left is at least 0.75 and the other sides at least 0.5 inches; the bottom then gets 0.1 on top.
// A bottom border of 0.7 gives 0.8, while one of 0.25 is first raised to 0.5 and ends at 0.6.
TEST(ReportPage, MarginsAreRaisedToTheMinimumAndTheBottomGetsATenth)
{
    struct Case
    {
        QMarginsF border; // left, top, right, bottom
        double top, bottom, left, right;
    };
    const Case cases[] = {
        {QMarginsF(0, 0, 0, 0), 0.5, 0.6, 0.75, 0.5},
        {QMarginsF(0.25, 0.25, 0.25, 0.25), 0.5, 0.6, 0.75, 0.5},
        {QMarginsF(1.0, 0.8, 0.6, 0.7), 0.8, 0.8, 1.0, 0.6},
    };
    for (const Case &c : cases) {
        const CurrType page = pageStateFor(8.5, 11, c.border);
        EXPECT_DOUBLE_EQ(page.top, c.top);
        EXPECT_DOUBLE_EQ(page.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(page.left, c.left);
        EXPECT_DOUBLE_EQ(page.right, c.right);
    }
}

// The usable width is the paper less the raised margins, halved and rounded to the nearest whole
// number: 5.0 - 1.25 = 3.75, half of that is 1.875, so 2 columns.
TEST(ReportPage, ColumnsThatFitHalveTheUsableWidthUpToSeven)
{
    const struct
    {
        double width;
        QMarginsF border;
        int columns;
    } cases[] = {
        {8.5, {}, 4},                     // 7.25 / 2 = 3.6
        {8.27, {}, 4},                    // A4: 3.51
        {11, {}, 5},                      // landscape Letter: 4.875
        {5.0, {}, 2},                     // 1.875
        {40, {}, 7},                      // capped
        {8.5, QMarginsF(1.5, 0, 1.5, 0), 3}, // wide borders count: 5.5 / 2 = 2.75
    };
    for (const auto &c : cases)
        EXPECT_EQ(columns_that_fit(c.width, c.border), c.columns) << c.width;
}

TEST(ReportPage, CellSizeKeepsTheSketchShapeWithinTheAvailableHeight)
{
    const CurrType letter = pageStateFor(8.5, 11, {});
    const CellSize three = cell_size(letter, 3, false, false);
    // Margins take 1.25 inches and three columns lose another 0.3, leaving 6.95, or about 2.32 a
    // column. The sketch ratio of 465 to 369 makes that 2.92 high.
    EXPECT_NEAR(three.width, (8.5 - 1.25 - 0.3) / 3, 1e-9);
    EXPECT_NEAR(three.height, three.width * 465 / 369, 1e-9);
    EXPECT_NEAR(three.height, 2.92, 0.01);

    // One column on landscape paper: the height limits, the width follows.
    const CurrType landscape = pageStateFor(11, 8.5, {});
    // At the full column width of 9.75 inches the picture would be about 12.3 high, but only 6.8
    // are available. A header takes 0.3 of that and header with logo 0.8, and the picture narrows
    // in proportion while the column keeps its width.
    for (const auto &[header, logo, lessHeight] : {std::tuple{false, false, 0.0}, {true, false, 0.3}, {true, true, 0.8}}) {
        const CellSize one = cell_size(landscape, 1, header, logo);
        EXPECT_NEAR(one.height, 8.5 - 0.5 - 0.6 - 0.6 - lessHeight, 1e-9);
        EXPECT_NEAR(one.width, one.height * 369 / 465, 1e-9);
        EXPECT_NEAR(one.column, 11 - 1.25, 1e-9);
    }
}

TEST(ReportPage, PageListReadsBackInOrder)
{
    // The list ends in a separator, which must not produce an extra number.
    EXPECT_EQ(pageListNumbers(QStringLiteral("2*3*5*")), (QList<int>{2, 3, 5}));
    EXPECT_TRUE(pageListNumbers(QString()).isEmpty());
}

TEST(ReportLogo, ChosenFileThenProgramFolderThenCurrentFolderAndThePluginWins)
{
    QTemporaryDir program, current, elsewhere;
    // Creates the parent folders too, which the plug-in folder below needs. The file holds two
    // bytes and is no readable picture, so the search can go only by its presence.
    const auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    };
    ParamDataSet params;
    EXPECT_EQ(findLogo(params, program.path(), current.path()), QString());

    touch(current.filePath("logo.bmp"));
    EXPECT_EQ(findLogo(params, program.path(), current.path()), current.filePath("logo.bmp"));
    touch(program.filePath("logo.bmp"));
    EXPECT_EQ(findLogo(params, program.path(), current.path()), program.filePath("logo.bmp"));

    // A chosen logo that is gone falls back; one that exists wins.
    WriteParam(params, keys::Logopath, elsewhere.filePath("club.png"), false, 0);
    EXPECT_EQ(findLogo(params, program.path(), current.path()), program.filePath("logo.bmp"));
    touch(elsewhere.filePath("club.png"));
    EXPECT_EQ(findLogo(params, program.path(), current.path()), elsewhere.filePath("club.png"));

    // An active plug-in with a logo of its own overrides everything.
    WriteParam(params, keys::Plugin, QStringLiteral("academy"), true, 3);
    // An active plug-in without a logo file of its own changes nothing; the chosen file still
    // wins.
    EXPECT_EQ(findLogo(params, program.path(), current.path()), elsewhere.filePath("club.png"));
    // The folder name joins the text and the number of the parameter: academy and 3 give academy3.
    touch(program.filePath("academy3/logo.bmp"));
    EXPECT_EQ(findLogo(params, program.path(), current.path()), program.filePath("academy3/logo.bmp"));
    // Only the flag is cleared. The plug-in's logo is still on disk, so this shows that the flag
    // decides and not the file.
    WriteParam(params, keys::Plugin, QStringLiteral("academy"), false, 3);
    EXPECT_EQ(findLogo(params, program.path(), current.path()), elsewhere.filePath("club.png"));
}
