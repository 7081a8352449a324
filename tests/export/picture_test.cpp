/*
 * Tests the writing of pictures from the single rules up to finished files. The first tests call
 * the functions for the proposed name, the smoothing factor and the bitmap depth directly. The
 * later ones store a play in a temporary folder, get the writer for a path from formatForPath and
 * read back the file it wrote. The options go both ways: they steer the write, and afterwards tell
 * whether smoothing succeeded. The last test checks only which format a path leads to.
 */
#include "export/picture.h"

#include "exportfixture.h"
#include "common/testsupport.h"
#include "export/exportformat.h"
#include "render/sketch.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::PlayFolder;
using pitchlore::test::readAll;

TEST(PictureExport, ProposedNameDropsUnsafeCharactersWithoutSeparator)
{
    // The slash and the colon vanish without a replacement, the inner space stays, and the
    // sequence number follows directly: "AB test" and 12 give "AB test12".
    EXPECT_EQ(proposedPictureName("A/B: test", 12), "AB test12");
    EXPECT_EQ(proposedPictureName("Corner kick", 3), "Corner kick3");
    EXPECT_EQ(proposedPictureName("x*|\\<>y", 1), "xy1");
}

TEST(PictureExport, SmoothingLowersTheFactorUntilARenderingSucceeds)
{
    struct Case
    {
        int start;
        // The factors at which the rendering is made to fail. tried is the order in which factors
        // must be asked for; factor and succeeded are the state left afterwards.
        QList<int> failing;
        QList<int> tried;
        int factor;
        bool succeeded;
    };
    // In the first row 8 fails, half of it fails too, and 2 succeeds and is kept. When even 1
    // fails the factor ends at 0, and a start of 0 never calls the rendering.
    const Case cases[] = {
        {8, {8, 4}, {8, 4, 2}, 2, true},
        {8, {}, {8}, 8, true},
        {8, {8, 4, 2, 1}, {8, 4, 2, 1}, 0, false},
        {0, {}, {}, 0, false},
        // An odd stored factor drops straight to no smoothing after a failure.
        {3, {3}, {3}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        Smoothing s{c.start, false};
        QList<int> tried;
        // The callback records each factor before it answers, so the comparison covers the order
        // and the number of attempts and not just the final state.
        const bool ok = runSmoothing(s, [&](int f) {
            tried.append(f);
            return !c.failing.contains(f);
        });
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(s.factor, c.factor);
        EXPECT_EQ(s.succeeded, c.succeeded);
        EXPECT_EQ(ok, c.succeeded);
    }
}

TEST(PictureExport, BitmapDepthFollowsColoursFieldPictureAndSmoothing)
{
    struct Case
    {
        int colours;
        bool fieldPicture;
        bool smoothed;
        int bits;
    };
    // The rows sit on both sides of each limit: 16 colours still fit 4 bits and 17 need 8, 256
    // still fit 8 bits and 257 need 24. The last two rows have only 10 colours, yet a field
    // picture or smoothing alone leads to 24.
    const Case cases[] = {
        {10, false, false, 4},  {16, false, false, 4},  {17, false, false, 8}, {40, false, false, 8},
        {256, false, false, 8}, {257, false, false, 24}, {300, false, false, 24}, {10, true, false, 24},
        {10, false, true, 24},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bitmapDepth(c.colours, c.fieldPicture, c.smoothed), c.bits)
            << c.colours << " " << c.fieldPicture << " " << c.smoothed;
}

namespace {

int bmpBits(const QByteArray &bytes)
{
    // 54 bytes are the 14 of the BMP file header and the 40 of the info header. Anything shorter
    // or without the "BM" mark gives -1, which equals no expected depth.
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return -1;
    // The bit count is stored low byte first at offset 28. The casts keep a byte above 127 from
    // turning negative where char is signed.
    return uchar(bytes.at(28)) | (uchar(bytes.at(29)) << 8);
}

} // namespace

// Through the registry, as the program and the command line write pictures.
TEST(PictureExport, BitmapsAreFourOrEightBitByTheColoursOfTheDrawing)
{
    PlayFolder folder;
    // A bare field has 10 colours in its list; 15 players add 30.
    folder.store({"Drill", "Shapes", "Few"}, {{"", false, 0}});
    // With 10 + 30 = 40 colours this play is above the limit of 16 and needs 8 bits, while the
    // bare field stays at 4.
    folder.store({"Drill", "Shapes", "Many"}, {{"", false, 15}});
    struct Case
    {
        const char *play;
        int smoothing;
        int bits;
    };
    const Case cases[] = {{"Few", 0, 4}, {"Many", 0, 8}, {"Few", 2, 24}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.play);
        // The smoothing value is part of the name, so the two files of the play Few do not
        // overwrite each other.
        const QString path = folder.dir.filePath(QStringLiteral("%1-%2.bmp").arg(c.play).arg(c.smoothing));
        const ExportFormat *format = formatForPath(path);
        ASSERT_NE(format, nullptr);
        ExportOptions options;
        options.smoothing.factor = c.smoothing;
        ASSERT_TRUE(format->write(folder.playSource("Drill", "Shapes", c.play), options, path, {}));
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(bmpBits(bytes), c.bits);
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "BMP"));
        // The smoothed bitmap has the same size as the others: smoothing changes the depth, not
        // the dimensions.
        EXPECT_EQ(image.size(), QSize(369, 465));
        // Only a factor above 0 can report success; with 0 there is no smoothed rendering and the
        // flag stays false.
        EXPECT_EQ(options.smoothing.succeeded, c.smoothing > 0);
    }
}

TEST(PictureExport, AFieldDrawnFromAPictureGivesAFullDepthBitmap)
{
    PlayFolder folder;
    folder.store({"Drill", "Shapes", "Grass"}, {{"", false, 0, "Grass"}});
    QTemporaryDir program;
    // The folder has to exist before the picture is saved into it, as QImage::save creates no
    // folders.
    QDir(program.path()).mkdir("Grass");
    QImage grass(369, 465, QImage::Format_RGB32);
    grass.fill(qRgb(30, 140, 40));
    ExportSource source = folder.playSource("Drill", "Shapes", "Grass");
    source.appearance.programFolder = program.path();
    const QString path = folder.dir.filePath("grass.bmp");
    ExportOptions options;
    // Without the set's picture the field is drawn and the palette rule holds.
    ASSERT_TRUE(formatForPath(path)->write(source, options, path, {}));
    EXPECT_EQ(bmpBits(readAll(path)), 4);
    // Adding this file is the only change between the two writes, so the step from 4 to 24 bits
    // comes from it. It also shows that the picture is looked for again at each write.
    ASSERT_TRUE(grass.save(program.filePath("Grass/Grass-13-1.bmp")));
    ASSERT_TRUE(formatForPath(path)->write(source, options, path, {}));
    EXPECT_EQ(bmpBits(readAll(path)), 24);
}

TEST(PictureExport, PngAndJpegAtEitherScale)
{
    PlayFolder folder;
    folder.store({"Drill", "Passing", "Give"}, {{"", false, 2}, {"", false, 3}});
    struct Case
    {
        const char *file;
        int scale;
        const char *format;
        QSize size;
    };
    // Extensions match in either case, and both JPEG spellings are expected to read back as
    // "jpeg". Scale 2 doubles each side, 369 by 465 to 738 by 930.
    const Case cases[] = {
        {"a.png", 1, "png", {369, 465}},
        {"b.PNG", 2, "png", {738, 930}},
        {"c.jpg", 1, "jpeg", {369, 465}},
        {"d.jpeg", 2, "jpeg", {738, 930}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.dir.filePath(c.file);
        ExportOptions options;
        options.scale = c.scale;
        // Sequences count from 1, so this is the second and last one stored.
        options.sequence = 2;
        ASSERT_TRUE(formatForPath(path)->write(folder.playSource("Drill", "Passing", "Give"), options, path, {}));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        EXPECT_EQ(reader.size(), c.size);
    }
}

TEST(PictureExport, RefusesAMissingSequenceOrPlayAndWritesNothing)
{
    PlayFolder folder;
    folder.store({"Drill", "Passing", "Give"}, {{"", false, 0}});
    const QString path = folder.dir.filePath("x.png");
    ExportOptions options;
    // The play has a single sequence, so 4 lies past its end and the write must report NotFound.
    options.sequence = 4;
    const Status missingSequence = formatForPath(path)->write(folder.playSource("Drill", "Passing", "Give"),
                                                               options, path, {});
    EXPECT_TRUE(missingSequence.is(Status::Code::NotFound)) << missingSequence.fullText().toStdString();
    // Sequence 1 is valid again, so the next failure can only be due to the unknown play.
    options.sequence = 1;
    EXPECT_FALSE(formatForPath(path)->write(folder.playSource("Drill", "Passing", "Nobody"), options, path, {}));
    // Both attempts used this path, so one check at the end covers them both.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ExportRegistry, PicksTheFormatByExtension)
{
    struct Case
    {
        const char *path;
        const char *name; // empty: no format
        bool category;
    };
    // Folders in the path do not matter and neither does the case of the extension. "html" without
    // a dot has no extension and finds no format, just like the unknown "x.txt".
    const Case cases[] = {
        {"out/x.kvt", "Exchange file", false}, {"x.BMP", "Picture", false}, {"x.jpg", "Picture", false},
        {"x.png", "Picture", false},          {"x.html", "HTML page", true}, {"x.HTM", "HTML page", true},
        {"x.gif", "Animated GIF", false},     {"x.txt", "", false},          {"html", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const ExportFormat *format = formatForPath(c.path);
        if (QByteArray(c.name).isEmpty()) {
            EXPECT_EQ(format, nullptr);
            // Leaves the row here, since the checks below use the format and there is none.
            continue;
        }
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->name(), QString::fromLatin1(c.name));
        EXPECT_EQ(format->exportsCategory(), c.category);
    }
}
