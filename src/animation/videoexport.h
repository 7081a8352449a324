#pragma once

#include "animation/animation.h"
#include "animation/frames.h"
#include "animation/gifexport.h"
#include "store/status.h"

#include <QSize>
#include <QString>

#include <optional>

namespace pitchlore {

// The containers a video is written in; the file's extension chooses.
enum class VideoContainer {
    Mp4,  // H.264, yuv420p, the index at the front so it streams
    WebM, // VP9, yuv420p
};

// The size of a video: the picture at scale 1, at scale 2, or at the largest
// scale whose picture fits 1920 x 1080.
enum class VideoSize { Normal, Double, FullHd };

// Quality as a constant rate factor of the H.264 scale: 0 is lossless-like,
// 51 the smallest file; WebM maps it onto VP9's 0..63.
constexpr int kMinVideoQuality = 0;
constexpr int kMaxVideoQuality = 51;
constexpr int kDefaultVideoQuality = 23;

struct VideoOptions
{
    FrameDelays delays;
    VideoSize size = VideoSize::Normal;
    int quality = kDefaultVideoQuality;
};

// The container for a file name by its extension (.mp4, .webm, any case);
// empty when it is neither.
std::optional<VideoContainer> videoContainerFor(const QString &path);

// The drawing scale of a size.
double videoScale(VideoSize size);
// The frame size in the file: the picture at the size's scale, each side
// rounded up to an even number (yuv420p halves both).
QSize videoFrameSize(VideoSize size);

// Reads "normal", "double" or "fullhd".
std::optional<VideoSize> videoSizeFromName(const QString &name);
QString videoSizeName(VideoSize size);

// Writes the animation as a video to `path`, the container chosen by its
// extension. Each picture of the animation is shown for its delay (variable
// timestamps in 1/100 s), so the video lasts the sum of the delays; the last
// picture is written once more 1/100 s before the end, for players that
// ignore the last frame's duration. The file
// is written as a temporary beside the target and renamed over it only when
// complete; cancelling (Code::Cancelled) or a failure leaves no file behind
// and an existing file as it was.
Status exportVideo(const Animation &animation, const QString &path, const VideoOptions &options,
                   const ExportProgress &progress = {}, const FrameShown &shown = {});

} // namespace pitchlore
