/*
 * Tests the video export by writing real files into a scratch folder and inspecting them from
 * outside. Most tests fill the fixture's play with threeSketches, export it through run, and then
 * probe the container, compare a decoded frame with the still, or look at what is left on disk.
 * Cancelling is driven by the progress callback, whose false result stops the export. The last
 * test needs no file and checks the frame sizes and the mapping of names and extensions.
 */
#include "animation/videoexport.h"
#include "animation/playfixture.h"
#include "animation/progresslog.h"

#include "common/testsupport.h"
#include "common/videoprobe.h"
#include "render/sketch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace pitchlore::test {
namespace {

// A point of the still whose 5 x 5 neighbourhood has one colour other than
// `not`, so chroma subsampling leaves it alone; (-1, -1) when there is none.
QPoint uniformPoint(const QImage &still, QRgb notColour, QRect within)
{
    // Starts and stops two pixels inside the area, so the neighbourhood stays within it. `within`
    // itself must lie inside the still.
    for (int y = within.top() + 2; y <= within.bottom() - 2; ++y)
        for (int x = within.left() + 2; x <= within.right() - 2; ++x) {
            const QRgb c = still.pixel(x, y);
            // The mask leaves alpha out, so only the visible colour decides.
            if ((c & 0xFFFFFF) == (notColour & 0xFFFFFF))
                continue;
            bool same = true;
            for (int dy = -2; dy <= 2 && same; ++dy)
                for (int dx = -2; dx <= 2 && same; ++dx)
                    same = still.pixel(x + dx, y + dy) == c;
            if (same)
                return {x, y};
        }
    return {-1, -1};
}

class VideoExport : public ::testing::Test
{
protected:
    ScratchHome home;
    PlayBuilder p;

    // Prepares the play anew for each call, so a test must fill p first. The prepared object lives
    // until the export returns.
    Status run(const QString &path, const VideoOptions &options, const ExportProgress &progress = {})
    {
        auto a = p.prepared();
        return exportVideo(*a, path, options, progress);
    }
    // No temporary is left beside the target.
    QStringList leftovers() const
    {
        // Hidden files are listed too, so a temporary whose name starts with a dot is found as
        // well.
        return QDir(home.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(VideoExport, ContainerCodecSizeDurationAndFrames)
{
    threeSketches(p);
    // The upper-case name PLAY2.MP4 checks that the container is chosen regardless of case.
    struct Case
    {
        const char *file;
        VideoSize size;
        const char *codec;
        const char *container; // as ffprobe names it
    };
    const Case cases[] = {
        {"play.mp4", VideoSize::Normal, "h264", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"play.webm", VideoSize::Normal, "vp9", "matroska,webm"},
        {"PLAY2.MP4", VideoSize::Double, "h264", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"hd.webm", VideoSize::FullHd, "vp9", "matroska,webm"},
    };
    VideoOptions o;
    // In hundredths of a second; the sum below is 50 + 30 + 30 + 70 = 180, so 1.8 seconds.
    o.delays = {50, 10, 30, 70};
    // still 1, frames 2-4, still 2 (a sketch), still 3 (the last)
    const double seconds = (50 + 3 * 10 + 30 + 70) / 100.0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Only the size changes between cases; the delays stay, so the same duration is expected
        // of each file.
        o.size = c.size;
        const QString path = home.file(QString::fromLatin1(c.file));
        ASSERT_TRUE(run(path, o).isOk());
        const auto info = probeVideo(path);
        ASSERT_FALSE(info.isEmpty());
        EXPECT_EQ(info.value("format_name"), QLatin1String(c.container));
        EXPECT_EQ(info.value("codec_name"), QLatin1String(c.codec));
        const QSize size = videoFrameSize(c.size);
        EXPECT_EQ(info.value("width").toInt(), size.width());
        EXPECT_EQ(info.value("height").toInt(), size.height());
        EXPECT_EQ(info.value("pix_fmt"), QLatin1String("yuv420p"));
        // The six pictures, the last one written again just before the end.
        EXPECT_EQ(info.value("nb_read_frames").toInt(), 7);
        EXPECT_NEAR(info.value("duration").toDouble(), seconds, 0.1) << "within one frame of the delays";
        EXPECT_NEAR(playedSeconds(path), seconds, 0.1) << "the last picture is shown for its delay";
        EXPECT_TRUE(leftovers().isEmpty());
    }
    // The MP4 index comes before the data so the video plays while it loads.
    const QByteArray mp4 = readAll(home.file(QStringLiteral("play.mp4")));
    // indexOf gives -1 when the text is absent, so a file without mdat stops the test here.
    ASSERT_GT(mp4.indexOf("mdat"), 0);
    EXPECT_LT(mp4.indexOf("moov"), mp4.indexOf("mdat"));
}

TEST_F(VideoExport, FirstFrameLooksLikeTheStill)
{
    threeSketches(p);
    for (const char *file : {"look.mp4", "look.webm"}) {
        SCOPED_TRACE(file);
        const QString path = home.file(QString::fromLatin1(file));
        VideoOptions o;
        // Has to match the still's scale of 2 below, because the same pixel coordinates are used
        // in both pictures.
        o.size = VideoSize::Double;
        ASSERT_TRUE(run(path, o).isOk());
        const QImage frame = firstVideoFrame(path);
        ASSERT_FALSE(frame.isNull());
        auto a = p.prepared();
        const QImage still = exportStill(*a, 1, 1, 2);
        // The field far from the player, and the player's fill.
        const QPoint field(300 * 2, 400 * 2);
        // Taken from the still, not written as a constant, so the test does not depend on the
        // field's colour. The comparison is a near one because the codecs are lossy.
        const QRgb fieldColour = still.pixel(field);
        EXPECT_TRUE(nearColour(frame.pixel(field), fieldColour))
            << std::hex << frame.pixel(field) << " " << fieldColour;
        // Searches x and y from 150 to 269 for the first even patch that is not field.
        const QPoint player = uniformPoint(still, fieldColour, QRect(150, 150, 120, 120));
        ASSERT_NE(player, QPoint(-1, -1)) << "the still shows the player";
        EXPECT_TRUE(nearColour(frame.pixel(player), still.pixel(player)))
            << std::hex << frame.pixel(player) << " " << still.pixel(player);
        // Makes sure the match above means something: a frame showing nothing but field would fail
        // here.
        EXPECT_FALSE(nearColour(frame.pixel(player), fieldColour));
    }
}

TEST_F(VideoExport, CancelAndFailuresLeaveNothingBehind)
{
    threeSketches(p);
    const QString path = home.file(QStringLiteral("play.webm"));
    // The number of calls that return true before the first false: 0 cancels at once, 5 at the
    // sixth call. The export must therefore report at least six times.
    for (int stopAfter : {0, 2, 5}) {
        SCOPED_TRACE(stopAfter);
        int calls = 0;
        const Status s = run(path, {}, [&](const QString &, int, int) { return calls++ < stopAfter; });
        EXPECT_TRUE(s.is(Status::Code::Cancelled));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(leftovers().isEmpty());
    }
    // From here on the target exists, and a cancelled export must keep its old content.
    writeAll(path, "old");
    EXPECT_TRUE(run(path, {}, [](const QString &, int, int) { return false; }).is(Status::Code::Cancelled));
    EXPECT_EQ(readAll(path), QByteArray("old"));

    // The two failures must be told apart: a folder that does not exist is a write error, an
    // unknown extension an invalid request.
    EXPECT_TRUE(run(home.file(QStringLiteral("missing/folder/play.mp4")), {}).is(Status::Code::WriteFailed));
    EXPECT_TRUE(run(home.file(QStringLiteral("play.avi")), {}).is(Status::Code::Invalid));
    // A play with nothing added. It calls exportVideo directly, since run would use the fixture's
    // filled play.
    PlayBuilder empty;
    auto a = empty.prepared();
    EXPECT_FALSE(exportVideo(*a, home.file(QStringLiteral("empty.mp4")), {}).isOk());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("empty.mp4"))));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(VideoExport, ProgressRunsThroughTheStages)
{
    threeSketches(p);
    ProgressLog log;
    ASSERT_TRUE(run(home.file(QStringLiteral("p.mp4")), {}, log.recorder()).isOk());
    // The whole list is compared, so a missing, repeated or reordered stage fails.
    EXPECT_EQ(log.stages, QStringList({InitializingText, SavingFramesText, CreatingAnimationText}));
    EXPECT_TRUE(log.forward);
    // The last report must be a complete one, with done equal to total.
    EXPECT_EQ(log.lastDone, log.lastTotal);
}

TEST(VideoSizes, FramesAreEvenAndFullHdIsTheLargestThatFits)
{
    EXPECT_EQ(videoFrameSize(VideoSize::Normal), QSize(370, 466));
    // Not twice the normal 370 x 466, which would be 740 x 932, so one size cannot be computed by
    // doubling the other.
    EXPECT_EQ(videoFrameSize(VideoSize::Double), QSize(738, 930));
    const QSize hd = videoFrameSize(VideoSize::FullHd);
    // yuv420p stores colour at half the width and height, so both must be even.
    EXPECT_EQ(hd.width() % 2, 0);
    EXPECT_EQ(hd.height() % 2, 0);
    EXPECT_LE(hd.width(), 1920);
    EXPECT_LE(hd.height(), 1080);
    // Even heights up to 1080 leave only 1078 and 1080.
    EXPECT_GE(hd.height(), 1078) << "the height is what limits a portrait picture";
    // A scale just 0.01 larger already passes 1080, which shows that the chosen one is the largest
    // to that precision.
    const QSize larger = sketchImageSize(videoScale(VideoSize::FullHd) + 0.01);
    EXPECT_GT(larger.height(), 1080);

    // Each size must survive the way to its name and back.
    for (VideoSize s : {VideoSize::Normal, VideoSize::Double, VideoSize::FullHd})
        EXPECT_EQ(videoSizeFromName(videoSizeName(s)), s);
    EXPECT_EQ(videoSizeFromName(QStringLiteral("FullHD")), VideoSize::FullHd);
    EXPECT_FALSE(videoSizeFromName(QStringLiteral("4k")));
    // Folders and letter case do not matter, and only the last extension counts: b.mp4.gif is no
    // video.
    EXPECT_EQ(videoContainerFor(QStringLiteral("a/b.WebM")), VideoContainer::WebM);
    EXPECT_FALSE(videoContainerFor(QStringLiteral("b.mp4.gif")));
}

} // namespace
} // namespace pitchlore::test
