#pragma once

#include "animation/swfexport.h"
#include "export/gifpage.h"

namespace pitchlore {

// The Flash player's download and information addresses the page names.
extern const QString FlashPlayerDownload;
extern const QString FlashPlayerPage;

// The file beside the movie that makes older browsers start the movie without
// a click: it rewrites every object tag in place.
inline const QString FlashScriptName = QStringLiteral("ieflash.js");
QByteArray flashScript();

// The page of a Flash movie: an object tag with an embed tag inside, as high
// as the movie (with or without the player bar), and the script line after
// the footer; writes the script into the image folder.
Result<GifPageTarget> writeFlashPage(const Tables &tables, const QString &category, const QString &playName,
                                     const ExportOptions &options, const QString &pagePath, bool buttons);

// The page, then the movie with options.swf; the page stays when the movie
// is cancelled or fails.
Status exportFlashPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                       const ExportProgress &progress = {});

} // namespace pitchlore
