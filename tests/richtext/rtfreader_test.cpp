/*
 * Feeds RTF source to parseRtf and compares the paragraphs, runs and formats that come back with
 * literal expectations. The source is a fixture file, a short body that rtf() wraps in a standard
 * header, or a complete document where the header itself matters. paragraphTexts() reduces a
 * result to its texts for the tests that do not look at formatting. The last test goes through
 * rtfToPlainText(), which ends in one string with CR LF between paragraphs.
 */
#include "richtext/rtfreader.h"

#include "common/testsupport.h"
#include "qstringprinter.h"
#include "richtext/cp1252.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// The file is decoded as Windows-1252, so a raw byte above 0x7F reaches the reader as the
// character it has in that code page.
QString fixture(const char *name)
{
    return fromCp1252(test::readAll(test::dataPath(QStringLiteral("rtf/") + QLatin1String(name))));
}

// Font 0 is Arial and, through \deff0, the default; colour 0 is black and colour 1 blue. The
// closing brace of the document is added here, so a body leaves it out.
QString rtf(const char *body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n")
           + QString::fromUtf8(body) + QLatin1Char('}');
}

// An empty paragraph gives an empty string, so comparing the lists checks the number of paragraphs
// too.
QStringList paragraphTexts(const RichText &t)
{
    QStringList out;
    for (const RichParagraph &p : t.paragraphs)
        out << p.text();
    return out;
}

} // namespace

// A text as the earlier Windows version's rich text control writes it: bold
// and italic words, colours, sizes, centred and right-aligned paragraphs, a
// bulleted list and accented letters.
TEST(RtfReader, ReadsTheOldControlsDialect)
{
    const RichText t = parseRtf(fixture("oldcontrol.rtf"));
    ASSERT_EQ(paragraphTexts(t), (QStringList{"Pass to the winger, then shoot.", "Centred red title", "right small",
                                              "first point", "second point",
                                              QString::fromUtf8("Café naïve À la crème")}));

    const RichParagraph &p0 = t.paragraphs[0];
    EXPECT_EQ(p0.alignment, ParagraphAlignment::Left);
    // The two styled words cut the sentence into five runs: the text before "winger", the word, ",
    // then ", "shoot" and the full stop.
    ASSERT_EQ(p0.runs.size(), 5);
    EXPECT_EQ(p0.runs[0].format.fontName, "Arial");
    // Sizes are in half points: 20 is 10 pt.
    EXPECT_EQ(p0.runs[0].format.halfPoints, 20);
    EXPECT_FALSE(p0.runs[0].format.bold);
    EXPECT_EQ(p0.runs[1].text, "winger");
    EXPECT_TRUE(p0.runs[1].format.bold);
    EXPECT_EQ(p0.runs[3].text, "shoot");
    EXPECT_TRUE(p0.runs[3].format.italic);
    EXPECT_FALSE(p0.runs[3].format.bold);

    const RichParagraph &p1 = t.paragraphs[1];
    EXPECT_EQ(p1.alignment, ParagraphAlignment::Center);
    EXPECT_EQ(p1.runs[0].format.halfPoints, 28);
    EXPECT_EQ(p1.runs[0].format.color, std::optional<QRgb>(qRgb(255, 0, 0)));

    const RichParagraph &p2 = t.paragraphs[2];
    EXPECT_EQ(p2.alignment, ParagraphAlignment::Right);
    EXPECT_EQ(p2.runs[0].format.fontName, "Times New Roman");
    EXPECT_EQ(p2.runs[0].format.halfPoints, 16);

    EXPECT_TRUE(t.paragraphs[3].bullet);
    EXPECT_TRUE(t.paragraphs[4].bullet);
    EXPECT_TRUE(t.paragraphs[4].runs.last().format.underline);
    EXPECT_EQ(t.paragraphs[4].runs.last().format.color, std::optional<QRgb>(qRgb(0, 128, 0)));
    // Neither the bullet of the list nor the alignment of an earlier paragraph may carry over into
    // this one.
    EXPECT_FALSE(t.paragraphs[5].bullet);
    EXPECT_EQ(t.paragraphs[5].alignment, ParagraphAlignment::Left);
}

TEST(RtfReader, TextAndBreaks)
{
    struct Case {
        const char *body;
        QStringList paragraphs;
    };
    const Case cases[] = {
        // The mark before the final brace ends the last paragraph, nothing more.
        {"\\pard\\plain\\f0\\fs20 a\r\n\\par b\r\n\\par ", {"a", "b"}},
        {"\\pard\\plain\\f0\\fs20 a\r\n\\par \r\n\\par ", {"a", ""}},
        {"\\pard\\plain\\f0\\fs20 a\\par\\pard ", {"a"}},
        {"a\\line b\\tab c", {QString("a") + QChar::LineSeparator + "b\tc"}},
        {"\\{braces\\} and \\\\", {"{braces} and \\"}},
        // \uN with the fallback skipped, also under \uc2 and across an \'xx.
        {"x\\u1046?y", {QString::fromUtf8("x\u0416y")}},
        {"\\uc2 x\\u-3913??y", {QString("x") + QChar(char16_t(65536 - 3913)) + "y"}},
        {"x\\u233\\'e9y", {QString::fromUtf8("xéy")}},
        {"\\'80\\'93q\\'94", {QString::fromUtf8("€“q”")}},
        // Destinations we do not show.
        {"{\\*\\generator Riched20 5.50;}{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}ok", {"ok"}},
        {"{\\*\\unknowndest hidden {nested}}shown", {"shown"}},
        {"a\\unknownword12 b\\foo c", {"abc"}},
        {"{\\pict\\bin4 }}}}}after", {"after"}},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote ", {QString::fromUtf8("—–•‘’“”")}},
        {"a\\~b", {QString("a") + QChar(0xA0) + "b"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(paragraphTexts(parseRtf(rtf(c.body))), c.paragraphs) << c.body;
    }
}

TEST(RtfReader, CharacterFormatting)
{
    // Neighbouring letters differ in format, so a to g come out as seven runs. c and d get their
    // position inside a group, which ends with the brace; e sets it in the open and needs
    // \nosupersub to end it.
    const RichText t = parseRtf(rtf("\\plain\\f0\\fs24\\b\\i\\ul\\strike\\cf1 a\\b0\\i0\\ulnone\\strike0 b"
                                    "{\\super c}{\\sub d}\\super e\\nosupersub f\\plain g"));
    const QList<RichRun> &r = t.paragraphs[0].runs;
    ASSERT_EQ(r.size(), 7);
    EXPECT_TRUE(r[0].format.bold && r[0].format.italic && r[0].format.underline && r[0].format.strike);
    EXPECT_EQ(r[0].format.color, std::optional<QRgb>(qRgb(0, 0, 255)));
    EXPECT_EQ(r[0].format.halfPoints, 24);
    EXPECT_FALSE(r[1].format.bold || r[1].format.italic || r[1].format.underline || r[1].format.strike);
    // Switching the styles off one by one leaves the colour alone; b is still blue.
    EXPECT_EQ(r[1].format.color, std::optional<QRgb>(qRgb(0, 0, 255)));
    EXPECT_EQ(r[2].format.position, VerticalPosition::Superscript);
    EXPECT_EQ(r[3].format.position, VerticalPosition::Subscript);
    EXPECT_EQ(r[4].format.position, VerticalPosition::Superscript);
    EXPECT_EQ(r[5].format.position, VerticalPosition::Normal);
    // \plain drops the colour too.
    EXPECT_EQ(r[6].text, "g");
    // No colour is a state of its own, distinct from an explicit black.
    EXPECT_FALSE(r[6].format.color.has_value());
}

TEST(RtfReader, SymbolAndForeignCharsets)
{
    // This needs its own font table, because the \fcharset of the current font decides how a \'xx
    // byte is decoded. Byte E8 is č in font 2 (charset 238, Central European) and è in font 0,
    // which names no charset; C4 in font 3 (204, Cyrillic) is Д.
    const QString text = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Wingdings 2;}"
        "{\\f2\\fswiss\\fcharset238 Arial CE;}{\\f3\\fswiss\\fcharset204 Arial Cyr;}}\r\n"
        "\\pard\\plain\\f1 l\\'b7\\f2 \\'9a\\'e8\\f3 \\'c4\\f0 \\'e8}");
    const RichText t = parseRtf(text);
    const QList<RichRun> &r = t.paragraphs[0].runs;
    ASSERT_EQ(r.size(), 4);
    // A symbol font keeps the glyph codes.
    EXPECT_EQ(r[0].text, QString("l") + QChar(0xB7));
    EXPECT_EQ(r[0].format.fontName, "Wingdings 2");
    EXPECT_EQ(r[1].text, QString::fromUtf8("šč"));
    EXPECT_EQ(r[2].text, QString::fromUtf8("Д"));
    EXPECT_EQ(r[3].text, QString::fromUtf8("è"));
}

TEST(RtfReader, ParagraphWordsAfterTheLastMarkDoNotChangeTheLastParagraph)
{
    // What the editor stores ends in "\par\pard }".
    const RichText t = parseRtf(rtf("\\pard\\qc\\plain\\f0\\fs20 title\r\n\\par \\pard\\qr right\\par\\pard "));
    // The closing \pard resets the alignment but no text follows it, so it must neither open a
    // third paragraph nor turn the second one back to left.
    ASSERT_EQ(t.paragraphs.size(), 2);
    EXPECT_EQ(t.paragraphs[0].alignment, ParagraphAlignment::Center);
    EXPECT_EQ(t.paragraphs[1].alignment, ParagraphAlignment::Right);
}

TEST(RtfReader, BaseFormatFillsWhatTheTextLeavesOpen)
{
    RunFormat base;
    base.fontName = "Times New Roman";
    base.halfPoints = 28;
    // The source has no font table and no \fs, so font and size can only come from base.
    const RichText t = parseRtf(u"{\\rtf1 plain words}", base);
    ASSERT_EQ(t.paragraphs[0].runs.size(), 1);
    EXPECT_EQ(t.paragraphs[0].runs[0].format.fontName, "Times New Roman");
    EXPECT_EQ(t.paragraphs[0].runs[0].format.halfPoints, 28);
}

TEST(RtfReader, MalformedInputGivesWhatCanBeRead)
{
    // 5000 groups are opened and never closed; the reader must get through that depth and still
    // deliver the word at the bottom.
    QString deep = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("{\\b ");
    deep += QStringLiteral("deep");
    const struct {
        QString source;
        QString text;
    } cases[] = {
        {QStringLiteral("{\\rtf1 unclosed \\b bold"), QStringLiteral("unclosed bold")},
        {QStringLiteral("{\\rtf1 a}}}} trailing {b}"), QStringLiteral("a")},
        {QStringLiteral("{\\rtf1 bad\\'zz hex\\'4"), QStringLiteral("badzz hex4")},
        {QStringLiteral("{\\rtf1 \\fs99999999999999999999 \\f-99999999999 \\cf77777 \\u99999999 big}"),
         QStringLiteral("ig")}, // the fallback after \\u is skipped
        {QStringLiteral("{\\rtf1 {\\fonttbl{\\f0 Arial"), QString()},
        {QStringLiteral("{\\rtf1 \\bin999999999"), QString()},
        {QStringLiteral("no rtf at all"), QString()},
        {QStringLiteral("{\\rtf1 end with backslash\\"), QStringLiteral("end with backslash")},
        {deep, QStringLiteral("deep")},
    };
    // The message shows only the first 80 characters, as the nested source has over 20000.
    for (const auto &c : cases)
        EXPECT_EQ(parseRtf(c.source).plainText(), c.text) << c.source.left(80).toStdString();
}

TEST(RtfReader, PlainTextOfARichText)
{
    EXPECT_EQ(rtfToPlainText(fixture("oldcontrol.rtf")),
              QString::fromUtf8("Pass to the winger, then shoot.\r\nCentred red title\r\nright small\r\n"
                                "first point\r\nsecond point\r\nCafé naïve À la crème"));
    // A \line inside a paragraph becomes CR LF, just like the end of a paragraph.
    EXPECT_EQ(rtfToPlainText(rtf("a\\line b")), "a\r\nb");
    // A text that is not RTF is already plain.
    EXPECT_EQ(rtfToPlainText("just <text>\r\n"), "just <text>\r\n");
}
