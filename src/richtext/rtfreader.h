#pragma once

#include "richtext/richtextmodel.h"

#include <QString>
#include <QStringView>

namespace pitchlore {

// True when text is RTF source (starts with "{\rtf").
bool isRtf(QStringView text);

// Reads RTF source as written by the sequence text editor and by the rich
// text control of the earlier Windows version: font table with charsets,
// colour table, character formatting, alignment, bullets, super- and
// subscript, paragraph and line breaks, tabs, 8-bit and Unicode escapes.
// Destinations it does not know (style sheets, pictures, {\*...} groups) are
// skipped and unknown control words ignored. Malformed input never fails: the
// reader takes what it can and always ends in time proportional to the input.
//
// base gives the font and size of text whose RTF names none.
RichText parseRtf(QStringView rtf, const RunFormat &base = RunFormat());

// The plain text of a sequence text: paragraphs separated by CR LF, bullets
// and formatting dropped. A text that is not RTF is returned unchanged.
QString rtfToPlainText(const QString &text);

} // namespace pitchlore
