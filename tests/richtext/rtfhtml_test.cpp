/*
 * Checks the conversion from RTF or plain text to HTML, mostly by comparing the whole resulting
 * string. The early tests put hand-written RTF behind a common header, and font builds the opening
 * tag they expect. Others call the small table and size helpers directly, or send a RichText
 * through writeRtf first, so that writer and converter are tested together.
 */
#include "richtext/rtfhtml.h"

#include "qstringprinter.h"
#include "richtext/rtfwriter.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Leaves the outer group open, so each text that uses it has to bring its own closing brace.
const QString kHeader = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                       "{\\colortbl\\red0\\green0\\blue0;}\r\n");

QString font(const char *face, int size, int points, const char *colour = "#000000")
{
    // The face and the colour are filled in by one call, so a percent sign in either is not taken
    // for a later place marker.
    return QStringLiteral("<font face=\"%1\" color=%2 size=%3 style=\"font-size: %4pt\">")
        .arg(QLatin1String(face), QLatin1String(colour))
        .arg(size)
        .arg(points);
}

} // namespace

TEST(RtfHtml, PlainText)
{
    EXPECT_EQ(createhtml_text("a\r\nb\r\n"), "a<br>b");
    // The text's own markup is escaped, so nothing of it reaches the page as tags.
    EXPECT_EQ(createhtml_text("1 < 2 & \"x\" > y\r\n<script>"), "1 &lt; 2 &amp; &quot;x&quot; &gt; y<br>&lt;script&gt;");
}

TEST(RtfHtml, ParagraphsAndFont)
{
    const QString text = kHeader + "\\deflang1033\\pard\\plain\\f0\\fs20 Hello\r\n\\par World\r\n\\par }";
    EXPECT_EQ(createhtml_text(text), " " + font("Arial", 3, 10) + "Hello\r\n<br>World</font>");
}

TEST(RtfHtml, BoldCountingAndBlanks)
{
    const QString base = kHeader + "\\pard\\plain\\f0\\fs20 ";
    // The first blank after \b0 only ends the control word, and the second is text. That is why
    // one blank remains before the y.
    EXPECT_EQ(createhtml_text(base + "x \\b word\\b0  y}"), " " + font("Arial", 3, 10) + "x <b>word</b> y</font>");
    // On and off in one group leave bold as it was.
    EXPECT_EQ(createhtml_text(base + "x \\b\\b0 y}"), " " + font("Arial", 3, 10) + "x y</font>");
    // Bold still on at the end is closed.
    EXPECT_EQ(createhtml_text(base + "\\b x}"), " " + font("Arial", 3, 10) + "<b>x</b></font>");
    // The first blank stays as it is and the others become &nbsp;, since HTML would otherwise show
    // the run as one blank.
    EXPECT_EQ(createhtml_text(base + "a   b}"), " " + font("Arial", 3, 10) + "a &nbsp;&nbsp;b</font>");
}

TEST(RtfHtml, Helpers)
{
    const QString colours = "{\\colortbl\\red0\\green0\\blue0;\\red255\\green128\\blue0;\\red12x\\green0\\blue0;\\green255;}";
    EXPECT_EQ(get_color_string(colours, 1), "#FF8000");
    EXPECT_EQ(get_color_string(colours, 0), "#000000");
    EXPECT_EQ(get_color_string(colours, 2), "#000000"); // not a number
    EXPECT_EQ(get_color_string(colours, 3), "#00FF00"); // missing components count 0
    EXPECT_EQ(get_color_string(colours, 9), "#000000");
    EXPECT_EQ(get_nr_colors(colours), 4);

    const QString fonts = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fnil Comic Sans MS;}}";
    EXPECT_EQ(get_nr_fonts(fonts), 3);
    // Fonts are counted from 1, unlike the colours above, which are counted from 0. Both 0 and a
    // number past the end give Arial.
    EXPECT_EQ(get_font_string(fonts, 3), "Comic Sans MS");
    EXPECT_EQ(get_font_string(fonts, 2), "Symbol");
    EXPECT_EQ(get_font_string(fonts, 0), "Arial");
    EXPECT_EQ(get_font_string(fonts, 9), "Arial");

    const struct {
        int halfPoints;
        const char *size;
        const char *points;
    } sizes[] = {{25, "3", "12"}, {27, "4", "14"}, {20, "3", "10"}, {0, "1", "0"}, {15, "3", "8"}};
    // Half points are halved and rounded half to even: 25 gives 12.5 and so 12, 27 gives 13.5 and
    // so 14, and 15 gives 7.5 and so 8.
    for (const auto &s : sizes) {
        EXPECT_EQ(get_size_string(s.halfPoints), s.size) << s.halfPoints;
        EXPECT_EQ(get_fontsize_string(s.halfPoints), s.points) << s.halfPoints;
    }

    EXPECT_TRUE(check_function("\\plain\\f0"));
    EXPECT_TRUE(check_function("\\bullet")); // "\b" matches anywhere
    EXPECT_FALSE(check_function("\\'e9"));
    EXPECT_FALSE(check_function("\\line"));
}

TEST(RtfHtml, ColoursSuperscriptAlignment)
{
    const QString text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}\r\n"
                         "{\\colortbl\\red0\\green0\\blue0;\\red255\\green128\\blue0;}\r\n"
                         "\\pard\\qr\\plain\\f1\\fs24\\cf1 x\\super 2\\nosupersub  y\r\n\\par }";
    // \fs24 becomes 12pt and \cf1 picks the second colour entry, 255, 128, 0, which is FF8000.
    EXPECT_EQ(createhtml_text(text), " <div align=right>" + font("Times", 3, 12, "#FF8000") + "x<sup>2</sup> y</font>");
}

// What the editor writes, through the conversion.
TEST(RtfHtml, TextsWeWrite)
{
    RunFormat title;
    // 28 half points come out as 14pt in the expected HTML.
    title.halfPoints = 28;
    title.bold = true;
    RunFormat body;
    RichText t;
    RichParagraph p0, p1, p2;
    p0.alignment = ParagraphAlignment::Center;
    p0.runs = {{"Title", title}};
    p1.bullet = true;
    p1.runs = {{"one", body}};
    p2.runs = {{"end", body}};
    t.paragraphs = {p0, p1, p2};
    EXPECT_EQ(createhtml_text(writeRtf(t)),
              " <center>" + font("Arial", 4, 14) + "<b>Title\r\n<br></b></center>" + font("Arial", 4, 14)
                  + "<b><li></b>" + font("Arial", 3, 10) + "one\r\n<br>end</font>");
}

TEST(RtfHtml, FontNameCannotLeaveItsAttribute)
{
    // The name runs up to the semicolon. Unescaped, its quote would end the face attribute and the
    // rest would be read as a new one.
    const QString text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial\" onmouseover=\"x<y>;}}\r\n"
                         "\\pard\\plain\\f0\\fs20 a}";
    EXPECT_EQ(createhtml_text(text),
              " <font face=\"Arial&quot; onmouseover=&quot;x&lt;y&gt;\" color=#000000 size=3 style=\"font-size: 10pt\">a</font>");
}

TEST(RtfHtml, EscapesAndMarkupInTheText)
{
    RichText t;
    RichParagraph p;
    // The braces and the \b are text here, so they must not open a group or switch on bold.
    // Characters outside Windows-1252 become decimal references, and U+1F600, two UTF-16 units,
    // gives a single one, 128512.
    p.runs = {{QString::fromUtf8("Café <b>x</b> & \"q\" {a}\\b \u0416 \U0001F600"), RunFormat()}};
    t.paragraphs = {p};
    // The characters come out as themselves (escaped for HTML), never as
    // "\'e9" or as the text's own tags.
    EXPECT_EQ(createhtml_text(writeRtf(t)),
              " " + font("Arial", 3, 10)
                  + QString::fromUtf8("Café &lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot; {a}\\b &#1046; &#128512;</font>"));
}
