#include "animation/swfexport.h"

#include "animation/playerbar.h"
#include "animation/swfwriter.h"
#include "render/geometry.h"
#include "render/rounding.h"
#include "store/safefile.h"

#include <algorithm>

namespace pitchlore {
namespace {

int ratio(int delay, int normal)
{
    return roundHalfEven(double(delay) / normal);
}

struct ButtonPlace
{
    PlayerBar::Button button;
    QPoint centre;
    int depth;
};
constexpr ButtonPlace kButtons[4] = {
    {PlayerBar::Play, {19, 480}, 1},
    {PlayerBar::Pause, {49, 480}, 2},
    {PlayerBar::Stop, {79, 480}, 3},
    {PlayerBar::Info, {350, 480}, 4},
};
constexpr int kButtonRadius = PlayerBar::ButtonSize / 2;
constexpr int kFirstFrameDepth = 5;

// The bar without its Info button: the body, the same in every column away
// from the ends, covers the button's place.
void coverInfoButton(QImage &bar)
{
    constexpr int from = 337, to = from + PlayerBar::ButtonSize, plain = 320;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = from; x < to; ++x)
            bar.setPixel(x, y, bar.pixel(plain, y));
}

void addPlayerBar(SwfWriter &movie, const SwfOptions &options)
{
    PlayerBar bar = drawPlayerBar(options.barColour);
    if (options.infoAddress.isEmpty())
        coverInfoButton(bar.bar);
    const int barShape = movie.defineBitmapRectangle(movie.defineBitmap(bar.bar), PlayerBar::Width, PlayerBar::Height);
    movie.place(barShape, 0, {0, SwfPictureHeight});
    for (const ButtonPlace &place : kButtons) {
        QByteArray action;
        switch (place.button) {
        case PlayerBar::Play: action = SwfWriter::playAction(); break;
        case PlayerBar::Pause: action = SwfWriter::stopAction(); break;
        case PlayerBar::Stop: action = SwfWriter::gotoAndStopAction(swfStopFrame(options.delays) - 1); break;
        case PlayerBar::Info:
            if (options.infoAddress.isEmpty())
                continue;
            action = SwfWriter::getUrlAction(options.infoAddress, QStringLiteral("_blank"));
            break;
        }
        int shapes[3];
        for (int state = 0; state < 3; ++state)
            shapes[state] = movie.defineBitmapCircle(
                movie.defineBitmap(bar.buttons[std::size_t(place.button)][std::size_t(state)]), kButtonRadius);
        const int button = movie.defineButton(shapes[PlayerBar::Up], shapes[PlayerBar::Over], shapes[PlayerBar::Down],
                                              action);
        movie.place(button, place.depth, place.centre);
    }
}

} // namespace

int swfFrameRate(const FrameDelays &delays)
{
    return std::max(1, ratio(100, delays.normal));
}

int swfDisplayCount(const FrameDelays &delays, const FrameInfo &frame, int r, int count)
{
    int f = frame.sketchStill ? ratio(delays.sketch, delays.normal) : 1;
    if (r == 0)
        f = ratio(delays.first, delays.normal);
    if (r == count - 1)
        f = ratio(delays.last, delays.normal);
    return std::max(1, f);
}

int swfStopFrame(const FrameDelays &delays)
{
    const int first = ratio(delays.first, delays.normal);
    return first >= 2 ? first - 1 : 1;
}

int availableSmoothing(int wanted)
{
    for (int factor : {8, 4, 2}) {
        if (factor > wanted)
            continue;
        const QImage probe(SwfMovieWidth * factor, SwfPictureHeight * factor, QImage::Format_RGB32);
        if (!probe.isNull())
            return factor;
    }
    return 0;
}

Status exportSwf(const Animation &animation, const QString &path, SwfOptions &options,
                 const ExportProgress &progress, const FrameShown &shown)
{
    const int n = animation.sequenceCount();
    if (n == 0)
        return Status::error(Status::Code::Invalid, QStringLiteral("The play has no sequences to animate"));
    if (options.delays.normal < 1)
        return Status::error(Status::Code::Invalid, QStringLiteral("The normal frame delay must be at least 1"));
    // Counted as the GIF counts: a first half for preparing, then one step
    // per sequence, then the stream.
    const int total = 2 * n + 2;
    auto report = [&](const QString &stage, int done) { return !progress || progress(stage, done, total); };
    if (!report(InitializingText, 0))
        return Status::cancelled();

    SwfWriter movie(SwfMovieWidth, swfMovieHeight(options.buttons), swfFrameRate(options.delays));
    if (options.buttons)
        addPlayerBar(movie, options);
    if (!report(InitializingText, n))
        return Status::cancelled();

    options.smoothing = options.smoothing > 1 ? availableSmoothing(options.smoothing) : 0;
    const int factor = std::max(1, options.smoothing);

    // A picture's display count depends on whether it is the last, so its
    // frames are shown when the next picture arrives.
    FrameInfo pending;
    int pictures = 0;
    const auto showPending = [&](bool last) {
        const int count = swfDisplayCount(options.delays, pending, pictures - 1, last ? pictures : pictures + 1);
        for (int i = 0; i < count; ++i)
            movie.showFrame();
    };
    QImage reduced;
    const bool completed = produceFrames(animation, factor, [&](const FrameInfo &info, const QImage &image) {
        const QImage *picture = &image;
        if (factor > 1) {
            if (reduced.isNull())
                reduced = QImage(SwfMovieWidth, SwfPictureHeight, QImage::Format_RGB32);
            halveImage(image, reduced, factor);
            picture = &reduced;
        }
        if (pictures > 0)
            showPending(false);
        const int shape = movie.defineBitmapRectangle(movie.defineBitmap(*picture), SwfMovieWidth, SwfPictureHeight);
        movie.place(shape, pictures + kFirstFrameDepth, {0, 0});
        pending = info;
        ++pictures;
        if (shown)
            shown(*picture);
        return report(SavingFramesText, n + info.sequence);
    });
    if (!completed)
        return Status::cancelled();
    showPending(true);

    if (!report(CreatingStreamText, 2 * n))
        return Status::cancelled();
    movie.protect(options.password);
    if (!report(CreatingStreamText, 2 * n + 1))
        return Status::cancelled();
    const Result<QByteArray> bytes = movie.finish();
    if (!bytes)
        return bytes.status();
    if (Status s = saveFileSafely(path, *bytes); !s)
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Unable to write %1").arg(path), s.message());
    report(CreatingStreamText, total);
    return Status::ok();
}

} // namespace pitchlore
