/*
 * Exports stored plays to HTML and compares the pages with line lists joined from helpers, one for
 * each section of the page. A change in the written markup therefore has to be matched in the
 * helper for that section. Play mode gives one page; category mode gives one page with anchors, or
 * an index with a page for each play. Pictures go to a folder named after the main page. Further
 * tests follow the progress values, cancel, block the picture folder, ask for a missing play and
 * check the name conversions that links and files rest on.
 */
#include "export/htmlexport.h"

#include "exportfixture.h"
#include "pagelines.h"
#include "common/testsupport.h"
#include "export/webnames.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

using namespace pitchlore;
using pitchlore::test::filesBelow;
using namespace pitchlore::test::pagelines;
using pitchlore::test::PlayFolder;
using pitchlore::test::readAll;

namespace {

const QString kRich = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs20 Pass to \\b B\\b0 and run.\r\n\\par }");
// Without RTF markup, so the helpers and the export meet both kinds of stored text.
const QString kSecond = QStringLiteral("Shoot first time.");

// Expected lines for one sequence; n is the number on the page, not the stored one. The empty
// string at the end is a real line of the page, and leaving it out would shift the comparison of
// what follows.
QStringList sequence(int width, int n, const QString &src, const QString &text, bool plain)
{
    QStringList l = {
        QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width),
        "<tr><td>",
        R"(<DIV style="float: left;padding: 0px 8px 5px 0px">)",
        "  <img src=\"" + src + "\" width=332 height=418 border=0>",
        "</DIV>",
    };
    // The plain page has the number on a line of its own. The formatted page has a font line
    // first, and the font is closed on the number's line, before the text.
    if (plain)
        l << QStringLiteral("<b>%1)</b> ").arg(n);
    else
        l << R"(<font face=arial color=#000000 size=4 style="font-size: 10pt">)"
          << QStringLiteral("<b>%1)</b> </font>").arg(n);
    // The plain page expects the text stripped of its RTF before it is turned into HTML; the
    // formatted page hands the RTF itself to createhtml_text.
    l << createhtml_text(plain ? rtfToPlainText(text) : text) << "</td></tr>" << "</table>" << "";
    return l;
}

// The plain form is a single line with the breaks attached; the formatted form takes three, with
// the breaks on the last. Both serve the Top links and the links to the category index.
QStringList backLink(const QString &href, const QString &text, bool plain)
{
    if (plain)
        return {"<a href=\"" + href + "\">" + text + "</a><br><br>"};
    return {R"(<font face=arial color=#000000 size=4 style="font-size: 10pt">)",
            "<a href=\"" + href + "\">" + text + "</a></font>", "<br><br>"};
}

// Links are pairs of target and shown name. The target is an anchor such as #passingfree_kick on a
// single page, or a file such as passingfree_kick.html when the plays have pages of their own.
QStringList contents(int width, const QList<std::pair<QString, QString>> &links, bool plain)
{
    QStringList l = {
        QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width),
        QStringLiteral(R"(<td width="%1" border="0" bgcolor="#FFFFFF">)").arg(width),
        plain ? "<h3>Contents</h3><br><h4>"
              : R"(<font face=arial color=#000000 size=3 style="font-size: 14pt">Contents</font><br><font face=arial color=#000000 size=4 style="font-size: 10pt">)",
    };
    for (const auto &[href, name] : links)
        l << "<a href=\"" + href + "\">" + name + "</a><br>";
    l << (plain ? "</h3>" : "</font>") << "</td></table><br>";
    return l;
}

// GoogleTest makes a new fixture object for each test, so a test starts with a fresh scratch
// directory holding the same two plays and an empty output folder.
class HtmlExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sequence 2 is animation-only: the page numbers the rest 1) and 2).
        folder.store({"Drill", "Passing", "Give and go"},
                     {{kRich, false, 1}, {"hidden", true, 0}, {kSecond, false, 2}});
        folder.store({"Drill", "Passing", "Free kick"}, {{kSecond, false, 0}});
        // The output folder lies inside the scratch directory, next to the stored plays, so a
        // listing of the scratch directory also shows what an export leaves outside its output
        // folder.
        out = folder.dir.filePath("out");
        QDir().mkpath(out);
    }

    PlayFolder folder;
    QString out;
};

} // namespace

TEST_F(HtmlExport, PlayPageFormattedWithHeaderAndLogo)
{
    // The odd width shows how the logo is halved: 101 by 60 becomes 50 by 30, with the half pixel
    // dropped.
    QImage logo(101, 60, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString logoPath = folder.dir.filePath("logo.bmp");
    ASSERT_TRUE(logo.save(logoPath));

    ExportOptions options;
    options.header = true;
    options.pageWidth = 600;
    options.logoPath = logoPath;
    const QString page = out + "/give_and_go.html";
    ASSERT_TRUE(exportHtml(folder.playSource("Drill", "Passing", "Give and go"), options, page));

    // The header's picture paths start with the page's base name, because logo and line are stored
    // in the same folder as the sequence pictures.
    const QStringList expected =
        pageStart("Soccer: Passing - Give and go")
        + header(600, "Passing", false,
                 R"(<img src="give_and_go/logo.png" width="50" height="30" border="0" alt="Logo">)",
                 "give_and_go/black.png")
        + playName(600, "Give and go", false) + sequence(600, 1, "give_and_go/give_and_go1.png", kRich, false)
        + sequence(600, 2, "give_and_go/give_and_go2.png", kSecond, false) + footer(false);
    EXPECT_EQ(pageLines(page), expected);

    EXPECT_EQ(filesBelow(out + "/give_and_go"),
              QStringList({"black.png", "give_and_go1.png", "give_and_go2.png", "logo.png"}));
    for (const char *picture : {"give_and_go1.png", "give_and_go2.png"}) {
        QImageReader reader(out + "/give_and_go/" + picture);
        EXPECT_EQ(reader.format(), "png");
        EXPECT_EQ(reader.size(), QSize(332, 418));
    }
    const QImage half(out + "/give_and_go/logo.png");
    EXPECT_EQ(half.size(), QSize(50, 30));
    // BMP and PNG keep colours exactly, so the red can be compared without a tolerance.
    EXPECT_EQ(half.pixel(10, 10), qRgb(255, 0, 0));
    const QImage line(out + "/give_and_go/black.png");
    // The line picture is as wide as the page, 600, and two pixels high: the upper row is black,
    // the lower one white. The ASSERT guards the pixel reads below, which need these dimensions.
    ASSERT_EQ(line.size(), QSize(600, 2));
    EXPECT_EQ(line.pixel(599, 0), qRgb(0, 0, 0));
    EXPECT_EQ(line.pixel(0, 1), qRgb(255, 255, 255));
}

TEST_F(HtmlExport, PlayPagePlainWithJpegPictures)
{
    ExportOptions options;
    options.plainText = true;
    options.pngPictures = false;
    // A stored "Show contents" still gives the play its anchor in play mode.
    options.contents = true;
    // An extension in capitals is accepted as well, and the picture folder keeps the capital of
    // the page's base name: Give.HTML leads to Give/.
    const QString page = out + "/Give.HTML";
    ASSERT_TRUE(exportHtml(folder.playSource("Drill", "Passing", "Give and go"), options, page));
    // No page width is set in the options, so the default of 776 is expected. The header is off by
    // default too, hence no header lines between the page start and the play name.
    const QStringList expected = pageStart("Soccer: Passing - Give and go")
                                 + playName(776, "Give and go", true, "passinggive_and_go")
                                 + sequence(776, 1, "Give/give_and_go1.jpg", kRich, true)
                                 + sequence(776, 2, "Give/give_and_go2.jpg", kSecond, true) + footer(true);
    EXPECT_EQ(pageLines(page), expected);
    QImageReader reader(out + "/Give/give_and_go2.jpg");
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(332, 418));
}

TEST_F(HtmlExport, CategoryOnOnePageWithContentsAnchorsAndTopLinks)
{
    ExportOptions options;
    options.contents = true;
    const QString page = out + "/passing.html";
    ASSERT_TRUE(exportHtml(folder.categorySource("Drill", "Passing", {"Free kick", "Give and go"}), options, page));
    // Numbering starts again at 1 with the second play, and a Top link follows each play. The
    // anchors in the contents have to equal those at the play names, or the links would lead
    // nowhere.
    const QStringList expected =
        pageStart("Soccer: Passing") + QStringList{R"(<a name="top"></a>)"}
        + contents(776, {{"#passingfree_kick", "Free kick"}, {"#passinggive_and_go", "Give and go"}}, false)
        + playName(776, "Free kick", false, "passingfree_kick")
        + sequence(776, 1, "passing/free_kick1.png", kSecond, false) + backLink("#top", "Top", false)
        + playName(776, "Give and go", false, "passinggive_and_go")
        + sequence(776, 1, "passing/give_and_go1.png", kRich, false)
        + sequence(776, 2, "passing/give_and_go2.png", kSecond, false) + backLink("#top", "Top", false)
        + footer(false);
    EXPECT_EQ(pageLines(page), expected);
    // The list is in sorted order, where a dot comes before a slash: passing, then passing.html,
    // then the files in passing/.
    EXPECT_EQ(filesBelow(out),
              QStringList({"passing", "passing.html", "passing/free_kick1.png", "passing/give_and_go1.png",
                           "passing/give_and_go2.png"}));
}

TEST_F(HtmlExport, CategoryOnePagePerPlayWithIndex)
{
    ExportOptions options;
    options.onePage = false;
    options.plainText = true;
    options.header = true;
    const QString page = out + "/passing.html";
    ASSERT_TRUE(exportHtml(folder.categorySource("Drill", "Passing", {"Free kick", "Give and go"}), options, page));
    // The index and both play pages share this header, and with it one black.png in the index
    // page's folder.
    const QStringList head = header(776, "Passing", true, {}, "passing/black.png");
    EXPECT_EQ(pageLines(page),
              pageStart("Soccer: Passing") + head
                  + contents(776,
                             {{"passingfree_kick.html", "Free kick"}, {"passinggive_and_go.html", "Give and go"}},
                             true)
                  + footer(true));
    // A page of its own needs no anchor, so playName gets none here, unlike on the single page.
    // The link back leads to the index file and not to #top.
    EXPECT_EQ(pageLines(out + "/passingfree_kick.html"),
              pageStart("Soccer: Passing - Free kick") + head + playName(776, "Free kick", true)
                  + sequence(776, 1, "passing/free_kick1.png", kSecond, true)
                  + backLink("passing.html", "Category Index", true) + footer(true));
    EXPECT_EQ(pageLines(out + "/passinggive_and_go.html"),
              pageStart("Soccer: Passing - Give and go") + head + playName(776, "Give and go", true)
                  + sequence(776, 1, "passing/give_and_go1.png", kRich, true)
                  + sequence(776, 2, "passing/give_and_go2.png", kSecond, true)
                  + backLink("passing.html", "Category Index", true) + footer(true));
}

TEST_F(HtmlExport, ProgressCountsPlaysAndCancelLeavesNothingBehind)
{
    struct Case
    {
        bool onePage;
        QList<int> done; // distinct progress values in order
        int total;
    };
    // On one page the two plays are followed by one more step, giving 1, 2, 3 of 3. With separate
    // pages the count ends with the plays, at 2 of 2.
    const Case cases[] = {{true, {1, 2, 3}, 3}, {false, {1, 2}, 2}};
    const ExportSource source = folder.categorySource("Drill", "Passing", {"Free kick", "Give and go"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onePage);
        ExportOptions options;
        options.onePage = c.onePage;
        options.header = true;
        QList<int> seen;
        // Separate names keep the second case from overwriting the page of the first.
        const QString page = out + (c.onePage ? "/one.html" : "/many.html");
        ASSERT_TRUE(exportHtml(source, options, page, [&](const QString &, int done, int total) {
            EXPECT_EQ(total, c.total);
            // The callback may report the same value several times in a row; repeats are folded so
            // that the order of distinct values can be compared.
            if (seen.isEmpty() || seen.last() != done)
                seen.append(done);
            return true;
        }));
        EXPECT_EQ(seen, c.done);

        // Cancelled at the last play: an earlier export's files stay as they
        // were and nothing new is left, not even a staging folder.
        const QStringList before = filesBelow(folder.dir.path());
        const QByteArray oldPage = readAll(page);
        const QString second = out + "/second.html";
        // Returns false as soon as the last value of the case is reported: at 3 for one page, at 2
        // for separate pages. By then the earlier steps have been let through, so there is work to
        // discard.
        const Status cancelled = exportHtml(source, options, page, [&](const QString &, int done, int) {
            return done < c.done.last();
        });
        EXPECT_TRUE(cancelled.is(Status::Code::Cancelled));
        EXPECT_EQ(filesBelow(folder.dir.path()), before);
        // The listing compares names alone; the page's bytes show that the earlier export was not
        // overwritten either.
        EXPECT_EQ(readAll(page), oldPage);
        // Cancels at the first call, and on a path where no earlier export exists, so there a new
        // file or folder would change the listing.
        const Status none = exportHtml(source, options, second, [](const QString &, int, int) { return false; });
        EXPECT_TRUE(none.is(Status::Code::Cancelled));
        EXPECT_EQ(filesBelow(folder.dir.path()), before);
    }
}

TEST_F(HtmlExport, PlayModeProgressCountsTheWholeCategory)
{
    ExportSource source = folder.playSource("Drill", "Passing", "Give and go");
    // The total comes from the category's size and not from the one play exported: 5 + 1 = 6. The
    // last value reported is 2, so a caller must not wait for done to reach total.
    source.categorySize = 5;
    ExportOptions options;
    int last = 0;
    ASSERT_TRUE(exportHtml(source, options, out + "/give.html", [&](const QString &, int done, int total) {
        EXPECT_EQ(total, 6);
        last = done;
        return true;
    }));
    EXPECT_EQ(last, 2);
}

TEST_F(HtmlExport, PicturesBesideThePageWhenTheImageFolderCannotBeMade)
{
    // A file where the image folder would go.
    pitchlore::test::writeAll(out + "/give", "not a folder");
    ExportOptions options;
    const QString page = out + "/give.html";
    ASSERT_TRUE(exportHtml(folder.playSource("Drill", "Passing", "Give and go"), options, page));
    // The picture paths carry no folder prefix here, and the export still succeeds. The blocking
    // file give stays in the listing below, next to the pictures.
    const QStringList lines = pageLines(page);
    EXPECT_TRUE(lines.contains("  <img src=\"give_and_go1.png\" width=332 height=418 border=0>"));
    EXPECT_EQ(filesBelow(out), QStringList({"give", "give.html", "give_and_go1.png", "give_and_go2.png"}));
}

TEST_F(HtmlExport, MissingPlayFailsWithoutWriting)
{
    ExportOptions options;
    const QString page = out + "/x.html";
    // Free kick exists and Nobody does not: one missing play makes the whole export fail, and the
    // play that was found leaves no page or picture.
    EXPECT_FALSE(exportHtml(folder.categorySource("Drill", "Passing", {"Free kick", "Nobody"}), options, page));
    EXPECT_TRUE(filesBelow(out).isEmpty());
}

TEST(WebNames, FileNameForms)
{
    struct Case
    {
        const char *text;
        const char *web;
        const char *safe;
    };
    // Both forms lower the case and drop the listed special characters; they differ in the blank,
    // which web_name turns into an underscore and safe_name keeps. Free Kick (Left) gives
    // free_kick_left and free kick left. Hyphen and dot survive in both, as in pass_-_2.0.
    const Case cases[] = {
        {"Free Kick (Left)", "free_kick_left", "free kick left"},
        {"A!#$%&()*,/:<>\\^|@b", "ab", "ab"},
        {"Corner kick", "corner_kick", "corner kick"},
        {"Pass - 2.0", "pass_-_2.0", "pass - 2.0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(web_name(c.text), QString::fromLatin1(c.web));
        EXPECT_EQ(safe_name(c.text), QString::fromLatin1(c.safe));
    }
    // The folder is the page's path without its extension, with a slash at the end, so a file name
    // can be appended directly.
    EXPECT_EQ(htmlImageFolder("out/corner_kick.html"), "out/corner_kick/");
    // Category and play are joined without a separator. The same string names the play's own page
    // in the index test above, with .html added.
    EXPECT_EQ(playAnchor("Passing", "Free kick"), "passingfree_kick");
}
