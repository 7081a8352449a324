#pragma once

#include <QString>

namespace pitchlore {

// File-name forms of play and category names for exported pages.
// web_name: lower case, spaces as "_", and none of ! # $ % & ( ) * , / : < > \ ^ | @.
QString web_name(const QString &text);
// The same, keeping the spaces.
QString safe_name(const QString &text);

// The folder the pictures of a page go to: the page's path without its
// extension, with a trailing "/" (out/corner_kick.html -> out/corner_kick/).
QString htmlImageFolder(const QString &pagePath);

// The anchor of a play in a category page (and the base name of its own page
// when a category is written one page per play).
QString playAnchor(const QString &category, const QString &play);

} // namespace pitchlore
