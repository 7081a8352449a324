/*
 * Stores small plays in temporary folders through the database class, runs the tool's export
 * command on them and examines the files it writes. The target's extension, together with options
 * such as --html and --animation, selects between exchange file, web pages, pictures, video and
 * Flash movie, and each test reads its result back with a suitable reader or probe. Exit code 2
 * stands for a command line that does not fit, 1 for a request that fails on the stored data.
 * Plays go into one folder and results into another, so the checks on written files see the tool's
 * output alone.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "common/videoprobe.h"
#include "store/playdatabase.h"
#include "store/playfile.h"

#include "animation/swfreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::runCli;

TEST(CliExport, WritesTheExchangeFileOfOnePlayThatImportsBack)
{
    // The play is stored in one folder and imported into the other, so the copy cannot be mistaken
    // for the original.
    QTemporaryDir dir, other;
    Tables t;
    PlayDatabase db(t, dir.path());
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, true);
    PartRow player;
    // The part belongs to drawing 2, the one of the animation-only sequence, so the round trip
    // also covers the elements of such a sequence.
    player.Drawingnr = 2;
    player.Partnr = 1;
    player.Type = QStringLiteral("Circle");
    player.x1 = 120;
    t.PartsDataSet.insert(player);
    // The colon in the name is there on purpose: the exchange file and the import must both give
    // back the name as typed, whatever the data file is called.
    const PlayKey key{"Drill", "Passing", "Give: and go"};
    ASSERT_TRUE(db.DBUpdate(key).isOk());

    const QString kvt = other.filePath("give.kvt");
    // The key is looked up without regard to case.
    const auto r = runCli({"export", dir.path(), "drill", "PASSING", "give: AND go", "-o", kvt});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray bytes = readAll(kvt);
    EXPECT_TRUE(bytes.startsWith("Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n"));
    // The exported file carries the stored spelling of the name, not the spelling used on the
    // command line.
    EXPECT_TRUE(bytes.contains("\r\nPlayname = Give: and go\r\nNr_seq   = 2\r\n"));

    const auto back = runCli({"import", kvt, "--into", other.path()});
    EXPECT_EQ(back.out, QStringLiteral("imported\tDrill\tPassing\tGive: and go\n"));
    // Fresh tables make sure that the rows checked below come from the imported play and not from
    // those filled above.
    Tables u;
    PlayDatabase copy(u, other.path());
    ASSERT_TRUE(copy.FillSequenceDataset(key).isOk());
    EXPECT_EQ(u.SequenceDataSet.size(), 2);
    EXPECT_TRUE(IsAnimationOnly(u.SequenceDataSet, 2));
    ASSERT_EQ(u.PartsDataSet.size(), 1);
    EXPECT_EQ(u.PartsDataSet.at(0).x1, 120);
}

TEST(CliExport, MissingPlayAndBadUsage)
{
    QTemporaryDir dir;
    const auto missing = runCli({"export", dir.path(), "Drill", "A", "B", "-o", dir.filePath("x.kvt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    // Here the target is left out, and in the next call the target is given but the key has only
    // two parts, which names a category and not a play. Both are usage errors, unlike the
    // well-formed request above for a play that is not stored.
    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "A", "B"}).exitCode, 2);
    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "A", "-o", dir.filePath("x.kvt")}).exitCode, 2);
}

namespace {

// Two plays of one category, the first of two sequences.
void storeCategory(const QString &folder)
{
    Tables t;
    PlayDatabase db(t, folder);
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, false);
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Give and go"}).isOk());
    // The tables still hold the first play after it is stored. Without this clearing the second
    // play would be added on top of those rows. An ASSERT in this helper leaves only the helper,
    // and the calling test goes on.
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Free kick"}).isOk());
}

} // namespace

TEST(CliExport, WholeCategoryAsWebPages)
{
    QTemporaryDir dir, out;
    storeCategory(dir.path());

    // A key without a play name selects the whole category, and --one-page puts its plays into a
    // single file.
    const auto one = runCli({"export", dir.path(), "drill", "passing", "-o", out.filePath("one.html"), "--one-page",
                             "--contents", "--header", "--width", "500"});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const QString page = QString::fromLatin1(readAll(out.filePath("one.html")));
    EXPECT_TRUE(page.contains("<title>Soccer: Passing</title>\r\n"));
    // The plays are listed by name, Free kick first although it was stored last. An anchor is the
    // category and the name joined, in small letters and with underscores for the spaces.
    EXPECT_TRUE(page.contains("<a href=\"#passingfree_kick\">Free kick</a><br>\r\n"
                              "<a href=\"#passinggive_and_go\">Give and go</a><br>\r\n"));
    // One link back to the top for each of the two plays.
    EXPECT_EQ(page.count("<a href=\"#top\">Top</a>"), 2);
    EXPECT_TRUE(page.contains("<table width=\"500\" "));
    // The pictures go into a folder named after the page, here "one" for one.html. Free kick has
    // one sequence and Give and go has two, which makes three numbered pictures beside black.png.
    for (const char *picture : {"one/black.png", "one/free_kick1.png", "one/give_and_go1.png", "one/give_and_go2.png"})
        EXPECT_TRUE(QFile::exists(out.filePath(picture))) << picture;

    // Without --one-page the target becomes the index and each play gets a page of its own next to
    // it, whose name is formed like the anchors above.
    const auto many = runCli({"export", dir.path(), "Drill", "Passing", "-o", out.filePath("index.html"), "--plain"});
    ASSERT_EQ(many.exitCode, 0) << many.err.toStdString();
    EXPECT_TRUE(QString::fromLatin1(readAll(out.filePath("index.html")))
                    .contains("<a href=\"passinggive_and_go.html\">Give and go</a><br>\r\n"));
    EXPECT_TRUE(QString::fromLatin1(readAll(out.filePath("passingfree_kick.html")))
                    .contains("<a href=\"index.html\">Category Index</a><br><br>\r\n"));
}

TEST(CliExport, AnimationWithinAWebPage)
{
    QTemporaryDir dir, out;
    storeCategory(dir.path());
    // Four delays are given, in hundredths of a second; the first one is looked for in the GIF
    // below.
    const auto r = runCli({"export", dir.path(), "drill", "passing", "give and go", "-o", out.filePath("Give.html"),
                           "--animation", "--header", "--plain", "--width", "400", "--delays", "70,5,30,90"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString page = QString::fromLatin1(readAll(out.filePath("Give.html")));
    EXPECT_TRUE(page.contains("<title>Soccer: Passing - Give and go</title>\r\n"));
    // The picture folder keeps the capital of Give.html, while the file inside it takes its name
    // from the play. Width and height are those of the GIF itself, which is checked further down.
    EXPECT_TRUE(page.contains("<DIV style=\"float: left;padding: 0px 8px 5px 0px\">\r\n"
                              "   <img src=\"Give/give_and_go.gif\" width=\"369\" height=\"465\">\r\n</DIV>\r\n"));
    EXPECT_TRUE(page.contains("<table width=\"400\" "));
    EXPECT_TRUE(page.contains("<h4>\r\n<b>Give and go</b>\r\n</h4>\r\n"));
    EXPECT_TRUE(page.contains("<b>2)</b> \r\n"));
    EXPECT_FALSE(page.contains("width=332 height=418"));
    EXPECT_TRUE(page.endsWith("</body>\r\n</html>\r\n"));
    EXPECT_TRUE(QFile::exists(out.filePath("Give/black.png")));
    QImageReader gif(out.filePath("Give/give_and_go.gif"));
    EXPECT_EQ(gif.format(), "gif");
    EXPECT_EQ(gif.size(), QSize(369, 465));
    ASSERT_TRUE(gif.canRead());
    // Qt tells the delay of a frame only once that frame has been read, and in milliseconds: 70
    // hundredths of a second become 700.
    gif.read();
    // The first frame's delay (1/100 s) came through.
    EXPECT_EQ(gif.nextImageDelay(), 700);
}

TEST(CliExport, VideosAndTheirPage)
{
    QTemporaryDir dir, out;
    storeCategory(dir.path());
    struct Case
    {
        QStringList options;
        const char *file;
        const char *codec;
        QSize size;
    };
    // H.264 with the usual halved colour planes needs even sides, so the 369 by 465 field is
    // expected as 370 by 466. At double size 738 by 930 is even already and stays as it is. The
    // codec follows from the extension of the target.
    const Case cases[] = {
        {{"--delays", "70,5,30,90"}, "give.mp4", "h264", {370, 466}},
        {{"--size", "double", "--quality", "40", "--delays", "70,5,30,90"}, "give.webm", "vp9", {738, 930}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString video = out.filePath(QString::fromLatin1(c.file));
        const auto r = runCli(QStringList{"export", dir.path(), "drill", "passing", "give and go", "-o", video} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The probe reads the finished file, so codec, size and duration are those a player would
        // see, not those that were asked for.
        const auto info = pitchlore::test::probeVideo(video);
        EXPECT_EQ(info.value("codec_name"), QLatin1String(c.codec));
        EXPECT_EQ(QSize(info.value("width").toInt(), info.value("height").toInt()), c.size);
        // Two stills without moves: the first and the last delay.
        EXPECT_NEAR(info.value("duration").toDouble(), 1.6, 0.1);
    }
    // The rate factor reaches the encoder: the sharper video is the larger one.
    const auto sharp = runCli({"export", dir.path(), "drill", "passing", "give and go", "-o", out.filePath("sharp.webm"),
                               "--size", "double", "--quality", "4", "--delays", "70,5,30,90"});
    ASSERT_EQ(sharp.exitCode, 0) << sharp.err.toStdString();
    // Both files show the same play at the same size and with the same delays, and differ in the
    // quality number alone: 4 here, 40 for give.webm. That file comes from the second row of the
    // loop above, which therefore has to run first.
    EXPECT_GT(QFileInfo(out.filePath("sharp.webm")).size(), QFileInfo(out.filePath("give.webm")).size());

    const auto page = runCli({"export", dir.path(), "drill", "passing", "give and go", "-o", out.filePath("Page.webm"),
                              "--html", "--header"});
    ASSERT_EQ(page.exitCode, 0) << page.err.toStdString();
    // With --html the target names the page: Page.webm itself is not written, but Page.html is,
    // with the video and its poster in the folder Page.
    EXPECT_FALSE(QFile::exists(out.filePath("Page.webm")));
    const QString html = QString::fromUtf8(readAll(out.filePath("Page.html")));
    EXPECT_TRUE(html.contains("<video src=\"Page/give_and_go.webm\" poster=\"Page/give_and_go-poster.png\""));
    EXPECT_TRUE(html.contains("<h1>Passing</h1>"));
    // The video in the page's folder is probed too, since the page would name it correctly even if
    // it held something else.
    EXPECT_EQ(pitchlore::test::probeVideo(out.filePath("Page/give_and_go.webm")).value("codec_name"), "vp9");
}

TEST(CliExport, PicturesOfOneSequence)
{
    QTemporaryDir dir, out;
    storeCategory(dir.path());
    struct Case
    {
        QStringList flags;
        const char *file;
        QSize size;
        int bmpBits; // 0: not a bitmap
    };
    // The field is 369 by 465 at scale 1, and scale 2 doubles both sides to 738 by 930. The rows
    // cover the default sequence, another sequence, and the options of the different picture
    // formats.
    const Case cases[] = {
        {{}, "a.bmp", {369, 465}, 4},
        {{"--seq", "2", "--scale", "2"}, "b.bmp", {738, 930}, 4},
        {{"--quality", "50"}, "c.jpg", {369, 465}, 0},
        {{"--scale", "2"}, "d.png", {738, 930}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = runCli(QStringList{"export", dir.path(), "Drill", "Passing", "Give and go", "-o",
                                          out.filePath(c.file)}
                              + c.flags);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Decoding from the bytes lets Qt recognise the format by the content, and the same bytes
        // serve for the look into the bitmap header.
        const QByteArray bytes = readAll(out.filePath(c.file));
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes));
        EXPECT_EQ(image.size(), c.size);
        // The number of bits per pixel stands at offset 28 of a bitmap file: 14 bytes of file
        // header and another 14 into the information header. It is a two-byte little-endian
        // number, so for small values its first byte is enough.
        if (c.bmpBits)
            EXPECT_EQ(int(uchar(bytes.at(28))), c.bmpBits);
    }
}

TEST(CliExport, RefusesOptionsAndTargetsThatDoNotFit)
{
    QTemporaryDir dir, out;
    storeCategory(dir.path());
    const QString f = dir.path();
    struct Case
    {
        QStringList args;
        int exitCode;
    };
    // Two rows expect 1 because their command lines are well formed and only the data is lacking:
    // sequence 9 of a play that has two, and a category without plays. The others expect 2, since
    // an option, its value or the target does not go with the rest.
    const Case cases[] = {
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.png"), "--width", "500"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.html"), "--seq", "2"}, 2},
        {{"export", f, "Drill", "Passing", "-o", out.filePath("x.png")}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.txt")}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.png"), "--scale", "3"}, 2},
        {{"export", f, "Drill", "Passing", "-o", out.filePath("x.html"), "--width", "100"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.png"), "--seq", "9"}, 1},
        {{"export", f, "Drill", "Nothing", "-o", out.filePath("x.html")}, 1},
        // The animation options belong to the animation's page only, and that page to one play.
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.html"), "--times", "2"}, 2},
        {{"export", f, "Drill", "Passing", "-o", out.filePath("x.html"), "--animation"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.pdf"), "--animation"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.gif"), "--animation"}, 2},
        // A movie always loops and has no transparent frames; the bar needs a colour.
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.swf"), "--times", "2"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.swf"), "--no-transparent"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.swf"), "--buttons", "red"}, 2},
        {{"export", f, "Drill", "Passing", "-o", out.filePath("x.swf"), "--html"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.gif"), "--smooth"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.html"), "--buttons", "FF0000"}, 2},
        // The video's own options: its size, its rate factor, its page; no GIF loop or transparency.
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.mp4"), "--size", "4k"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.webm"), "--quality", "52"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.mp4"), "--times", "2"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.mp4"), "--animation"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.mp4"), "--header"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.gif"), "--size", "double"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.gif"), "--html"}, 2},
        {{"export", f, "Drill", "Passing", "Give and go", "-o", out.filePath("x.jpg"), "--quality", "0"}, 2},
        {{"export", f, "Drill", "Passing", "-o", out.filePath("x.mp4")}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The rows share one output folder, so a file left by any of them is seen by the check
        // after the loop.
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Whatever the exit code, the user has to be told something on the error stream.
        EXPECT_FALSE(r.err.isEmpty());
    }
    // A refused export must not leave a file, a folder or an empty target behind.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST(CliExport, FlashMovieAndItsPage)
{
    QTemporaryDir dir, out;
    Tables t;
    PlayDatabase db(t, dir.path());
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, false);
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Give and go"}).isOk());

    const QString movie = out.filePath("give.swf");
    const auto r = runCli({"export", dir.path(), "Drill", "Passing", "Give and go", "-o", movie, "--buttons", "#336699",
                           "--delays", "200,20,100,200", "--info", "https://club.example/"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const pitchlore::test::SwfMovie m = pitchlore::test::readSwf(readAll(movie));
    ASSERT_TRUE(m.ok);
    // Five frames a second is one frame for every 20 hundredths, and the four delays 200, 20, 100
    // and 200 are all multiples of 20, so each lasts a whole number of frames.
    EXPECT_EQ(m.frameRate, 5);
    // Flash measures in twentieths of a pixel. The height is 495 pixels: 465 for the field and 30
    // for the bar with the buttons.
    EXPECT_EQ(m.frame.yMax, 495 * 20);
    EXPECT_EQ(m.buttons.size(), 4);
    // The bar in the colour given: its bottom row is near #336699.
    const QImage bar = m.bitmaps.value(m.shapeBitmap.value(m.atDepth(0)->character));
    // Row 29 is the last of the 30 rows of the bar, and column 184 is the middle of a width of
    // 369.
    const QRgb bottom = bar.pixel(184, 29);
    // The differences of the three colour channels are added up and may come to 30 together, which
    // leaves room for shading and for lossy storage of the picture.
    EXPECT_LE(std::abs(qRed(bottom) - 0x33) + std::abs(qGreen(bottom) - 0x66) + std::abs(qBlue(bottom) - 0x99), 30);

    const auto plain = runCli({"export", dir.path(), "Drill", "Passing", "Give and go", "-o", movie, "--no-buttons"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // Without the bar only the 465 pixels of the field remain. The movie replaces the one written
    // above under the same name.
    EXPECT_EQ(pitchlore::test::readSwf(readAll(movie)).frame.yMax, 465 * 20);

    const auto page = runCli({"export", dir.path(), "Drill", "Passing", "Give and go", "-o", out.filePath("page.swf"),
                              "--html", "--no-buttons"});
    ASSERT_EQ(page.exitCode, 0) << page.err.toStdString();
    // As with the video page, the given name serves for the page, and the movie lies in the folder
    // named after it.
    EXPECT_FALSE(QFile::exists(out.filePath("page.swf")));
    EXPECT_TRUE(QString::fromLatin1(readAll(out.filePath("page.html")))
                    .contains("<embed src=\"page/give_and_go.swf\" quality=\"high\""));
    // A Flash file that starts with CWS has its body compressed with zlib; an uncompressed one
    // starts with FWS.
    EXPECT_TRUE(readAll(out.filePath("page/give_and_go.swf")).startsWith("CWS"));
    EXPECT_TRUE(QFile::exists(out.filePath("page/ieflash.js")));
}
