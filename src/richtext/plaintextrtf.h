#pragma once

#include "richtext/richtextmodel.h"

#include <QString>
#include <QStringView>

namespace pitchlore {

// A plain text as rich text in the editor's RTF dialect (the same writer as
// every other sequence text, so the two cannot drift apart):
//   {\rtf1\ansi\deff0\deftab720{\fonttbl{\f0\fswiss <font>;}}CRLF
//   {\colortbl\red0\green0\blue0;}CRLF
//   \deflang1033\pard\plain\f0\fs<2*size> <paragraph>CRLF\par ...}
// Paragraphs are split at CR LF, a lone CR or a lone LF. Backslash and braces
// are escaped, a tab becomes \tab; characters above 127 are written as \'xx
// when Windows-1252 has them and as \uN? otherwise, so nothing is lost.
QString plainTextToRtf(const QString &text, const QString &fontName, int fontSize);

// The same text as paragraphs of one format.
RichText plainTextToRichText(const QString &text, const QString &fontName, int fontSize);
RichText plainTextToRichText(const QString &text, const RunFormat &format);

// Appends the RTF form of literal text (escapes and 8-bit characters as above).
// Text in a symbol font (\fcharset2) holds glyph codes: its 8-bit characters
// are written as their Latin-1 codes instead.
void appendRtfEscaped(QString &out, QStringView text, bool symbolFont = false);

} // namespace pitchlore
