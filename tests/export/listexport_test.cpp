// The play list as a handout: the PDF and the web page of a list, and the
// printed list.
#include "export/htmlexport.h"
#include "export/pdfexport.h"
#include "export/printreport.h"

#include "exportfixture.h"
#include "pagelines.h"
#include "reportfixture.h"

#include <QFile>

using namespace pitchlore;
using namespace pitchlore::test;
using pitchlore::test::pagelines::pageLines;

namespace {

// kA1 and kA2 share the category Attack and kB1 is in Defence. Listed in that order the category
// changes once; listed as kA1, kB1, kA2 it changes twice.
const PlayKey kA1{"Drill", "Attack", "Overlap"};
const PlayKey kA2{"Drill", "Attack", "Third man"};
const PlayKey kB1{"Play", "Defence", "Press high"};

class ListExport : public ReportFolders
{
protected:
    // Each play's text differs from its name, so a search for "Press text" finds the page the play
    // is printed on and not its entry "Press high" in the contents.
    void SetUp() override
    {
        storePlay(mDb, mTables, kA1, {"Overlap text"});
        storePlay(mDb, mTables, kA2, {"Third man text"});
        storePlay(mDb, mTables, kB1, {"Press text"});
    }
    // The page on which each text first appears.
    static int pageOf(const QString &pdf, const QString &text, int pages)
    {
        for (int p = 1; p <= pages; ++p)
            if (pdfText(pdf, p, p).contains(text))
                return p;
        // Pages count from 1, so 0 for a text that was not found can match no expected page.
        return 0;
    }
};

} // namespace

TEST_F(ListExport, PdfGroupsByCategoryAndBreaksBeforeANewCategory)
{
    const struct
    {
        bool newCategoryPage;
        // The last entry is also the expected page count, because Press high ends the document.
        // With the break, the contents are page 1, both Attack plays share page 2 and Defence
        // opens page 3; without it all three plays fit on page 2.
        QList<int> pages; // of the three plays, after the contents page
    } cases[] = {{true, {2, 2, 3}}, {false, {2, 2, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newCategoryPage);
        PdfOptions options;
        options.showContents = true;
        options.newPagePerCategory = c.newCategoryPage;
        const QString pdf = out("list.pdf");
        ASSERT_TRUE(writeListPdf(source({kA1, kA2, kB1}), "Tuesday", options, pdf).isOk());
        const int pages = pdfInfoField(pdf, "Pages").toInt();
        EXPECT_EQ(pages, c.pages.last());
        EXPECT_EQ(pdfInfoField(pdf, "Title"), "Tuesday");
        // The contents page: titled by the list, each category once, then
        // its plays with the page they start on.
        const QString contents = pdfText(pdf, 1, 1).simplified();
        // simplified() turned the line breaks and column gaps into single spaces, so one phrase
        // proves both the order and the numbers. In the first case it reads "Contents Tuesday
        // Attack Overlap 2 Third man 2 Defence Press high 3".
        EXPECT_TRUE(contents.contains(QStringLiteral("Contents Tuesday Attack Overlap %1 Third man %2 Defence Press high %3")
                                          .arg(c.pages[0])
                                          .arg(c.pages[1])
                                          .arg(c.pages[2])))
            << contents.toStdString();
        // The texts are looked up in the pages themselves, so a contents page that agrees with the
        // expected numbers but not with the real layout still fails.
        EXPECT_EQ(pageOf(pdf, "Overlap text", pages), c.pages[0]);
        EXPECT_EQ(pageOf(pdf, "Third man text", pages), c.pages[1]);
        EXPECT_EQ(pageOf(pdf, "Press text", pages), c.pages[2]);
    }
}

TEST_F(ListExport, PrintedListOnlyIsOnePageOfCategoriesAndNames)
{
    PrintOptions options;
    options.listOnly = true;
    options.showContents = true;
    options.title = "Week 3";
    const QString pdf = out("print.pdf");
    // With listOnly the plays' drawings and texts are left out, and showContents adds no page in
    // front: the list itself is the one page.
    ASSERT_TRUE(writePrintPdf(source({kA1, kA2, kB1}), options, QPageSize(QPageSize::Letter), pdf).isOk());
    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "1");
    // The entries carry no page numbers; the page's own number stays at its foot.
    QStringList lines = pdfText(pdf).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    // The split ran before the trimming, so a line of nothing but spaces passed SkipEmptyParts and
    // only became empty in the loop.
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    // The whole list is compared, so a stray play text or a "Contents" heading would fail as
    // surely as a missing name.
    EXPECT_EQ(lines, (QStringList{"Week 3", "Attack", "Overlap", "Third man", "Defence", "Press high", "1"}));
}

TEST_F(ListExport, PrintedCategoriesThatAlternateStartANewPageEachTime)
{
    PrintOptions options;
    options.newPagePerCategory = true;
    const QString pdf = out("alternate.pdf");
    // The order is Attack, Defence, Attack. A break depends on the play before and not on
    // categories already seen, which gives three pages of one play each.
    ASSERT_TRUE(writePrintPdf(source({kA1, kB1, kA2}), options, QPageSize(QPageSize::Letter), pdf).isOk());
    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "3");
    // The second Attack play stays in its place in the list; grouping it with the first would put
    // it on an earlier page.
    EXPECT_EQ(pageOf(pdf, "Third man text", 3), 3);
}

TEST(ListExportHtml, ContentsHaveACategoryHeadingWhereTheCategoryChanges)
{
    PlayFolder folder;
    folder.store(kA1, {{"a one"}});
    folder.store(kA2, {{"a two"}});
    folder.store(kB1, {{"b one"}});
    ExportSource source;
    source.folder = folder.dir.path();
    source.listMode = true;
    source.listName = "Tuesday";
    source.listPlays = {kA1, kA2, kB1};
    QTemporaryDir outDir;
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        ExportOptions options;
        options.onePage = true;
        options.contents = true;
        options.plainText = plain;
        const QString page = outDir.filePath(plain ? "plain.html" : "list.html");
        ASSERT_TRUE(exportHtml(source, options, page, {}).isOk());
        const QStringList lines = pageLines(page);
        EXPECT_TRUE(lines.contains("<title>Soccer: Tuesday</title>"));
        // Closing the previous entry's style, the heading and the style of the next entries form a
        // single line of the page, so indexOf can look for it as one whole element.
        const QString heading = plain ? QStringLiteral("<h3><br>%1</h3><br><h4>")
                                      : QStringLiteral("</font><font face=arial color=#000000 size=3 style=\"font-size: "
                                                       "14pt\"><br>%1</font><br><font face=arial color=#000000 "
                                                       "size=4 style=\"font-size: 10pt\">");
        const qsizetype a = lines.indexOf(heading.arg("Attack"));
        const qsizetype b = lines.indexOf(heading.arg("Defence"));
        // These two must stop the test: the positions are used as indexes below, and b above a
        // keeps the length given to mid() from going negative.
        ASSERT_GE(a, 0);
        ASSERT_GT(b, a);
        // Exactly the lines between the two headings are taken. With headings at 10 and 13,
        // mid(11, 2) gives both Attack plays, so a second Attack heading before Third man would
        // show up here.
        EXPECT_EQ(lines.mid(a + 1, b - a - 1),
                  (QStringList{"<a href=\"#attackoverlap\">Overlap</a><br>", "<a href=\"#attackthird_man\">Third man</a><br>"}));
        EXPECT_EQ(lines.at(b + 1), "<a href=\"#defencepress_high\">Press high</a><br>");
        EXPECT_TRUE(lines.contains("</td></table><br><br>"));
    }

    // One page per play: each links back to "<list name> index".
    ExportOptions perPlay;
    perPlay.onePage = false;
    const QString index = outDir.filePath("index.html");
    ASSERT_TRUE(exportHtml(source, perPlay, index, {}).isOk());
    // The play's file lies beside the index and takes its name from category and play as the
    // anchors do: "Defence" and "Press high" become defencepress_high.
    const QString playPage = outDir.filePath("defencepress_high.html");
    ASSERT_TRUE(QFile::exists(playPage));
    // The lines are joined because the link may be only part of a line, while contains() on the
    // list would want a line equal to it.
    EXPECT_TRUE(pageLines(playPage).join('\n').contains("<a href=\"index.html\">Tuesday index</a>"));
}
