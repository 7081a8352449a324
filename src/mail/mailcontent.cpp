/*
 * Turns one play into the text and files of a mail, all written below a folder that the caller
 * supplies. prepareMail is the way in: it branches on the format, hands Kvt to the writer found
 * for the path, Pdf to CreatePDF, and the two HTML formats first to CreateHTML and then to
 * CreatePlain. It sets options.animationPage before CreateHTML, which reads that flag to choose
 * between one GIF and a picture per sequence. Page and plain text build their picture names from
 * attachmentName and the same count, so they agree. The first failure or cancel ends the work and
 * leaves the files already written in place.
 */
#include "mail/mailcontent.h"

#include "animation/animation.h"
#include "export/exportsource.h"
#include "export/htmlpage.h"
#include "export/picture.h"
#include "export/reportplays.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"
#include "richtext/textops.h"
#include "store/names.h"
#include "store/safefile.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace pitchlore {
namespace {

constexpr double kMailScale = 0.9;

// Runs before plays.first() is reached, since first() must not be called on an empty list. Zero
// plays, two plays and category mode are all refused with Code::Invalid.
Status needsOnePlay(const ExportSource &source)
{
    if (source.categoryMode || source.plays.size() != 1)
        return Status::error(Status::Code::Invalid, QStringLiteral("A mail carries one play"));
    return Status::ok();
}

// The one play of a mail, read into t.
Status loadMailPlay(const ExportSource &source, Tables &t)
{
    if (const Status one = needsOnePlay(source); !one)
        return one;
    return loadSourcePlay(source, source.plays.first(), t);
}

// The start of a mail page: its comment and title differ from the exported pages'.
void writeMailPageStart(HtmlText &out, const QString &category, const QString &play)
{
    out.line(QStringLiteral("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">"));
    out.line(QStringLiteral("<!-- Page made with Soccer Pitchlorefrom quorvane 2007 -->"));
    out.line(QStringLiteral("<html>"));
    out.line(QStringLiteral("<head>"));
    // Category and play name are free text, so both are escaped; a raw "<" in a name would be read
    // as the start of a tag.
    out.line(QStringLiteral("<title>Soccer : ") + escapeHtmlText(category) + QStringLiteral(" - ")
             + escapeHtmlText(play) + QStringLiteral("</title>"));
    out.line(QStringLiteral("</head>"));
    out.line(QStringLiteral(
        "<body bgcolor=\"#FFFFFF\" text=black link=\"#003399\" vlink=\"#003399\" alink=\"#003399\">"));
}

// folder and file are simply joined, so folder has to end with a slash. The content id is the bare
// file name, the same text the page puts after "cid:"; if the two differed, the picture would not
// show in the page. Any suffix besides png and gif is labelled as JPEG.
MailFile inlinePicture(const QString &folder, const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    const QByteArray type = suffix == u"png" ? "image/png" : suffix == u"gif" ? "image/gif" : "image/jpg";
    return {folder + file, file, type, true, file};
}

Status writeBytes(const QString &path, const QByteArray &bytes) { return saveFileSafely(path, bytes); }

} // namespace

// For example, "Free Kick (A)" becomes "free_kick_a" when removechars leaves it as it is.
// Different names can end up equal, such as "Kick #1" and "kick 1", so the result identifies a
// play only within a mail that carries one.
QString attachmentName(const QString &playName)
{
    QString name = removechars(playName);
    name.replace(u' ', u'_');
    for (QChar c : QStringLiteral("!#$%&()*,^@"))
        name.remove(c);
    return name.toLower();
}

// Pictures are written before the page that refers to them, and page.pictures grows in the same
// order. A source without exactly one play fails in loadMailPlay before anything is created on
// disk. options is not const because warnings are added to it.
Result<MailPage> CreateHTML(const ExportSource &source, ExportOptions &options, const QString &messageText,
                            const QString &folder, const ExportProgress &progress)
{
    // value(0) yields an empty string for an empty list, so this line may stand ahead of the count
    // check in loadMailPlay.
    const QString &play = source.plays.value(0);
    Tables t;
    if (const Status loaded = loadMailPlay(source, t); !loaded)
        return loaded;
    const QString base = attachmentName(play);
    // The closing slash is needed: the code below forms paths as fig + file name, as does
    // inlinePicture.
    const QString fig = QDir(folder).filePath(QStringLiteral("fig")) + u'/';
    if (!QDir().mkpath(fig))
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot write in ") + QDir::toNativeSeparators(fig));

    PageLook look;
    look.width = options.pageWidth;
    look.plainText = options.plainText;
    look.mail = true;
    MailPage page;
    HtmlText out;
    writeMailPageStart(out, source.category, play);
    // The message is typed with bare line feeds; the page's text breaks at CR LF.
    QString message = messageText;
    // Existing CR LF pairs are reduced to LF first; replacing LF directly would turn "a\r\nb" into
    // "a\r\r\nb". Both kinds of input end up as "a\r\nb".
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    out.line(createhtml_text(message));
    if (options.header) {
        const Result<HeaderPictures> pictures =
            writeHeaderPictures(options.logoPath, look.width, options.pngPictures, fig, QStringLiteral("cid:"));
        if (!pictures)
            return pictures.status();
        writePageHeader(out, look, source.category, *pictures);
        // An empty source means there is no such picture to attach. mid(4) cuts the "cid:" prefix
        // passed above, so "cid:logo.png" becomes the file name "logo.png".
        for (const QString &src : {pictures->logoSrc, pictures->lineSrc})
            if (!src.isEmpty())
                page.pictures.append(inlinePicture(fig, src.mid(4)));
    }
    writePlayNameBlock(out, look, play, QString());
    const QList<const SequenceRow *> sequences = publishedSequences(t.SequenceDataSet);
    // One step per published sequence and one for the finished page: 5 sequences give a total of
    // 6, and the call after the page is saved reports 6 of 6.
    const int total = int(sequences.size()) + 1;
    if (options.animationPage) {
        const QString gif = base + QStringLiteral(".gif");
        writeAnimationBlock(out, look,
                            {QStringLiteral("   <img src=\"cid:%1\" width=\"369\" height=\"465\">").arg(gif)});
        int n = 0;
        for (const SequenceRow *row : sequences)
            writeAnimationSequenceText(out, look, ++n, row->Text);
        // The sequence texts have to be written before these tags, which close the cell and table
        // they stand in.
        out.line(QStringLiteral("</td>"));
        out.line(QStringLiteral("</table>"));
        Animation animation(t.SequenceDataSet, t.PartsDataSet, source.appearance);
        // A failed prepare is only a warning and the GIF is still made; a failed or cancelled
        // exportGif ends the page.
        if (const Status prepared = animation.prepare(); !prepared)
            options.warnings.append(prepared.message());
        if (const Status made = exportGif(animation, fig + gif, options.gif, progress); !made)
            return made;
        page.pictures.append(inlinePicture(fig, gif));
    } else {
        const QString ext = options.pngPictures ? QStringLiteral("png") : QStringLiteral("jpg");
        int n = 0;
        for (const SequenceRow *row : sequences) {
            // n counts the published sequences from 1 and goes into headings and file names, while
            // the renderer gets the row's own Sequence value; the two need not be equal. With base
            // "corner", the second JPEG is "corner2.jpg".
            ++n;
            // Asked before the picture is rendered, so a cancel costs no further drawing.
            if (progress && !progress(CreatingHtmlMailText, n, total))
                return Status::cancelled();
            const QString file = base + QString::number(n) + u'.' + ext;
            writeSequenceBlock(out, look, n, row->Text, QStringLiteral("cid:") + file);
            // A new copy for each picture, so that changes made to the state while drawing one
            // sequence cannot carry over to the next.
            RenderState state = source.appearance;
            const QImage picture = renderSequencePicture(state, t, row->Sequence, kMailScale, options.smoothing);
            const Result<QByteArray> bytes = options.pngPictures ? encodeImage(picture, "png")
                                                                 : encodeImage(picture, "jpeg", 100);
            if (!bytes)
                return bytes.status();
            if (const Status saved = writeBytes(fig + file, *bytes); !saved)
                return saved;
            page.pictures.append(inlinePicture(fig, file));
        }
    }
    writePageFooter(out, look);
    page.html = out.text();
    // The page lies beside fig/, not in it. Its bytes are UTF-8, which the sender has to state as
    // the charset.
    page.pagePath = QDir(folder).filePath(base + QStringLiteral(".html"));
    if (const Status saved = writeBytes(page.pagePath, page.html.toUtf8()); !saved)
        return saved;
    // A cancel at this point still counts, although the page and pictures are already on disk.
    if (progress && !progress(CreatingHtmlMailText, total, total))
        return Status::cancelled();
    return page;
}

// Loads the play again by itself and writes nothing to disk. It numbers the same published
// sequences from 1 as CreateHTML does, so "[sketch="corner2.jpg"]" names the picture that page
// shows for sequence 2.
Result<QString> CreatePlain(const ExportSource &source, const ExportOptions &options, bool withSketches)
{
    const QString &play = source.plays.value(0);
    Tables t;
    if (const Status loaded = loadMailPlay(source, t); !loaded)
        return loaded;
    const QString base = attachmentName(play);
    const QString ext = options.pngPictures ? QStringLiteral("png") : QStringLiteral("jpg");
    QStringList lines{source.category, QStringLiteral("Playname : ") + play, QString()};
    int n = 0;
    for (const SequenceRow *row : publishedSequences(t.SequenceDataSet)) {
        ++n;
        lines.append(QStringLiteral("Sequence: ") + QString::number(n));
        lines.append(remove_enter(rtfToPlainText(row->Text)));
        // The chained arg calls rely on attachmentName having removed "%": a "%2" inside base
        // would otherwise be filled in by the next call.
        if (withSketches)
            lines.append(QStringLiteral("[sketch=\"%1%2.%3\"]").arg(base).arg(n).arg(ext));
        lines.append(QString());
        lines.append(QString());
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Repacks the source for writePlayPdf and does not load the play itself. Only the number of plays
// is checked here; later failures come back from the writer.
Status CreatePDF(const ExportSource &source, const ExportOptions &options, const QString &path,
                 const ExportProgress &progress)
{
    if (const Status one = needsOnePlay(source); !one)
        return one;
    ReportPlays plays;
    plays.playFolder = source.folder;
    plays.appearance = source.appearance;
    plays.plays.append({source.type, source.category, source.plays.first()});
    // An image that cannot be read gives a null QImage, not an error.
    if (options.header && !options.logoPath.isEmpty())
        plays.logo = QImage(options.logoPath);
    PdfOptions pdf;
    pdf.showHeader = options.header;
    pdf.plainText = options.plainText;
    pdf.includeFonts = false;
    pdf.imageQuality = 100;
    pdf.smoothing = options.pdfSmoothing;
    pdf.pageSize = options.pageSize;
    pdf.creditLine = false;
    // Replaces the writer's own stage text by the mail's and passes the counts through. Without a
    // progress function it returns true, because false would mean cancel.
    const ExportProgress stage = [&](const QString &, int done, int total) {
        return !progress || progress(CreatingPdfMailText, done, total);
    };
    return writePlayPdf(plays, pdf, path, stage);
}

ExportOptions mailExportOptions(const ParamDataSet &params, MailFormat format)
{
    // A missing key or a number outside low to high gives the fallback; nothing is clamped. A
    // stored width of 300 with the range 350 to 2000 therefore becomes 776, while 2000 itself is
    // accepted.
    const auto number = [&](SettingKey key, int fallback, int low, int high) {
        if (params.find(key.text()) < 0)
            return fallback;
        const int v = ReadParam(params, key).number;
        return v >= low && v <= high ? v : fallback;
    };
    ExportOptions o;
    const bool animation = format == MailFormat::HtmlAnimation;
    if (format == MailFormat::Pdf) {
        o.header = ReadParam(params, keys::Pdfcahea).flag;
        o.plainText = ReadParam(params, keys::Pdfcapla).flag;
    } else {
        o.header = ReadParam(params, animation ? keys::Gifhead : keys::Htmcahea).flag;
        o.plainText = ReadParam(params, animation ? keys::Gifplain : keys::Htmcapla).flag;
        o.pageWidth = number(animation ? keys::Gifwidth : keys::Htmcawid, 776, 350, 2000);
    }
    // A missing setting counts as PNG, so only a stored false selects JPEG. Giftrans below follows
    // the same rule.
    o.pngPictures = params.find(keys::Htmlpng.text()) < 0 || ReadParam(params, keys::Htmlpng).flag;
    o.jpegQuality = 100;
    const ParamValue logo = ReadParam(params, keys::Logopath);
    o.logoPath = logo.text;
    // The fallback for each delay is the value o.gif already holds, so a missing or out-of-range
    // setting leaves the default standing.
    o.gif.delays.first = number(keys::Giffirst, o.gif.delays.first, 0, 32767);
    o.gif.delays.normal = number(keys::Gifnorma, o.gif.delays.normal, 0, 32767);
    o.gif.delays.sketch = number(keys::Gifsketc, o.gif.delays.sketch, 0, 32767);
    o.gif.delays.last = number(keys::Giflast, o.gif.delays.last, 0, 32767);
    o.gif.transparent = params.find(keys::Giftrans.text()) < 0 || ReadParam(params, keys::Giftrans).flag;
    o.gif.times = 0;
    return o;
}

Result<MailContent> prepareMail(const ExportSource &source, ExportOptions &options, MailFormat format,
                                const QString &messageText, const QString &folder, const ExportProgress &progress)
{
    if (const Status one = needsOnePlay(source); !one)
        return one;
    const QString base = attachmentName(source.plays.first());
    MailContent mail;
    mail.plainText = messageText;
    switch (format) {
    case MailFormat::Kvt: {
        // Goes through removechars alone, so case and spaces survive where removechars keeps them:
        // "Free Kick.kvt" here, but "free_kick.pdf" for the PDF.
        const QString name = removechars(source.plays.first()) + QStringLiteral(".kvt");
        const QString path = QDir(folder).filePath(name);
        // The writer is looked up by path, so the name needs its ending before this call. Null
        // means that no format claims it.
        const ExportFormat *kvt = formatForPath(path);
        if (!kvt)
            return Status::failed(QStringLiteral("No writer for exchange files"));
        // No progress function is passed, so this format offers the user no cancel.
        if (const Status written = kvt->write(source, options, path, {}); !written)
            return written;
        mail.files.append({path, name, "application/kvt", false, {}});
        return mail;
    }
    case MailFormat::Pdf: {
        const QString name = base + QStringLiteral(".pdf");
        const QString path = QDir(folder).filePath(name);
        if (const Status written = CreatePDF(source, options, path, progress); !written)
            return written;
        mail.files.append({path, name, "application/pdf", false, {}});
        return mail;
    }
    case MailFormat::Html:
    case MailFormat::HtmlAnimation: {
        // Has to be set before CreateHTML, and changes the caller's options.
        options.animationPage = format == MailFormat::HtmlAnimation;
        const Result<MailPage> page = CreateHTML(source, options, messageText, folder, progress);
        if (!page)
            return page.status();
        // Sketch lines are asked for only with still pictures; the animation has one GIF and no
        // file per sequence to name.
        const Result<QString> plain = CreatePlain(source, options, !options.animationPage);
        if (!plain)
            return plain.status();
        const QString plainPath = QDir(folder).filePath(base + QStringLiteral(".txt"));
        if (const Status saved = writeBytes(plainPath, plain->toUtf8()); !saved)
            return saved;
        mail.related = true;
        // The saved .txt holds the play alone; the text part of the mail puts the typed message
        // and an empty line before it.
        mail.plainText = messageText + QStringLiteral("\r\n\r\n") + *plain;
        mail.html = page->html;
        // The saved page goes along as a file besides being the HTML part. It has no content id
        // since nothing refers to it, unlike the pictures that follow.
        mail.files.append({page->pagePath, QFileInfo(page->pagePath).fileName(), "text/html", true, {}});
        mail.files.append(page->pictures);
        return mail;
    }
    }
    // Every case above returns, so only a value outside the enum gets here.
    return Status::failed(QStringLiteral("Unknown mail format"));
}

} // namespace pitchlore
