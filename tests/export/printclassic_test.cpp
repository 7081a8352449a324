/*
 * Tests classic printing from its helpers up to a finished PDF. The first three tests call the
 * font scaling, the preset sizes and the colour reduction directly, with no document involved. The
 * last one stores a play of seven sequences in a temporary folder, prints it once per layout, then
 * reads the result back through the PDF tools of the fixture. Page counts, header text and
 * pictures are therefore judged on the written file and not on the state of the printing code.
 */
#include "export/printclassic.h"

#include "reportfixture.h"

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

// The size after the fs control word counts half points. It is halved with integer division,
// multiplied by slider / 10, rounded, then doubled with 2 added, so a size of 16 at slider 8 gives
// 6.4, then 6, then 14. Slider 10 and size 0 bypass the formula.
TEST(ClassicPrint, FontSizesScaleWithTheSlider)
{
    const struct
    {
        const char *rtf;
        int slider;
        const char *expected;
    } cases[] = {
        {"\\fs20 a", 12, "\\fs26 a"},             // 2 x 12 + 2
        {"\\fs20 a", 10, "\\fs20 a"},             // unchanged at 10
        {"\\fs0 a\\fs24 b", 7, "\\fs0 a\\fs18 b"}, // 0 stays; 2 x Round(8.4) + 2
        {"\\fs21 a", 14, "\\fs30 a"},             // 21 div 2 = 10: 2 x 14 + 2
        {"\\fs30\\b x\\fs16", 8, "\\fs26\\b x\\fs14"}, // 2 x Round(12) + 2; 2 x Round(6.4) + 2
        {"no sizes", 12, "no sizes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scaleRtfFontSizes(QString::fromLatin1(c.rtf), c.slider), QString::fromLatin1(c.expected)) << c.rtf;
}

TEST(ClassicPrint, LayoutsPresetFontSizesAndRowsPerPage)
{
    EXPECT_EQ(classicFontSize(ClassicLayout::Rows, true), 9);
    EXPECT_EQ(classicFontSize(ClassicLayout::Rows, false), 8);
    EXPECT_EQ(classicFontSize(ClassicLayout::Columns, true), 10);
    EXPECT_EQ(classicFontSize(ClassicLayout::FullPage, false), 8);
}

TEST(ClassicPrint, PrintModesReduceTheColourDepth)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    // Red follows x and green follows y in steps of 4, so no two pixels share a colour: 64 x 64
    // gives 4096 colours, far above both limits tested below.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    QList<Colour> colours;
    for (int i = 0; i < 40; ++i)
        colours.append(makeColour(i * 6, 255 - i * 6, i * 3));
    const auto distinct = [](const QImage &image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    EXPECT_EQ(printModePicture(picture, 1, colours, false), picture);
    EXPECT_EQ(printModePicture(picture, 2, colours, false).format(), QImage::Format_RGB888);
    EXPECT_LE(distinct(printModePicture(picture, 3, colours, false)), 256);
    EXPECT_LE(distinct(printModePicture(picture, 4, colours, false)), 16);
    // Guards the two limits above: with a source of 256 colours or fewer they could hold without
    // any reduction.
    EXPECT_GT(distinct(picture), 256);
    // A field drawn from a picture keeps its colours.
    EXPECT_EQ(printModePicture(picture, 4, colours, true), picture);
}

TEST(ClassicPrint, PagesHoldThreeTwoOrOneSequenceWithHeaderText)
{
    QTemporaryDir plays, out;
    Tables t;
    PlayDatabase db(t, plays.path());
    const PlayKey key{"Drill", "Passing", "Seven steps"};
    storePlay(db, t, key, {"s1", "s2", "s3", "s4", "s5", "s6", "s7"});
    ReportPlays source;
    source.playFolder = plays.path();
    source.plays = {key};
    // Seven sequences at three a page fill 3, 3 and 1, which is 3 pages; at two a page they need
    // 4, and at one a page 7.
    for (const auto &[layout, pages] :
         {std::pair{ClassicLayout::Rows, 3}, {ClassicLayout::Columns, 4}, {ClassicLayout::FullPage, 7}}) {
        const QString path = out.filePath(QStringLiteral("classic%1.pdf").arg(int(layout)));
        {
            // The inner block destroys the writer before the PDF tools open the file, so they read
            // a finished document.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            ClassicPrintOptions options;
            options.layout = layout;
            options.headerText = QStringLiteral("Club notes");
            options.printMode = 3;
            ASSERT_TRUE(printClassic(&writer, QMarginsF(), source, options).isOk());
        }
        EXPECT_EQ(pdfInfoField(path, "Pages").toInt(), pages) << int(layout);
        const QString text = pdfText(path);
        // An exact count: the header text has to appear once per page, also on a last page that is
        // only partly filled.
        EXPECT_EQ(text.count("Club notes"), pages);
        EXPECT_TRUE(text.contains("Seven steps"));
        EXPECT_TRUE(text.contains("s7"));
        EXPECT_EQ(pdfImages(path).size(), 7);
    }
}
