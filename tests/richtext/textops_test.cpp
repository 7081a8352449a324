#include "richtext/textops.h"

#include "richtext/rtfreader.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

using namespace pitchlore;

TEST(TextOps, RemoveEnter)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"abc\r\n\r\n", "abc"},
        {"x\r\n\\par \r\n\\par }", "x}"},
        {"x\r\n\\par    }\r\n", "x}"},
        {"x\\par\\pard }", "x\\par\\pard }"},
        {"x\r\n\\par y}", "x\r\n\\par y}"},
        {"no brace\r\n\\par ", "no brace\r\n\\par "},
        {"", ""},
        {"}", "}"},
        {"\r\n", ""},
        {"{\\rtf1 x\r\n\\par }", "{\\rtf1 x}"},
        {"{\\rtf1 x\r\n\\par \r\n\\par }\r\n", "{\\rtf1 x}"},
        {"{\\rtf1 x   }", "{\\rtf1 x }"},
        {"{\\rtf1 x\\par}", "{\\rtf1 x\\par}"},
        {"text\r\nmore", "text\r\nmore"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(remove_enter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextOps, StripBulletMarkersForFontsZeroToTwenty)
{
    for (int f : {0, 7, 20}) {
        const QString m = QStringLiteral("{\\pntext\\f%1\\'B7\\tab}").arg(f);
        EXPECT_EQ(stripBulletMarkers(m + "\\pard\\'b7\\tab x"), "\\pard x");
        EXPECT_EQ(stripBulletMarkers("a" + m + "\\pard\\plain b" + m + "}"), "a\\pard\\plain b}");
    }
    // Exact matches only: lower-case b7 in the marker, font 21, or a marker
    // followed by the bullet definition stay.
    const QString kept[] = {
        QStringLiteral("{\\pntext\\f1\\'b7\\tab}\\pard"),
        QStringLiteral("{\\pntext\\f21\\'B7\\tab}\\pard"),
        QStringLiteral("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}x"),
    };
    for (const QString &k : kept)
        EXPECT_EQ(stripBulletMarkers(k), k);
}

TEST(TextOps, BulletsForPrint)
{
    const QString bullet = "\\pard{\\pntext\\f3\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent0{\\pntxtb\\'B7}}\\plain\\f0 item";
    EXPECT_EQ(bulletsForPrint(bullet), "\\pard{\\fs24\\bullet\\tab}\\plain\\f0 item");
    // The blank ends the control word; the letter after it stays a letter.
    EXPECT_EQ(bulletsForPrint("x\\'B7y\\'b7"), "x\\bullet y\\'b7");
    // Printed, the bullet is a character of the paragraph.
    EXPECT_EQ(rtfToPlainText("{\\rtf1 " + bulletsForPrint(bullet) + "}"), QString::fromUtf8("\u2022\titem"));
}

TEST(TextOps, ReplaceText)
{
    EXPECT_EQ(replace_text("\\b\\i \\b x\\bold \\b", "\\b", "\\strike"), "\\strike\\i \\strike x\\bold \\b");
    // Occurrences formed by a replacement are replaced as well.
    EXPECT_EQ(replace_text2("aaaab", "ab", "b"), "b");
    EXPECT_EQ(replace_text2("<br><br><br>", "<br><br>", "<br>"), "<br>");
    EXPECT_EQ(replace_text2("x  y   z", " ", ""), "xyz");
    // A replacement holding the pattern is applied once instead of forever.
    EXPECT_EQ(replace_text2("a-b", "-", "--"), "a--b");
    EXPECT_EQ(replace_text2("abc", "", "x"), "abc");
}

TEST(TextOps, TrailingBlanksBreaksAndRuns)
{
    EXPECT_EQ(remove_blanks("a b   "), "a b");
    EXPECT_EQ(remove_br("a<br>b<br><br>"), "a<br>b");
    EXPECT_EQ(replace_blanks("a b  c   d"), "a b &nbsp;c &nbsp;&nbsp;d");
    EXPECT_EQ(replace_blanks("   "), " &nbsp;&nbsp;");
}

TEST(TextOps, RemoveCrap)
{
    EXPECT_EQ(remove_crap("</b>x<b>y</b>z</b>", "</b>"), "x<b>y</b>z");
    // Several opening tags may mark the same closing tag.
    EXPECT_EQ(remove_crap("<b><b>x</b></b>", "</b>"), "<b><b>x</b>");
    EXPECT_EQ(remove_crap("<center>a</center></center>", "</center>"), "<center>a</center>");

    QString stray;
    for (int i = 0; i < 101; ++i)
        stray += "</b>";
    // Only the first 100 closing tags are looked at.
    EXPECT_EQ(remove_crap(stray, "</b>"), "</b>");
}
