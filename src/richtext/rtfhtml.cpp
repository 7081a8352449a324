/*
 * Turns RTF into HTML by working on the text itself, without building a document model.
 * createhtml_text cuts out the font and colour tables, decodes character escapes, then walks the
 * rest from one group of control words to the next. Plain text goes out escaped, while each known
 * group goes to a Converter, which updates its format state and appends the tags for what changed.
 * Clean-up passes over the finished HTML follow, and the guarded characters are put back after
 * them. Input that does not start as RTF is only escaped and given line breaks.
 */
#include "richtext/rtfhtml.h"

#include "richtext/cp1252.h"
#include "richtext/textops.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pitchlore {

namespace {

// Literal backslashes and braces of the text wait in these private-use
// characters while the conversion deletes the RTF's own braces.
constexpr char16_t kBackslash = 0xE000;
// escapeHtmlText passes the range from kBackslash to kCloseBrace through unchanged, so the three
// codes must stay adjacent and in this order.
constexpr char16_t kOpenBrace = 0xE001;
constexpr char16_t kCloseBrace = 0xE002;

const char *const kClosingTags[] = {"</strike>", "</u>", "</i>", "</b>", "</li>", "</center>"};

int roundHalfEven(double v)
{
    return int(std::rint(v)); // the default rounding mode rounds halves to even
}

// The formatting in force at one point of the text. Converter holds two of these and writes tags
// from their differences.
struct FormatState
{
    // One more than the N of \fN. 0 means no font was chosen yet, and get_font_string answers that
    // with Arial.
    int font = 0;
    // In half-points, as \fs gives it.
    int size = 0;
    // Position in the colour table, counting the entries between semicolons from 0.
    int colour = 0;
    bool centred = false;
    bool right = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool superscript = false;
    bool subscript = false;
};

// Takes ASCII digits only and returns -1 for anything else, which callers use to tell a real \'xx
// from other text.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Left bare, a literal backslash would look like the start of a control word to the scan in
// createhtml_text.
QChar guarded(QChar c)
{
    switch (c.unicode()) {
    case '\\': return QChar(kBackslash);
    case '{': return QChar(kOpenBrace);
    case '}': return QChar(kCloseBrace);
    default: return c;
    }
}

// \'xx (Windows-1252), \uN with its fallback character, and the escaped
// backslash and braces become the characters they stand for.
QString decodeEscapes(const QString &t)
{
    QString out;
    out.reserve(t.size());
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto skipFallback = [&]() {
        if (i < n && t[i] == QLatin1Char(' '))
            ++i;
        if (i + 3 < n && t[i] == QLatin1Char('\\') && t[i + 1] == QLatin1Char('\'') && hexDigit(t[i + 2]) >= 0
            && hexDigit(t[i + 3]) >= 0)
            i += 4;
        else if (i < n && t[i] != QLatin1Char('\\') && t[i] != QLatin1Char('{') && t[i] != QLatin1Char('}'))
            ++i;
    };
    while (i < n) {
        const QChar c = t[i];
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        const QChar d = t[i + 1];
        // Takes both characters at once. In an escaped backslash followed by "par", the second
        // backslash must not start a \par.
        if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
            out += guarded(d);
            i += 2;
        } else if (d == QLatin1Char('\'') && i + 3 < n && hexDigit(t[i + 2]) >= 0 && hexDigit(t[i + 3]) >= 0) {
            // \'80 gives 8 * 16 + 0 = 128, which the code page decodes to the euro sign.
            const char byte = char(hexDigit(t[i + 2]) * 16 + hexDigit(t[i + 3]));
            out += guarded(fromCp1252(&byte, 1).at(0));
            i += 4;
        } else if (d == QLatin1Char('u')
                   && ((i + 2 < n && t[i + 2].isDigit())
                       || (i + 3 < n && t[i + 2] == QLatin1Char('-') && t[i + 3].isDigit()))) {
            qsizetype j = i + 2;
            const bool negative = t[j] == QLatin1Char('-');
            if (negative)
                ++j;
            qint64 v = 0;
            while (j < n && t[j].isDigit() && t[j].unicode() < 0x80) {
                // Growth stops once the value has seven digits, which rules out overflow, while
                // the remaining digits are still consumed.
                if (v < 1000000)
                    v = v * 10 + (t[j].unicode() - '0');
                ++j;
            }
            if (negative)
                v = -v;
            if (v < 0)
                v += 65536;
            i = j;
            // A number outside 16 bits yields no character, but its fallback is skipped all the
            // same.
            if (v >= 0 && v <= 0xFFFF)
                out += guarded(QChar(char16_t(v)));
            skipFallback();
        } else {
            // Copies just the backslash of a control word; its letters follow as ordinary
            // characters in the next rounds.
            out += c;
            ++i;
        }
    }
    return out;
}

QString restoreGuarded(QString s)
{
    s.replace(QChar(kBackslash), QLatin1Char('\\'));
    s.replace(QChar(kOpenBrace), QLatin1Char('{'));
    s.replace(QChar(kCloseBrace), QLatin1Char('}'));
    return s;
}

// Cuts from start to the first following end (inclusive); to the end of the
// text when end is missing. Returns what was cut.
QString cutTable(QString &text, const QString &start, const QString &end)
{
    const qsizetype from = text.indexOf(start);
    if (from < 0)
        return QString();
    const qsizetype to = text.indexOf(end, from + start.size());
    // The end mark stays part of the returned table. The lookups need its semicolon, which closes
    // the last font name and counts as a colour entry.
    const qsizetype stop = to < 0 ? text.size() : to + end.size();
    const QString table = text.mid(from, stop - from);
    text.remove(from, stop - from);
    return table;
}

void cutStylesheet(QString &text)
{
    const QString word = QStringLiteral("\\stylesheet");
    const qsizetype from = text.indexOf(word);
    if (from < 0)
        return;
    // The word stands inside its own opening brace, so the brace that closes the style sheet is
    // the one met at depth 0. Nested style groups raise and lower the depth. The outer pair of
    // braces stays in the text and goes when createhtml_text deletes braces.
    int depth = 0;
    qsizetype i = from + word.size();
    const qsizetype limit = from + 10000;
    for (; i < text.size(); ++i) {
        if (i >= limit)
            return; // too long to be a style sheet: leave the text alone
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    text.remove(from, i - from);
}

// Follows the formatting through the groups of one text. interpret reads a group into mCur, and
// emitTags compares that with mPrev, the state the output already reflects. The caller appends the
// text between groups to out() itself, so text and tags must be added in source order.
class Converter
{
public:
    Converter(const QString &fontTable, const QString &colorTable)
        : mFontTable(fontTable), mColorTable(colorTable), mNrFonts(get_nr_fonts(fontTable)),
          mNrColors(get_nr_colors(colorTable))
    {
    }

    QString &out() { return mOut; }
    const FormatState &state() const { return mCur; }

    // Works on its own copy of the group and removes words as it recognises them. The order
    // matters, because many words begin with the letters of a shorter one and would be found again
    // by that search.
    void interpret(QString g)
    {
        // 1. bullet text: a list item; the rest of the group is its bullet
        qsizetype k = g.indexOf(QLatin1String("\\pntext"));
        if (k >= 0) {
            mOut += QLatin1String("<li>");
            g.truncate(k);
        }
        if (g.contains(QLatin1String("\\plain"))) {
            g.remove(QLatin1String("\\plain"));
            // Clears the styles before the counts at the end, so \plain\b ends up bold. Font, size
            // and colour stay.
            mCur.bold = mCur.italic = mCur.underline = mCur.strike = false;
        }
        // Must be gone before \par is counted, or each \pard would add a line break.
        if (g.contains(QLatin1String("\\pard"))) {
            g.remove(QLatin1String("\\pard"));
            // Takes back an item tag that nothing has followed yet.
            if (mOut.endsWith(QLatin1String("<li>")))
                mOut.chop(4);
            mCur.centred = mCur.right = false;
        }
        const qsizetype pars = g.count(QLatin1String("\\par"));
        g.remove(QLatin1String("\\par"));
        for (qsizetype i = 0; i < pars; ++i)
            mOut += QLatin1String("<br>");
        if (g.contains(QLatin1String("\\qc"))) {
            g.remove(QLatin1String("\\qc"));
            mCur.centred = true;
        }
        if (g.contains(QLatin1String("\\qr"))) {
            g.remove(QLatin1String("\\qr"));
            mCur.right = true;
        }
        // Removes each \fs with its digits, and the last one wins: \fs20\fs24 gives 24. The limit
        // keeps the value at nine digits, within an int.
        for (k = g.indexOf(QLatin1String("\\fs")); k >= 0; k = g.indexOf(QLatin1String("\\fs"))) {
            qsizetype j = k + 3;
            int v = 0;
            while (j < g.size() && g[j] >= QLatin1Char('0') && g[j] <= QLatin1Char('9')) {
                if (v < 100000000)
                    v = v * 10 + (g[j].unicode() - '0');
                ++j;
            }
            mCur.size = v;
            g.remove(k, j - k);
        }
        // The search for \f1 also finds \f12. Since the numbers rise, the later match on 12
        // overrides it when the table has that many fonts.
        for (int n = 0; n < mNrFonts; ++n) {
            if (g.contains(QLatin1String("\\f") + QString::number(n))) {
                mCur.font = n + 1;
                // A new font resets the colour. Colours are looked up afterwards, so a \cf in the
                // same group still takes effect.
                mCur.colour = 0;
            }
        }
        for (int n = 0; n <= mNrColors; ++n) {
            if (g.contains(QLatin1String("\\cf") + QString::number(n)))
                mCur.colour = n;
        }
        // Paragraph, font, size and colour words have been read from the whole group by now, so
        // cutting it here affects only what the steps below look for.
        k = g.indexOf(QLatin1String("\\sub"));
        if (k >= 0) {
            mOut += QLatin1String("<sub>");
            mCur.subscript = true;
            g.truncate(k);
        }
        k = g.indexOf(QLatin1String("\\super"));
        if (k >= 0) {
            mOut += QLatin1String("<sup>");
            mCur.superscript = true;
            g.truncate(k);
        }
        k = g.indexOf(QLatin1String("\\nosupersub"));
        if (k >= 0) {
            // mPrev tells which element an earlier group opened, and so which one to close.
            if (mPrev.superscript)
                mOut += QLatin1String("</sup>");
            if (mPrev.subscript)
                mOut += QLatin1String("</sub>");
            mCur.superscript = mCur.subscript = false;
            g.truncate(k);
        }
        // Words that would otherwise be taken for \b, \i and the like.
        for (const char *w : {"\\scaps0", "\\scaps", "\\caps0", "\\caps", "\\embo0", "\\embo", "\\impr0", "\\intbl",
                              "\\impr", "\\outl0", "\\outl", "\\shad0", "\\shad"})
            g.remove(QLatin1String(w));
        // The word for "off" contains the word for "on", so count removes it first. All longer
        // words starting with \b or \i that matter must have been removed above.
        count(g, "\\b0", "\\b", mCur.bold);
        count(g, "\\i0", "\\i", mCur.italic);
        count(g, "\\ulnone", "\\ul", mCur.underline);
        count(g, "\\strike0", "\\strike", mCur.strike);
        emitTags();
    }

private:
    // Compares how often a style is switched on and off in the group. With \b0 once and \b twice
    // the flag is set; equal numbers, zero included, leave it as it was.
    static void count(QString &g, const char *off, const char *on, bool &flag)
    {
        const qsizetype offs = g.count(QLatin1String(off));
        g.remove(QLatin1String(off));
        const qsizetype ons = g.count(QLatin1String(on));
        g.remove(QLatin1String(on));
        if (ons > offs)
            flag = true;
        else if (offs > ons)
            flag = false;
    }

    // Pairs a flag with its tags. The member pointer lets one loop read the same flag in both mCur
    // and mPrev.
    struct Style
    {
        bool FormatState::*flag;
        const char *open;
        const char *close;
    };
    static constexpr Style kBold{&FormatState::bold, "<b>", "</b>"};
    static constexpr Style kItalic{&FormatState::italic, "<i>", "</i>"};
    static constexpr Style kUnderline{&FormatState::underline, "<u>", "</u>"};
    static constexpr Style kStrike{&FormatState::strike, "<strike>", "</strike>"};

    // Closes bold, underline, italic and strike that stay on, so that a tag
    // written next does not cross them.
    void closeOpenStyles()
    {
        for (const Style &s : {kBold, kUnderline, kItalic, kStrike}) {
            if (mCur.*s.flag && mPrev.*s.flag) {
                mOut += QLatin1String(s.close);
                // Marks the style as not written, which makes the last loop of emitTags open it
                // again after the new tag.
                mPrev.*s.flag = false;
            }
        }
    }

    // Closes what ended, then changes alignment, then the font, and opens styles last so that they
    // sit inside the font element. If bold stays on while the size goes from 20 to 24, the output
    // is </b>, the new font tag, and <b>.
    void emitTags()
    {
        for (const Style &s : {kBold, kItalic, kUnderline, kStrike}) {
            if (mPrev.*s.flag && !(mCur.*s.flag))
                mOut += QLatin1String(s.close);
        }
        bool forceFont = false;
        if (mCur.centred != mPrev.centred || mCur.right != mPrev.right) {
            closeOpenStyles();
            // The font tag is repeated inside the new alignment even when font, size and colour
            // are unchanged.
            forceFont = true;
        }
        if (mPrev.centred && !mCur.centred)
            mOut += QLatin1String("</center>");
        if (mPrev.right && !mCur.right)
            mOut += QLatin1String("</div>");
        if (!mPrev.centred && mCur.centred)
            mOut += QLatin1String("<center>");
        if (!mPrev.right && mCur.right)
            mOut += QLatin1String("<div align=right>");
        if (forceFont || mCur.font != mPrev.font || mCur.size != mPrev.size || mCur.colour != mPrev.colour) {
            closeOpenStyles();
            // The face comes from the text's font table: as foreign as the text.
            mOut += QLatin1String("<font face=\"") + escapeHtmlText(get_font_string(mFontTable, mCur.font))
                    + QLatin1String("\" color=") + get_color_string(mColorTable, mCur.colour)
                    + QLatin1String(" size=") + get_size_string(mCur.size)
                    + QLatin1String(" style=\"font-size: ") + get_fontsize_string(mCur.size)
                    + QLatin1String("pt\">");
        }
        for (const Style &s : {kBold, kItalic, kUnderline, kStrike}) {
            if (mCur.*s.flag && !(mPrev.*s.flag))
                mOut += QLatin1String(s.open);
        }
        // Also carries over the sub- and superscript flags, which the next \nosupersub reads from
        // mPrev.
        mPrev = mCur;
    }

    QString mOut;
    QString mFontTable;
    QString mColorTable;
    int mNrFonts;
    int mNrColors;
    FormatState mCur;
    // What the tags written so far stand for; closeOpenStyles may clear flags in it ahead of time.
    FormatState mPrev;
};

} // namespace

// Apart from the three guard characters, the result holds only characters Windows-1252 has; others
// become numeric references. A surrogate pair makes one reference: U+1F600 is written as
// &#128512;.
QString escapeHtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
                ++i;
            } else if (u >= 0x80 && (u < kBackslash || u > kCloseBrace) && cp1252Byte(u) < 0) {
                out += QStringLiteral("&#%1;").arg(int(u));
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Tells whether a known word occurs anywhere in the group; if none does, createhtml_text prints
// the group as text. Short entries match by prefix, so \fi360 is accepted through \f. A word
// accepted here without a case in interpret, such as \lang, leaves no trace in the output.
bool check_function(const QString &word)
{
    static const char *const kWords[] = {
        "\\nosupersub", "\\pnindent", "\\pnlvlblt", "\\strike0", "\\pntext", "\\pntxtb", "\\scaps0", "\\strike",
        "\\ulnone", "\\caps0", "\\embo0", "\\intbl", "\\impr0", "\\outl0", "\\plain", "\\scaps", "\\shad0",
        "\\super", "\\lang", "\\outl", "\\pard", "\\shad", "\\caps", "\\embo", "\\impr", "\\par", "\\pnf",
        "\\sub", "\\tab", "\\b0", "\\i0", "\\cf", "\\fs", "\\ul", "\\qc", "\\qr", "\\b", "\\i", "\\f", "\\s",
    };
    for (const char *w : kWords) {
        if (word.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

QString get_font_string(const QString &fontTable, int fontPlusOne)
{
    const QString fallback = QStringLiteral("Arial");
    if (fontPlusOne <= 0)
        return fallback;
    // The closing backslash in the search keeps \f1 from matching \f10. In \f0\fswiss Arial; the
    // name runs from the first blank to the semicolon.
    const qsizetype at = fontTable.indexOf(QLatin1String("\\f") + QString::number(fontPlusOne - 1) + QLatin1Char('\\'));
    if (at < 0)
        return fallback;
    const qsizetype space = fontTable.indexOf(QLatin1Char(' '), at);
    if (space < 0 || space - at > 10000)
        return fallback;
    const qsizetype semi = fontTable.indexOf(QLatin1Char(';'), space + 1);
    if (semi < 0 || semi - space > 10000)
        return fallback;
    return fontTable.mid(space + 1, semi - space - 1);
}

// An entry without components, such as an empty first one, gives black, as do an index outside the
// table and a number that cannot be read. The entry \red255\green0\blue0 gives #FF0000.
QString get_color_string(const QString &colorTable, int index)
{
    const QString black = QStringLiteral("#000000");
    const QStringList entries = colorTable.split(QLatin1Char(';'));
    if (index < 0 || index >= entries.size())
        return black;
    const QString &entry = entries[index];
    int rgb[3] = {0, 0, 0};
    const char *const names[3] = {"\\red", "\\green", "\\blue"};
    for (int c = 0; c < 3; ++c) {
        const qsizetype at = entry.indexOf(QLatin1String(names[c]));
        if (at < 0)
            continue;
        const qsizetype from = at + qsizetype(qstrlen(names[c]));
        const qsizetype end = entry.indexOf(QLatin1Char('\\'), from);
        bool ok = false;
        // A length of -1 takes the rest of the entry, for a component that no further backslash
        // follows.
        const int v = entry.mid(from, end < 0 ? -1 : end - from).trimmed().toInt(&ok);
        if (!ok)
            return black;
        rgb[c] = std::clamp(v, 0, 255);
    }
    return QStringLiteral("#%1%2%3")
        .arg(rgb[0], 2, 16, QLatin1Char('0'))
        .arg(rgb[1], 2, 16, QLatin1Char('0'))
        .arg(rgb[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Maps to the scale of the HTML size attribute: 20 half-points give 2 + 1 = 3. Halves round to
// even, so 25 gives 2 + 1 = 3 and 35 gives 4 + 1 = 5.
QString get_size_string(int halfPoints)
{
    return QString::number(roundHalfEven(halfPoints / 10.0) + 1);
}

QString get_fontsize_string(int halfPoints)
{
    // Whole points only, with halves to even: 21 half-points give 10, 23 give 12.
    return QString::number(roundHalfEven(halfPoints / 2.0));
}

// Counts upwards from \f0 and stops at the first number missing. A table with \f0, \f1 and \f3
// gives 2, and interpret then does not look for \f3.
int get_nr_fonts(const QString &fontTable)
{
    int n = 0;
    while (fontTable.contains(QLatin1String("\\f") + QString::number(n)))
        ++n;
    return n;
}

int get_nr_colors(const QString &colorTable)
{
    return int(colorTable.count(QLatin1Char(';')));
}

QString createhtml_text(const QString &input)
{
    if (!input.startsWith(QLatin1String("{\\rtf1"))) {
        // Escaping comes first, as it would otherwise turn the inserted <br> into visible text.
        QString t = escapeHtmlText(input);
        t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        for (const char *tag : kClosingTags)
            t = remove_crap(t, QLatin1String(tag));
        return remove_br(t);
    }

    QString text = input;
    // The tables leave the text before the scan, which would take their control words for
    // formatting and their font names for text.
    const QString fontTable = cutTable(text, QStringLiteral("{\\fonttbl"), QStringLiteral(";}}"));
    const QString colorTable = cutTable(text, QStringLiteral("{\\colortbl"), QStringLiteral(";}"));
    cutStylesheet(text);
    const qsizetype crlf = text.indexOf(QLatin1String("\r\n"));
    // Drops the rest of the header, up to the first line break. In the editor's dialect the breaks
    // after the two cut tables now stand together, and the loop below removes both, with lead
    // ending at 4.
    if (crlf > 0)
        text.remove(0, crlf);
    qsizetype lead = 0;
    while (text.mid(lead, 2) == QLatin1String("\r\n"))
        lead += 2;
    text.remove(0, lead);
    // Decoding has to precede the scan, to which every backslash still present is the start of a
    // control word.
    text = decodeEscapes(text);

    Converter conv(fontTable, colorTable);
    QString &out = conv.out();
    out = QStringLiteral(" ");
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (true) {
        const qsizetype bs = text.indexOf(QLatin1Char('\\'), pos);
        if (bs < 0)
            break;
        // A group runs to the next blank or brace, so adjoining words are handled together:
        // \pard\plain\f0\fs20 before "Hello" is one group, and the blank is consumed with it.
        qsizetype delim = -1;
        for (qsizetype i = bs + 1; i < n; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char(' ') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                delim = i;
                break;
            }
        }
        const qsizetype groupEnd = delim < 0 ? n : delim;
        const qsizetype next = delim < 0 ? n : delim + 1;
        const QString group = text.mid(bs, groupEnd - bs);
        if (!check_function(group)) {
            // An unknown group is kept as text together with its delimiter.
            out += escapeHtmlText(text.mid(pos, next - pos));
        } else {
            // The text before the group belongs to the old formatting, so it has to be written
            // before interpret appends tags.
            out += escapeHtmlText(text.mid(pos, bs - pos));
            conv.interpret(group);
        }
        pos = next;
    }
    out += escapeHtmlText(text.mid(pos));
    out.remove(QLatin1Char('{'));
    out.remove(QLatin1Char('}'));

    out.replace(QLatin1String(">  "), QLatin1String("> "));
    for (const char *tag : kClosingTags)
        out = remove_crap(out, QLatin1String(tag));
    QString previous;
    // One pass can create new work for another, so all three repeat until a round changes nothing.
    // They must settle on a stable text, or this would not end.
    do {
        previous = out;
        out = remove_br(remove_blanks(remove_enter(out)));
    } while (out != previous);
    out = replace_blanks(out);
    // The text's own backslashes and braces, kept out of the way until now.
    out = restoreGuarded(out);

    // Each interpret ends with emitTags, so the flags still set here are the styles left open in
    // the output.
    const FormatState &s = conv.state();
    if (s.bold)
        out += QLatin1String("</b>");
    if (s.underline)
        out += QLatin1String("</u>");
    if (s.italic)
        out += QLatin1String("</i>");
    if (s.strike)
        out += QLatin1String("</strike>");
    out += QLatin1String("</font>");
    return out;
}

} // namespace pitchlore
