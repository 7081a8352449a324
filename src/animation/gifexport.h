#pragma once

#include "animation/animation.h"
#include "animation/frames.h"
#include "render/colour.h"
#include "store/status.h"

#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <vector>

namespace pitchlore {

// The colour that marks pixels unchanged since the previous frame of the same
// sequence; it is always palette index 0.
constexpr Colour KeyColour = makeColour(255, 127, 0);
// The export palette leaves room for this many colours.
constexpr int MaxPaletteColours = 254;

struct CountedColour
{
    Colour colour = 0;
    qint64 count = 0;
};

// Merges near colours until at most MaxPaletteColours remain: in rounds
// r = 1, 2, ... the list is sorted by count (highest first, stable), the first
// min(100, playColours + 10 r - 9) + 1 entries are kept and every later entry
// within squared RGB distance r^2 of a kept one is dropped.
QList<Colour> mergePalette(std::vector<CountedColour> colours, int playColours);

// The palette of an exported GIF: the key colour first, the colours of the
// play, and the colours of every still as it is exported, counted by pixels,
// merged down to MaxPaletteColours. Returns an empty list when `keepGoing`
// says stop (it is called after each still).
QList<Colour> exportPalette(const Animation &animation, const std::function<bool()> &keepGoing = {});

// Maps colours to the nearest palette entry by squared RGB distance: the
// first entry strictly nearer than any before it, starting from a distance of
// 30000 at index 0, so ties go to the lower index and a colour without an
// entry nearer than that gets index 0.
class NearestColour
{
public:
    explicit NearestColour(const QList<Colour> &palette);
    uchar indexOf(QRgb rgb);

private:
    std::vector<int> mRed, mGreen, mBlue;
    QHash<QRgb, uchar> mKnown;
};

struct GifOptions
{
    FrameDelays delays;
    // 0: loop for ever, 1: play once, t: play t times.
    int times = 0;
    // Frames after the first of a sequence store only what changed.
    bool transparent = true;
};

// Stages reported while exporting; the texts are shown as they are.
inline const QString InitializingText = QStringLiteral("Initializing...");
inline const QString SavingFramesText = QStringLiteral("Saving individual frames");
inline const QString CreatingAnimationText = QStringLiteral("Creating animation");

// Called with a stage text and the progress done / total within the export;
// returning false cancels.
using ExportProgress = std::function<bool(const QString &stage, int done, int total)>;

// Called with each picture of the animation as it is written, for a window
// that shows the export going on.
using FrameShown = std::function<void(const QImage &)>;

// Writes the animation as an animated GIF of 369 x 465 pixels to `path`,
// replacing it only when everything was written. Cancelling (Code::Cancelled)
// leaves no file behind and an existing file as it was.
Status exportGif(const Animation &animation, const QString &path, const GifOptions &options,
                 const ExportProgress &progress = {}, const FrameShown &shown = {});

} // namespace pitchlore
