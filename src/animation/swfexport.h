#pragma once

#include "animation/animation.h"
#include "animation/frames.h"
#include "animation/gifexport.h"
#include "render/colour.h"
#include "store/status.h"

#include <QString>

namespace pitchlore {

// The bar colour offered before the coach has chosen one.
constexpr Colour DefaultPlayerBarColour = 10480548;

struct SwfOptions
{
    FrameDelays delays;
    // Frames drawn this many times larger and averaged down (8 when wanted,
    // 0 or 1: off). Comes back with the factor that could be had.
    int smoothing = 0;
    // The player bar with Play, Pause, Stop and Info under the picture.
    bool buttons = true;
    Colour barColour = DefaultPlayerBarColour;
    // The password that lets the movie be imported into an authoring tool
    // after all; empty: it cannot be.
    QString password;
    // The page Info opens in a new window; empty: no Info button.
    QString infoAddress;
};

// Movie geometry in pixels.
constexpr int SwfMovieWidth = 369;
constexpr int SwfPictureHeight = 465;
constexpr int SwfBarHeight = 30;
inline int swfMovieHeight(bool buttons) { return buttons ? SwfPictureHeight + SwfBarHeight : SwfPictureHeight; }

// Whole movie frames per second: the normal frame delay rounded, at least 1.
int swfFrameRate(const FrameDelays &delays);
// How many movie frames picture r of `count` shows: 1, the sketch, first or
// last delay in normal delays (the later rule wins), at least 1.
int swfDisplayCount(const FrameDelays &delays, const FrameInfo &frame, int r, int count);
// The frame Stop returns to, counted from 1: the last of the first picture's
// frames but one, or the first frame when it shows for fewer than 2.
int swfStopFrame(const FrameDelays &delays);
// The smoothing factor that can be had: 8, 4, 2 while the work picture fits
// in memory, else 0.
int availableSmoothing(int wanted);

inline const QString CreatingStreamText = QStringLiteral("Creating stream, please wait");

// Writes the animation as a Flash movie to `path`, replacing it only when
// everything was written; cancelling leaves no file and an existing one as it
// was.
Status exportSwf(const Animation &animation, const QString &path, SwfOptions &options,
                 const ExportProgress &progress = {}, const FrameShown &shown = {});

} // namespace pitchlore
