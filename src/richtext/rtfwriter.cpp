/*
 * Turns a RichText into RTF source. Writer first walks the text to gather its fonts and colours,
 * because the tables come before the paragraphs that refer to them by index, then walks it again
 * to write the body. Two pieces of state run through that second walk: the last character format
 * written, so that only changes are written, and whether the output ends in a control word that
 * still needs a delimiter. Since both the tables and this state stay filled afterwards, a Writer
 * serves for one run.
 */
#include "richtext/rtfwriter.h"

#include "richtext/plaintextrtf.h"

#include <QStringList>

#include <optional>

namespace pitchlore {

namespace {

const QString kSymbolFont = QStringLiteral("Symbol");

class Writer
{
public:
    explicit Writer(const RichText &text) : mText(text) {}

    QString run()
    {
        collectTables();
        QString out;
        out.reserve(256 + 2 * mText.plainText().size());
        out += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl");
        for (int i = 0; i < mFonts.size(); ++i) {
            const QString &name = mFonts[i];
            out += QStringLiteral("{\\f%1").arg(i);
            // Symbol is tested before the general symbol font check, which would also accept it
            // and give it the \fnil family.
            if (name.compare(kSymbolFont, Qt::CaseInsensitive) == 0)
                out += QStringLiteral("\\froman\\fcharset2 ");
            else if (isSymbolFontName(name))
                out += QStringLiteral("\\fnil\\fcharset2 ");
            else
                out += QStringLiteral("\\fswiss ");
            // ";" ends the entry and cannot be escaped there; the rest can.
            QString clean = name;
            clean.remove(QLatin1Char(';'));
            appendRtfEscaped(out, clean.trimmed());
            out += QStringLiteral(";}");
        }
        out += QStringLiteral("}\r\n{\\colortbl");
        for (QRgb c : mColors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        out += QStringLiteral("}\r\n\\deflang1033");

        // word(), format() and text() write through this pointer to the local string, so they may
        // only be called from here on.
        mOut = &out;
        const RichParagraph *previous = nullptr;
        for (const RichParagraph &p : mText.paragraphs) {
            const bool first = previous == nullptr;
            // \pard resets the paragraph properties, so going from centred back to left needs no
            // alignment word. Paragraphs like the one before inherit its settings and get no
            // \pard.
            if (first || p.alignment != previous->alignment || p.bullet != previous->bullet) {
                word(QStringLiteral("\\pard"));
                if (p.alignment == ParagraphAlignment::Center)
                    word(QStringLiteral("\\qc"));
                else if (p.alignment == ParagraphAlignment::Right)
                    word(QStringLiteral("\\qr"));
            }
            if (p.bullet) {
                const QString s = QString::number(mSymbolIndex);
                out += QStringLiteral("{\\pntext\\f") + s + QStringLiteral("\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf") + s
                       + QStringLiteral("\\pnindent0{\\pntxtb\\'B7}}");
                // The group just written ends in a brace, which also delimits a \pard before it. A
                // space added now would show up as text.
                mOpenWord = false;
            }
            // When the first paragraph has text, its first non-empty run carries this same format,
            // so the call in the loop below writes nothing more.
            if (first)
                format(mHeaderFormat);
            for (const RichRun &run : p.runs) {
                if (run.text.isEmpty())
                    continue;
                format(run.format);
                text(run.text, isSymbolFontName(run.format.fontName));
            }
            // A word is still open here when no text followed it, as in an empty first paragraph:
            // "\pard\plain\f0\fs20 " and then the line end.
            if (mOpenWord)
                out += QLatin1Char(' ');
            out += QStringLiteral("\r\n\\par ");
            mOpenWord = false;
            previous = &p;
        }
        out += QLatin1Char('}');
        return out;
    }

private:
    // Must run before anything is written: a font first met in the body would get an index that
    // the font table already written does not hold.
    void collectTables()
    {
        // The first paragraph opens with a full character format even when
        // empty, so \f0 and the header name the font the text starts with.
        mHeaderFormat = mText.defaultFormat;
        if (!mText.paragraphs.isEmpty()) {
            // Only the first paragraph is searched. If it is empty, the default format stays the
            // header format, even when later paragraphs use another font.
            for (const RichRun &r : mText.paragraphs.first().runs) {
                if (!r.text.isEmpty()) {
                    mHeaderFormat = r.format;
                    break;
                }
            }
        }
        addFont(mHeaderFormat.fontName);
        mColors.append(qRgb(0, 0, 0));
        addColor(mHeaderFormat.color);
        bool bullets = false;
        for (const RichParagraph &p : mText.paragraphs) {
            bullets = bullets || p.bullet;
            for (const RichRun &r : p.runs) {
                if (r.text.isEmpty())
                    continue;
                addFont(r.format.fontName);
                addColor(r.format.color);
            }
        }
        // Symbol comes last, or shares the entry of a run that already uses it, so it doesn't
        // displace the text's font from \f0.
        if (bullets)
            mSymbolIndex = addFont(kSymbolFont);
    }

    // Returns the index of the font, appending it if it is new. After collectTables() it serves
    // format() as a plain lookup.
    int addFont(const QString &name)
    {
        for (int i = 0; i < mFonts.size(); ++i) {
            if (mFonts[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        mFonts.append(name);
        return int(mFonts.size() - 1);
    }

    // Gives 0 for no colour and for black alike, which format() takes as "write no \cf".
    // Rebuilding the value with qRgb drops the alpha, as addColor() does, so colours differing
    // only in alpha share an entry.
    int colorIndex(const std::optional<QRgb> &color) const
    {
        if (!color)
            return 0;
        const QRgb c = qRgb(qRed(*color), qGreen(*color), qBlue(*color));
        const qsizetype i = mColors.indexOf(c);
        return i < 0 ? 0 : int(i);
    }

    // Black is entry 0, which \plain selects; only other colours get entries.
    void addColor(const std::optional<QRgb> &color)
    {
        if (!color)
            return;
        const QRgb c = qRgb(qRed(*color), qGreen(*color), qBlue(*color));
        if (!mColors.contains(c))
            mColors.append(c);
    }

    // Leaves the word open: a following backslash or brace ends it, but text needs a space first.
    void word(const QString &w)
    {
        *mOut += w;
        mOpenWord = true;
    }

    void format(const RunFormat &f)
    {
        // The last format carries over from paragraph to paragraph, because \pard leaves character
        // formatting alone.
        if (mLast && *mLast == f)
            return;
        if (mLast && mLast->position != VerticalPosition::Normal) {
            // Its own word: the HTML conversion ignores what follows it.
            word(QStringLiteral("\\nosupersub"));
            *mOut += QLatin1Char(' ');
        }
        // \plain switches everything off, so only attributes that are on need a word. Bold red
        // Arial of 10 points becomes, for example, "\plain\f0\fs20\cf1\b", the size being in half
        // points.
        word(QStringLiteral("\\plain\\f%1\\fs%2").arg(addFont(f.fontName)).arg(f.halfPoints));
        if (const int c = colorIndex(f.color))
            word(QStringLiteral("\\cf%1").arg(c));
        if (f.bold)
            word(QStringLiteral("\\b"));
        if (f.italic)
            word(QStringLiteral("\\i"));
        if (f.underline)
            word(QStringLiteral("\\ul"));
        if (f.strike)
            word(QStringLiteral("\\strike"));
        // At least \fs precedes this space, so the space is read as that word's delimiter and not
        // as text.
        if (f.position != VerticalPosition::Normal) {
            *mOut += QLatin1Char(' ');
            word(f.position == VerticalPosition::Superscript ? QStringLiteral("\\super") : QStringLiteral("\\sub"));
        }
        mLast = f;
    }

    void text(const QString &t, bool symbolFont)
    {
        if (mOpenWord)
            *mOut += QLatin1Char(' ');
        mOpenWord = false;
        appendRtfEscaped(*mOut, t, symbolFont);
        // An escaped tab ends in its own delimiter; nothing else is open.
    }

    // Held by reference, so the text must outlive the Writer.
    const RichText &mText;
    QStringList mFonts;
    QList<QRgb> mColors;
    int mSymbolIndex = -1;
    QString *mOut = nullptr;
    bool mOpenWord = false;
    std::optional<RunFormat> mLast;
    RunFormat mHeaderFormat;
};

} // namespace

bool isSymbolFontName(const QString &name)
{
    static const char *const kNames[] = {"symbol", "wingdings", "wingdings 2", "wingdings 3",
                                         "webdings", "marlett", "mt extra"};
    const QString lower = name.trimmed().toLower();
    for (const char *n : kNames) {
        if (lower == QLatin1String(n))
            return true;
    }
    return false;
}

QString writeRtf(const RichText &text)
{
    return Writer(text).run();
}

} // namespace pitchlore
