/*
 * Writes plays to PDF files and examines the result as a reader would: page count and title
 * through pdfInfoField, words through pdfText, pictures through pdfImages. A test of a successful
 * write first stores its plays and then names them to source() by the same keys. The write is
 * asserted before the file is read, since everything after it depends on the file. The last tests
 * cover a cancelled and a failed write, where what remains in the output folder is what counts.
 */
#include "export/pdfexport.h"

#include "reportfixture.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

using PdfExport = ReportFolders;

// The text printed between two marker lines, whatever the layout around it.
qsizetype positionOf(const QString &text, const QString &marker)
{
    // An absent marker gives -1 and would pass as the earliest one, so check with contains()
    // before comparing positions.
    return text.indexOf(marker);
}

} // namespace

TEST_F(PdfExport, PlayDocumentHasTitleSubjectPagesTextsAndOnePicturePerPrintedSequence)
{
    const PlayKey key{"Drill", "Passing", "Give and go"};
    // The last argument marks sequence 2, counted from 1, as not printed. Its text must be missing
    // from the document and its picture too, so three sequences leave two images.
    storePlay(mDb, mTables, key, {"Pass to the wing", "Only in the animation", "Overlap and cross"}, {2});
    const QString pdf = out("give.pdf");
    ASSERT_TRUE(writePlayPdf(source({key}), PdfOptions(), pdf).isOk());

    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "1");
    EXPECT_EQ(pdfInfoField(pdf, "Title"), "Give and go");
    EXPECT_EQ(pdfInfoField(pdf, "Subject"), "Soccer");
    // 612 by 792 points is Letter paper, which the default options use here.
    EXPECT_TRUE(pdfInfoField(pdf, "Page size").startsWith("612 x 792 pts")) << pdfInfoField(pdf, "Page size").toStdString();

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Give and go"));
    EXPECT_TRUE(text.contains("Pass to the wing"));
    EXPECT_TRUE(text.contains("Overlap and cross"));
    EXPECT_FALSE(text.contains("Only in the animation"));
    EXPECT_LT(positionOf(text, "Give and go"), positionOf(text, "Pass to the wing"));
    EXPECT_LT(positionOf(text, "Pass to the wing"), positionOf(text, "Overlap and cross"));
    EXPECT_TRUE(text.contains(PdfCreditText + PdfCreditAddress));
    // The text sits beside its picture: on the picture's line, well right of the margin.
    const QString line = text.split('\n').filter("Pass to the wing").value(0);
    // The position counts characters in the laid out text, not points. If no line holds the text,
    // value(0) is an empty string and indexOf gives -1, which fails here without reading past the
    // list.
    EXPECT_GT(line.indexOf("Pass to the wing"), 20) << line.toStdString();

    // Plain pictures at double size, kept lossless at the highest quality.
    const QList<PdfImage> images = pdfImages(pdf);
    ASSERT_EQ(images.size(), 2);
    for (const PdfImage &image : images) {
        // Twice the normal picture size of 369 by 465.
        EXPECT_EQ(image.width, 738);
        EXPECT_EQ(image.height, 930);
        EXPECT_NE(image.encoding, "jpeg");
    }
}

TEST_F(PdfExport, SmoothedPicturesAtNormalSizeLowerQualityAsJpegAndA4Paper)
{
    const PlayKey key{"Drill", "Passing", "Square"};
    storePlay(mDb, mTables, key, {"One", "Two"});
    PdfOptions options;
    // Smoothing brings the picture back to normal size, and a quality below the highest allows
    // JPEG. Both differ from the defaults checked in the test before.
    options.smoothing = 2;
    options.imageQuality = 60;
    options.pageSize = QPageSize(QPageSize::A4);
    const QString pdf = out("square.pdf");
    ASSERT_TRUE(writePlayPdf(source({key}), options, pdf).isOk());
    EXPECT_TRUE(pdfInfoField(pdf, "Page size").startsWith("595")) << pdfInfoField(pdf, "Page size").toStdString();
    const QList<PdfImage> images = pdfImages(pdf);
    // Must stop the test on a wrong count, as at(0) needs an element.
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images.at(0).width, 369);
    EXPECT_EQ(images.at(0).height, 465);
    EXPECT_EQ(images.at(0).encoding, "jpeg");
}

TEST_F(PdfExport, LongTextContinuesBelowThePictureAndOnTheNextPages)
{
    const PlayKey key{"Drill", "Fitness", "Endurance"};
    // 140 lines are more than one page holds, so the text has to run from beside the picture to
    // below it and on to further pages.
    storePlay(mDb, mTables, key, {numberedLines("Lap", 140), "After the laps"});
    for (const bool plain : {false, true}) {
        PdfOptions options;
        options.plainText = plain;
        const QString pdf = out(plain ? "plain.pdf" : "rich.pdf");
        ASSERT_TRUE(writePlayPdf(source({key}), options, pdf).isOk());
        const int pages = pdfInfoField(pdf, "Pages").toInt();
        // Only a lower limit, because the exact count depends on the line height of the font and
        // may differ between plain and rich text.
        EXPECT_GE(pages, 3);
        const QString all = pdfText(pdf);
        // Every line once, in order.
        qsizetype at = 0;
        for (int i = 1; i <= 140; ++i) {
            const QRegularExpression lap(QStringLiteral("\\bLap line %1\\b").arg(i));
            const QRegularExpressionMatch m = lap.match(all, at);
            ASSERT_TRUE(m.hasMatch()) << "plain " << plain << " line " << i;
            at = m.capturedEnd();
            EXPECT_FALSE(lap.match(all, at).hasMatch()) << "line " << i << " twice";
        }
        // Beside the picture the column is narrow; below it starts at the margin.
        const QString first = pdfText(pdf, 1, 1);
        const QString beside = first.split('\n').filter(QRegularExpression("Lap line 1$")).value(0);
        EXPECT_GT(beside.indexOf("Lap"), 8) << beside.toStdString();
        // At most six leading spaces count as the margin, while the line beside the picture must
        // start beyond column 8, so no line can pass for both.
        const QStringList below = first.split('\n').filter(QRegularExpression("^\\s{0,6}Lap line"));
        EXPECT_FALSE(below.isEmpty());
        // The second page continues at the top with the text, the next sequence follows.
        EXPECT_TRUE(pdfText(pdf, 2, 2).contains("Lap line"));
        EXPECT_TRUE(pdfText(pdf, pages, pages).contains("After the laps"));
    }
}

TEST_F(PdfExport, CategoryContentsPageListsThePagesThePlaysStartOn)
{
    const PlayKey a{"Drill", "Shooting", "Alpha"}, b{"Drill", "Shooting", "Bravo"}, c{"Drill", "Shooting", "Charlie"};
    storePlay(mDb, mTables, a, {"Alpha one"});
    // Four sequences need two pages. With the contents on page 1 and a new page for each play,
    // Alpha is on 2, Bravo on 3 and 4, and Charlie starts on 5. This play shows that the contents
    // give starting pages and do not merely count plays.
    storePlay(mDb, mTables, b, {"Bravo one", "Bravo two", "Bravo three", "Bravo four"});
    storePlay(mDb, mTables, c, {"Charlie one"});
    PdfOptions options;
    options.showContents = true;
    options.newPagePerPlay = true;
    options.showHeader = true;
    const QString pdf = out("shooting.pdf");
    ASSERT_TRUE(writeCategoryPdf(source({a, b, c}), "Shooting", options, pdf).isOk());

    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "5");
    EXPECT_EQ(pdfInfoField(pdf, "Title"), "Shooting");
    const QString contents = pdfText(pdf, 1, 1);
    EXPECT_TRUE(contents.contains("Contents"));
    for (const auto &[name, page] : {std::pair{"Alpha", 2}, {"Bravo", 3}, {"Charlie", 5}}) {
        // MultilineOption lets $ match at the end of each entry; without it $ would hold only at
        // the end of the whole contents text.
        const QRegularExpression entry(QStringLiteral("\\b%1\\s+%2\\s*$").arg(name).arg(page),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(entry.match(contents).hasMatch()) << name << "\n" << contents.toStdString();
        EXPECT_TRUE(pdfText(pdf, page, page).contains(QStringLiteral("%1 one").arg(name))) << name;
    }
    // Each page carries its number; the last one the credit line.
    EXPECT_TRUE(pdfText(pdf, 4, 4).contains(QRegularExpression("\\b4\\s*$", QRegularExpression::MultilineOption)));
    // Page 4 is Bravo's second page and not the end of the document, so it has a number but no
    // credit line.
    EXPECT_FALSE(pdfText(pdf, 4, 4).contains(PdfCreditText));
    EXPECT_TRUE(pdfText(pdf, 5, 5).contains(PdfCreditText));
}

TEST_F(PdfExport, CategoryWithoutNewPagesSharesPages)
{
    const PlayKey a{"Drill", "Warm up", "Jog"}, b{"Drill", "Warm up", "Stretch"};
    storePlay(mDb, mTables, a, {"Jog one"});
    storePlay(mDb, mTables, b, {"Stretch one"});
    const QString pdf = out("warmup.pdf");
    // The default options neither add a contents page nor break between plays, so two short plays
    // share the single page.
    ASSERT_TRUE(writeCategoryPdf(source({a, b}), "Warm up", PdfOptions(), pdf).isOk());
    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "1");
    EXPECT_FALSE(pdfText(pdf).contains("Contents"));
}

TEST_F(PdfExport, CancelLeavesNoFileAndKeepsAnExistingOne)
{
    const PlayKey a{"Drill", "Passing", "One"}, b{"Drill", "Passing", "Two"};
    storePlay(mDb, mTables, a, {"x"});
    storePlay(mDb, mTables, b, {"y"});
    const QString fresh = out("fresh.pdf");
    const QString existing = out("existing.pdf");
    // These bytes are no PDF, so even a write that only began on the file would show in the
    // comparison below.
    writeAll(existing, "old contents");
    for (const QString &path : {fresh, existing}) {
        int calls = 0;
        // The first call returns true (1 < 2) and the second false (2 < 2), so the cancel arrives
        // when the export is already under way. The counter is declared inside the loop and starts
        // again for each path.
        const Status s = writeCategoryPdf(source({a, b}), "Passing", PdfOptions(), path,
                                          [&](const QString &, int, int) { return ++calls < 2; });
        EXPECT_TRUE(s.is(Status::Code::Cancelled));
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(readAll(existing), "old contents");
    // The listing would also show a partial file left under another name, which the two checks
    // above cannot see.
    EXPECT_EQ(QDir(mOut.path()).entryList(QDir::Files), QStringList{"existing.pdf"});
}

TEST_F(PdfExport, MissingPlayFailsWithoutWriting)
{
    // The key was never stored, so the failure comes from looking up the play and not from the
    // output path.
    const Status s = writePlayPdf(source({{"Drill", "None", "Ghost"}}), PdfOptions(), out("ghost.pdf"));
    EXPECT_FALSE(s.isOk());
    EXPECT_FALSE(QFile::exists(out("ghost.pdf")));
}
