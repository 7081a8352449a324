#pragma once

#include "animation/videoexport.h"
#include "export/exportformat.h"
#include "store/tables.h"

namespace pitchlore {

// The HTML5 page that shows a play's video above the texts of its sequences:
// the header and play name as on the other pages, a <video> that loops
// muted with the first still as its poster, and the sequence texts. The
// video and its poster go into the page's image folder, named after the
// play's web name.

struct VideoPageTarget
{
    QString videoPath;  // the file the video is written to
    QString posterPath; // the poster picture (written with the page)
};

// Writes the page of the play loaded in `tables` (whose prepared animation
// makes the poster) and its poster (and the
// header pictures when options.header) and returns where the video belongs.
// Reads header, plainText, pageWidth, pngPictures, logoPath and video.size.
Result<VideoPageTarget> writeVideoPage(const Tables &tables, const Animation &animation, const QString &category,
                                       const QString &playName, const ExportOptions &options,
                                       VideoContainer container, const QString &pagePath);

// The page, then the video with options.video. The page is written first and
// stays when the video is cancelled or fails; the video is written whole or
// not at all.
Status exportVideoPage(const ExportSource &source, ExportOptions &options, VideoContainer container,
                       const QString &pagePath, const ExportProgress &progress = {});

// A sequence text's HTML with the presentational tags of the conversion
// (font, center, strike, align) written as HTML5 elements and styles, and
// its elements nested (list items in a list, no run crossing a block).
QString html5Fragment(const QString &html);

} // namespace pitchlore
