/*
 * Exports a play as a web page with a video and checks the result at three depths. The text of the
 * page is compared with expected HTML and passed to an HTML checker, the conversion of older tags
 * is tested on small fragments, and finally a headless browser plays the video. For that last step
 * a local web server delivers a copy of the page with an added script, and a screenshot shows
 * whether decoded frames have the colour of the poster picture. The fixture stores the same play
 * anew for the tests that use it.
 */
#include "export/videopage.h"

#include "common/testsupport.h"
#include "common/videoprobe.h"
#include "exportfixture.h"
#include "render/sketch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::filesBelow;
using pitchlore::test::nearColour;
using pitchlore::test::PlayFolder;

namespace {

// Holds a bold word inside a sentence, a bold heading and two bulleted paragraphs, so one text
// exercises character runs, paragraph breaks and lists. The bullets appear twice in the RTF, as
// fallback text and as a numbering group.
const QString kRich = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs20 Pass to \\b B \\b0 and run.\r\n\\par \\plain\\f0\\fs20\\b Coaching points:\r\n"
    "\\par \\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\plain\\f0\\fs20 Look up first\r\n"
    "\\par {\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}Pass into the run}");

// What HTML Tidy (an HTML5 checker) finds wrong with a page, one complaint a
// line. Tidy 5.6 does not know the <video> attributes muted and playsinline
// yet, so those are left out.
QStringList tidyComplaints(const QString &page)
{
    // With -e the checker prints only its complaints, and these go to standard error. A tidy that
    // cannot start or finish counts as a complaint too, so a missing tool fails the test instead
    // of passing it.
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
    if (!tidy.waitForFinished(30000))
        return {QStringLiteral("tidy did not finish")};
    QStringList complaints;
    for (const QString &line : QString::fromUtf8(tidy.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
        if (!line.contains(QLatin1String("proprietary attribute \"muted\""))
            && !line.contains(QLatin1String("proprietary attribute \"playsinline\"")))
            complaints << line;
    // Exit code 1 means warnings only and is accepted, since the two complaints filtered out above
    // cause it as well. Real warnings are already in the list; 2 and above stands for errors.
    if (tidy.exitStatus() != QProcess::NormalExit || (tidy.exitCode() > 1))
        complaints << QStringLiteral("tidy exit code %1").arg(tidy.exitCode());
    return complaints;
}

// Stores a play of three sequences before each test and exports it into a temporary folder of its
// own.
class VideoPage : public ::testing::Test
{
protected:
    PlayFolder folder;
    QTemporaryDir out;

    void SetUp() override
    {
        // The names and texts are chosen to cause trouble: the ampersand and the angle brackets
        // need escaping in HTML, and the ampersand cannot simply be carried into file names. The
        // middle sequence is for the animation only, so its text must stay off the page.
        folder.store({"Drill", "Passing", "Give & Go"},
                     {{kRich, false, 2, {}}, {QStringLiteral("Hidden step"), true, 2, {}}, {QStringLiteral("Shoot <now>"), false, 2, {}}});
    }
    Status write(const QString &file, ExportOptions &options)
    {
        // The format is picked from the file name alone, so a test selects WebM or MP4 by the
        // extension it passes.
        const ExportFormat *format = formatForPath(file);
        EXPECT_NE(format, nullptr);
        return format->write(folder.playSource("Drill", "Passing", "Give & Go"), options, out.filePath(file), {});
    }
    QString page(const QString &file) const
    {
        return QString::fromUtf8(pitchlore::test::readAll(out.filePath(file)));
    }
};

TEST_F(VideoPage, Html5PageWithTheVideoItsPosterAndThePublishedTexts)
{
    ExportOptions o;
    o.animationPage = true;
    o.video.delays = {20, 10, 20, 20};
    ASSERT_TRUE(write(QStringLiteral("give.webm"), o).isOk());
    // The page lies beside a folder named after the requested file, and video and poster go into
    // that folder under a name made from the play: Give & Go becomes give__go. Comparing the whole
    // list also catches leftover temporary files.
    EXPECT_EQ(filesBelow(out.path()),
              QStringList({"give", "give.html", "give/give__go-poster.png", "give/give__go.webm"}));
    const QString html = page(QStringLiteral("give.html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<title>Soccer: Passing - Give &amp; Go</title>"));
    EXPECT_TRUE(html.contains("<h2 class=\"play\">Give &amp; Go</h2>"));
    // The sketch is 369 x 465, as the poster below shows, but the video is given as 370 x 466:
    // both odd sides grow by one pixel to an even number. At double size, 738 x 930, the sides are
    // even already and stay as they are.
    EXPECT_TRUE(html.contains("<video src=\"give/give__go.webm\" poster=\"give/give__go-poster.png\" width=\"370\" "
                              "height=\"466\" controls loop muted playsinline>"));
    // The published sequences are numbered 1 and 2; the animation-only one is left out.
    EXPECT_TRUE(html.contains("<b>1)</b>"));
    EXPECT_TRUE(html.contains("<b>2)</b><br>\r\nShoot &lt;now&gt;"));
    EXPECT_FALSE(html.contains("Hidden step"));
    // The blank after B stands before the code that ends bold in the RTF, so it belongs to the
    // bold run and stays inside the tag.
    EXPECT_TRUE(html.contains("Pass to <b>B </b>and run."));
    EXPECT_TRUE(html.contains("<span style=\"font-family: 'Arial'; color: #000000; font-size: 10pt\">"));
    for (const char *obsolete : {"<font", "</font>", "<center", "<strike", "align=", "bgcolor"})
        EXPECT_FALSE(html.contains(QLatin1String(obsolete), Qt::CaseInsensitive)) << obsolete;
    EXPECT_TRUE(html.endsWith("</html>\r\n"));
    EXPECT_EQ(tidyComplaints(out.filePath("give.html")), QStringList());

    const QImage poster(out.filePath("give/give__go-poster.png"));
    EXPECT_EQ(poster.size(), QSize(369, 465));
    const auto info = pitchlore::test::probeVideo(out.filePath("give/give__go.webm"));
    EXPECT_EQ(info.value("codec_name"), "vp9");
}

TEST_F(VideoPage, HeaderPlainTextAndSizeReachThePage)
{
    ExportOptions o;
    o.animationPage = true;
    o.header = true;
    o.plainText = true;
    o.video.size = VideoSize::Double;
    o.video.delays = {20, 10, 20, 20};
    // The extension in capitals must still select MP4. Page and folder keep the spelling Give,
    // while the video inside gets a lower case name and extension.
    ASSERT_TRUE(write(QStringLiteral("Give.MP4"), o).isOk());
    const QString html = page(QStringLiteral("Give.html"));
    EXPECT_TRUE(html.contains("<h1>Passing</h1>"));
    EXPECT_TRUE(html.contains("<img class=\"line\" src=\"Give/black.png\" width=\"776\" height=\"2\" alt=\"\">"));
    EXPECT_TRUE(html.contains("<video src=\"Give/give__go.mp4\" poster=\"Give/give__go-poster.png\" width=\"738\" "
                              "height=\"930\""));
    // Plain text drops the bold and the font of the play's own text. The sequence number is markup
    // of the page and stays bold.
    EXPECT_TRUE(html.contains("<b>1)</b><br>\r\nPass to B and run."));
    EXPECT_TRUE(html.contains("Coaching points:"));
    EXPECT_FALSE(html.contains("<span"));
    EXPECT_EQ(tidyComplaints(out.filePath("Give.html")), QStringList());
    EXPECT_EQ(pitchlore::test::probeVideo(out.filePath("Give/give__go.mp4")).value("width"), "738");
}

// Feeds fragments with older presentational tags to the converter and compares the whole output,
// so a lost, doubled or wrongly nested tag fails the case.
TEST(VideoPageText, PresentationalTagsBecomeHtml5)
{
    struct Case
    {
        const char *legacy;
        const char *html5;
    };
    // In the font cases the size attribute is dropped and the point size from the style is kept.
    // Escaped brackets are text and must not be taken for tags. In the first list case the bold
    // run is closed before the list starts and ends before any text of the item, so no empty bold
    // tag remains there. The last case drops an end tag that was never opened and closes an italic
    // run left open.
    const Case cases[] = {
        {R"(<font face="Times New Roman" color=#FF0000 size=3 style="font-size: 12pt">x</font>)",
         R"(<span style="font-family: 'Times New Roman'; color: #FF0000; font-size: 12pt">x</span>)"},
        {"<center>c</center>", R"(<div style="text-align: center">c</div>)"},
        {"<div align=right>r</div>", R"(<div style="text-align: right">r</div>)"},
        {"<strike>s</strike><b>b</b>", "<s>s</s><b>b</b>"},
        {"a &lt;font&gt; b<br>", "a &lt;font&gt; b<br>"},
        // List items get their list; bold and font runs crossing them are closed and reopened.
        {"<b>Points:<br><li></b>one<br><li>two", "<b>Points:<br></b><ul><li>one<br></li><li>two</li></ul>"},
        {R"(<font face="Arial" color=#000000 size=3 style="font-size: 10pt">x<li>y</font>)",
         R"(<span style="font-family: 'Arial'; color: #000000; font-size: 10pt">x</span><ul><li>)"
         R"(<span style="font-family: 'Arial'; color: #000000; font-size: 10pt">y</span></li></ul>)"},
        {"a</b>b<i>c", "ab<i>c</i>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(html5Fragment(QString::fromUtf8(c.legacy)), QString::fromUtf8(c.html5)) << c.legacy;
}

// Serves a folder on 127.0.0.1 (a canvas may read a video only from the
// page's own origin, which file:// pages do not have).
class LocalServer
{
public:
    explicit LocalServer(const QString &folder)
    {
        // Port 0 lets the system choose a free port, which the script prints as its first line.
        // The flush is needed because output into a pipe is buffered and the script never ends by
        // itself. By then the socket is already listening, so a browser started right afterwards
        // can connect. The folder travels as an argument and needs no quoting inside the script.
        const QString script = QStringLiteral(
            "import functools, http.server, socketserver, sys\n"
            "class Quiet(http.server.SimpleHTTPRequestHandler):\n"
            "    def log_message(self, *a): pass\n"
            "server = socketserver.TCPServer(('127.0.0.1', 0), functools.partial(Quiet, directory=sys.argv[1]))\n"
            "print(server.server_address[1], flush=True)\n"
            "server.serve_forever()\n");
        mProcess.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, folder});
        // If Python is missing or prints nothing in time the port stays 0, which the test checks
        // before it starts the browser.
        if (mProcess.waitForReadyRead(20000))
            mPort = QString::fromLatin1(mProcess.readLine()).trimmed().toInt();
    }
    // The script serves forever, so it has to be killed; waiting afterwards makes sure that the
    // process is gone before its object is destroyed.
    ~LocalServer()
    {
        mProcess.kill();
        mProcess.waitForFinished();
    }
    int port() const { return mPort; }

private:
    QProcess mProcess;
    int mPort = 0;
};

// Once the video has played half a second, a square at the top right of the
// page takes the colour the browser decoded at (x, y) of the video frame.
QString probeScript(QPoint at)
{
    // The canvas has the size of the video itself, so the point counts in frame pixels however
    // large the page shows the video. Time updates keep coming, and the check for an existing
    // probe element makes the script sample only once.
    return QStringLiteral(
               "<script>\n"
               "const v = document.querySelector('video');\n"
               "v.play();\n"
               "v.addEventListener('timeupdate', () => {\n"
               "  if (v.currentTime < 0.5 || document.getElementById('probe')) return;\n"
               "  const c = document.createElement('canvas');\n"
               "  c.width = v.videoWidth; c.height = v.videoHeight;\n"
               "  const g = c.getContext('2d');\n"
               "  g.drawImage(v, 0, 0);\n"
               "  const p = g.getImageData(%1, %2, 1, 1).data;\n"
               "  const d = document.createElement('div');\n"
               "  d.id = 'probe';\n"
               "  d.style = 'position: fixed; top: 0; right: 0; width: 40px; height: 40px; background: rgb(' + p[0] + ',' + p[1] + ',' + p[2] + ')';\n"
               "  document.body.appendChild(d);\n"
               "});\n"
               "</script>\n")
        .arg(at.x())
        .arg(at.y());
}

TEST_F(VideoPage, PlaysInHeadlessChromium)
{
    // Lies inside the poster of 369 x 465 as well as the slightly larger video frame, so the same
    // coordinates can be read in both.
    const QPoint field(300, 400);
    for (const char *file : {"play.webm", "play.mp4"}) {
        SCOPED_TRACE(file);
        ExportOptions o;
        o.animationPage = true;
        o.video.delays = {100, 10, 100, 100};
        ASSERT_TRUE(write(QString::fromLatin1(file), o).isOk());
        // The coach's page with the probe added at its end.
        QString html = page(QStringLiteral("play.html"));
        // The copy is written beside the exported page, because the video address is relative and
        // has to resolve from there. The exported page itself stays unchanged.
        html.replace(QStringLiteral("</body>"), probeScript(field) + QStringLiteral("</body>"));
        pitchlore::test::writeAll(out.filePath("probe.html"), html.toUtf8());
        // The expected colour is read from the poster, so the test does not depend on a particular
        // field colour.
        const QColor fieldColour = QImage(out.filePath("play/give__go-poster.png")).pixelColor(field);

        // Lives until the end of the loop pass and so outlasts the browser that loads from it.
        LocalServer server(out.path());
        ASSERT_GT(server.port(), 0);
        QTemporaryDir profile;
        const QString shot = out.filePath("shot.png");
        // Both passes use the same file name. Without this a browser that fails in the second pass
        // would leave the first screenshot to be checked again.
        QFile::remove(shot);
        QProcess chromium;
        // A fresh profile keeps settings and cache of other runs out. The autoplay flag lets the
        // script start the video without a click, and the virtual time budget gives the page 4000
        // milliseconds to reach the half second the probe waits for before the screenshot is
        // taken.
        chromium.start(QStringLiteral("chromium"),
                       {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                        "--user-data-dir=" + profile.path(), "--autoplay-policy=no-user-gesture-required",
                        "--virtual-time-budget=4000", "--window-size=800,700", "--screenshot=" + shot,
                        QStringLiteral("http://127.0.0.1:%1/probe.html").arg(server.port())});
        ASSERT_TRUE(chromium.waitForFinished(120000));
        const QImage screen(shot);
        ASSERT_FALSE(screen.isNull()) << chromium.readAllStandardError().toStdString();
        // The square is 40 pixels wide and sits in the top right corner, so 20 pixels in from both
        // edges is its middle.
        const QRgb marker = screen.pixel(screen.width() - 20, 20);
        // The mask removes the alpha byte. White is the bare page, which means that the script
        // never added its square.
        EXPECT_NE(marker & 0xFFFFFF, 0xFFFFFFu) << "the video never played";
        // Video compression shifts colours a little, so the comparison allows a tolerance instead
        // of asking for equality.
        EXPECT_TRUE(nearColour(marker, fieldColour.rgb())) << std::hex << marker;
        // The video on the page (its left part, below the play name) shows the field as well.
        bool fieldShown = false;
        // Searches down one column in steps of 4 rows, since the height at which the video begins
        // depends on the heading. At x = 200 the column misses the probe square at the right edge,
        // so a match must come from the page's own content.
        for (int y = 0; y < screen.height() && !fieldShown; y += 4)
            fieldShown = nearColour(screen.pixel(200, y), fieldColour.rgb(), 8);
        EXPECT_TRUE(fieldShown);
    }
}

} // namespace
