#include "richtext/plaintextrtf.h"

#include "richtext/cp1252.h"
#include "richtext/richtextmodel.h"
#include "richtext/rtfwriter.h"

#include <QStringList>

namespace pitchlore {

void appendRtfEscaped(QString &out, QStringView text, bool symbolFont)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            // Other control characters would be dropped by a reader as
            // layout; the escape keeps them.
            out += QStringLiteral("\\'%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else if (u < 0x80) {
            out += c;
        } else {
            // In a symbol font the byte is the glyph code itself.
            const int b = symbolFont ? (u <= 0xFF ? int(u) : -1) : cp1252Byte(u);
            if (b >= 0) {
                out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
            } else {
                // RTF's \u takes a signed 16-bit value; '?' is the fallback
                // character for readers without Unicode.
                out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
            }
        }
    }
}

RichText plainTextToRichText(const QString &text, const QString &fontName, int fontSize)
{
    RunFormat format;
    format.fontName = fontName;
    format.halfPoints = 2 * fontSize;
    return plainTextToRichText(text, format);
}

RichText plainTextToRichText(const QString &text, const RunFormat &format)
{
    RichText rich;
    rich.defaultFormat = format;

    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString &p : paragraphs) {
        RichParagraph para;
        para.markFormat = rich.defaultFormat;
        if (!p.isEmpty())
            para.runs.append(RichRun{p, rich.defaultFormat});
        rich.paragraphs.append(para);
    }
    return rich;
}

QString plainTextToRtf(const QString &text, const QString &fontName, int fontSize)
{
    return writeRtf(plainTextToRichText(text, fontName, fontSize));
}

} // namespace pitchlore
