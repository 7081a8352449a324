/*
 * Exports a one-sequence play to a .swf path with the animation page switched on, then reads back
 * the page, the script and the movie. The page lands beside the requested path, and a folder with
 * the same base name takes the movie and the script. The fixture stores the play in a scratch
 * directory before a test runs, and the output folder lies inside it. A second test stops the
 * movie through the progress callback to see what remains.
 */
#include "export/flashpage.h"

#include "exportfixture.h"
#include "pagelines.h"

#include <gtest/gtest.h>

using namespace pitchlore;
using pitchlore::test::filesBelow;
using pitchlore::test::PlayFolder;
using pitchlore::test::readAll;
using namespace pitchlore::test::pagelines;

namespace {

class FlashPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.store({"Drill", "Passing", "Give And Go"}, {{QStringLiteral("Pass and run."), false, 1}});
        out = folder.dir.filePath("Out");
        QDir().mkpath(out);
    }

    PlayFolder folder;
    QString out;
};

} // namespace

TEST_F(FlashPage, MoviePlayerLinesScriptAndFiles)
{
    struct Case
    {
        bool buttons;
        int height;
    };
    // With buttons the player is 30 pixels taller, 495 against 465; the width stays 369.
    for (const Case c : {Case{true, 495}, Case{false, 465}}) {
        SCOPED_TRACE(c.height);
        ExportOptions options;
        options.animationPage = true;
        options.plainText = true;
        options.swf.buttons = c.buttons;
        // The height in the name keeps the two runs apart, so neither finds the other's files.
        const QString name = QStringLiteral("Movie %1").arg(c.height);
        // The page goes beside the movie's path, under the extension html.
        const QString movie = out + "/" + name + ".swf";
        ASSERT_TRUE(formatForPath(movie)->write(folder.playSource("Drill", "Passing", "Give And Go"), options, movie, {}));
        const QString page = out + "/" + name + ".html";
        const QStringList lines = pageLines(page);
        // The folder keeps the capitals and the blank of the page's name, while the movie is named
        // after the play: Give And Go becomes give_and_go.
        const QString src = name + "/give_and_go.swf";
        const QStringList player = {
            R"(<DIV style="float: left;padding: 0px 8px 5px 0px">)",
            QStringLiteral(R"(  <object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000" codebase="%1#version=7,0,19,0" width="369" height="%2" title="give_and_go">)")
                .arg(FlashPlayerDownload)
                .arg(c.height),
            "  <param name=\"movie\" value=\"" + src + "\" />",
            R"(  <param name="quality" value="high" />)",
            R"(  <param name="menu" value="false" />)",
            QStringLiteral(R"(  <embed src="%1" quality="high" pluginspage="%2" type="application/x-shockwave-flash" width="369" height="%3"></embed>)")
                .arg(src, FlashPlayerPage)
                .arg(c.height),
            "  </object>",
            "</DIV>",
        };
        // Finding the block by its first line keeps the test independent of what the page has
        // before it. The ASSERT ends the test if that line is missing, since the comparison needs
        // a valid index.
        const qsizetype at = lines.indexOf(player.first());
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.mid(at, player.size()).join("\n").toStdString(), player.join("\n").toStdString());
        EXPECT_EQ(lines.mid(lines.size() - 2),
                  QStringList({"<script type=\"text/javascript\" src=\"" + name + "/ieflash.js\"></script>", "</html>"}));
        // The two lines checked above come last, so the closing body tag has to sit at size - 3:
        // index 47 in a page of 50 lines.
        const int footerAt = int(lines.lastIndexOf("</body>"));
        EXPECT_EQ(footerAt, lines.size() - 3) << "the script follows the footer";

        EXPECT_EQ(filesBelow(out + "/" + name), QStringList({"give_and_go.swf", "ieflash.js"}));
        EXPECT_EQ(readAll(out + "/" + name + "/ieflash.js"),
                  "theObjects = document.getElementsByTagName(\"object\");\r\n"
                  "for (var i = 0; i < theObjects.length; i++) {\r\n"
                  "theObjects[i].outerHTML = theObjects[i].outerHTML;\r\n"
                  "}\r\n");
        // CWS is the signature of a zlib-compressed SWF file.
        EXPECT_TRUE(readAll(out + "/" + name + "/give_and_go.swf").startsWith("CWS"));
        EXPECT_FALSE(QFile::exists(movie)) << "with a page the movie goes into the page's folder";
    }
}

TEST_F(FlashPage, CancelledMovieLeavesThePage)
{
    ExportOptions options;
    options.animationPage = true;
    const QString movie = out + "/give.swf";
    // The callback refuses at its first call. Page and script are still expected, so writing them
    // cannot wait until the movie is finished.
    const Status cancelled = formatForPath(movie)->write(folder.playSource("Drill", "Passing", "Give And Go"), options,
                                                         movie, [](const QString &, int, int) { return false; });
    EXPECT_TRUE(cancelled.is(Status::Code::Cancelled));
    EXPECT_EQ(filesBelow(out + "/give"), QStringList({"ieflash.js"}));
    EXPECT_FALSE(pageLines(out + "/give.html").isEmpty());
}
