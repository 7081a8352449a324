#pragma once

#include "richtext/richtextmodel.h"

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

class QTextDocument;

namespace pitchlore {

// Between the rich text model and QTextDocument, the document behind the
// sequence text editor and the rich text printed in reports.

// Replaces the content of doc. Bulleted paragraphs that follow each other
// share one disc list.
void setDocumentRichText(QTextDocument *doc, const RichText &text);

// The model of doc. A line break inside a block becomes a paragraph break
// (the editor's dialect knows paragraphs only); embedded objects are dropped.
RichText documentRichText(const QTextDocument &doc);

// Shortcuts: RTF source into doc (plain text when it is not RTF, in base),
// and doc as RTF in the editor's dialect.
void readRtfIntoDocument(QTextDocument *doc, const QString &text, const RunFormat &base = RunFormat());
QString documentToRtf(const QTextDocument &doc);

QTextCharFormat charFormatOf(const RunFormat &format);
// Attributes the format leaves unset come from font.
RunFormat runFormatOf(const QTextCharFormat &format, const QFont &font);

} // namespace pitchlore
