#include "animation/swfexport.h"

#include "animation/playerbar.h"
#include "animation/swfwriter.h"
#include "render/geometry.h"
#include "render/rounding.h"
#include "store/safefile.h"

#include <algorithm>
#include <cstring>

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

// The rectangles holding every pixel in which `now` differs from `before`
// (same size, 32-bit), top to bottom; none when the pictures are the same.
// Rows of change apart by a few unchanged rows go into separate rectangles
// (players on both halves of the field leave the middle out), at most
// kMaxTiles of them.
constexpr int kTileGap = 8;
constexpr int kMaxTiles = 8;
QList<QRect> changedTiles(const QImage &before, const QImage &now)
{
    const int w = now.width(), h = now.height();
    QList<QRect> tiles;
    int gap = kTileGap; // unchanged rows since the last changed one
    for (int y = 0; y < h; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(now.constScanLine(y));
        if (std::memcmp(a, b, std::size_t(w) * 4) == 0) {
            ++gap;
            continue;
        }
        int left = 0, right = w - 1;
        while (a[left] == b[left])
            ++left;
        while (a[right] == b[right])
            --right;
        const QRect row(left, y, right - left + 1, 1);
        if (gap >= kTileGap)
            tiles.append(row);
        else
            tiles.last() |= row;
        gap = 0;
    }
    // Too many: join the two neighbours closest to each other.
    while (tiles.size() > kMaxTiles) {
        qsizetype closest = 0;
        for (qsizetype i = 1; i + 1 < tiles.size(); ++i)
            if (tiles[i + 1].top() - tiles[i].bottom() < tiles[closest + 1].top() - tiles[closest].bottom())
                closest = i;
        tiles[closest] |= tiles[closest + 1];
        tiles.removeAt(closest + 1);
    }
    return tiles;
}

// Copies `area` of `from` into the same place of `to`.
void copyArea(const QImage &from, QImage &to, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to.scanLine(y) + area.left() * 4, from.constScanLine(y) + area.left() * 4,
                    std::size_t(area.width()) * 4);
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
    // Each picture is placed above the ones before it, so only the rectangles
    // in which it differs from the picture on screen need storing.
    QImage reduced;
    QImage onScreen;
    int depth = kFirstFrameDepth;
    const bool completed = produceFrames(animation, factor, [&](const FrameInfo &info, const QImage &image) {
        const QImage *picture = &image;
        QImage converted;
        if (factor == 1 && image.format() != QImage::Format_RGB32) {
            converted = image.convertToFormat(QImage::Format_RGB32);
            picture = &converted;
        }
        if (factor > 1) {
            if (reduced.isNull())
                reduced = QImage(SwfMovieWidth, SwfPictureHeight, QImage::Format_RGB32);
            halveImage(image, reduced, factor);
            picture = &reduced;
        }
        if (pictures > 0)
            showPending(false);
        QList<QRect> areas{picture->rect()};
        if (onScreen.isNull()) {
            onScreen = picture->copy();
        } else {
            areas = changedTiles(onScreen, *picture);
            for (const QRect &area : areas)
                copyArea(*picture, onScreen, area);
        }
        if (!areas.isEmpty()) {
            QList<SwfWriter::BitmapTile> tiles;
            for (const QRect &area : areas)
                tiles.append({movie.defineBitmap(area == picture->rect() ? *picture : picture->copy(area)), area});
            movie.place(movie.defineBitmapTiles(tiles), depth++, {0, 0});
        }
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
