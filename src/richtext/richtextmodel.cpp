#include "richtext/richtextmodel.h"

namespace pitchlore {

QString RichParagraph::text() const
{
    QString out;
    for (const RichRun &run : runs)
        out += run.text;
    return out;
}

QString RichText::plainText() const
{
    QString out;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        // A line break inside a paragraph reads as a paragraph break in plain text.
        QString text = paragraphs[i].text();
        text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
        out += text;
    }
    return out;
}

} // namespace pitchlore
