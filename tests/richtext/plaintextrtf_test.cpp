/*
 * Compares the RTF made from plain text with the exact expected string, or with parts of it.
 */
#include "richtext/plaintextrtf.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

using namespace pitchlore;

TEST(PlainTextToRtf, WritesTheEditorDialect)
{
    // Size 10 becomes \fs20, in half points. The text gets a closing \par even without a final
    // line break.
    const QString rtf = plainTextToRtf(QString::fromUtf8("Pass {left}\r\nthen shoot \\ é"), "Arial", 10);
    EXPECT_EQ(rtf, QString::fromUtf8("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                     "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                                     "\\deflang1033\\pard\\plain\\f0\\fs20 "
                                     "Pass \\{left\\}\r\n\\par then shoot \\\\ \\'e9\r\n\\par }"));
}

TEST(PlainTextToRtf, KeepsCharactersOutsideWindows1252)
{
    // U+0416 is 1046 in decimal, and the "?" serves readers without Unicode support.
    const QString rtf = plainTextToRtf(QString::fromUtf8("\u0416"), "Arial", 12);
    EXPECT_TRUE(rtf.contains("\\u1046?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\fs24 "));
}
