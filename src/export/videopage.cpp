/*
 * Exports one play as an HTML5 page with its video. The play is loaded first, then the poster, the
 * optional header pictures and the page are saved, and the video is made last under the path the
 * page already links to. Sequence texts pass through two stages: fixed text replacements turn old
 * presentational tags into styled elements, then a stack of open elements repairs the nesting. A
 * failing step ends the export with its status, and nothing here removes the files saved before
 * it.
 */
#include "export/videopage.h"

#include "animation/animation.h"
#include "export/exportsource.h"
#include "export/htmlpage.h"
#include "export/picture.h"
#include "export/webnames.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"
#include "richtext/textops.h"
#include "store/safefile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace pitchlore {

namespace {

// The looks of the other pages (Arial, 14 / 12 / 10 / 8 pt, the link
// colour) as a style sheet, since HTML5 has no font tags.
const char kStyle[] = "body { background: #ffffff; color: #000000; font-family: Arial, sans-serif; }\n"
                      "a, a:visited { color: #003399; }\n"
                      ".header { display: flex; align-items: flex-end; }\n"
                      ".header .logo { width: 200px; }\n"
                      ".header h1 { flex: 1; text-align: right; font-size: 14pt; margin: 0; }\n"
                      ".line { display: block; }\n"
                      "h2.play { font-size: 12pt; margin: 8px 0; }\n"
                      ".animation { float: left; padding: 0 8px 5px 0; }\n"
                      ".sequence { font-size: 10pt; }\n"
                      ".sequence ul { overflow: hidden; margin: 0; }\n"
                      ".credit { font-size: 8pt; clear: both; }\n";

// The rich-text conversion writes list items without a list around them and
// lets bold and font runs cross them ("<b>points:<br><li></b>first"). This
// puts the items into a <ul>, closes and reopens the text runs around every
// block, and drops end tags that close nothing, so the fragment nests.
QString nestedFragment(const QString &html)
{
    struct Element
    {
        QString name;
        // Kept whole, attributes included, so that a run closed early can be reopened with the
        // same look.
        QString startTag;
        // True for every element not listed in `blocks`; only these are closed and reopened around
        // a block.
        bool inlineText;
    };
    // Captures the slash of an end tag, the name and the attributes. A "<" not followed by a name
    // stays in the text as it is.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>"));
    // These have no end tag, so they never go on the stack.
    static const QStringList voids = {QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr")};
    static const QStringList blocks = {QStringLiteral("div"), QStringLiteral("p"),  QStringLiteral("ul"),
                                       QStringLiteral("ol"),  QStringLiteral("li"), QStringLiteral("table")};
    QString out;
    // Blocks always lie below runs here: a block is pushed only after the runs on top were closed,
    // and those are pushed again above it.
    QList<Element> open;
    // Needs a non-empty stack; each caller makes sure of that first.
    const auto closeTop = [&] {
        out += QStringLiteral("</") + open.last().name + u'>';
        open.removeLast();
    };
    // Closes the text runs on top and returns them, to be opened again inside what comes.
    const auto closeRuns = [&] {
        QList<Element> runs;
        while (!open.isEmpty() && open.last().inlineText) {
            // The innermost run is popped first, so prepending leaves the list outermost first,
            // the order in which reopen must write them. With <b><i> open this writes </i></b> and
            // returns b, i.
            runs.prepend(open.last());
            closeTop();
        }
        return runs;
    };
    const auto reopen = [&](const QList<Element> &runs) {
        for (const Element &e : runs) {
            out += e.startTag;
            open.append(e);
        }
    };
    // The end of the last tag handled. The text from there to the next tag is copied unchanged.
    qsizetype at = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        const bool end = !m.captured(1).isEmpty();
        if (voids.contains(name)) {
            if (!end)
                out += m.captured(0);
            continue;
        }
        if (!end) {
            const bool block = blocks.contains(name);
            if (!block) {
                out += m.captured(0);
                open.append({name, m.captured(0), true});
                continue;
            }
            // For "<b>points:<br><li></b>first" the <li> first closes the bold run, then opens a
            // <ul> and the item, then reopens the bold inside it. The </b> that follows closes
            // that empty copy, which is removed at the end, giving
            // "<b>points:<br></b><ul><li>first</li></ul>".
            const QList<Element> runs = closeRuns();
            if (name == u"li") {
                // An item still open on top ends where the next one starts. Its list is then on
                // top again, so items in a row share one list instead of each getting its own.
                if (!open.isEmpty() && open.last().name == u"li")
                    closeTop();
                if (open.isEmpty() || (open.last().name != u"ul" && open.last().name != u"ol")) {
                    out += QStringLiteral("<ul>");
                    open.append({QStringLiteral("ul"), QStringLiteral("<ul>"), false});
                }
            }
            out += m.captured(0);
            open.append({name, m.captured(0), false});
            reopen(runs);
            continue;
        }
        // Looks from the innermost element outwards, so an end tag closes the nearest element of
        // its name.
        qsizetype i = open.size() - 1;
        while (i >= 0 && open[i].name != name)
            --i;
        if (i < 0)
            continue; // closes nothing
        // Whatever was opened inside the closing element has to close before it, but only text
        // runs continue afterwards: "<b><i>x</b>y</i>" becomes "<b><i>x</i></b><i>y</i>". Inner
        // blocks end for good, such as an open item at </ul>.
        QList<Element> runs;
        while (open.size() > i + 1) {
            if (open.last().inlineText)
                runs.prepend(open.last());
            closeTop();
        }
        closeTop();
        reopen(runs);
    }
    out += html.mid(at);
    // Elements the text never closed, among them the lists added above, are closed here so they
    // can't swallow the rest of the page.
    while (!open.isEmpty())
        closeTop();
    // A run reopened right before it ends holds nothing.
    static const QRegularExpression empty(QStringLiteral("<(b|i|u|s|span)(\\s[^>]*)?></\\1>"));
    // Removing an inner pair can empty the one around it, as in <b><i></i></b>, so this repeats
    // until the length stays the same. Starting at -1 makes the first pass run even for an empty
    // text.
    for (qsizetype before = -1; before != out.size();) {
        before = out.size();
        out.remove(empty);
    }
    return out;
}

} // namespace

QString html5Fragment(const QString &html)
{
    // Matches one exact spelling of the tag. The size attribute is dropped and the point size from
    // the style is kept: face "Arial", colour #003399 and 10pt become a span with font-family
    // 'Arial', that colour and font-size 10pt.
    static const QRegularExpression font(
        QStringLiteral("<font face=\"([^\"]*)\" color=(#[0-9A-Fa-f]{6}) size=\\d+ style=\"font-size: (\\d+)pt\">"));
    QString out = html;
    out.replace(font, QStringLiteral("<span style=\"font-family: '\\1'; color: \\2; font-size: \\3pt\">"));
    out.replace(QLatin1String("</font>"), QLatin1String("</span>"));
    out.replace(QLatin1String("<center>"), QLatin1String("<div style=\"text-align: center\">"));
    out.replace(QLatin1String("</center>"), QLatin1String("</div>"));
    out.replace(QLatin1String("<div align=right>"), QLatin1String("<div style=\"text-align: right\">"));
    out.replace(QLatin1String("<strike>"), QLatin1String("<s>"));
    out.replace(QLatin1String("</strike>"), QLatin1String("</s>"));
    // Nesting comes last because it has to see the new names: a div is a block there, while a
    // center would be taken for a text run.
    return nestedFragment(out);
}

Result<VideoPageTarget> writeVideoPage(const Tables &tables, const Animation &animation, const QString &category,
                                       const QString &playName, const ExportOptions &options,
                                       VideoContainer container, const QString &pagePath)
{
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    const PageImageFolder images = pageImageFolder(page);
    // Only the file names are lowered: the folders are the user's and may hold capitals.
    const QString base = web_name(playName).toLower();
    const QString videoFile = base + (container == VideoContainer::Mp4 ? QStringLiteral(".mp4") : QStringLiteral(".webm"));
    const QString posterFile = base + QStringLiteral("-poster.png");
    // These are paths on disk, built from images.folder; the page itself refers to the same files
    // through images.srcPrefix.
    const VideoPageTarget target{images.folder + videoFile, images.folder + posterFile};

    // The poster is the first still as the video shows it.
    if (animation.sequenceCount() == 0)
        return Status::error(Status::Code::Invalid, QStringLiteral("The play has no sequences to animate"));
    // The frame size goes into the video tag and the poster is scaled from the same size option,
    // so the two have to be kept in step.
    const QSize frame = videoFrameSize(options.video.size);
    const QImage poster = exportStill(animation, 1, 1, videoScale(options.video.size));
    const Result<QByteArray> posterBytes = encodeImage(poster, "png");
    if (!posterBytes)
        return posterBytes.status();
    // Saved ahead of the page, so a failure here ends the run before it writes a page that points
    // to this poster.
    if (const Status saved = saveFileSafely(target.posterPath, *posterBytes); !saved)
        return saved;

    const int width = options.pageWidth;
    HtmlText out;
    out.line(QStringLiteral("<!DOCTYPE html>"));
    out.line(QStringLiteral("<!-- Page made with Soccer Pitchlore -->"));
    out.line(QStringLiteral("<html lang=\"en\">"));
    out.line(QStringLiteral("<head>"));
    out.line(QStringLiteral("<meta charset=\"utf-8\">"));
    out.line(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    out.line(playPageTitle(category, playName));
    out.line(QStringLiteral("<style>"));
    out.part(QString::fromLatin1(kStyle));
    // The maximum width lets the page shrink on screens narrower than the set width. The % in
    // "100%" is no placeholder for arg, as no digit follows it.
    out.line(QStringLiteral(".page { width: %1px; max-width: 100%; }").arg(width));
    out.line(QStringLiteral("</style>"));
    out.line(QStringLiteral("</head>"));
    out.line(QStringLiteral("<body>"));
    out.line(QStringLiteral("<div class=\"page\">"));
    if (options.header) {
        const Result<HeaderPictures> pictures =
            writeHeaderPictures(options.logoPath, width, options.pngPictures, images.folder, images.srcPrefix);
        if (!pictures)
            return pictures.status();
        out.line(QStringLiteral("<header class=\"header\">"));
        out.line(QStringLiteral("<div class=\"logo\">"));
        // Without a logo the empty div is still written; its fixed width keeps the heading's place
        // in the flex row.
        if (!pictures->logoSrc.isEmpty())
            out.line(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"Logo\">")
                         .arg(pictures->logoSrc.toHtmlEscaped())
                         .arg(pictures->logoSize.width())
                         .arg(pictures->logoSize.height()));
        out.line(QStringLiteral("</div>"));
        out.line(QStringLiteral("<h1>") + escapeHtmlText(category) + QStringLiteral("</h1>"));
        out.line(QStringLiteral("</header>"));
        out.line(QStringLiteral("<img class=\"line\" src=\"%1\" width=\"%2\" height=\"2\" alt=\"\">")
                     .arg(pictures->lineSrc.toHtmlEscaped())
                     .arg(width));
    }
    out.line(QStringLiteral("<h2 class=\"play\">") + escapeHtmlText(playName) + QStringLiteral("</h2>"));
    out.line(QStringLiteral("<div class=\"animation\">"));
    out.line(QStringLiteral("<video src=\"%1\" poster=\"%2\" width=\"%3\" height=\"%4\" controls loop muted playsinline>")
                 .arg((images.srcPrefix + videoFile).toHtmlEscaped(), (images.srcPrefix + posterFile).toHtmlEscaped())
                 .arg(frame.width())
                 .arg(frame.height()));
    // Browsers show the content of a video element only when they don't support the element, so
    // this link is the fallback.
    out.line(QStringLiteral("<a href=\"%1\">%2</a>")
                 .arg((images.srcPrefix + videoFile).toHtmlEscaped(), escapeHtmlText(playName)));
    out.line(QStringLiteral("</video>"));
    out.line(QStringLiteral("</div>"));
    // Counts the rows written, so the numbers on the page run 1, 2, 3 whatever numbers the rows
    // carry themselves.
    int n = 0;
    for (const SequenceRow *row : publishedSequences(tables.SequenceDataSet)) {
        // Trailing line breaks of the plain text would add empty lines before the gap.
        const QString text = options.plainText ? createhtml_text(remove_enter(rtfToPlainText(row->Text)))
                                               : html5Fragment(createhtml_text(row->Text));
        out.line(QStringLiteral("<div class=\"sequence\"><b>%1)</b><br>").arg(++n));
        // Both branches have already gone through createhtml_text, so the text is written as HTML
        // and not escaped again like the play name.
        out.line(text);
        out.line(QStringLiteral("<br><br></div>"));
    }
    out.line(QStringLiteral("<p class=\"credit\">Created with <a href=\"%1\" target=\"_blank\">Soccer Pitchlore</a> "
                            "from Quorvane</p>")
                 .arg(ProductWebAddress));
    out.line(QStringLiteral("</div>"));
    out.line(QStringLiteral("</body>"));
    out.line(QStringLiteral("</html>"));
    // The bytes must be UTF-8 to agree with the charset declared in the head.
    if (const Status saved = saveFileSafely(page, out.text().toUtf8()); !saved)
        return saved;
    return target;
}

Status exportVideoPage(const ExportSource &source, ExportOptions &options, VideoContainer container,
                       const QString &pagePath, const ExportProgress &progress)
{
    Tables t;
    std::unique_ptr<Animation> animation;
    if (const Status loaded = loadAnimation(source, QStringLiteral("A video page"), options, t, animation); !loaded)
        return loaded;
    // Only the first play of the source goes on the page, so the list must not be empty here.
    const Result<VideoPageTarget> target =
        writeVideoPage(t, *animation, source.category, source.plays.first(), options, container, pagePath);
    if (!target)
        return target.status();
    // Uses the path returned with the page rather than building it again, so the video lands where
    // the page's src attribute points.
    return exportVideo(*animation, target->videoPath, options.video, progress);
}

} // namespace pitchlore
