/*
 * Checks how a play is cut into animation frames, once through the frames command, which writes
 * numbered pictures and a list, and once through the export of an animated GIF. Both tests use the
 * same small play, so the same six frames and delays are expected from each. The numbers follow
 * from the distances the ball runs. A further test covers wrong arguments.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "render/colour.h"
#include "store/playdatabase.h"
#include "store/playfile.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::CliHome;
using pitchlore::test::runCli;

namespace {

// Two sketches and an animation step: a red ball runs 20 units (4 frames)
// to sequence 2 and 10 more (2 frames) to sequence 3.
void fillPlay(Tables &t)
{
    ClearPlayTables(t);
    for (int n = 1; n <= 3; ++n) {
        AddSequence(t.SequenceDataSet, n, n, n == 3);
        PartRow court;
        court.Drawingnr = n;
        court.Partnr = 1;
        court.Type = QStringLiteral("Court");
        court.Graphicnr = 13;
        t.PartsDataSet.insert(court);
        PartRow ball;
        ball.Drawingnr = n;
        ball.Partnr = 2;
        ball.Type = QStringLiteral("ballf");
        ball.color = colours::Red;
        ball.color2 = -1;
        ball.level = 5000;
        // The ball stands at 100, 120 and 130. At 5 units a frame that gives 20 / 5 = 4 frames and
        // 10 / 5 = 2 frames, six in all.
        ball.x1 = std::int16_t(n == 1 ? 100 : n == 2 ? 120 : 130);
        ball.y1 = 200;
        t.PartsDataSet.insert(ball);
    }
}

const PlayKey Key{"Drill", "Passing", "Run"};

} // namespace

TEST(CliFrames, WritesEveryFrameAndTheList)
{
    CliHome home;
    Tables t;
    fillPlay(t);
    const QString kvt = home.file("run.kvt");
    test::writeAll(kvt, exchangeFileBytes(t, Key));
    const QString dir = home.file("frames");

    // The first delay goes to the opening frame, the second to frames on the move, the third to
    // the still of sequence 2 and the last to the closing frame.
    const auto r = runCli({"frames", kvt, "-o", dir, "--scale", "2", "--delays", "50,5,30,70"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList list = QString::fromUtf8(test::readAll(QDir(dir).filePath("frames.txt"))).split('\n', Qt::SkipEmptyParts);
    // A line holds the file, the sequence, the step and the delay. A still has step 0 and stands
    // for the first frame of its move, so steps go on from 2. Sequence 3 is an animation step and
    // gets no still of its own.
    const QStringList expected = {
        "frame0001.png 1 0 50", "frame0002.png 1 2 5", "frame0003.png 1 3 5", "frame0004.png 1 4 5",
        "frame0005.png 2 0 30", "frame0006.png 2 2 70",
    };
    // One line more than there are frames, for the heading that starts with "#".
    ASSERT_EQ(list.size(), expected.size() + 1);
    EXPECT_TRUE(list[0].startsWith('#'));
    EXPECT_EQ(list.mid(1), expected);
    EXPECT_EQ(QDir(dir).entryList({"*.png"}).size(), 6);

    const QImage third(QDir(dir).filePath("frame0003.png"));
    ASSERT_EQ(third.size(), QSize(738, 930));
    // Frame 3 of 4: the ball (centred 10.5 units right of and below its
    // corner) is 15 units on its way.
    EXPECT_EQ(fromQRgb(third.pixel(2 * 125, 2 * 210)), colours::Red);
    // The ball started at 100 and has gone 15, so its centre is near 125. The points 15 units to
    // either side, 110 and 140, must be free of it.
    EXPECT_NE(fromQRgb(third.pixel(2 * 110, 2 * 210)), colours::Red);
    EXPECT_NE(fromQRgb(third.pixel(2 * 140, 2 * 210)), colours::Red);
}

TEST(CliFrames, BadUsage)
{
    CliHome home;
    // None of these files exists. Code 2 therefore shows that the arguments are checked before the
    // file is opened, and the last call, whose arguments are in order, gets as far as the file and
    // gives 1.
    EXPECT_EQ(runCli({"frames", home.file("x.kvt")}).exitCode, 2);
    EXPECT_EQ(runCli({"frames", home.file("x.kvt"), "-o", home.file("d"), "--scale", "0"}).exitCode, 2);
    EXPECT_EQ(runCli({"frames", home.file("x.kvt"), "-o", home.file("d"), "--delays", "1,2,3"}).exitCode, 2);
    // Four delays are the right number, but 1001 is over the limit.
    EXPECT_EQ(runCli({"frames", home.file("x.kvt"), "-o", home.file("d"), "--delays", "1,2,3,1001"}).exitCode, 2);
    EXPECT_EQ(runCli({"frames", home.file("missing.kvt"), "-o", home.file("d")}).exitCode, 1);
}

TEST(CliExport, AnimatedGifWithItsOptions)
{
    QTemporaryDir dir, out;
    Tables t;
    PlayDatabase db(t, dir.path());
    fillPlay(t);
    ASSERT_TRUE(db.DBUpdate(Key).isOk());

    const QString gif = out.filePath("run.gif");
    const auto r = runCli({"export", dir.path(), "Drill", "Passing", "Run", "-o", gif, "--delays", "50,5,30,70",
                           "--times", "1", "--no-transparent"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    int error = 0;
    GifFileType *file = DGifOpenFileName(QFile::encodeName(gif).constData(), &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    ASSERT_EQ(file->ImageCount, 6);
    // Same frames as in the list of the first test: still, three on the move, still, end.
    const int delays[] = {50, 5, 5, 5, 30, 70};
    for (int i = 0; i < 6; ++i) {
        // The block is cleared first, so a frame without a control extension shows a delay of 0
        // and fails.
        GraphicsControlBlock g{};
        DGifSavedExtensionToGCB(file, i, &g);
        EXPECT_EQ(g.DelayTime, delays[i]);
        EXPECT_EQ(g.TransparentColor, NO_TRANSPARENT_COLOR);
    }
    // Played once: no loop block.
    for (int b = 0; b < file->SavedImages[0].ExtensionBlockCount; ++b)
        EXPECT_NE(file->SavedImages[0].ExtensionBlocks[b].Function, APPLICATION_EXT_FUNC_CODE);
    DGifCloseFile(file, &error);

    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "Passing", "Run", "-o", out.filePath("x.kvt"), "--times", "2"})
                  .exitCode,
              2);
    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "Passing", "Run", "-o", gif, "--times", "-1"}).exitCode, 2);
}
