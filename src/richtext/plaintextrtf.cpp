#include "richtext/plaintextrtf.h"

#include "richtext/cp1252.h"

#include <QStringList>

namespace pitchlore {

void appendRtfEscaped(QString &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x80) {
            out += c;
        } else {
            const int b = cp1252Byte(u);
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

QString plainTextToRtf(const QString &text, const QString &fontName, int fontSize)
{
    QString out;
    out.reserve(text.size() + 160);
    out += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss ");
    out += fontName;
    out += QStringLiteral(";}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs");
    out += QString::number(2 * fontSize);
    out += QLatin1Char(' ');

    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString &p : paragraphs) {
        appendRtfEscaped(out, p);
        out += QStringLiteral("\r\n\\par ");
    }
    out += QLatin1Char('}');
    return out;
}

} // namespace pitchlore
