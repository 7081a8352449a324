#pragma once

#include "export/exportformat.h"

namespace pitchlore {

// Writes the source as a web page at path: one play, or a category on one
// page (contents with anchors and "Top" links) or one page per play beside an
// index page at path. Pictures go to the image folder beside the page (the
// page's own folder when that cannot be created): 332 x 418 pixels at scale
// 0.9, PNG or JPEG after options.pngPictures, the header's logo and line.
// Everything is first written to a staging folder beside the page and put in
// place only at the end, so a cancelled or failed export leaves no page and
// no picture behind.
//
// Progress (stage text = the play being written): one page counts plays (or
// source.categorySize when larger, as in play mode) + 1,
// 1 after the header and i + 2 while play i is written; one page per play
// counts i + 1.
Status exportHtml(const ExportSource &source, ExportOptions &options, const QString &path,
                  const ExportProgress &progress = {});

} // namespace pitchlore
