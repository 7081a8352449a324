#pragma once

#include "export/exportformat.h"
#include "store/tables.h"

namespace pitchlore {

// The web page that shows a play's animation above the texts of its
// sequences. The animation itself goes into the page's image folder as the
// play's web name + ".gif".

// Where the page written at pagePath expects the animation of playName.
struct GifPageTarget
{
    QString animationPath; // the file the animation is written to
    QString animationSrc;  // how the page refers to it
};

// Writes the page of the play loaded in `tables` (its header pictures, when
// options.header, into the image folder) and returns where the animation
// belongs. Reads header, plainText, pageWidth, pngPictures and logoPath.
Result<GifPageTarget> writeGifPage(const Tables &tables, const QString &category, const QString &playName,
                                   const ExportOptions &options, const QString &pagePath);

// The page, then the animation with options.gif. The page is written first and
// stays when the animation is cancelled or fails; the animation is written
// whole or not at all.
Status exportGifPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                     const ExportProgress &progress = {});

} // namespace pitchlore
