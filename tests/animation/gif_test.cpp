/*
 * Exports small plays built in code to GIF files and reads them back with giflib, so the checks
 * bear on the stored bytes and not on the exporter's own data. PlayBuilder supplies the drawings,
 * the fixture's run() prepares a fresh animation and writes it to one path in a scratch folder,
 * and ReadGif opens the result for inspection. The later tests call the parts beneath the export
 * directly: colour lookup, palette merging, delay rules, the sketch counter and frame production.
 * The expected frame counts all follow from how far threeSequences() moves its player.
 */
#include "animation/gifexport.h"
#include "animation/playfixture.h"
#include "animation/progresslog.h"

#include "common/testsupport.h"
#include "render/sketch.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QFile>

namespace pitchlore::test {
namespace {

// A GIF read back with giflib.
class ReadGif
{
public:
    // Reads the whole file at once. If the file opens but its contents cannot be decoded, the
    // handle is closed and cleared, so ok() covers both failures. The other accessors use mGif
    // without a check, so ok() must be asserted first.
    explicit ReadGif(const QString &path)
    {
        int error = 0;
        mGif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
        if (mGif && DGifSlurp(mGif) != GIF_OK) {
            DGifCloseFile(mGif, &error);
            mGif = nullptr;
        }
    }
    ~ReadGif()
    {
        if (mGif)
            DGifCloseFile(mGif, nullptr);
    }
    bool ok() const { return mGif != nullptr; }
    int frames() const { return mGif->ImageCount; }
    GraphicsControlBlock control(int i) const
    {
        // giflib reports no delay and no transparent colour for a frame that has no graphics
        // control block.
        GraphicsControlBlock g{};
        DGifSavedExtensionToGCB(mGif, i, &g);
        return g;
    }
    // The loop count of the NETSCAPE2.0 block of the first frame, -1 without one.
    int loops() const
    {
        const SavedImage &first = mGif->SavedImages[0];
        // The loop stops one block early because the count sits in the data block that follows the
        // application identifier.
        for (int b = 0; b + 1 < first.ExtensionBlockCount; ++b) {
            const ExtensionBlock &e = first.ExtensionBlocks[b];
            if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11
                && std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock &d = first.ExtensionBlocks[b + 1];
                // Byte 0 is the sub-block id, and the count follows with its low byte first: 0xFE,
                // 0x7F gives 254 + 127 * 256 = 32766.
                return d.Bytes[1] | (d.Bytes[2] << 8);
            }
        }
        return -1;
    }
    // Gives a palette index, not a colour; pass it to colour() for that. The coordinates count
    // from the frame's own corner.
    int pixel(int frame, int x, int y) const
    {
        const SavedImage &img = mGif->SavedImages[frame];
        return img.RasterBits[y * img.ImageDesc.Width + x];
    }
    const ColorMapObject *colours() const { return mGif->SColorMap; }
    Colour colour(int index) const
    {
        const GifColorType c = mGif->SColorMap->Colors[index];
        return makeColour(c.Red, c.Green, c.Blue);
    }
    QSize size() const { return QSize(mGif->SWidth, mGif->SHeight); }

private:
    GifFileType *mGif = nullptr;
};

// Three sketches: the player runs 20 units (4 frames), then by default 5 (1 frame).
void threeSequences(PlayBuilder &p, bool lastAnimationOnly = false, int secondMove = 5)
{
    // The sequences come before the players: addSequence() stores the court as part 1, and add()
    // derives the next part number from what the drawing already holds, so each circle becomes
    // part 2.
    p.addSequence();
    p.addSequence();
    p.addSequence(lastAnimationOnly);
    p.add(1, QStringLiteral("Circle"), 7, 100, 100);
    p.add(2, QStringLiteral("Circle"), 7, 120, 100);
    // With secondMove 25 the player ends at x = 145, and the second transition gets moving frames
    // 2 to 5 of its own.
    p.add(3, QStringLiteral("Circle"), 7, 120 + secondMove, 100);
}

// Holds what an export test needs. home is declared before path because path is initialised from
// it. run() prepares a new Animation on each call, so several exports in one test share the play
// but no playback state; path can be changed to redirect the output.
class GifExport : public ::testing::Test
{
protected:
    ScratchHome home;
    QString path = home.file(QStringLiteral("play.gif"));
    PlayBuilder p;

    Status run(const GifOptions &options, const ExportProgress &progress = {})
    {
        auto a = p.prepared();
        return exportGif(*a, path, options, progress);
    }
};

TEST_F(GifExport, FramesDelaysAndTransparencyOfThreeSketches)
{
    threeSequences(p);
    ASSERT_TRUE(run(GifOptions{}).isOk());
    ReadGif gif(path);
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif.size(), QSize(369, 465));
    // Asserted rather than expected, because the loop below reads frames 0 to 5 by index.
    ASSERT_EQ(gif.frames(), 6);
    // still 1, frames 2-4 of the first transition, still 2, still 3
    const int delays[] = {500, 10, 10, 10, 300, 500};
    const bool transparent[] = {false, true, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const GraphicsControlBlock g = gif.control(i);
        EXPECT_EQ(g.DelayTime, delays[i]);
        // Index 0 can stand for "unchanged" because the palette keeps the key colour there. Stills
        // carry no transparent index, since each opens a new sequence and is stored whole.
        EXPECT_EQ(g.TransparentColor, transparent[i] ? 0 : NO_TRANSPARENT_COLOR);
        // The transparent frames depend on this: their key-coloured pixels show whatever the frame
        // before left on the screen.
        EXPECT_EQ(g.DisposalMode, DISPOSE_DO_NOT);
        EXPECT_EQ(gif.colour(gif.pixel(i, 200, 0)), colours::Black) << "the top row";
    }
    // Zero is the NETSCAPE2.0 value for repeating without end, which the default options ask for.
    EXPECT_EQ(gif.loops(), 0);

    ASSERT_EQ(gif.colours()->ColorCount, 256);
    EXPECT_EQ(gif.colour(0), KeyColour);
    // Inside the sequence only what changed is stored: the far corner is the
    // key colour, the player's old and new places are not.
    EXPECT_EQ(gif.pixel(1, 300, 400), 0);
    EXPECT_NE(gif.pixel(1, 300, 400), gif.pixel(0, 300, 400));
    // This point lies halfway along the player's run from x = 100 to 120.
    EXPECT_NE(gif.pixel(1, 110, 100), 0);
    EXPECT_NE(gif.pixel(0, 300, 400), 0);
    EXPECT_NE(gif.pixel(4, 300, 400), 0) << "a new sequence is opaque";
}

TEST_F(GifExport, LoopBlockAndOptions)
{
    threeSequences(p);
    struct Case
    {
        int times;
        bool transparent;
        int loops;
    };
    // The block counts repeats after the first showing, so n plays are stored as n - 1: 2 becomes
    // 1 and 32767 becomes 32766. Zero stays zero for endless play, and a single play has no block
    // at all, hence -1.
    const Case cases[] = {{0, true, 0}, {1, true, -1}, {2, false, 1}, {32767, true, 32766}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.times);
        GifOptions o;
        o.times = c.times;
        o.transparent = c.transparent;
        // Four different values (first, moving, sketch, last) show which delay each frame was
        // given.
        o.delays = {7, 8, 9, 11};
        ASSERT_TRUE(run(o).isOk());
        // The reader closes the file at the end of each round, before the next export writes to
        // the same path.
        ReadGif gif(path);
        ASSERT_TRUE(gif.ok());
        EXPECT_EQ(gif.loops(), c.loops);
        const int delays[] = {7, 8, 8, 8, 9, 11};
        for (int i = 0; i < gif.frames(); ++i) {
            EXPECT_EQ(gif.control(i).DelayTime, delays[i]);
            if (!c.transparent)
                EXPECT_EQ(gif.control(i).TransparentColor, NO_TRANSPARENT_COLOR);
        }
    }
}

// With an animation-only last sequence there is no still 3. The frames are 1 still, 3 moving, 1
// still and 4 moving, nine in all, and the final moving frame takes over the delay of the last
// picture.
TEST_F(GifExport, AnimationOnlyLastSequenceEndsOnTheMovingFrame)
{
    threeSequences(p, true, 25);
    ASSERT_TRUE(run(GifOptions{}).isOk());
    ReadGif gif(path);
    ASSERT_TRUE(gif.ok());
    // still 1, (1, 2..4), still 2, (2, 2..5)
    ASSERT_EQ(gif.frames(), 9);
    EXPECT_EQ(gif.control(4).DelayTime, 300);
    EXPECT_EQ(gif.control(4).TransparentColor, NO_TRANSPARENT_COLOR);
    EXPECT_EQ(gif.control(5).TransparentColor, 0);
    EXPECT_EQ(gif.control(7).DelayTime, 10);
    EXPECT_EQ(gif.control(8).DelayTime, 500);
}

TEST_F(GifExport, CancelLeavesNoFileAndKeepsAnOldOne)
{
    threeSequences(p);
    for (int stopAfter : {0, 2, 5}) {
        SCOPED_TRACE(stopAfter);
        int calls = 0;
        // The callback allows stopAfter calls and refuses the next one: 0 stops at the first
        // report, 2 at the third, 5 at the sixth.
        const Status s = run(GifOptions{}, [&](const QString &, int, int) { return calls++ < stopAfter; });
        EXPECT_TRUE(s.is(Status::Code::Cancelled));
        EXPECT_FALSE(QFile::exists(path));
    }
    // An export refused at its first report must leave the earlier contents untouched.
    writeAll(path, "old");
    const Status s = run(GifOptions{}, [](const QString &, int, int) { return false; });
    EXPECT_TRUE(s.is(Status::Code::Cancelled));
    EXPECT_EQ(readAll(path), QByteArray("old"));
}

TEST_F(GifExport, ProgressRunsThroughTheStages)
{
    threeSequences(p);
    ProgressLog log;
    ASSERT_TRUE(run(GifOptions{}, log.recorder()).isOk());
    // The log adds a stage whenever it differs from the one before, so an exact match also shows
    // that the export does not return to a finished stage.
    EXPECT_EQ(log.stages, QStringList({InitializingText, SavingFramesText, CreatingAnimationText}));
    // The log does not reset its count between stages, so `done` must keep rising over the whole
    // export and not just within one stage.
    EXPECT_TRUE(log.forward);
    EXPECT_EQ(log.lastDone, log.lastTotal);
}

TEST_F(GifExport, FailuresAreReported)
{
    threeSequences(p);
    path = home.file(QStringLiteral("missing/folder/play.gif"));
    EXPECT_TRUE(run(GifOptions{}).is(Status::Code::WriteFailed));

    // This play has no sequences. prepared() drops the status of prepare() here, so the failure
    // has to come from exportGif() itself, and no file may be left.
    PlayBuilder empty;
    auto a = empty.prepared();
    EXPECT_FALSE(exportGif(*a, home.file(QStringLiteral("empty.gif")), GifOptions{}).isOk());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("empty.gif"))));
}

TEST(GifPalette, NearestColourRule)
{
    const QList<Colour> palette = {KeyColour, colours::Black, makeColour(10, 10, 10), makeColour(10, 10, 10),
                                   colours::White, makeColour(20, 10, 10)};
    NearestColour nearest(palette);
    struct Case
    {
        QRgb pixel;
        int index;
    };
    // Distances are sums of squared channel differences. (15, 10, 10) is 25 away from entries 2
    // and 5 and takes the lower one. (0, 0, 255) is 60225 from (10, 10, 10), the nearest entry
    // apart from the key, so it falls back to index 0.
    const Case cases[] = {
        {qRgb(0, 0, 0), 1},
        {qRgb(5, 5, 5), 1},         // 75 to black, 75 to (10,10,10): the lower index
        {qRgb(10, 10, 10), 2},      // the first of two equal entries
        {qRgb(15, 10, 10), 2},      // tie between 2 and 5
        {qRgb(255, 127, 0), 0},
        {qRgb(0, 0, 255), 0},       // nothing nearer than 30000: the key colour
        {qRgb(250, 250, 250), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pixel);
        EXPECT_EQ(nearest.indexOf(c.pixel), c.index);
        EXPECT_EQ(nearest.indexOf(c.pixel), c.index) << "remembered";
    }
}

TEST(GifPalette, MergesNearColoursDownTo254)
{
    std::vector<CountedColour> colours{{KeyColour, 9999999}, {colours::Black, 999999}, {colours::White, 999999}};
    // 300 greys one step apart, the rarer the darker, and one far colour.
    for (int i = 0; i < 300; ++i)
        colours.push_back({makeColour(i % 256, i / 256, 100), 300 - i});
    // Its count of 1 is the lowest in the list, yet it has to survive, so rarity alone must not
    // decide what is merged away.
    colours.push_back({makeColour(0, 255, 0), 1});
    const QList<Colour> palette = mergePalette(colours, 3);
    EXPECT_LE(palette.size(), MaxPaletteColours);
    // Merging must not go far beyond what the limit demands.
    EXPECT_GT(palette.size(), 100);
    ASSERT_FALSE(palette.isEmpty());
    EXPECT_EQ(palette[0], KeyColour);
    EXPECT_TRUE(palette.contains(colours::Black));
    EXPECT_TRUE(palette.contains(colours::White));
    EXPECT_TRUE(palette.contains(makeColour(0, 255, 0))) << "nothing near it";
    EXPECT_TRUE(palette.contains(makeColour(0, 0, 100))) << "the most frequent grey is protected";

    // A short list is left as it is.
    std::vector<CountedColour> few{{KeyColour, 5}, {colours::Black, 9}};
    // Black is counted more often than the key colour here, but the order given is kept, so the
    // key stays at index 0.
    EXPECT_EQ(mergePalette(few, 1), QList<Colour>({KeyColour, colours::Black}));
}

TEST(GifPalette, ExportPaletteStartsWithTheKeyAndHoldsThePlayColours)
{
    PlayBuilder p;
    threeSequences(p);
    auto a = p.prepared();
    const QList<Colour> palette = exportPalette(*a);
    ASSERT_FALSE(palette.isEmpty());
    EXPECT_LE(palette.size(), MaxPaletteColours);
    EXPECT_EQ(palette[0], KeyColour);
    for (Colour c : colourList(p.state, p.t.PartsDataSet, AllDrawings))
        EXPECT_TRUE(palette.contains(c)) << c;
    int calls = 0;
    // Refusing the second call gives an empty list, which cannot be mistaken for a finished
    // palette because that starts with the key colour.
    EXPECT_TRUE(exportPalette(*a, [&] { return ++calls < 2; }).isEmpty());
}

TEST(GifFrames, DelayRules)
{
    const FrameDelays d{1, 2, 3, 4};
    struct Case
    {
        bool sketch;
        int r;
        int count;
        int delay;
    };
    // Position decides before kind: picture 4 of 5 takes the last delay although it is a sketch,
    // and a single picture counts as last rather than first.
    const Case cases[] = {
        {false, 1, 5, 2}, {true, 1, 5, 3}, {true, 0, 5, 1}, {true, 4, 5, 4}, {false, 0, 1, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frameDelay(d, FrameInfo{1, 0, c.sketch}, c.r, c.count), c.delay);
}

TEST(GifFrames, SketchCounterTakesTheContrastingColour)
{
    for (QRgb background : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(30, 60, 30)}) {
        QImage image(369, 465, QImage::Format_RGB32);
        image.fill(background);
        {
            Canvas canvas(image);
            drawSketchCounter(canvas, 12, 1);
        }
        // (30, 60, 30) has a grey value of 45, below 128, so white digits are expected on it.
        const bool dark = qGray(background) < 128;
        int drawn = 0, rightmost = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 300; x < 369; ++x) {
                // Drops the alpha byte, which an RGB32 image returns as 0xFF. Pixels blended at
                // the edges of the digits match neither colour and are not counted.
                const QRgb px = image.pixel(x, y) & 0xFFFFFF;
                if (px == (dark ? 0xFFFFFFu : 0u)) {
                    ++drawn;
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        EXPECT_GT(drawn, 10) << std::hex << background;
        // Together with the next check this pins the right edge of the text: it ends near the
        // border but leaves at least four columns free.
        EXPECT_LE(rightmost, 364);
        EXPECT_GE(rightmost, 355);
    }
}

TEST(GifFrames, ProductionFollowsTheSketches)
{
    struct Case
    {
        bool lastAnimationOnly;
        int secondMove;
        std::vector<FrameInfo> frames;
    };
    // Each entry is sequence, frame and whether it is a sketch. Moving frames are numbered from 2,
    // so a move of 5 units, one frame long, adds nothing between its two stills.
    const Case cases[] = {
        {false, 25, {{1, 0, true}, {1, 2, false}, {1, 3, false}, {1, 4, false}, {2, 0, true}, {2, 2, false}, {2, 3, false},
                 {2, 4, false}, {2, 5, false}, {3, 0, true}}},
        {false, 5, {{1, 0, true}, {1, 2, false}, {1, 3, false}, {1, 4, false}, {2, 0, true}, {3, 0, true}}},
        {true, 25,
         {{1, 0, true}, {1, 2, false}, {1, 3, false}, {1, 4, false}, {2, 0, true}, {2, 2, false}, {2, 3, false},
          {2, 4, false}, {2, 5, false}}},
    };
    for (const Case &c : cases) {
        PlayBuilder p;
        threeSequences(p, c.lastAnimationOnly, c.secondMove);
        auto a = p.prepared();
        std::vector<FrameInfo> seen;
        EXPECT_TRUE(produceFrames(*a, 1, [&](const FrameInfo &f, const QImage &image) {
            EXPECT_EQ(image.size(), QSize(369, 465));
            seen.push_back(f);
            return true;
        }));
        EXPECT_EQ(seen, c.frames);
        int calls = 0;
        // A false return must stop production at once; the count of exactly 3 shows that no
        // further picture is delivered after the refusal.
        EXPECT_FALSE(produceFrames(*a, 1, [&](const FrameInfo &, const QImage &) { return ++calls < 3; }));
        EXPECT_EQ(calls, 3);
    }
}

} // namespace
} // namespace pitchlore::test
