/*
 * Checks the RTF made from a RichText by writeRtf and from a QTextDocument by documentToRtf. The
 * output is compared with a literal string, read back with parseRtf, sent through documents, set
 * against plainTextToRtf and given to the external program unrtf. Several tests share sample(),
 * which is built with fmt() and para(), so a change there also changes the literal RTF and the
 * block positions they expect.
 */
#include "richtext/rtfwriter.h"

#include "common/testsupport.h"
#include "qstringprinter.h"
#include "richtext/cp1252.h"
#include "richtext/plaintextrtf.h"
#include "richtext/richdocument.h"
#include "richtext/rtfreader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Everything but font and size keeps the defaults of RunFormat. Sizes are half points, so 20 here
// matches QFont("Arial", 10) in the document tests.
RunFormat fmt(const char *font, int halfPoints)
{
    RunFormat f;
    f.fontName = QString::fromLatin1(font);
    f.halfPoints = halfPoints;
    return f;
}

RichParagraph para(ParagraphAlignment a, bool bullet, QList<RichRun> runs)
{
    RichParagraph p;
    p.alignment = a;
    p.bullet = bullet;
    p.runs = std::move(runs);
    // Reads p.runs because runs has just been moved from. The mark takes the format of the last
    // run; a paragraph without runs gets the default format.
    p.markFormat = p.runs.isEmpty() ? RunFormat() : p.runs.last().format;
    return p;
}

// Title centred, two bullets (one with a superscript), a right-aligned line.
RichText sample()
{
    RunFormat title = fmt("Arial", 28);
    title.bold = true;
    title.color = qRgb(255, 0, 0);
    RunFormat body = fmt("Arial", 20);
    RunFormat sup = body;
    // sup is a copy of body, so the two runs of the second bullet differ in position only.
    sup.position = VerticalPosition::Superscript;
    RichText t;
    t.paragraphs = {
        para(ParagraphAlignment::Center, false, {{"Title", title}}),
        para(ParagraphAlignment::Left, true, {{"one", body}}),
        para(ParagraphAlignment::Left, true, {{"two x", body}, {"2", sup}}),
        para(ParagraphAlignment::Right, false, {{"end", fmt("Times New Roman", 20)}}),
    };
    return t;
}

} // namespace

TEST(RtfWriter, WritesTheEditorDialect)
{
    // Fonts are numbered in order of first use, with Symbol for the bullets added last as \f2.
    // Colour 0 is black, so the red title is \cf1. The second bullet has no \pard, as its
    // paragraph format equals the one before, and "two x" has no \plain, as it continues the
    // format of "one". The superscript is ended by \nosupersub ahead of the next \plain.
    EXPECT_EQ(writeRtf(sample()),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fswiss Times New Roman;}"
              "{\\f2\\froman\\fcharset2 Symbol;}}\r\n"
              "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
              "\\deflang1033\\pard\\qc\\plain\\f0\\fs28\\cf1\\b Title\r\n"
              "\\par \\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\plain\\f0\\fs20 one\r\n"
              "\\par {\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}two x\\plain\\f0\\fs20 \\super 2\r\n"
              "\\par \\pard\\qr\\nosupersub \\plain\\f1\\fs20 end\r\n"
              "\\par }");
}

TEST(RtfWriter, ReadingWhatWeWriteGivesTheSameText)
{
    RichText t = sample();
    // 17 half points is 8.5 pt, a size that would be lost if it were rounded to whole points.
    RunFormat styled = fmt("Courier New", 17);
    styled.italic = styled.underline = styled.strike = true;
    styled.color = qRgb(1, 2, 3);
    RunFormat sub = fmt("Arial", 20);
    sub.position = VerticalPosition::Subscript;
    // The text mixes leading blanks, a tab, the characters RTF reserves, letters in and outside
    // Windows-1252, and U+1F600, which takes two UTF-16 units in a QString.
    t.paragraphs.append(para(ParagraphAlignment::Left, false,
                             {{QString::fromUtf8("  tab\there {x} \\ é € \u0416 \U0001F600"), styled}, {"low", sub}}));
    // Glyph codes of a symbol font, including ones Windows-1252 maps elsewhere.
    t.paragraphs.append(para(ParagraphAlignment::Left, false,
                             {{QString::fromUtf8("l\u00b7\u008e\u017d"), fmt("Wingdings 2", 20)}}));
    // With no run to carry it, the alignment has to survive on the paragraph alone.
    t.paragraphs.append(para(ParagraphAlignment::Center, false, {}));
    t.paragraphs.append(para(ParagraphAlignment::Left, false, {{"last", fmt("Arial", 20)}}));

    const RichText back = parseRtf(writeRtf(t));
    // The loop indexes both lists by the same i, so a difference in length must stop the test
    // here.
    ASSERT_EQ(back.paragraphs.size(), t.paragraphs.size());
    for (qsizetype i = 0; i < t.paragraphs.size(); ++i) {
        const RichParagraph &a = t.paragraphs[i];
        const RichParagraph &b = back.paragraphs[i];
        EXPECT_EQ(b.alignment, a.alignment) << i;
        EXPECT_EQ(b.bullet, a.bullet) << i;
        // Comparing whole run lists checks the run boundaries and formats along with the text;
        // markFormat is not compared.
        EXPECT_EQ(b.runs, a.runs) << i;
    }
}

TEST(RtfWriter, DocumentRoundTrip)
{
    QTextDocument doc;
    setDocumentRichText(&doc, sample());
    EXPECT_EQ(doc.blockCount(), 4);
    // alignment() can hold vertical flags as well, so only the horizontal part is compared.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Must come before the comparison below, where two null lists would count as equal.
    ASSERT_NE(doc.begin().next().textList(), nullptr);
    // Neighbouring bullets share one list.
    EXPECT_EQ(doc.begin().next().textList(), doc.begin().next().next().textList());

    const QString rtf = documentToRtf(doc);
    EXPECT_EQ(rtf, writeRtf(sample()));

    QTextDocument again;
    readRtfIntoDocument(&again, rtf);
    EXPECT_EQ(documentToRtf(again), rtf);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

TEST(RtfWriter, LineBreakInsideAParagraphIsWrittenAsAParagraph)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("Arial", 10));
    QTextCursor c(&doc);
    // The line separator keeps a and b in a single block of the document.
    c.insertText(QString("a") + QChar::LineSeparator + "b");
    EXPECT_EQ(parseRtf(documentToRtf(doc)).plainText(), "a\r\nb");
}

// plainTextToRtf is the writer on a text of one format; a QTextDocument
// holding the same plain text must come out the same.
TEST(RtfWriter, AgreesWithPlainTextToRtf)
{
    const QString texts[] = {
        QString(), QStringLiteral("one line"), QStringLiteral("a\r\nb\r\n"), QStringLiteral("\r\n\r\nx"),
        QString::fromUtf8("tab\tbrace{}\\ é \u0416"),
    };
    for (const QString &text : texts) {
        QTextDocument doc;
        doc.setDefaultFont(QFont("Arial", 10));
        QString plain = text;
        // Each CR LF becomes one \n, so that every break in the text is one block boundary in the
        // document.
        plain.replace("\r\n", "\n");
        doc.setPlainText(plain);
        EXPECT_EQ(documentToRtf(doc), plainTextToRtf(text, "Arial", 10)) << text.toStdString();
        // The way back must give the original text with its CR LF, including trailing and leading
        // breaks and the empty text.
        EXPECT_EQ(rtfToPlainText(plainTextToRtf(text, "Arial", 10)), text) << text.toStdString();
    }
}

// An independent reader finds the same words in what we write.
TEST(RtfWriter, UnrtfReadsOurOutput)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (scripts/install-deps.sh)";
    RichText t = sample();
    t.paragraphs.append(para(ParagraphAlignment::Left, false,
                             {{QString::fromUtf8("Café naïve crème {braces} back\\slash"), fmt("Arial", 20)}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("text.rtf");
    // The RTF is a QString up to here; unrtf needs it as Windows-1252 bytes.
    test::writeAll(path, toCp1252(writeRtf(t)));

    QProcess p;
    p.start(unrtf, {"--text", path});
    // Also false when the program fails to start or runs longer than 30 seconds, in which case the
    // exit code would mean nothing.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // unrtf writes Latin-1 text after a header of "###" lines and a rule.
    QStringList words;
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        if (line.startsWith("###") || line.startsWith("-----"))
            continue;
        // Splitting on white space leaves words and their order to compare, so tabs and the line
        // layout of unrtf do not matter.
        for (const QString &w : line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            if (w != "\"") // its rendering of the Symbol bullet
                words << w;
        }
    }
    const QStringList expected =
        t.plainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    EXPECT_EQ(words, expected);
}
