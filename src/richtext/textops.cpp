/*
 * Edits sequence texts and their HTML form by matching literal strings, without parsing either.
 * The functions share no state and don't call one another; each returns an edited string and
 * leaves the caller's untouched. Matches are case-sensitive and exact to the blank, so within a
 * function the order of the replacements often decides the result.
 */
#include "richtext/textops.h"

#include <QList>

namespace pitchlore {

// Each step prepares the next: the line ends go so that the brace is last, then the blanks shrink
// to one so that the seven characters of CR LF "\par " can match. "a", two such paragraph ends and
// "}" thus become "a}".
QString remove_enter(QString t)
{
    while (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    if (t.endsWith(QLatin1String(" }"))) {
        t.chop(1);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        t += QLatin1String(" }");
    }
    if (t.endsWith(QLatin1Char('}'))) {
        t.chop(1);
        while (t.endsWith(QLatin1String("\r\n\\par ")))
            t.chop(7);
        t += QLatin1Char('}');
    }
    return t;
}

QString stripBulletMarkers(QString t)
{
    for (int f = 0; f <= 20; ++f) {
        const QString marker = QStringLiteral("{\\pntext\\f") + QString::number(f) + QStringLiteral("\\'B7\\tab}");
        // The longest form goes first. The next replacement would otherwise take its front part
        // and leave "\'b7\tab" behind as text.
        t.replace(marker + QStringLiteral("\\pard\\'b7\\tab"), QStringLiteral("\\pard"));
        t.replace(marker + QStringLiteral("\\pard"), QStringLiteral("\\pard"));
        t.replace(marker + QStringLiteral("}"), QStringLiteral("}"));
    }
    return t;
}

QString bulletsForPrint(QString t)
{
    // Both group patterns contain "\'B7" themselves, so they must be handled before the general
    // replacement after the loop, which would break them up. The marker's substitute holds no such
    // code and passes through it unchanged.
    for (int f = 0; f <= 20; ++f) {
        const QString n = QString::number(f);
        t.remove(QStringLiteral("{\\*\\pn\\pnlvlblt\\pnf") + n + QStringLiteral("\\pnindent0{\\pntxtb\\'B7}}"));
        t.replace(QStringLiteral("{\\pntext\\f") + n + QStringLiteral("\\'B7\\tab}"), QStringLiteral("{\\fs24\\bullet\\tab}"));
    }
    // With its delimiter, so that a letter after it is not read as part of the word.
    t.replace(QStringLiteral("\\'B7"), QStringLiteral("\\bullet "));
    return t;
}

QString replace_text(QString text, const QString &word, const QString &replacement)
{
    // With an empty word the patterns would be a bare backslash and a bare space, and the
    // replacement would be inserted before each of them.
    if (word.isEmpty())
        return text;
    text.replace(word + QLatin1Char('\\'), replacement + QLatin1Char('\\'));
    text.replace(word + QLatin1Char(' '), replacement + QLatin1Char(' '));
    return text;
}

QString replace_text2(QString text, const QString &pattern, const QString &replacement)
{
    if (pattern.isEmpty())
        return text;
    if (replacement.contains(pattern))
        return text.replace(pattern, replacement);
    // Example: deleting "ab" from "aabb" finds it at 1 and leaves "ab". The search resumes at 1 -
    // 2 + 1 = 0, finds the newly formed pair and leaves nothing.
    qsizetype at = text.indexOf(pattern);
    while (at >= 0) {
        text.replace(at, pattern.size(), replacement);
        // A new occurrence can only start shortly before the replaced spot;
        // the text before that holds none.
        at = text.indexOf(pattern, std::max<qsizetype>(0, at - pattern.size() + 1));
    }
    return text;
}

QString remove_blanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString remove_br(QString text)
{
    while (text.endsWith(QLatin1String("<br>")))
        text.chop(4);
    return text;
}

QString replace_blanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char(' ')) {
            out += text[i++];
            continue;
        }
        qsizetype n = 0;
        while (i < text.size() && text[i] == QLatin1Char(' ')) {
            ++n;
            ++i;
        }
        // The first blank stays ordinary, so a line can still break there: three blanks become "
        // &nbsp;&nbsp;".
        out += QLatin1Char(' ');
        for (qsizetype k = 1; k < n; ++k)
            out += QLatin1String("&nbsp;");
    }
    return out;
}

// Each opening tag marks the nearest closing tag after it, and unmarked ones are removed. In
// "x</b><b>y</b>" the opening tag at 5 marks the closing tag at 9, so the one at 1 goes.
QString remove_crap(const QString &text, const QString &closingTag)
{
    if (closingTag.isEmpty())
        return text;
    QString opening = closingTag;
    const qsizetype slash = opening.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        opening.remove(slash, 1);

    QList<qsizetype> closings;
    for (qsizetype p = text.indexOf(closingTag); p >= 0 && closings.size() < 100;
         p = text.indexOf(closingTag, p + closingTag.size()))
        closings.append(p);
    if (closings.isEmpty())
        return text;

    QList<bool> matched(closings.size(), false);
    // A closing tag of just "/" leaves an empty opening tag, whose search would find the same
    // position forever.
    if (!opening.isEmpty()) {
        for (qsizetype o = text.indexOf(opening); o >= 0; o = text.indexOf(opening, o + opening.size())) {
            for (qsizetype i = 0; i < closings.size(); ++i) {
                if (closings[i] > o) {
                    matched[i] = true;
                    break;
                }
            }
        }
    }
    QString out = text;
    // Removing from the back keeps the positions still to be visited valid.
    for (qsizetype i = closings.size() - 1; i >= 0; --i) {
        if (!matched[i])
            out.remove(closings[i], closingTag.size());
    }
    return out;
}

} // namespace pitchlore
