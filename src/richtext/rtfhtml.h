#pragma once

#include <QString>

namespace pitchlore {

// A sequence text as an HTML fragment for the exported pages and HTML mail.
//
// RTF (text starting with "{\rtf1") goes through a single pass that knows
// the control words of the editor's dialect by substring and keeps a small
// formatting state, writing <font>, <b>, <i>, <u>, <strike>, <center>,
// <div align=right>, <li>, <sup>, <sub> and <br> as it goes; a plain text
// gets "<br>" for its line ends. The exact output is part of the pages.
//
// The text's own characters and the font names of its font table are
// escaped (&, <, >, ") so a text received from someone else cannot carry
// markup or script into a page; the tags the conversion writes are not. Escapes in the RTF (\'xx, \uN, \\, \{, \})
// become the characters they stand for instead of leaking into the page;
// characters outside Windows-1252 are written as numeric references so the
// fragment survives any page encoding.
QString createhtml_text(const QString &text);

// True when any control word the conversion acts on occurs in word.
bool check_function(const QString &word);

// Face name of font number + 1 (fontPlusOne) in the font table text;
// "Arial" when there is none.
QString get_font_string(const QString &fontTable, int fontPlusOne);
// "#RRGGBB" of the colour table entry index; "#000000" when there is none.
QString get_color_string(const QString &colorTable, int index);
// HTML font size of a size in half-points: half-points / 10 rounded, plus 1.
QString get_size_string(int halfPoints);
// Points of a size in half-points, rounded.
QString get_fontsize_string(int halfPoints);

// Number of consecutive fonts \f0, \f1, ... in a font table text.
int get_nr_fonts(const QString &fontTable);
// Number of ";" in a colour table text.
int get_nr_colors(const QString &colorTable);

// The text escaped for HTML as createhtml_text escapes the sequence text.
QString escapeHtmlText(const QString &text);

} // namespace pitchlore
