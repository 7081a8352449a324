/*
 * Turns an exported page into a list of lines and builds the lists expected for its fixed parts:
 * the head, the title table, a play's name table and the footer. pageLines reads the real page,
 * while the other functions work from their arguments alone and never call the exporter. A change
 * to the exported markup therefore has to be repeated here by hand, down to the division into
 * lines.
 */
#pragma once

// The lines every exported page shares, spelled out for comparing pages line by line.
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace pitchlore::test::pagelines {

// Lines of a page split at CR LF; a lone LF fails the comparison.
inline QStringList pageLines(const QString &path)
{
    // Latin-1 gives one character for each byte, so no byte of the page can be lost or merged in
    // decoding.
    const QString text = QString::fromLatin1(pitchlore::test::readAll(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A text ending in CR LF splits into one empty element too many: "a", CR LF, "b", CR LF gives
    // "a", "b" and "". Taking it off checks the ending and leaves only real lines.
    EXPECT_EQ(lines.takeLast(), QString()) << "the page ends with CR LF";
    return lines;
}

// The expected lines, spelled out.
inline QStringList pageStart(const QString &title)
{
    return {
        R"(<!doctype html public "-//w3c//dtd html 4.0 transitional//en">)",
        "<!-- Page made with Soccer Pitchlore from quorvane 2007 -->",
        "<html>",
        "<head>",
        "<title>" + title + "</title>",
        "</head>",
        R"(<body bgcolor="#FFFFFF" text=black link="#003399" vlink="#003399" alink="#003399">)",
    };
}

inline QStringList header(int width, const QString &title, bool plain, const QString &logo, const QString &line)
{
    QStringList l = {
        QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width),
        "<tr>",
        R"(<td width="200" border="0" bgcolor="#FFFFFF" valign="top">)",
    };
    // logo is a complete line of markup. When it is empty the 200 wide cell stays, so the title
    // keeps its place and its width of width - 200.
    if (!logo.isEmpty())
        l << logo;
    l << "</td>" << QStringLiteral(R"(<td width="%1" border="0" bgcolor="#FFFFFF" valign="bottom">)").arg(width - 200)
      << R"(<div align="right">)";
    if (plain)
        l << "<h2>" << "<b>" + title + "</b>";
    else
        l << R"(<font face=arial color=#000000 size=3 style="font-size: 14pt">)" << "<b>" + title + "</b>" << "</font>";
    // The second table is the rule below the title. Its %1 stands twice and a single arg(width)
    // fills both, which leaves %2 for the image path.
    l << "</div>" << "</td>" << "</tr>" << "</table>"
      << QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width) << "<tr>"
      << QStringLiteral(
             R"(<td width="%1" height="2" bgcolor="#000000"><img src="%2" width="%1" height="2" border="0"><br></td>)")
             .arg(width)
             .arg(line)
      << "</tr>" << "</table>";
    return l;
}

inline QStringList playName(int width, const QString &name, bool plain, const QString &anchor = {})
{
    QStringList l = {
        QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width),
        QStringLiteral(R"(<td width="%1" border="0" bgcolor="#FFFFFF" valign="bottom">)").arg(width),
        R"(<div align="left">)",
        plain ? "<h4>" : R"(<font face=arial color=#000000 size=3 style="font-size: 12pt">)",
    };
    // The anchor is the bare name without "#"; links to it add that sign themselves.
    if (!anchor.isEmpty())
        l << "<a name=\"" + anchor + "\"></a>";
    l << "<b>" + name + "</b>" << (plain ? "</h4>" : "</font>") << "</div>" << "</td>" << "</table>";
    return l;
}

inline QStringList footer(bool plain)
{
    // The credit is one line with or without its font tags, so the footer has four lines in both
    // styles.
    const QString credit =
        R"(Created with <a href="https://www.quorvane.com/pitchlore/" target="_blank">Soccer Pitchlore</a> from Quorvane)";
    return {"<br>", plain ? credit : R"(<font face=arial color=#000000 size=1 style="font-size: 8pt">)" + credit + "</font>",
            "</body>", "</html>"};
}

} // namespace pitchlore::test::pagelines
