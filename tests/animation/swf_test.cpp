/*
 * Exports plays to SWF files, parses them back with readSwf() and checks the header, the placed
 * pictures, the buttons and the protection data. One test rebuilds every screen of the movie and
 * compares it with the pictures that produceFrames() delivers, so storing just the changed areas
 * must lose nothing. Further tests call the password hash, the drawing of the player bar and the
 * timing rules directly. Positions in a movie are in twips, 20 to a pixel, while the pictures are
 * measured in pixels, hence the factor 20 throughout.
 */
#include "animation/frames.h"
#include "animation/playerbar.h"
#include "animation/playfixture.h"
#include "animation/swfexport.h"
#include "animation/swfreader.h"
#include "animation/swfwriter.h"

#include "common/testsupport.h"
#include "render/geometry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace pitchlore::test {
namespace {

// Holds a scratch folder, the output path and the play. run() expects success but still parses
// whatever was written when the export fails, so tests assert m.ok before relying on the movie. It
// takes the options by reference, which lets a test look at them after the export; tests of
// failing exports call exportSwf() themselves.
class SwfExport : public ::testing::Test
{
protected:
    ScratchHome home;
    QString path = home.file(QStringLiteral("play.swf"));
    PlayBuilder p;

    SwfMovie run(SwfOptions &options, const ExportProgress &progress = {})
    {
        auto a = p.prepared();
        const Status s = exportSwf(*a, path, options, progress);
        EXPECT_TRUE(s.isOk()) << s.fullText().toStdString();
        return readSwf(readAll(path));
    }
};

// The rectangles of the picture a placed shape stores: its bitmaps where they lie.
QList<QRect> tileAreas(const SwfMovie &m, const SwfPlace &place)
{
    // The shape's place and the fill's offset are added in twips before dividing: a sum of (2000,
    // 1000) is pixel (100, 50). A shape without recorded fills gives an empty list.
    QList<QRect> areas;
    for (const SwfFill &fill : m.shapeFills.value(place.character))
        areas.append(QRect((place.at + fill.at) / 20, m.bitmaps.value(fill.bitmap).size()));
    return areas;
}

int luminance(QRgb c)
{
    return colorToHLS(fromQRgb(c)).l;
}

// The tolerance applies to each channel by itself, not to their sum, and alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST_F(SwfExport, MovieWithPlayerBar)
{
    threeSketches(p);
    SwfOptions options;
    options.barColour = makeColour(200, 40, 40);
    options.infoAddress = QStringLiteral("https://example.org/soccer");
    const SwfMovie m = run(options);
    ASSERT_TRUE(m.ok);
    // CWS marks a movie whose body is zlib-compressed, which the format allows from version 6 on.
    EXPECT_EQ(m.signature, "CWS");
    EXPECT_GE(m.version, 6);
    EXPECT_EQ(m.frame.xMin, 0);
    EXPECT_EQ(m.frame.yMin, 0);
    EXPECT_EQ(m.frame.xMax, 369 * 20);
    // 465 rows of picture and 30 rows of bar below it.
    EXPECT_EQ(m.frame.yMax, 495 * 20);
    // A moving frame lasts 10 hundredths of a second, which makes 10 frames a second. Longer
    // pictures are held for several movie frames.
    EXPECT_EQ(m.frameRate, 10);
    // first 500 / 10, three moving frames, sketch 300 / 10, last 500 / 10
    EXPECT_EQ(m.shownFrames, 50 + 3 + 30 + 50);
    // The count in the header must agree with the frames actually shown in the body.
    EXPECT_EQ(m.frameCount, m.shownFrames);
    EXPECT_TRUE(m.hasProtect);
    EXPECT_TRUE(m.protectData.isEmpty()) << "no password unless one is set";

    // The bar at depth 0 under the picture, then the six pictures from depth 5 on.
    const SwfPlace *bar = m.atDepth(0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->at, QPoint(0, 465 * 20));
    const QImage barPicture = m.bitmaps.value(m.shapeBitmap.value(bar->character));
    EXPECT_EQ(barPicture.size(), QSize(369, 30));
    // Compared pixel for pixel, so the bar must come through storage unchanged. The formats are
    // matched first because QImage comparison takes them into account.
    EXPECT_EQ(barPicture, drawPlayerBar(options.barColour).bar.convertToFormat(QImage::Format_RGB32));
    // The first picture whole; the later ones only where they differ, inside the picture area.
    const SwfPlace *first = m.atDepth(5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at, QPoint(0, 0));
    EXPECT_EQ(m.bitmaps.value(m.shapeBitmap.value(first->character)).size(), QSize(369, 465));
    for (int r = 1; r < 6; ++r) {
        SCOPED_TRACE(r);
        // Picture r lies at depth 5 + r, above all earlier ones, so it needs to cover just what
        // has changed since. Depths 1 to 4 belong to the buttons.
        const SwfPlace *picture = m.atDepth(5 + r);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->at, QPoint(0, 0));
        int pixels = 0;
        for (const QRect &area : tileAreas(m, *picture)) {
            EXPECT_TRUE(QRect(0, 0, 369, 465).contains(area)) << area.x() << "," << area.y();
            pixels += area.width() * area.height();
        }
        // The limit is 42896 pixels, a quarter of the picture area.
        EXPECT_LT(pixels, 369 * 465 / 4) << "a moving player changes a small part";
    }
    // Six pictures fill depths 5 to 10.
    EXPECT_FALSE(m.atDepth(11));

    struct ButtonCase
    {
        int depth;
        QPoint centre;
        QList<SwfAction> actions;
    };
    // The centres lie 15 rows down the bar, at 465 + 15 = 480. The codes are the SWF actions play
    // (0x06), stop (0x07), go to frame (0x81) and get URL (0x83). A frame index is stored low byte
    // first, so 0x30, 0x00 is 48. The lengths are given explicitly because the payloads contain
    // zero bytes, which would otherwise end the text early.
    const ButtonCase cases[] = {
        {1, {19, 480}, {{0x06, {}}}},
        {2, {49, 480}, {{0x07, {}}}},
        // Stop goes to frame 49 (the 49th, index 48) and stops there.
        {3, {79, 480}, {{0x81, QByteArray("\x30\x00", 2)}, {0x07, {}}}},
        {4, {350, 480}, {{0x83, QByteArray("https://example.org/soccer\0_blank\0", 34)}}},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.depth);
        const SwfPlace *place = m.atDepth(c.depth);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->at, c.centre * 20);
        ASSERT_TRUE(m.buttons.contains(place->character));
        const SwfButton &button = m.buttons[place->character];
        EXPECT_EQ(button.conditions, 0x0800) << "runs when released over the button";
        ASSERT_EQ(button.actions.size(), c.actions.size());
        for (qsizetype i = 0; i < c.actions.size(); ++i) {
            EXPECT_EQ(button.actions[i].code, c.actions[i].code);
            EXPECT_EQ(button.actions[i].payload, c.actions[i].payload);
        }
        // The keys are the format's state flags: 1 up, 2 over, 4 down, 8 hit area.
        EXPECT_EQ(button.states.value(1), button.states.value(8)) << "the up picture is the hit area";
        for (int state : {1, 2, 4})
            EXPECT_EQ(m.bitmaps.value(m.shapeBitmap.value(button.states.value(state))).size(), QSize(26, 26));
        EXPECT_NE(button.states.value(1), button.states.value(4));
    }
}

TEST_F(SwfExport, EveryFrameShowsTheExportedPicture)
{
    threeSketches(p);
    // This player is in drawing 1 alone, so later pictures must also paint over something that has
    // gone, not just add what is new.
    p.add(1, QStringLiteral("Circlef"), 7, 200, 300, -1, QString(), [](PartRow &r) { r.color = makeColour(0, 0, 255); });
    // A fourth sketch like the third: only its number in the corner changes.
    p.addSequence();
    p.add(4, QStringLiteral("Circle"), 7, 125, 100);
    SwfOptions options;
    // Without the bar the stage is exactly the picture, so whole screens can be compared.
    options.buttons = false;
    const SwfMovie m = run(options);
    ASSERT_TRUE(m.ok);

    // A second animation of the same play provides the reference pictures, independent of the one
    // the export used.
    auto a = p.prepared();
    QList<QImage> pictures;
    QList<FrameInfo> infos;
    produceFrames(*a, 1, [&](const FrameInfo &info, const QImage &image) {
        pictures.append(image.convertToFormat(QImage::Format_RGB32));
        infos.append(info);
        return true;
    });
    ASSERT_EQ(pictures.size(), 7);
    // Repeats each picture for as many movie frames as it is held, which gives the screen expected
    // at every frame.
    QList<QImage> expected;
    for (int r = 0; r < pictures.size(); ++r)
        for (int i = swfDisplayCount(options.delays, infos[r], r, int(pictures.size())); i > 0; --i)
            expected.append(pictures[r]);

    const QList<QImage> screens = m.screens(QSize(369, 465), 5);
    ASSERT_EQ(screens.size(), expected.size());
    for (qsizetype f = 0; f < screens.size(); ++f)
        ASSERT_EQ(screens[f], expected[f]) << "frame " << f;
    // The seventh picture differs from the sixth by its number alone, so it should store a single
    // small area in the top right corner.
    const SwfPlace *last = m.atDepth(11);
    ASSERT_TRUE(last);
    EXPECT_FALSE(m.atDepth(12));
    const QList<QRect> counter = tileAreas(m, *last);
    ASSERT_EQ(counter.size(), 1);
    EXPECT_GT(counter[0].x(), 300);
    EXPECT_LT(counter[0].bottom(), 30);

    const int firstId = m.shapeBitmap.value(m.atDepth(5)->character);
    EXPECT_EQ(m.bitmaps.value(firstId), pictures[0]);
    EXPECT_EQ(m.formats.value(firstId), 3) << "a few colours go into a colour map";
}

TEST_F(SwfExport, TimingAndLayoutOptions)
{
    struct Case
    {
        const char *what;
        FrameDelays delays;
        bool buttons;
        QString info;
        int rate;
        int shown;
        int buttonCount;
        int stopFrameIndex; // -1: no stop button
    };
    // With 150 hundredths per moving frame the rate would be below 1 and is held at 1. The first
    // and last pictures (100 / 150) round to one frame and the sketch (300 / 150) takes two, so 1
    // + 3 + 2 + 1 = 7 are shown. With 3 hundredths, 100 / 3 gives a rate of 33 and each of the six
    // pictures takes one frame.
    const Case cases[] = {
        {"no bar", {500, 10, 300, 500}, false, QStringLiteral("x"), 10, 133, 0, -1},
        {"no info address", {500, 10, 300, 500}, true, QString(), 10, 133, 3, 48},
        {"slow normal frames", {100, 150, 300, 100}, true, QString(), 1, 1 + 3 + 2 + 1, 3, 0},
        {"first as long as normal", {3, 3, 3, 3}, true, QString(), 33, 6, 3, 0},
        {"first twice normal", {20, 10, 10, 10}, true, QString(), 10, 2 + 3 + 1 + 1, 3, 0},
    };
    threeSketches(p);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SwfOptions options;
        options.delays = c.delays;
        options.buttons = c.buttons;
        options.infoAddress = c.info;
        const SwfMovie m = run(options);
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(m.frame.yMax, (c.buttons ? 495 : 465) * 20);
        EXPECT_EQ(m.frameRate, c.rate);
        EXPECT_EQ(m.shownFrames, c.shown);
        EXPECT_EQ(m.frameCount, c.shown);
        EXPECT_EQ(m.buttons.size(), c.buttonCount);
        EXPECT_EQ(m.atDepth(0) != nullptr, c.buttons);
        EXPECT_FALSE(m.atDepth(4)) << "no Info button";
        if (c.buttons) {
            // Nor its picture on the bar: the "i" is gone.
            const QImage bar = m.bitmaps.value(m.shapeBitmap.value(m.atDepth(0)->character));
            for (int x = 337; x < 363; ++x)
                ASSERT_EQ(bar.pixel(x, 15), bar.pixel(320, 15)) << x;
        }
        if (c.stopFrameIndex >= 0) {
            const SwfButton &stop = m.buttons[m.atDepth(3)->character];
            ASSERT_EQ(stop.actions.size(), 2);
            // The frame index takes two bytes, low byte first; the indices here are small enough
            // for the high byte to be zero.
            EXPECT_EQ(stop.actions[0].payload, QByteArray(1, char(c.stopFrameIndex)) + '\0');
        }
    }
}

TEST_F(SwfExport, SmoothedFramesAreAveraged)
{
    threeSketches(p);
    SwfOptions plain;
    plain.buttons = false;
    const QImage sharp = run(plain).screens(QSize(369, 465), 5).last();
    SwfOptions smooth = plain;
    smooth.smoothing = 8;
    const SwfMovie m = run(smooth);
    // The export received these options by reference and must not have lowered the value it was
    // asked for.
    EXPECT_EQ(smooth.smoothing, 8);
    const QImage smoothed = m.screens(QSize(369, 465), 5).last();
    ASSERT_EQ(smoothed.size(), QSize(369, 465));
    // The averaged picture has more colours (the edges) than the sharp one.
    QSet<QRgb> sharpColours, smoothColours;
    for (int y = 0; y < 465; ++y)
        for (int x = 0; x < 369; ++x) {
            sharpColours.insert(sharp.pixel(x, y));
            smoothColours.insert(smoothed.pixel(x, y));
        }
    // Blended edges add intermediate colours, so the smoothed picture must have over 20 more than
    // the sharp one.
    EXPECT_GT(smoothColours.size(), sharpColours.size() + 20);
}

TEST_F(SwfExport, PasswordProtection)
{
    threeSketches(p);
    SwfOptions options;
    options.password = QStringLiteral("club secret");
    const SwfMovie m = run(options);
    ASSERT_TRUE(m.hasProtect);
    ASSERT_GT(m.protectData.size(), 2);
    // The data is two zero bytes, then the hash as text, then a closing zero byte, which the next
    // steps take apart.
    EXPECT_EQ(m.protectData.left(2), QByteArray(2, '\0'));
    const QByteArray crypt = m.protectData.mid(2).chopped(1);
    EXPECT_EQ(m.protectData.back(), '\0');
    ASSERT_TRUE(crypt.startsWith("$1$"));
    // The salt stands between the "$1$" prefix and the next dollar sign. It is read from the file
    // so that the hash can be recomputed with the same salt and compared.
    const QByteArray salt = crypt.mid(3, crypt.indexOf('$', 3) - 3);
    EXPECT_EQ(salt.size(), 8);
    EXPECT_EQ(crypt, md5Crypt("club secret", salt));
    EXPECT_FALSE(readAll(path).contains("club secret"));
}

TEST(SwfCrypt, MatchesTheMd5CryptScheme)
{
    // Values of the usual MD5-crypt tools.
    EXPECT_EQ(md5Crypt("password", "saltsalt"), "$1$saltsalt$qjXMvbEw8oaL.CzflDtaK/");
    // An empty password and a salt shorter than eight characters are both accepted, and the salt
    // appears in the result without padding.
    EXPECT_EQ(md5Crypt("", "ab"), "$1$ab$rn6aQS/o7141mj179E/zA.");
    // At 44 characters the password is longer than one 16-byte MD5 digest, so the digest has to be
    // used repeatedly while hashing.
    EXPECT_EQ(md5Crypt("a longer password of more than sixteen chars", "x/Y.z9"), "$1$x/Y.z9$Pb8y8/1H4FqWeOzkEzHQr1");
}

TEST_F(SwfExport, CancelLeavesNoFile)
{
    threeSketches(p);
    auto a = p.prepared();
    SwfOptions options;
    int calls = 0;
    // Allows two reports and refuses the third, so the export is already under way when it is
    // stopped.
    const Status s = exportSwf(*a, path, options, [&](const QString &, int, int) { return ++calls < 3; });
    EXPECT_EQ(s.code(), Status::Code::Cancelled);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SwfExport, WriteFailureIsReported)
{
    threeSketches(p);
    auto a = p.prepared();
    SwfOptions options;
    const Status s = exportSwf(*a, home.file(QStringLiteral("missing/folder/play.swf")), options);
    EXPECT_EQ(s.code(), Status::Code::WriteFailed);
}

TEST(PlayerBar, PictureProbes)
{
    struct Case
    {
        const char *what;
        Colour colour;
    };
    // Black is included because it is the one bar colour here for which the key colour has to
    // change: a black key could not be told from the bar.
    const Case cases[] = {{"red", makeColour(200, 40, 40)}, {"black", colours::Black}, {"light", makeColour(180, 220, 250)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PlayerBar bar = drawPlayerBar(c.colour);
        ASSERT_EQ(bar.bar.size(), QSize(369, 30));
        const QRgb colour = toQRgb(c.colour);
        // The body runs from white at the top to the bar colour at the bottom.
        EXPECT_TRUE(near(bar.bar.pixel(184, 0), qRgb(255, 255, 255), 12)) << std::hex << bar.bar.pixel(184, 0);
        EXPECT_TRUE(near(bar.bar.pixel(184, 29), colour, 14)) << std::hex << bar.bar.pixel(184, 29);
        // No pixel keeps the key colour: blue for a black bar.
        const QRgb key = toQRgb(playerBarKeyColour(c.colour));
        EXPECT_EQ(playerBarKeyColour(c.colour), c.colour == colours::Black ? colours::Blue : colours::Black);
        // The range keeps to the stretch between the Stop and Info symbols. The symbols are black
        // themselves, which is also the key colour for the red and light bars.
        for (int x = 90; x < 330; ++x)
            for (int y = 0; y < 30; ++y)
                ASSERT_NE(bar.bar.pixel(x, y) & 0xFFFFFF, key & 0xFFFFFF) << x << "," << y;
        // The rounded corner keeps some of the white of the picture.
        const auto sum = [](QRgb v) { return qRed(v) + qGreen(v) + qBlue(v); };
        // Compares the corner with a pixel ten columns further in on the same row, so the check
        // holds for dark and light bars alike.
        EXPECT_GT(sum(bar.bar.pixel(0, 29)), sum(bar.bar.pixel(10, 29)) + 30);

        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 3; ++s)
                ASSERT_EQ(bar.buttons[b][s].size(), QSize(26, 26));
        // The buttons' symbols are black: triangle, bar of Pause, square.
        EXPECT_TRUE(near(bar.buttons[PlayerBar::Play][PlayerBar::Up].pixel(11, 13), qRgb(0, 0, 0), 40));
        EXPECT_TRUE(near(bar.buttons[PlayerBar::Pause][PlayerBar::Up].pixel(9, 13), qRgb(0, 0, 0), 40));
        EXPECT_TRUE(near(bar.buttons[PlayerBar::Stop][PlayerBar::Up].pixel(13, 13), qRgb(0, 0, 0), 40));
        // The shading inside a circle darkens from up to over to down.
        for (int b = 0; b < 4; ++b) {
            // The point (6, 8) lies inside the circle but off the symbol, so it shows the shading
            // alone.
            const int up = luminance(bar.buttons[b][PlayerBar::Up].pixel(6, 8));
            const int over = luminance(bar.buttons[b][PlayerBar::Over].pixel(6, 8));
            const int down = luminance(bar.buttons[b][PlayerBar::Down].pixel(6, 8));
            EXPECT_GT(up, over) << b;
            EXPECT_GT(over, down) << b;
        }
        // The Info button's "i" is black in its middle column.
        int darkest = 255;
        for (int y = 5; y < 21; ++y)
            for (int x = 8; x < 18; ++x)
                darkest = std::min(darkest, qGreen(bar.buttons[PlayerBar::Info][PlayerBar::Up].pixel(x, y)));
        EXPECT_LT(darkest, 40);
        // The up pictures are cut from the bar.
        EXPECT_EQ(bar.buttons[PlayerBar::Stop][PlayerBar::Up], bar.bar.copy(66, 2, 26, 26));
    }
}

TEST(SwfTiming, FrameRateAndDisplayCounts)
{
    struct Case
    {
        FrameDelays delays;
        int rate;
        int sketchStill;
        int stopFrame;
    };
    // A picture is held for its delay divided by the normal one, rounded and at least 1. Stop goes
    // to the frame before the end of the first picture, again at least 1: 500 / 150 rounds to 3,
    // so Stop goes to 2, while the sketch gets 300 / 150 = 2. The rate is 100 / normal, never
    // below 1.
    const Case cases[] = {
        {{500, 10, 300, 500}, 10, 30, 49},
        {{500, 150, 300, 500}, 1, 2, 2},
        {{10, 10, 10, 10}, 10, 1, 1},
        {{15, 10, 4, 10}, 10, 1, 1}, // 1.5 rounds to 2 (even), 0.4 to 0 and then 1
        {{25, 10, 10, 10}, 10, 1, 1}, // 2.5 rounds to 2, so Stop goes to frame 1
        {{500, 1000, 300, 500}, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delays.normal);
        EXPECT_EQ(swfFrameRate(c.delays), c.rate);
        EXPECT_EQ(swfDisplayCount(c.delays, {2, 0, true}, 1, 3), c.sketchStill);
        EXPECT_EQ(swfStopFrame(c.delays), c.stopFrame);
    }
    // The first and last delays differ here, so 50 and 70 tell which rule was applied.
    const FrameDelays d{500, 10, 300, 700};
    EXPECT_EQ(swfDisplayCount(d, {1, 2, false}, 1, 3), 1);
    EXPECT_EQ(swfDisplayCount(d, {1, 0, true}, 0, 3), 50) << "first beats sketch";
    EXPECT_EQ(swfDisplayCount(d, {3, 0, true}, 2, 3), 70) << "last beats sketch";
    EXPECT_EQ(swfDisplayCount(d, {1, 0, true}, 0, 1), 70) << "last beats first";
}

} // namespace
} // namespace pitchlore::test
