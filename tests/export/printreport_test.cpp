/*
 * Prints stored plays to PDF files and checks what landed on which page. The fixture writes a
 * document with given options, then counts its pictures per page from the tool listing, while page
 * totals and texts come from the same file through the shared helpers. The tests cover page breaks
 * in the three layouts, hidden names and picture resolution, the page numbers of the contents
 * list, and the refusal of paper that is too small.
 */
#include "export/printreport.h"

#include "reportfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Adds printing and page counting to the shared folders. Plays must be stored through mDb before
// print() is called, since the source handed to the writer names only the play folder and the
// keys.
class PrintReport : public ReportFolders
{
protected:
    // Returns the path even when writing fails. The failure is recorded with its full text and the
    // test goes on, so later checks on the file may fail as well.
    QString print(const QList<PlayKey> &plays, const PrintOptions &options, const QString &name,
                  const QPageSize &paper = QPageSize(QPageSize::Letter))
    {
        const QString path = out(name);
        const Status s = writePrintPdf(source(plays), options, paper, path);
        EXPECT_TRUE(s.isOk()) << s.fullText().toStdString();
        return path;
    }
    // Pictures per page, in page order.
    static QList<int> picturesPerPage(const QString &pdf)
    {
        QList<int> perPage;
        for (const PdfImage &image : pdfImages(pdf)) {
            // Fills up with zeros as far as the picture's page, so pages without pictures keep
            // their place: pictures on pages 1, 1 and 3 give 2, 0, 1. Pages after the last picture
            // do not show up in the list.
            while (perPage.size() < image.page)
                perPage.append(0);
            // The tool counts pages from 1, the list from 0.
            ++perPage[image.page - 1];
        }
        return perPage;
    }

};

// Numbers the texts from 1, so the last one carries the count: 4 with Bravo ends in "Bravo 4".
// Tests look for that last text to see that the play was printed to its end.
QStringList letters(int n, const QString &prefix)
{
    QStringList texts;
    for (int i = 1; i <= n; ++i)
        texts << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return texts;
}

} // namespace

TEST_F(PrintReport, LayoutsPlacePicturesOnPagesAsLaidDown)
{
    const PlayKey seven{"Drill", "Passing", "Seven"};
    storePlay(mDb, mTables, seven, letters(7, "Step"));
    const PlayKey four{"Drill", "Passing", "Four"};
    storePlay(mDb, mTables, four, letters(4, "Move"));

    // One print job and its expected outcome. The length of perPage is also the expected page
    // count.
    struct Case
    {
        const char *name;
        PlayKey play;
        PrintLayout layout;
        int columns;
        bool noText;
        QList<int> perPage;
    };
    // The picture heights explain the breaks on Letter paper, 11 inches high. Three rows of 2.85
    // take 8.55 inches while four would take 11.4. Three pictures of 2.92 take 8.76 and a fourth
    // would make 11.68; two of 4.47 take 8.94 and a third would make 13.41.
    const Case cases[] = {
        // One picture per 2.85 inches; the fourth needs a new page.
        {"rows-notext", four, PrintLayout::Rows, 0, true, {3, 1}},
        {"rows-text", four, PrintLayout::Rows, 0, false, {3, 1}},
        // Rows of 3, 3 and 1; with texts every row begins a page.
        {"columns-notext", seven, PrintLayout::Columns, 3, true, {7}},
        {"columns-text", seven, PrintLayout::Columns, 3, false, {3, 3, 1}},
        // Down the first column, then the next: 3 columns of 2.92 inch pictures hold three each.
        {"newspaper-3", seven, PrintLayout::Newspaper, 3, true, {7}},
        // Two columns of 4.47 inch pictures hold two each: 4 on a page.
        {"newspaper-2", seven, PrintLayout::Newspaper, 2, true, {4, 3}},
        // One column: a picture 9.14 inches high fills a page.
        {"columns-1", four, PrintLayout::Columns, 1, true, {1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        PrintOptions options;
        options.layout = c.layout;
        options.columns = c.columns;
        options.noText = c.noText;
        const QString pdf = print({c.play}, options, QString::fromLatin1(c.name) + ".pdf");
        EXPECT_EQ(picturesPerPage(pdf), c.perPage) << c.name;
        // Catches a surplus page at the end, which the picture list cannot show because it stops
        // at the last page with a picture.
        EXPECT_EQ(pdfInfoField(pdf, "Pages").toInt(), c.perPage.size()) << c.name;
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(c.play.Drillname)) << c.name;
        // The text of the last sequence must be there exactly when texts are on, so this checks
        // both directions: nothing is lost with texts and nothing is printed without them.
        EXPECT_EQ(text.contains(c.play == seven ? "Step 7" : "Move 4"), !c.noText) << c.name;
    }
}

TEST_F(PrintReport, HiddenNamesAndPictureScaleFollowTheOptions)
{
    const PlayKey key{"Drill", "Passing", "Quality"};
    storePlay(mDb, mTables, key, {"a"});
    PrintOptions options;
    options.hidePlayNames = true;
    options.imageQuality = 3;
    const QString pdf = print({key}, options, "quality.pdf");
    // The stored text is just "a", so the play name is the only possible source of this word in
    // the document.
    EXPECT_FALSE(pdfText(pdf).contains("Quality"));
    const QList<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 1);
    // The quality multiplies the sketch size of 369 x 465 pixels, so 3 gives an embedded picture
    // of 1107 x 1395. The size on paper is not checked here.
    EXPECT_EQ(images.at(0).width, 369 * 3);
    EXPECT_EQ(images.at(0).height, 465 * 3);
}

TEST_F(PrintReport, ContentsPageNumbersMatchWhereThePlaysStart)
{
    // The plays have one, four and one sequences, so pictures 0, 1 and 5 of the document are the
    // first ones of Alpha, Bravo and Charlie.
    const PlayKey a{"Drill", "Shooting", "Alpha"}, b{"Drill", "Shooting", "Bravo"}, c{"Drill", "Shooting", "Charlie"};
    storePlay(mDb, mTables, a, {"Alpha one"});
    storePlay(mDb, mTables, b, letters(4, "Bravo"));
    storePlay(mDb, mTables, c, {"Charlie one"});
    for (const PrintLayout layout : {PrintLayout::Rows, PrintLayout::Columns, PrintLayout::Newspaper}) {
        PrintOptions options;
        options.layout = layout;
        options.columns = 2;
        options.showContents = true;
        options.title = QStringLiteral("  Spring session  ");
        options.newPagePerPlay = true;
        options.showHeader = true;
        const QString pdf = print({a, b, c}, options, "contents.pdf");
        const QString contents = pdfText(pdf, 1, 1);
        EXPECT_TRUE(contents.contains("Spring session"));
        EXPECT_TRUE(contents.contains("Contents"));
        const QList<PdfImage> images = pdfImages(pdf);
        // Stops here on a wrong count, because the indexes up to 5 below would otherwise run past
        // the list.
        ASSERT_EQ(images.size(), 6);
        // Where each play's first picture really is.
        const int starts[] = {images.at(0).page, images.at(1).page, images.at(5).page};
        const char *names[] = {"Alpha", "Bravo", "Charlie"};
        for (int i = 0; i < 3; ++i) {
            // Demands the play name, white space and the page number at the end of a line. The
            // number comes from the pictures found in the same PDF, so the list is compared with
            // the real page and not with a second calculation.
            const QRegularExpression entry(QStringLiteral("\\b%1\\s+%2\\s*$").arg(names[i]).arg(starts[i]),
                                           QRegularExpression::MultilineOption);
            EXPECT_TRUE(entry.match(contents).hasMatch()) << int(layout) << names[i] << contents.toStdString();
        }
        // Bravo's four pictures take two pages in every layout.
        EXPECT_EQ(starts[0], 2);
        // Contents on page 1 and Alpha on page 2 put Bravo on 3. It fills pages 3 and 4, so
        // Charlie begins on 5.
        EXPECT_EQ(starts[1], 3);
        EXPECT_EQ(starts[2], 5);
    }
}

TEST_F(PrintReport, PaperTooSmallPrintsNothing)
{
    const PlayKey key{"Drill", "Passing", "Tiny"};
    storePlay(mDb, mTables, key, {"a"});
    const QString path = out("tiny.pdf");
    // A sheet of 4 x 6 inches is refused with the default options, and the refusal comes back as a
    // status that the caller can show.
    const Status s = writePrintPdf(source({key}), PrintOptions(), QPageSize(QSizeF(4, 6), QPageSize::Inch), path);
    EXPECT_TRUE(s.is(Status::Code::Invalid));
    EXPECT_EQ(s.message(), "Paper format to small.\nPlease change to another size");
    // A refused job must not leave an empty or partial document behind.
    EXPECT_FALSE(QFile::exists(path));
}
