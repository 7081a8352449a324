#pragma once

#include "richtext/richtextmodel.h"

#include <QString>

namespace pitchlore {

// Writes a rich text in the editor's RTF dialect, the one the earlier
// Windows version's rich text control writes and the HTML conversion and
// string operations on sequence texts expect:
//   {\rtf1\ansi\deff0\deftab720{\fonttbl{\f0\fswiss Arial;}...}}CRLF
//   {\colortbl\red0\green0\blue0;...}CRLF
//   \deflang1033\pard\plain\f0\fs20 first paragraph CRLF\par second CRLF\par }
// Every paragraph ends with CR LF and "\par "; control words end with a space
// or a brace; paragraph words (\pard, \qc, \qr) are written where a
// paragraph's alignment or bullet differs from the one before; character
// words are written in full after \plain wherever the format changes, with
// \super, \sub and \nosupersub as words of their own. A bulleted paragraph
// starts with
//   {\pntext\f<s>\'B7\tab}{\*\pn\pnlvlblt\pnf<s>\pnindent0{\pntxtb\'B7}}
// where <s> is the Symbol font, which the font table then holds.
QString writeRtf(const RichText &text);

// True for the fonts whose characters are glyph codes rather than letters
// (Symbol, Wingdings, ...); the font table marks them with \fcharset2.
bool isSymbolFontName(const QString &name);

} // namespace pitchlore
