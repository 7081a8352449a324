/*
 * Runs the render and gallery commands and judges them by exit code, messages and the pictures
 * they leave on disk. samplePlay builds one play in memory, Files stores it in a fresh home in
 * both file dialects, and the render tests start from those two files and probe single pixels with
 * at(). Exit code 0 means the pictures were written, 1 that a play, file or folder could not be
 * used, and 2 that the command line itself was wrong.
 */
#include "clirunner.h"

#include "render/bitmaps.h"
#include "render/colour.h"
#include "store/playfile.h"
#include "store/startup.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace pitchlore;
using pitchlore::test::CliHome;
using pitchlore::test::runCli;

namespace {

constexpr Colour CourtGreen = 0x00AA00;

// Fills only what the parts below share; Graphicnr, color and rotation are left for the caller to
// set. The casts narrow to 16 bits, so coordinates have to stay within -32768 to 32767.
PartRow part(int drawing, int partnr, const char *type, int x1, int y1)
{
    PartRow r;
    r.Drawingnr = drawing;
    r.Partnr = partnr;
    r.Type = type;
    r.x1 = std::int16_t(x1);
    r.y1 = std::int16_t(y1);
    r.color2 = -1;
    return r;
}

// A play of two sequences: a coloured empty field with a red ball, and a
// black-and-white whole field whose Court colour is left to the defaults.
Tables samplePlay(PlayKey &key)
{
    Tables t;
    // The key is handed back to the caller, who needs the same one again to write the play out of
    // the tables.
    key = {"Drill", "Passing", "Two balls"};
    t.PlayDataSet.insert(PlayRow::withKey(key));
    t.SequenceDataSet.insert({1, false, 1, {}, {}, {}});
    t.SequenceDataSet.insert({2, false, 2, {}, {}, {}});
    PartRow court = part(1, 1, "Court", 0, 0);
    court.Graphicnr = 13;
    // For a Court the fill colour travels in rotation, not in color: the tests find this value
    // again at pixel 200,300, which no other part covers.
    court.rotation = CourtGreen;
    t.PartsDataSet.insert(court);
    PartRow ball = part(1, 2, "ballf", 100, 100);
    ball.color = colours::Red;
    t.PartsDataSet.insert(ball);
    PartRow court2 = part(2, 1, "Court", 0, 0);
    court2.Graphicnr = 13;
    t.PartsDataSet.insert(court2);
    return t;
}

// The mask drops everything above the low 24 bits, so the result compares directly with plain
// colour constants.
Colour at(const QImage &image, int x, int y)
{
    return fromQRgb(image.pixel(x, y)) & 0xFFFFFF;
}

struct Files
{
    CliHome home;
    QString kvt;
    QString dat;
    // Both files come from the same tables and key, so a difference between their pictures can
    // only come from how each dialect is written and read. The .dat gets a fixed time stamp, which
    // keeps its bytes independent of the clock.
    Files()
    {
        PlayKey key;
        const Tables t = samplePlay(key);
        kvt = home.file("play.kvt");
        dat = home.file("play.dat");
        test::writeAll(kvt, exchangeFileBytes(t, key));
        test::writeAll(dat, playDataBytes(t, key, QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
    }
    QString out(const QString &name) const { return home.file(name); }
};

} // namespace

TEST(CliRender, BothDialectsGiveTheSamePicture)
{
    Files f;
    const QStringList before = f.home.snapshot();
    for (const QString &file : {f.kvt, f.dat}) {
        // Named after the dialect, giving kvt.png and dat.png, so the second run does not
        // overwrite the first and both can be compared after the loop.
        const QString png = f.out(QFileInfo(file).suffix() + ".png");
        const auto r = runCli({"render", file, "--seq", "1", "-o", png});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage img(png);
        ASSERT_EQ(img.size(), QSize(369, 465));
        // The ball was placed at 100,100, so 110,110 lies inside it and not on its edge.
        EXPECT_EQ(at(img, 110, 110), colours::Red) << "the ball";
        EXPECT_EQ(at(img, 200, 300), CourtGreen);
        EXPECT_EQ(at(img, 0, 0), colours::Black);
    }
    EXPECT_EQ(QImage(f.out("kvt.png")), QImage(f.out("dat.png")));
    // Nothing but the two pictures was written.
    EXPECT_EQ(f.home.snapshot().size(), before.size() + 2);
}

// The sizes are 369 x 465 times the scale. At 0.5 that is 184.5 x 232.5, which goes down to 184 x
// 232, while at 2.3 the height 1069.5 goes up to 1070: always to the even neighbour. At 0.75,
// 276.75 x 348.75 simply rounds to 277 x 349, which rules out cutting off the fraction.
TEST(CliRender, ScaleSetsTheSizeWithHalvesToEven)
{
    Files f;
    const std::pair<const char *, QSize> cases[] = {
        {"2", {738, 930}}, {"0.5", {184, 232}}, {"0.75", {277, 349}}, {"2.3", {849, 1070}}};
    for (const auto &[scale, size] : cases) {
        const auto r = runCli({"render", f.kvt, "--seq", "1", "--scale", scale, "-o", f.out("s.png")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(QImage(f.out("s.png")).size(), size) << scale;
    }
}

TEST(CliRender, FormatsByExtension)
{
    Files f;
    ASSERT_EQ(runCli({"render", f.kvt, "--seq", "1", "-o", f.out("a.png")}).exitCode, 0);
    ASSERT_EQ(runCli({"render", f.kvt, "--seq", "1", "-o", f.out("a.BMP")}).exitCode, 0);
    ASSERT_EQ(runCli({"render", f.kvt, "--seq", "1", "-o", f.out("a.jpeg")}).exitCode, 0);

    const QByteArray bmp = test::readAll(f.out("a.BMP"));
    // A BMP starts with a 14-byte file header and a 40-byte info header. The length is asserted
    // first because byte 28, the low byte of the bits per pixel, is read below.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(int(uchar(bmp[28])), 24);
    // Image equality also looks at the pixel format, hence the conversion of the PNG. If decoding
    // fails, the null image from valueOr cannot equal it, so the check fails instead of crashing.
    EXPECT_EQ(decodeBmp(bmp).valueOr(QImage()), QImage(f.out("a.png")).convertToFormat(QImage::Format_RGB32));

    const QByteArray jpg = test::readAll(f.out("a.jpeg"));
    EXPECT_TRUE(jpg.startsWith("\xFF\xD8"));
    const QImage j(f.out("a.jpeg"));
    ASSERT_EQ(j.size(), QSize(369, 465));
    const QColor c = j.pixelColor(200, 300);
    // JPEG is lossy, so green may lie anywhere from 167 to 173 around 170 rather than match
    // exactly.
    EXPECT_NEAR(c.green(), 0xAA, 3) << "quality 100 keeps flat colours";
    EXPECT_NEAR(c.red(), 0, 3);
}

TEST(CliRender, SmoothedPictureKeepsTheSizeAndHasAFrame)
{
    Files f;
    const auto r = runCli({"render", f.kvt, "--seq", "1", "--smooth", "4", "-o", f.out("smooth.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage img(f.out("smooth.png"));
    ASSERT_EQ(img.size(), QSize(369, 465));
    // Columns 0 and 368 are the first and last of the 369, so the frame has to survive smoothing
    // on both sides. The two checks after these take points inside flat areas, where smoothing
    // must not change the colour.
    EXPECT_EQ(at(img, 0, 200), colours::Black);
    EXPECT_EQ(at(img, 368, 200), colours::Black);
    EXPECT_EQ(at(img, 110, 110), colours::Red);
    EXPECT_EQ(at(img, 200, 300), CourtGreen);
}

TEST(CliRender, AppearanceComesFromTheStoredSettings)
{
    Files f;
    // No settings yet: the default Court colour.
    ASSERT_EQ(runCli({"render", f.kvt, "--seq", "2", "-o", f.out("d.png")}).exitCode, 0);
    EXPECT_EQ(at(QImage(f.out("d.png")), 200, 300), 10480548);

    ASSERT_TRUE(QDir().mkpath(f.home.dataFolder()));
    ParamDataSet params;
    // Three different channel values, so a picture with red and blue swapped would not pass;
    // CourtGreen has zero in both and could not show that.
    params.set({"Court", "", true, 0x3366CC});
    ASSERT_TRUE(writeParamFile(f.home.dataFolder() + "sparam.xml", params.rows()).isOk());
    // Taken after the settings were written, so only what the second render does can make a
    // difference.
    const QStringList before = f.home.snapshot();
    ASSERT_EQ(runCli({"render", f.kvt, "--seq", "2", "-o", f.out("d.png")}).exitCode, 0);
    EXPECT_EQ(at(QImage(f.out("d.png")), 200, 300), 0x3366CC);
    EXPECT_EQ(at(QImage(f.out("d.png")), 0, 0), colours::Black);
    // The settings were read, not written.
    const QStringList after = f.home.snapshot();
    // Only the entries naming sparam.xml are compared, which leaves the picture written in between
    // out of it.
    EXPECT_TRUE(after.filter("sparam.xml") == before.filter("sparam.xml"));
}

TEST(CliRender, BadDataAndBadUsage)
{
    Files f;
    const auto missing = runCli({"render", f.kvt, "--seq", "3", "-o", f.out("x.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("no sequence 3")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(f.out("x.png")));

    test::writeAll(f.out("broken.kvt"), "this is not a play\r\n");
    EXPECT_EQ(runCli({"render", f.out("broken.kvt"), "--seq", "1", "-o", f.out("x.png")}).exitCode, 1);
    EXPECT_EQ(runCli({"render", f.out("none.dat"), "--seq", "1", "-o", f.out("x.png")}).exitCode, 1);
    // A missing output folder is an error for render, whereas gallery creates its folder.
    EXPECT_EQ(runCli({"render", f.kvt, "--seq", "1", "-o", f.out("no/such/folder/x.png")}).exitCode, 1);

    // Each line breaks one rule of the command line, and all of them must end with 2 instead of 1.
    // Those with an output name share x.png with the failures above, so the single check at the
    // end shows that none of them left a picture.
    const QStringList usage[] = {
        {"render", f.kvt, "-o", f.out("x.png")},                              // no --seq
        {"render", "--seq", "1", "-o", f.out("x.png")},                       // no file
        {"render", f.kvt, "--seq", "1"},                                      // no -o
        {"render", f.kvt, "--seq", "one", "-o", f.out("x.png")},              // not a number
        {"render", f.kvt, "--seq", "1", "--smooth", "3", "-o", f.out("x.png")}, // factor
        {"render", f.kvt, "--seq", "1", "--scale", "0", "-o", f.out("x.png")},
        {"render", f.kvt, "--seq", "1", "--scale", "-1", "-o", f.out("x.png")},
        {"render", f.kvt, "--seq", "1", "--scale", "1e6", "-o", f.out("x.png")},
        {"render", f.kvt, "--seq", "1", "-o", f.out("x.gif")},               // format
        {"render", f.kvt, f.dat, "--seq", "1", "-o", f.out("x.png")},         // two files
        {"render", f.kvt, "--seq", "1", "--frames", "-o", f.out("x.png")},
    };
    for (const QStringList &args : usage) {
        const auto r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(f.out("x.png")));
}

TEST(CliGallery, WritesTheContactSheets)
{
    CliHome home;
    const QString dir = home.file("sheets/new");
    const auto r = runCli({"gallery", "-o", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList written = r.lines();
    const QStringList names{"fields-0.437.png", "fields-0.75.png", "fields-1.png", "fields-2.png",
                            "symbols-1.png",    "lines-1.png",     "symbols-2.png", "lines-2.png"};
    // Equal counts plus every name being found means the command lists exactly these sheets and no
    // others.
    ASSERT_EQ(written.size(), names.size());
    for (const QString &name : names) {
        const QString path = QDir(dir).filePath(name);
        EXPECT_TRUE(written.contains(path)) << path.toStdString();
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    // Fourteen fields of 369 x 465 at scale 1, seven to a row.
    EXPECT_GE(QImage(QDir(dir).filePath("fields-1.png")).width(), 7 * 369);

    EXPECT_EQ(runCli({"gallery"}).exitCode, 2);
    EXPECT_EQ(runCli({"gallery", "-o"}).exitCode, 2);
    EXPECT_EQ(runCli({"gallery", "-o", dir, "extra"}).exitCode, 2);
    test::writeAll(home.file("plainfile"), "x");
    // A plain file stands where the folder should go: the usage is right, so this is 1 and not 2.
    EXPECT_EQ(runCli({"gallery", "-o", home.file("plainfile")}).exitCode, 1);
}
