/*
 * Exports a play to an .html path with the animation page switched on and compares the result,
 * line by line, with a list joined from helpers for the page's sections. The order of joining
 * matters, because animationBlock opens a table that the caller closes after the sequence texts.
 * Other tests cancel the animation, block the image folder or ask for exports that must be
 * refused, and then look at what lies on disk.
 */
#include "export/gifpage.h"

#include "exportfixture.h"
#include "pagelines.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"

#include <gtest/gtest.h>

#include <QImageReader>

using namespace pitchlore;
using pitchlore::test::filesBelow;
using pitchlore::test::PlayFolder;
using namespace pitchlore::test::pagelines;

namespace {

// The second \par leaves an empty paragraph at the end, which the plain page is expected to drop.
// The blank after \b0 just ends the control word, so one blank remains between B and the next
// word.
const QString kRich = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs20 Pass to \\b B \\b0 and run.\r\n\\par\r\n\\par }");
// A plain text with line breaks at its end, as the editor leaves them.
const QString kSecond = QStringLiteral("Shoot first time.\r\n\r\n");

// The page width sets the table and the cell; the picture stays 369 by 465 whatever the width.
QStringList animationBlock(int width, const QString &src)
{
    return {
        QStringLiteral(R"(<table width="%1" cellspacing="0" cellpadding="0" border="0">)").arg(width),
        QStringLiteral(R"(<td width="%1" border="0" bgcolor="#FFFFFF" valign="bottom">)").arg(width),
        R"(<DIV style="float: left;padding: 0px 8px 5px 0px">)",
        "   <img src=\"" + src + "\" width=\"369\" height=\"465\">",
        "</DIV>",
    };
}

// n is the number shown on the page, which can differ from the stored one: stored sequence 3 is
// expected as 2).
QStringList sequenceText(int n, const QString &html, bool plain)
{
    QStringList l;
    if (!plain)
        l << R"(<font face=arial color=#000000 size=4 style="font-size: 10pt">)";
    l << QStringLiteral("<b>%1)</b> ").arg(n);
    if (!plain)
        l << "</font>";
    l << html << "<br><br>";
    return l;
}

// More than one frame is required, so a still picture in GIF form does not pass.
bool isGif(const QString &path)
{
    QImageReader reader(path);
    return reader.format() == "gif" && reader.size() == QSize(369, 465) && reader.imageCount() > 1;
}

class GifPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sequence 2 is animation-only: the page numbers the rest 1) and 2).
        folder.store({"Drill", "Passing", "Give And Go"}, {{kRich, false, 1}, {"hidden", true, 0}, {kSecond, false, 2}});
        // Capitals in the folders stay: only the animation's own name is lowered.
        out = folder.dir.filePath("Out");
        QDir().mkpath(out);
    }

    PlayFolder folder;
    QString out;
};

} // namespace

TEST_F(GifPage, PageLineByLineAndTheAnimationInTheImageFolder)
{
    struct Case
    {
        bool plain;
        bool header;
        int width;
    };
    // The widths must differ, because the page name is made from the width and two equal ones
    // would write to the same page and folder.
    const Case cases[] = {{false, true, 600}, {true, false, 776}, {true, true, 350}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "plain " << c.plain << " header " << c.header);
        ExportOptions options;
        options.animationPage = true;
        options.plainText = c.plain;
        options.header = c.header;
        options.pageWidth = c.width;
        // A page of its own for each case, with capitals and a blank in its name.
        const QString name = QStringLiteral("My Page %1").arg(c.width);
        const QString page = out + "/" + name + ".html";
        ASSERT_TRUE(formatForPath(page)->write(folder.playSource("Drill", "Passing", "Give And Go"), options, page, {}));

        QStringList expected = pageStart("Soccer: Passing - Give And Go");
        // black.png belongs to the header, so the page and the folder listing below expect it just
        // when the header is on.
        if (c.header)
            expected += header(c.width, "Passing", c.plain, {}, name + "/black.png");
        expected += playName(c.width, "Give And Go", c.plain) + animationBlock(c.width, name + "/give_and_go.gif");
        // The plain page loses the RTF markup and the line breaks at the end: kSecond ends in two,
        // and its text is expected without them. The formatted page takes both stored texts
        // through createhtml_text as they are.
        if (c.plain) {
            expected += sequenceText(1, createhtml_text(QStringLiteral("Pass to B and run.")), true);
            expected += sequenceText(2, createhtml_text(QStringLiteral("Shoot first time.")), true);
        } else {
            expected += sequenceText(1, createhtml_text(kRich), false) + sequenceText(2, createhtml_text(kSecond), false);
        }
        expected << "</td>" << "</table>";
        expected += footer(c.plain);
        // Joined, so that a failure shows the lines as text.
        EXPECT_EQ(pageLines(page).join("\n").toStdString(), expected.join("\n").toStdString());

        EXPECT_EQ(filesBelow(out + "/" + name),
                  c.header ? QStringList({"black.png", "give_and_go.gif"}) : QStringList({"give_and_go.gif"}));
        EXPECT_TRUE(isGif(out + "/" + name + "/give_and_go.gif"));
    }
}

TEST_F(GifPage, CancelledAnimationLeavesThePageAndNoHalfAnimation)
{
    ExportOptions options;
    options.animationPage = true;
    const QString page = out + "/give.html";
    int calls = 0;
    // The first two calls return true and the third returns false, so the export is stopped after
    // it has got under way.
    const Status cancelled = formatForPath(page)->write(folder.playSource("Drill", "Passing", "Give And Go"), options,
                                                        page, [&](const QString &, int, int) { return ++calls < 3; });
    EXPECT_TRUE(cancelled.is(Status::Code::Cancelled)) << cancelled.fullText().toStdString();
    // filesBelow lists folders too, so give with nothing below it stands for an empty image
    // folder.
    EXPECT_EQ(filesBelow(out), QStringList({"give", "give.html"}));
    EXPECT_FALSE(pageLines(page).isEmpty());
}

TEST_F(GifPage, AnimationBesideThePageWhenTheImageFolderCannotBeMade)
{
    // A plain file that already bears the image folder's name keeps the folder from being made.
    pitchlore::test::writeAll(out + "/give", "not a folder");
    ExportOptions options;
    const QString page = out + "/give.html";
    // Empty tables are enough here, since the checks concern where the picture is to go and not
    // the texts. The target gives that place twice: as written in the page and as an absolute
    // path.
    const Result<GifPageTarget> target =
        writeGifPage(Tables{}, "Passing", "Give And Go", options, page);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->animationSrc, "give_and_go.gif");
    EXPECT_EQ(target->animationPath, QFileInfo(out).absoluteFilePath() + "/give_and_go.gif");
    EXPECT_TRUE(pageLines(page).contains("   <img src=\"give_and_go.gif\" width=\"369\" height=\"465\">"));
}

TEST_F(GifPage, CategoryOrMissingPlayWritesNothing)
{
    ExportOptions options;
    options.animationPage = true;
    const QString page = out + "/x.html";
    // Category mode is refused as Invalid even with a single play in the list. The check at the
    // end covers this failure and the missing play together, as neither may leave a file or a
    // folder.
    const Status category =
        formatForPath(page)->write(folder.categorySource("Drill", "Passing", {"Give And Go"}), options, page, {});
    EXPECT_TRUE(category.is(Status::Code::Invalid));
    const Status missing = formatForPath(page)->write(folder.playSource("Drill", "Passing", "Nothing"), options, page, {});
    EXPECT_FALSE(missing);
    EXPECT_TRUE(QDir(out).isEmpty());
}
