#pragma once

#include "animation/animation.h"
#include "export/exportformat.h"
#include "export/htmlpage.h"
#include "store/tables.h"

#include <functional>

namespace pitchlore {

// The web page that shows a play's animation above the texts of its
// sequences. The animation itself goes into the page's image folder as the
// play's web name + ".gif" (or ".swf" for a Flash movie).

// Where the page written at pagePath expects the animation of playName.
struct GifPageTarget
{
    QString animationPath; // the file the animation is written to
    QString animationSrc;  // how the page refers to it
};

// What differs between the pages of the animation kinds.
struct AnimationMarkup
{
    QString extension; // of the animation file, lower case
    // The lines that show the animation, given how the page refers to it.
    std::function<QStringList(const QString &src)> lines;
    // Lines after the footer (and files they need in the image folder).
    std::function<Status(HtmlText &, const PageImageFolder &)> beforeEnd;
};

// Writes the page of the play loaded in `tables` (its header pictures, when
// options.header, into the image folder) and returns where the animation
// belongs. Reads header, plainText, pageWidth, pngPictures and logoPath.
Result<GifPageTarget> writeAnimationPage(const Tables &tables, const QString &category, const QString &playName,
                                         const ExportOptions &options, const QString &pagePath,
                                         const AnimationMarkup &markup);
// The page of an animated GIF.
Result<GifPageTarget> writeGifPage(const Tables &tables, const QString &category, const QString &playName,
                                   const ExportOptions &options, const QString &pagePath);

// The page of the one play of `source`, then its animation into the file
// the page refers to. The page stays when the animation is cancelled or fails.
Status exportAnimationPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                           const std::function<Result<GifPageTarget>(const Tables &, const QString &play)> &writePage,
                           const std::function<Status(const Animation &, const QString &path)> &writeAnimation);

// The page, then the animation with options.gif. The page is written first and
// stays when the animation is cancelled or fails; the animation is written
// whole or not at all.
Status exportGifPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                     const ExportProgress &progress = {});

} // namespace pitchlore
