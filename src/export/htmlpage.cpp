/*
 * Builds the blocks of an exported web page as HTML lines and saves the two pictures its header
 * shows. The block functions append to the HtmlText they are given and keep nothing between calls,
 * so the caller decides the order: writePageStart opens the body, header, contents and play blocks
 * follow, and writePageFooter closes it. Pictures come before markup: pageImageFolder yields a
 * folder and a src prefix, writeHeaderPictures saves there and returns the src values that
 * writePageHeader inserts. One PageLook should serve a whole page, since it sets the widths and
 * chooses between headings and font tags.
 */
#include "export/htmlpage.h"

#include "export/picture.h"
#include "export/webnames.h"
#include "render/sketch.h"
#include "render/rounding.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"
#include "richtext/textops.h"
#include "store/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace pitchlore {
namespace {

// Opens a table and leaves it open; whoever calls this also has to get the closing tag written.
const QString tableLine(int width)
{
    return QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">").arg(width);
}

// These three only open a font element. Code that writes one has to write the closing tag too,
// under the same plainText condition.
const QString font14 = QStringLiteral("<font face=arial color=#000000 size=3 style=\"font-size: 14pt\">");
const QString font12 = QStringLiteral("<font face=arial color=#000000 size=3 style=\"font-size: 12pt\">");
const QString font10 = QStringLiteral("<font face=arial color=#000000 size=4 style=\"font-size: 10pt\">");

// The wide cell of the play name (and of the animation below it); no row tag.
void writeWideCellStart(HtmlText &out, const PageLook &look)
{
    out.line(tableLine(look.width));
    out.line(QStringLiteral("<td width=\"%1\" border=\"0\" bgcolor=\"#FFFFFF\" valign=\"bottom\">").arg(look.width));
}

} // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this source file alone.
const QString ProductWebAddress = QStringLiteral("https://www.quorvane.com/pitchlore/");

// Returns the complete title element, because writePageStart inserts its title argument unchanged.
// The names are escaped here, so callers pass them raw.
QString playPageTitle(const QString &category, const QString &play)
{
    return QStringLiteral("<title>Soccer: ") + escapeHtmlText(category) + QStringLiteral(" - ")
           + escapeHtmlText(play) + QStringLiteral("</title>");
}

QString categoryPageTitle(const QString &category)
{
    return QStringLiteral("<title>Soccer: ") + escapeHtmlText(category) + QStringLiteral("</title>");
}

// The folder and the prefix have to describe the same place: pictures are saved under the first
// and the page finds them through the second. The prefix is relative, so page and pictures can be
// moved together. For "/out/Corner.v2.html" it is "Corner.v2/", as completeBaseName drops only the
// last suffix.
PageImageFolder pageImageFolder(const QString &pagePath)
{
    const QFileInfo page(pagePath);
    PageImageFolder images;
    images.folder = htmlImageFolder(page.absoluteFilePath());
    // The order of the test matters: mkdir runs only when the folder is not there yet, so created
    // becomes true only for a folder made by this call. mkdir makes a single level, so the page's
    // own folder must already exist.
    if (QFileInfo(images.folder).isDir() || (images.created = QDir().mkdir(images.folder))) {
        images.srcPrefix = page.completeBaseName() + u'/';
    } else {
        // The prefix stays empty here, so the page refers to its pictures by bare file name.
        images.folder = page.absolutePath() + u'/';
    }
    return images;
}

// Leaves the body open for the blocks that follow. The title must be a whole title element, as
// playPageTitle and categoryPageTitle return it.
void writePageStart(HtmlText &out, const QString &title)
{
    out.line(QStringLiteral("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">"));
    out.line(QStringLiteral("<!-- Page made with Soccer Pitchlore from quorvane 2007 -->"));
    out.line(QStringLiteral("<html>"));
    out.line(QStringLiteral("<head>"));
    out.line(title);
    out.line(QStringLiteral("</head>"));
    out.line(QStringLiteral(
        "<body bgcolor=\"#FFFFFF\" text=black link=\"#003399\" vlink=\"#003399\" alink=\"#003399\">"));
}

// A logo of 200 x 80 becomes 100 x 40. The lower limit of 1 keeps a logo one pixel wide or high
// from ending up with an empty size. The conversion to RGB32 hands halveInto one fixed pixel
// format, and when it returns a null image, Qt's own scaling gives the same size.
QImage halvedLogo(const QImage &logo)
{
    const QSize half(qMax(1, roundHalfEven(logo.width() / 2.0)), qMax(1, roundHalfEven(logo.height() / 2.0)));
    const QImage averaged = halveInto(logo.convertToFormat(QImage::Format_RGB32), half);
    return averaged.isNull() ? logo.scaled(half) : averaged;
}

Result<HeaderPictures> writeHeaderPictures(const QString &logoPath, int width, bool png, const QString &folder,
                                           const QString &srcPrefix)
{
    // The encoder's format name and the file extension differ for JPEG: "jpeg" against ".jpg".
    const char *format = png ? "png" : "jpeg";
    const QString ext = png ? QStringLiteral(".png") : QStringLiteral(".jpg");
    HeaderPictures pictures;
    // A missing or unreadable logo is no error: logoSrc stays empty and writePageHeader leaves out
    // the image. Failing to encode or save a logo that was read does end the call with that
    // status.
    if (!logoPath.isEmpty()) {
        const QImage logo(logoPath);
        if (!logo.isNull()) {
            const QImage half = halvedLogo(logo);
            const Result<QByteArray> bytes = encodeImage(half, format);
            if (!bytes)
                return bytes.status();
            if (const Status saved = saveFileSafely(folder + QStringLiteral("logo") + ext, *bytes); !saved)
                return saved;
            // The page shows the logo at the size of the halved picture, so both values are set
            // only after the file has been saved.
            pictures.logoSrc = srcPrefix + QStringLiteral("logo") + ext;
            pictures.logoSize = half.size();
        }
    }
    // A width of 0 would give a null image that cannot be encoded, hence the minimum of 1. QImage
    // leaves new pixels uninitialized, so the fill has to come before the black top row is drawn.
    QImage line(qMax(1, width), 2, QImage::Format_RGB32);
    line.fill(Qt::white);
    for (int x = 0; x < line.width(); ++x)
        line.setPixel(x, 0, qRgb(0, 0, 0));
    const Result<QByteArray> bytes = encodeImage(line, format);
    if (!bytes)
        return bytes.status();
    if (const Status saved = saveFileSafely(folder + QStringLiteral("black") + ext, *bytes); !saved)
        return saved;
    pictures.lineSrc = srcPrefix + QStringLiteral("black") + ext;
    return pictures;
}

// Writes two tables of the page's width, both closed again: one with the logo and title cells, one
// with the line. The title is escaped here, so it is passed as raw text, unlike the title of
// writePageStart.
void writePageHeader(HtmlText &out, const PageLook &look, const QString &title, const HeaderPictures &pictures)
{
    const int w = look.width;
    out.line(tableLine(w));
    out.line(QStringLiteral("<tr>"));
    out.line(QStringLiteral("<td width=\"200\" border=\"0\" bgcolor=\"#FFFFFF\" valign=\"top\">"));
    // Without a logo the cell of 200 pixels is still written, so the title keeps its place.
    if (!pictures.logoSrc.isEmpty())
        out.line(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" border=\"0\" alt=\"Logo\">")
                     .arg(pictures.logoSrc)
                     .arg(pictures.logoSize.width())
                     .arg(pictures.logoSize.height()));
    out.line(QStringLiteral("</td>"));
    // The two cells share the page width: at the default 776 the title gets 776 - 200 = 576
    // pixels.
    out.line(QStringLiteral("<td width=\"%1\" border=\"0\" bgcolor=\"#FFFFFF\" valign=\"bottom\">").arg(w - 200));
    out.line(QStringLiteral("<div align=\"right\">"));
    out.line(look.plainText ? QStringLiteral("<h2>") : font14);
    out.line(QStringLiteral("<b>") + escapeHtmlText(title) + QStringLiteral("</b>"));
    if (!look.plainText)
        out.line(QStringLiteral("</font>"));
    for (const char *end : {"</div>", "</td>", "</tr>", "</table>"})
        out.line(QLatin1String(end));
    out.line(tableLine(w));
    out.line(QStringLiteral("<tr>"));
    // The first arg() fills both places marked %1, the second the src. The picture is shown at the
    // page width, so writeHeaderPictures should be given the same width or the browser stretches
    // the line.
    out.line(QStringLiteral("<td width=\"%1\" height=\"2\" bgcolor=\"#000000\"><img src=\"%2\" width=\"%1\" "
                            "height=\"2\" border=\"0\"><br></td>")
                 .arg(w)
                 .arg(pictures.lineSrc));
    out.line(QStringLiteral("</tr>"));
    out.line(QStringLiteral("</table>"));
}

void writePlayNameBlock(HtmlText &out, const PageLook &look, const QString &playName, const QString &anchor)
{
    writeWideCellStart(out, look);
    out.line(QStringLiteral("<div align=\"left\">"));
    out.line(look.plainText ? QStringLiteral("<h4>") : font12);
    // The anchor stands in front of the name, so a contents link that jumps to it shows the
    // heading too. It must equal the part after "#" in that link.
    if (!anchor.isEmpty())
        out.line(QStringLiteral("<a name=\"%1\"></a>").arg(anchor));
    out.line(QStringLiteral("<b>") + escapeHtmlText(playName) + QStringLiteral("</b>"));
    out.line(look.plainText ? QStringLiteral("</h4>") : QStringLiteral("</font>"));
    out.line(QStringLiteral("</div>"));
    out.line(QStringLiteral("</td>"));
    out.line(QStringLiteral("</table>"));
}

// Both kinds of text end in createhtml_text; plainText only puts the conversion from rich text
// before it.
QString sequenceHtml(const QString &sequenceText, bool plainText)
{
    return createhtml_text(plainText ? rtfToPlainText(sequenceText) : sequenceText);
}

void writeSequenceBlock(HtmlText &out, const PageLook &look, int n, const QString &sequenceText,
                        const QString &pictureSrc)
{
    out.line(tableLine(look.width));
    out.line(QStringLiteral("<tr><td>"));
    out.line(QStringLiteral("<DIV style=\"float: left;padding: 0px 8px 5px 0px\">"));
    // The size is fixed in the markup, so a picture of other dimensions is scaled by the browser
    // to 332 x 418.
    out.line(look.mail ? QStringLiteral("  <img src=\"%1\" width=332 height=418 border=0 alt=\"sketch\">").arg(pictureSrc)
                       : QStringLiteral("  <img src=\"%1\" width=332 height=418 border=0>").arg(pictureSrc));
    out.line(QStringLiteral("</DIV>"));
    if (!look.plainText)
        out.line(font10);
    out.part(QStringLiteral("<b>%1)</b> ").arg(n));
    // part() left the line with the number open. In plain text the empty string is still needed,
    // because line() then adds just the line end.
    out.line(look.plainText ? QString() : QStringLiteral("</font>"));
    // Only plain text in a mail goes through remove_enter; the other three combinations use
    // sequenceHtml unchanged.
    out.line(look.mail && look.plainText ? createhtml_text(remove_enter(rtfToPlainText(sequenceText)))
                                         : sequenceHtml(sequenceText, look.plainText));
    out.line(QStringLiteral("</td></tr>"));
    out.line(QStringLiteral("</table>"));
    out.line(QString());
}

// Closes only the DIV. The cell and its table stay open so that the texts from
// writeAnimationSequenceText land beside the floating picture; the caller has to close both after
// the last text.
void writeAnimationBlock(HtmlText &out, const PageLook &look, const QStringList &markup)
{
    writeWideCellStart(out, look);
    out.line(QStringLiteral("<DIV style=\"float: left;padding: 0px 8px 5px 0px\">"));
    for (const QString &line : markup)
        out.line(line);
    out.line(QStringLiteral("</DIV>"));
}

void writeAnimationSequenceText(HtmlText &out, const PageLook &look, int n, const QString &sequenceText)
{
    if (!look.plainText)
        out.line(font10);
    out.line(QStringLiteral("<b>%1)</b> ").arg(n));
    if (!look.plainText)
        out.line(QStringLiteral("</font>"));
    // Trailing line breaks of the plain text would add empty lines before the gap.
    out.line(look.plainText ? createhtml_text(remove_enter(rtfToPlainText(sequenceText)))
                            : createhtml_text(sequenceText));
    out.line(QStringLiteral("<br><br>"));
}

// The table and the "Contents" title a contents block starts with.
static void writeContentsHead(HtmlText &out, const PageLook &look)
{
    out.line(tableLine(look.width));
    out.line(QStringLiteral("<td width=\"%1\" border=\"0\" bgcolor=\"#FFFFFF\">").arg(look.width));
    out.line(look.plainText ? QStringLiteral("<h3>Contents</h3><br><h4>")
                            : QStringLiteral("<font face=arial color=#000000 size=3 style=\"font-size: 14pt\">"
                                             "Contents</font><br>")
                                  + font10);
}

void writeContentsBlock(HtmlText &out, const PageLook &look, const QList<std::pair<QString, QString>> &links)
{
    writeContentsHead(out, look);
    for (const auto &[href, name] : links)
        out.line(QStringLiteral("<a href=\"%1\">").arg(href) + escapeHtmlText(name) + QStringLiteral("</a><br>"));
    out.line(look.plainText ? QStringLiteral("</h3>") : QStringLiteral("</font>"));
    out.line(QStringLiteral("</td></table><br>"));
}

// Headings follow changes between neighbours and nothing is sorted: categories A, A, B, A give
// three headings, A, B and A. Links of one category must therefore be adjacent to share a heading.
void writeListContentsBlock(HtmlText &out, const PageLook &look, const QList<ListContentsLink> &links)
{
    writeContentsHead(out, look);
    QString category;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const ListContentsLink &link = links.at(i);
        // The test for i == 0 gives the first link a heading even when its category is empty and
        // so equals the initial value.
        if (i == 0 || link.category != category) {
            category = link.category;
            out.line(look.plainText
                         ? QStringLiteral("<h3><br>") + escapeHtmlText(category) + QStringLiteral("</h3><br><h4>")
                         : QStringLiteral("</font><font face=arial color=#000000 size=3 style=\"font-size: 14pt\"><br>")
                               + escapeHtmlText(category) + QStringLiteral("</font><br>") + font10);
        }
        out.line(QStringLiteral("<a href=\"%1\">").arg(link.href) + escapeHtmlText(link.name)
                 + QStringLiteral("</a><br>"));
    }
    out.line(look.plainText ? QStringLiteral("</h3>") : QStringLiteral("</font>"));
    out.line(QStringLiteral("</td></table><br><br>"));
}

// Unlike the play names, href and text are inserted without escaping, so text has to be valid HTML
// already. Passing both to one arg() call keeps a "%2" inside href from being taken for a place to
// fill.
void writeBackLink(HtmlText &out, const PageLook &look, const QString &href, const QString &text)
{
    if (!look.plainText)
        out.line(font10);
    out.part(QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text));
    if (!look.plainText)
        out.line(QStringLiteral("</font>"));
    out.line(QStringLiteral("<br><br>"));
}

void writePageFooter(HtmlText &out, const PageLook &look, bool withEnd)
{
    out.line(QStringLiteral("<br>"));
    const QString credit = (look.mail ? QStringLiteral("Created with <a href=\"%1\">Soccer Pitchlore</a> from Quorvane")
                                      : QStringLiteral("Created with <a href=\"%1\" target=\"_blank\">Soccer Pitchlore</a> "
                                                       "from Quorvane"))
                               .arg(ProductWebAddress);
    out.line(look.plainText ? credit
                            : QStringLiteral("<font face=arial color=#000000 size=1 style=\"font-size: 8pt\">")
                                  + credit + QStringLiteral("</font>"));
    out.line(QStringLiteral("</body>"));
    // The body is closed in either case; with withEnd false the caller still has to write the
    // closing html tag.
    if (withEnd)
        out.line(QStringLiteral("</html>"));
}

} // namespace pitchlore
