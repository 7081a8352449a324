/*
 * Turns RTF into paragraphs of formatted runs in a single forward pass, or into plain text. The
 * parser splits the source into braces, control words, escaped bytes and characters; braces save
 * and restore a GroupState, and control words change the current one. Characters and bytes are
 * buffered and must be flushed before the state changes, because the state at flush time decides
 * both their format and whether they land in a paragraph, the font table, the colour table or
 * nowhere. Font and colour numbers are resolved when a run is appended, so the tables have to
 * precede the text that uses them.
 */
#include "richtext/rtfreader.h"

#include "richtext/cp1252.h"

#include <QHash>
#include <QStringDecoder>

#include <map>
#include <memory>

namespace pitchlore {

namespace {

// Groups nest at most this deep on the state stack; deeper groups still
// balance their braces but share the state of the deepest tracked group.
constexpr int kMaxDepth = 200;
// Letters beyond this length are still consumed but cut from the word, so an overlong word matches
// none of the words compared here.
constexpr int kMaxWordLength = 32;

// Where the text of a group goes. Normal text becomes runs, the two tables are parsed into mFonts
// and mColors, and text in the other destinations is dropped.
enum class Destination { Normal, Skip, FontTable, ColorTable, BulletText, Bullet };

// Everything a closing brace must restore. Alignment and the bullet flag are kept in Parser
// instead, because they have to outlive the group that sets them.
struct GroupState
{
    Destination destination = Destination::Normal;
    int font = -1; // -1: the default font (\deff)
    // 0 makes currentFormat() use the base size.
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // 0 means no explicit colour, as does an index past the end of the table.
    int colorIndex = 0;
    VerticalPosition position = VerticalPosition::Normal;
    int unicodeSkip = 1; // \uc
    bool starred = false; // the group opened with \*
};

struct FontEntry
{
    QString name;
    // -1 while no \fcharset was given; decode() then relies on the document's code page.
    int charset = -1;
};

// Windows charset numbers of the font table and the code pages they stand for.
QByteArray codepageOfCharset(int charset)
{
    switch (charset) {
    case 77: return "macintosh";
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    case 255: return "IBM437";
    // Empty leaves the choice to decode(), which considers \ansicpg for charsets up to 1 and
    // otherwise takes Windows-1252.
    default: return QByteArray();
    }
}

// Control words that stand for one character.
char16_t specialCharacter(QStringView word)
{
    static const struct {
        const char *word;
        char16_t character;
    } kSpecial[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", u' '}, {"enspace", u' '}, {"qmspace", u' '},
    };
    for (const auto &s : kSpecial) {
        if (word == QLatin1String(s.word))
            return s.character;
    }
    // 0 doubles as "not a special word"; normalWord() uses the result directly as its condition.
    return 0;
}

// Words whose group is dropped even without a preceding \*. A destination that is missing here and
// comes without the star would have its text read as document text.
bool isKnownSkippedDestination(QStringView word)
{
    static const char *const kWords[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable",
        "listoverridetable", "rsidtbl", "generator", "pntxta", "pntxtb", "xmlnstbl",
        "themedata", "colorschememapping", "latentstyles", "datastore", "mmathPr", "filetbl",
        "revtbl", "author", "operator", "title", "subject", "keywords", "comment", "doccomm",
        "bkmkstart", "bkmkend", "shppict", "nonshppict", "shp", "xe", "tc", "txe", "fonttbl_",
        "userprops", "docvar", "template", "company", "buptim", "creatim", "printim", "revtim",
    };
    for (const char *w : kWords) {
        if (word == QLatin1String(w))
            return true;
    }
    return false;
}

class Parser
{
public:
    // Keeps only a view of the source, so the string must outlive the parser. One paragraph is
    // created up front and none is ever removed, which is why paragraphs.last() is valid
    // throughout, even for empty input.
    Parser(QStringView source, const RunFormat &base)
        : mSrc(source), mBase(base)
    {
        mState.halfPoints = base.halfPoints;
        mOut.defaultFormat = base;
        RichParagraph first;
        first.markFormat = base;
        mOut.paragraphs.append(first);
    }

    // Can be called only once per parser, since the result is moved out at the end. Input without
    // a brace gives a single empty paragraph; a missing final brace just ends the text at the end
    // of the input.
    RichText run()
    {
        const qsizetype n = mSrc.size();
        // Anything before the first brace is not part of the document.
        while (mPos < n && mSrc[mPos] != u'{')
            ++mPos;
        while (mPos < n && !mFinished) {
            const QChar c = mSrc[mPos];
            if (c == u'{') {
                ++mPos;
                flushText();
                mSkip = 0;
                openGroup();
            } else if (c == u'}') {
                ++mPos;
                flushText();
                mSkip = 0;
                closeGroup();
            } else if (c == u'\\') {
                ++mPos;
                readControl();
            } else if (c == u'\r' || c == u'\n') {
                // Raw line ends are only layout of the source. They do not flush mBytes, so a
                // double-byte character whose two escapes are split over lines is still decoded as
                // one.
                ++mPos;
            } else {
                ++mPos;
                if (mSkip > 0) {
                    --mSkip;
                    continue;
                }
                // Pending bytes precede this character in the source and must be decoded first to
                // keep the order.
                flushBytes();
                if (c == u'\t' || c.unicode() >= 0x20)
                    mText += c;
            }
        }
        flushText();
        finishParagraphMark();
        // The document's default format is that of its first run; with no text at all, the last
        // paragraph's mark supplies it.
        if (const RunFormat *first = firstRunFormat())
            mOut.defaultFormat = *first;
        else
            mOut.defaultFormat = mOut.paragraphs.last().markFormat;
        return std::move(mOut);
    }

private:
    // ---- groups -------------------------------------------------------
    void openGroup()
    {
        if (!mStarted) {
            mStarted = true;
            return; // the document's own group holds the base state
        }
        // Beyond the limit only a counter moves. closeGroup() counts it down before it pops the
        // stack, so the saved states still match their braces.
        if (mStack.size() >= kMaxDepth) {
            ++mOverflow;
            return;
        }
        mStack.append(mState);
        // The copied state may carry a \* that belongs to the outer group.
        mState.starred = false;
    }

    void closeGroup()
    {
        if (mOverflow > 0) {
            --mOverflow;
            return;
        }
        // Stores a font whose name has no closing ";". After a normal "Arial;" the entry is
        // already stored and this does nothing.
        if (mState.destination == Destination::FontTable)
            finishFontEntry();
        // The outermost brace never pushed a state, so an empty stack here means that brace is
        // closing. Whatever follows it is ignored.
        if (mStack.isEmpty()) {
            mFinished = true; // the document's group is closed
            return;
        }
        mState = mStack.takeLast();
    }

    // ---- control words and symbols -----------------------------------
    void readControl()
    {
        const qsizetype n = mSrc.size();
        if (mPos >= n)
            return;
        const QChar c = mSrc[mPos];
        if (isAsciiLetter(c)) {
            const qsizetype start = mPos;
            while (mPos < n && isAsciiLetter(mSrc[mPos]))
                ++mPos;
            QStringView word = mSrc.mid(start, std::min<qsizetype>(mPos - start, kMaxWordLength));
            bool hasParam = false;
            bool negative = false;
            qint64 value = 0;
            // The minus belongs to the word only when a digit follows; otherwise it stays in the
            // input and is read as text.
            if (mPos < n && mSrc[mPos] == u'-' && mPos + 1 < n && mSrc[mPos + 1].isDigit()) {
                negative = true;
                ++mPos;
            }
            while (mPos < n && mSrc[mPos] >= u'0' && mSrc[mPos] <= u'9') {
                hasParam = true;
                // Stops growing before int could overflow: the largest result is 999999999.
                // Further digits are still consumed, so they do not appear as text.
                if (value < 100000000)
                    value = value * 10 + (mSrc[mPos].unicode() - u'0');
                ++mPos;
            }
            // One space ends the word and is part of it; a second one is text.
            if (mPos < n && mSrc[mPos] == u' ')
                ++mPos;
            const int param = int(negative ? -value : value);
            // Handled before the skip count and the destinations, because braces or backslashes
            // inside the data would otherwise be taken for RTF. The jump is limited to the end of
            // the input.
            if (word == u"bin") {
                // Binary data: skip it whatever the destination.
                flushText();
                mPos = std::min<qsizetype>(n, mPos + std::max(0, param));
                return;
            }
            if (mSkip > 0) {
                --mSkip;
                return;
            }
            controlWord(word, hasParam, param);
            return;
        }
        ++mPos;
        if (c == u'\'') {
            int byte = -1;
            if (mPos + 1 < n) {
                const int hi = hexValue(mSrc[mPos]);
                const int lo = hexValue(mSrc[mPos + 1]);
                if (hi >= 0 && lo >= 0) {
                    byte = hi * 16 + lo;
                    mPos += 2;
                }
            }
            // Without two hex digits only the \' is dropped; the characters after it are read as
            // usual.
            if (byte < 0)
                return;
            if (mSkip > 0) {
                --mSkip;
                return;
            }
            // Bytes are gathered rather than decoded singly, since a character can need two:
            // \'82\'a0 in a Shift_JIS font is one kana. Earlier plain text goes out first to keep
            // the order.
            flushChars();
            mBytes.append(char(byte));
            return;
        }
        if (mSkip > 0) {
            --mSkip;
            return;
        }
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            flushBytes();
            mText += c;
            break;
        case u'~':
            flushBytes();
            mText += QChar(0x00A0);
            break;
        case u'_':
            flushBytes();
            mText += QChar(0x2011);
            break;
        case u'*':
            // Holds until the next control word, which controlWord() then treats as an optional
            // destination.
            mState.starred = true;
            break;
        case u'\r':
        case u'\n':
            // A backslash before a line end acts as \par. For "\r\n" the "\n" is left for run(),
            // which ignores it, so only one break results.
            controlWord(u"par", false, 0);
            break;
        default:
            break; // \- (optional hyphen), \| and \: carry nothing we keep
        }
    }

    // Acts on one word in a fixed order: flush, destinations, then the meaning the word has in the
    // current destination. Because the flush comes first, in "a\b b" the "a" stays regular and
    // only "b" turns bold.
    void controlWord(QStringView w, bool hasParam, int param)
    {
        // Text before the word belongs to the state before it.
        flushText();
        const bool starred = mState.starred;
        mState.starred = false;

        // Destinations first: they decide how the rest of the group is read.
        if (w == u"fonttbl") {
            mState.destination = Destination::FontTable;
            return;
        }
        if (w == u"colortbl") {
            mState.destination = Destination::ColorTable;
            mRed = mGreen = mBlue = 0;
            mHasComponent = false;
            return;
        }
        // The bullet's text and its definition both make the paragraph a
        // bulleted one; neither holds text of the paragraph.
        const bool bulletText = w == u"pntext" || w == u"listtext";
        if (bulletText || w == u"pn") {
            // A bullet group nested in skipped content or in a table must not mark the paragraph.
            // mBullet survives the closing brace, so it still holds for the text after the group.
            if (mState.destination == Destination::Normal) {
                mBullet = true;
                applyParagraphState();
            }
            mState.destination = bulletText ? Destination::BulletText : Destination::Bullet;
            return;
        }
        // The star marks a group that a reader may drop if it does not know the word. The font,
        // colour and bullet words are tested above, so they work with a star too.
        if (isKnownSkippedDestination(w) || (starred && mState.destination != Destination::Skip)) {
            mState.destination = Destination::Skip;
            return;
        }

        switch (mState.destination) {
        case Destination::Skip:
        case Destination::BulletText:
        case Destination::Bullet:
            return;
        case Destination::FontTable:
            fontTableWord(w, hasParam, param);
            return;
        case Destination::ColorTable:
            colorTableWord(w, param);
            return;
        case Destination::Normal:
            break;
        }
        normalWord(w, hasParam, param);
    }

    void normalWord(QStringView w, bool hasParam, int param)
    {
        // A switch without a number or with a nonzero one turns on: \b and \b1 set bold, \b0
        // clears it.
        const bool on = !hasParam || param != 0;
        if (w == u"par") {
            paragraphBreak();
        } else if (w == u"line") {
            addChar(QChar::LineSeparator);
        } else if (w == u"tab") {
            addChar(u'\t');
        } else if (w == u"u") {
            int code = param;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF)
                addChar(QChar(char16_t(code)));
            mSkip = mState.unicodeSkip;
        } else if (w == u"uc") {
            mState.unicodeSkip = std::clamp(param, 0, 10);
        } else if (const char16_t special = specialCharacter(w)) {
            addChar(QChar(special));
        } else if (w == u"pard") {
            mAlignment = ParagraphAlignment::Left;
            mBullet = false;
            applyParagraphState();
        } else if (w == u"ql" || w == u"qj" || w == u"qd" || w == u"qc" || w == u"qr") {
            mAlignment = w == u"qc" ? ParagraphAlignment::Center
                         : w == u"qr" ? ParagraphAlignment::Right
                                      : ParagraphAlignment::Left;
            applyParagraphState();
        } else if (w == u"plain") {
            // \plain resets character formatting only. Losing the skip count would let fallback
            // characters into the text, and losing the destination would change how the rest of
            // the group is read.
            const int skip = mState.unicodeSkip;
            const Destination d = mState.destination;
            mState = GroupState();
            mState.halfPoints = mBase.halfPoints;
            mState.unicodeSkip = skip;
            mState.destination = d;
        } else if (w == u"f") {
            mState.font = param;
        } else if (w == u"fs") {
            // \fs without a number or with 0 keeps the current size.
            if (hasParam && param > 0)
                mState.halfPoints = std::min(param, 3276);
        } else if (w == u"b") {
            mState.bold = on;
        } else if (w == u"i") {
            mState.italic = on;
        } else if (w == u"ul" || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"uldash"
                   || w == u"ulth" || w == u"ulwave") {
            mState.underline = on;
        } else if (w == u"ulnone") {
            mState.underline = false;
        } else if (w == u"strike") {
            mState.strike = on;
        } else if (w == u"cf") {
            mState.colorIndex = std::max(0, param);
        } else if (w == u"super") {
            mState.position = VerticalPosition::Superscript;
        } else if (w == u"sub") {
            mState.position = VerticalPosition::Subscript;
        } else if (w == u"nosupersub") {
            mState.position = VerticalPosition::Normal;
        } else if (w == u"deff") {
            mDefaultFont = param;
        } else if (w == u"ansicpg") {
            mAnsiCodepage = param;
        }
        // Every other control word carries nothing the editor shows.
    }

    // \f starts a new entry and stores the one before it, so fonts are separated correctly whether
    // or not each has its own group.
    void fontTableWord(QStringView w, bool hasParam, int param)
    {
        if (w == u"f" && hasParam) {
            finishFontEntry();
            mFontNumber = param;
            mFontName.clear();
            mFontCharset = -1;
        } else if (w == u"fcharset") {
            mFontCharset = param;
        }
    }

    void colorTableWord(QStringView w, int param)
    {
        const int v = std::clamp(param, 0, 255);
        if (w == u"red") {
            mRed = v;
            mHasComponent = true;
        } else if (w == u"green") {
            mGreen = v;
            mHasComponent = true;
        } else if (w == u"blue") {
            mBlue = v;
            mHasComponent = true;
        }
    }

    // Stores the collected font under its number, replacing an earlier entry with the same number.
    // Setting mFontNumber to -1 makes repeated calls harmless and drops text up to the next \f.
    void finishFontEntry()
    {
        if (mFontNumber < 0)
            return;
        FontEntry &e = mFonts[mFontNumber];
        e.name = mFontName.trimmed();
        e.charset = mFontCharset;
        mFontNumber = -1;
        mFontName.clear();
    }

    // ---- text ---------------------------------------------------------
    void addChar(QChar c)
    {
        flushBytes();
        mText += c;
    }

    // Collected plain characters go to the destination that holds them.
    void flushChars()
    {
        if (mText.isEmpty())
            return;
        QString text;
        // mText is emptied before the text is handed on, so no character can be delivered twice.
        text.swap(mText);
        switch (mState.destination) {
        case Destination::Normal:
            appendRun(text);
            break;
        case Destination::FontTable:
            for (QChar c : text) {
                if (c == u';')
                    finishFontEntry();
                else if (mFontNumber >= 0)
                    mFontName += c;
            }
            break;
        case Destination::ColorTable:
            for (QChar c : text) {
                if (c == u';') {
                    // Each ";" closes one entry, and one without components stays unset.
                    // "{\colortbl;\red255\green0\blue0;}" gives an unset entry 0 and red as entry
                    // 1, which \cf1 selects.
                    mColors.append(mHasComponent ? std::optional<QRgb>(qRgb(mRed, mGreen, mBlue))
                                                 : std::nullopt);
                    mRed = mGreen = mBlue = 0;
                    mHasComponent = false;
                }
            }
            break;
        default:
            break;
        }
    }

    void flushBytes()
    {
        if (mBytes.isEmpty())
            return;
        QByteArray bytes;
        bytes.swap(mBytes);
        // mText is still empty or holds only characters that came before these bytes, so appending
        // keeps the source order.
        mText += decode(bytes);
    }

    void flushText()
    {
        flushBytes();
        flushChars();
    }

    // Picks the code page from the current font's charset, then from \ansicpg, then falls back to
    // Windows-1252. Outside normal text, such as in font names, the charset is not consulted.
    QString decode(const QByteArray &bytes)
    {
        int charset = -1;
        if (mState.destination == Destination::Normal) {
            auto it = mFonts.find(mState.font < 0 ? mDefaultFont : mState.font);
            if (it != mFonts.end())
                charset = it->second.charset;
        }
        if (charset == 2) // symbol fonts: the byte is the glyph's code
            return QString::fromLatin1(bytes);
        QByteArray codepage = codepageOfCharset(charset);
        if (codepage.isEmpty() && charset <= 1 && mAnsiCodepage != 1252 && mAnsiCodepage > 0)
            codepage = "windows-" + QByteArray::number(mAnsiCodepage);
        if (codepage.isEmpty())
            return fromCp1252(bytes);
        auto it = mDecoders.find(codepage);
        if (it == mDecoders.end()) {
            // Decoders are cached per code page and shared by unrelated pieces of text. Stateless
            // keeps an incomplete character at the end of one piece from affecting the next.
            auto decoder = std::make_unique<QStringDecoder>(codepage.constData(),
                                                            QStringConverter::Flag::Stateless);
            it = mDecoders.emplace(codepage, std::move(decoder)).first;
        }
        // A code page this Qt build cannot decode stays in the cache as an invalid decoder, so the
        // text falls back without creating it again.
        if (!it->second->isValid())
            return fromCp1252(bytes);
        return it->second->decode(bytes);
    }

    RunFormat currentFormat() const
    {
        RunFormat f;
        const int fontNumber = mState.font < 0 ? mDefaultFont : mState.font;
        auto it = mFonts.find(fontNumber);
        // An unknown or nameless font falls back to the \deff font, and that in turn to the base
        // font name.
        if (it == mFonts.end() || it->second.name.isEmpty())
            it = mFonts.find(mDefaultFont);
        f.fontName = (it != mFonts.end() && !it->second.name.isEmpty()) ? it->second.name : mBase.fontName;
        f.halfPoints = mState.halfPoints > 0 ? mState.halfPoints : mBase.halfPoints;
        f.bold = mState.bold;
        f.italic = mState.italic;
        f.underline = mState.underline;
        f.strike = mState.strike;
        if (mState.colorIndex > 0 && mState.colorIndex < mColors.size())
            f.color = mColors[mState.colorIndex];
        f.position = mState.position;
        return f;
    }

    void appendRun(const QString &text)
    {
        // Must come before the reference is taken: it may append a paragraph, and the text belongs
        // to that new one.
        startPendingParagraph();
        RichParagraph &p = mOut.paragraphs.last();
        RunFormat f = currentFormat();
        // Every control word flushes, so evenly formatted text arrives in pieces; equal neighbours
        // are joined again here.
        if (!p.runs.isEmpty() && p.runs.last().format == f)
            p.runs.last().text += text;
        else
            p.runs.append(RichRun{text, f});
    }

    // ---- paragraphs ---------------------------------------------------
    // A paragraph mark only ends the paragraph; the next one starts when
    // something follows. So the mark before the final brace does not add an
    // empty paragraph, and paragraph words after it do not change the last
    // paragraph.
    void paragraphBreak()
    {
        // A second mark in a row means an empty paragraph, which has to be created now. "A\par\par
        // B" gives "A", an empty paragraph and "B".
        if (mBreakPending)
            startPendingParagraph();
        finishParagraphMark();
        mBreakPending = true;
    }

    void finishParagraphMark()
    {
        // Once a break is pending, the last paragraph's mark is settled and later formatting must
        // not change it.
        if (!mBreakPending)
            mOut.paragraphs.last().markFormat = currentFormat();
    }

    void startPendingParagraph()
    {
        if (!mBreakPending)
            return;
        mBreakPending = false;
        RichParagraph p;
        // Takes the alignment and bullet in force now, including changes made since the mark.
        p.alignment = mAlignment;
        p.bullet = mBullet;
        p.markFormat = currentFormat();
        mOut.paragraphs.append(p);
    }

    void applyParagraphState()
    {
        // The values stay in mAlignment and mBullet and reach the next paragraph when it starts.
        if (mBreakPending)
            return;
        RichParagraph &p = mOut.paragraphs.last();
        p.alignment = mAlignment;
        p.bullet = mBullet;
    }

    const RunFormat *firstRunFormat() const
    {
        for (const RichParagraph &p : mOut.paragraphs) {
            if (!p.runs.isEmpty())
                return &p.runs.first().format;
        }
        return nullptr;
    }

    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }

    static int hexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    QStringView mSrc;
    qsizetype mPos = 0;
    RunFormat mBase;
    RichText mOut;

    GroupState mState;
    QList<GroupState> mStack;
    // Open groups beyond kMaxDepth that have no saved state.
    int mOverflow = 0;
    bool mStarted = false;
    bool mFinished = false;

    // Text not yet delivered. Whoever adds to mText decodes mBytes first, and whoever adds to
    // mBytes delivers mText first, so source order is kept.
    QString mText;
    QByteArray mBytes;
    int mSkip = 0; // characters still to skip after \u

    std::map<int, FontEntry> mFonts;
    int mDefaultFont = 0;
    int mAnsiCodepage = 1252;
    // Number of the font being read, or -1 between entries.
    int mFontNumber = -1;
    QString mFontName;
    int mFontCharset = -1;
    std::map<QByteArray, std::unique_ptr<QStringDecoder>> mDecoders;

    QList<std::optional<QRgb>> mColors;
    int mRed = 0, mGreen = 0, mBlue = 0;
    bool mHasComponent = false;

    ParagraphAlignment mAlignment = ParagraphAlignment::Left;
    bool mBullet = false;
    bool mBreakPending = false;
};

} // namespace

// Tests only the prefix, exactly and case-sensitively; leading white space makes the text count as
// plain.
bool isRtf(QStringView text)
{
    return text.startsWith(u"{\\rtf");
}

// Does not test for RTF itself: text without a brace yields one empty paragraph. The base supplies
// the font name and size where the RTF sets none.
RichText parseRtf(QStringView rtf, const RunFormat &base)
{
    return Parser(rtf, base).run();
}

// Text that is not RTF is returned unchanged, so callers can pass either kind.
QString rtfToPlainText(const QString &text)
{
    if (!isRtf(text))
        return text;
    return parseRtf(text).plainText();
}

} // namespace pitchlore
