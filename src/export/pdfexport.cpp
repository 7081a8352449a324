/*
 * Lays plays out as a PDF in memory and saves it only when it is complete. The three public
 * functions load the plays and fill a PdfRun, which writePdf passes to pdfPass once or twice. A
 * contents page needs page numbers before the plays are laid out, so a first pass with blank
 * pictures collects them and a second pass draws the real document. Both passes must use the same
 * layout options, or the printed numbers would not match the pages.
 */
#include "export/pdfexport.h"

#include "export/pdfdocinfo.h"
#include "export/report.h"
#include "export/reportrun.h"
#include "render/sketch.h"
#include "store/safefile.h"

#include <QBuffer>
#include <QPdfWriter>

namespace pitchlore {

namespace {

// Dots per inch of the writer.
constexpr int kPdfResolution = 600;

// Holds references only, so the source, the loaded plays and the options must outlive the run; the
// public functions keep them as locals or parameters until writePdf returns.
struct PdfRun
{
    const ReportPlays &source;
    const QList<LoadedPlay> &plays;
    const PdfOptions &options;
    QString title;
    QString category;
    bool categoryMode = false; // also for a list
    bool listMode = false;
};

// Fills a picture's place in the counting pass without the cost of drawing a sketch.
QImage placeholderPicture(const LoadedPlay &, const SequenceRow &)
{
    QImage blank(369, 465, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// One pass over the plays; `numbers` fill the contents page.
Result<QByteArray> pdfPass(const PdfRun &run, const PictureMaker &pictures, const QList<int> &numbers,
                           const QString &stage, const ExportProgress &progress, QString *pageList)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(run.options.pageSize);
    // Without writer margins the report can use the whole page area.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kPdfResolution);
    writer.setTitle(run.title);
    writer.setCreator(QStringLiteral("Soccer Pitchlore"));

    Report report(&writer, QMarginsF(), Report::PageNumbers::Export);
    report.setLogo(run.source.logo);
    if (!report.begin())
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot start the PDF document"));
    // Applied after begin(), since render hints need an active painter. Below 100 Qt may store the
    // pictures as JPEG, which is smaller but loses detail.
    report.painter().setRenderHint(QPainter::LosslessImageRendering, run.options.imageQuality >= 100);
    report.init_page();

    RunOptions layout;
    layout.showHeader = run.options.showHeader;
    // Page breaks between plays apply to categories and lists, those between categories to lists
    // alone; a single play ignores both options.
    layout.newPagePerPlay = run.categoryMode && run.options.newPagePerPlay;
    layout.newPagePerCategory = run.listMode && run.options.newPagePerCategory;
    layout.plainText = run.options.plainText;
    ReportRun pass(report, run.plays, layout, pictures, progress, stage);
    if (run.categoryMode && run.options.showContents) {
        pass.exportContents(run.listMode ? run.title : run.category, numbers, run.listMode);
    } else {
        // Without a contents page the plays start on this first page, so the position is set to
        // its top and the header is printed here.
        report.page().offset = report.page().lastOffset = 0;
        report.setY(report.page().top);
        if (run.options.showHeader)
            report.print_header(run.category);
    }
    if (const Status laid = pass.rows(); !laid)
        return laid;
    // The last page's number and credit have to be printed while the document is still open, so
    // before end().
    report.print_page_number(run.options.creditLine ? PdfCreditText + PdfCreditAddress : QString());
    report.end();
    // Only the counting pass asks for the page list; the final pass hands in null.
    if (pageList)
        *pageList = pass.pageList();
    return bytes;
}

Status writePdf(const PdfRun &run, const QString &path, const ExportProgress &progress)
{
    QList<int> numbers;
    // Otherwise numbers stays empty and a single pass is enough.
    if (run.categoryMode && run.options.showContents) {
        QString pageList;
        const Result<QByteArray> first =
            pdfPass(run, placeholderPicture, {}, CalculatingPagesText, progress, &pageList);
        if (!first)
            return first.status();
        numbers = pageListNumbers(pageList);
    }
    // Shared by all pictures of the run: once smoothing fails it is set to 0, so the remaining
    // sketches are drawn plainly without trying again. A factor of 0 or less skips smoothing from
    // the start.
    int factor = run.options.smoothing;
    const PictureMaker pictures = [&](const LoadedPlay &play, const SequenceRow &sequence) {
        if (factor > 0) {
            QImage smooth = newSketchImage(1);
            if (getSmoothImageWithFallback(smooth, run.source.appearance, play.sequences, play.parts, 1, factor,
                                           sequence.Sequence))
                return smooth;
            factor = 0;
        }
        QImage plain = newSketchImage(2);
        // Every plain picture starts from a fresh copy of the source's appearance, so no drawing
        // state carries over from one sequence to the next.
        RenderState state = run.source.appearance;
        getimage(plain, state, play.sequences, play.parts, 2, sequence.Sequence);
        return plain;
    };
    Result<QByteArray> document = pdfPass(run, pictures, numbers, GeneratingPagesText, progress, nullptr);
    if (!document)
        return document.status();
    // The last chance to cancel: nothing has been written to path yet. The callback may be empty,
    // hence the first test.
    if (progress && !progress(GeneratingPagesText, int(run.plays.size()), int(run.plays.size())))
        return Status::cancelled();
    // The result is not checked: when the subject cannot be added the document is unchanged and is
    // saved without it.
    addPdfSubject(*document, PdfSubject);
    return saveFileSafely(path, *document);
}

} // namespace

Status writePlayPdf(const ReportPlays &source, const PdfOptions &options, const QString &path,
                    const ExportProgress &progress)
{
    // Works on a copy cut down to the first play, so further plays in the source are neither
    // loaded nor exported.
    ReportPlays one = source;
    if (one.plays.size() > 1)
        one.plays = one.plays.mid(0, 1);
    if (one.plays.isEmpty())
        return Status::error(Status::Code::NotFound, QStringLiteral("No play to export"));
    const Result<QList<LoadedPlay>> plays = loadReportPlays(one);
    if (!plays)
        return plays.status();
    // The play's name becomes the document title. With categoryMode false there is no contents
    // page, and so one pass.
    const PdfRun run{one, *plays, options, plays->first().key.Drillname, plays->first().key.Category, false};
    return writePdf(run, path, progress);
}

// The category serves as document title, as contents heading and, without a contents page, as the
// first header.
Status writeCategoryPdf(const ReportPlays &source, const QString &category, const PdfOptions &options,
                        const QString &path, const ExportProgress &progress)
{
    const Result<QList<LoadedPlay>> plays = loadReportPlays(source);
    if (!plays)
        return plays.status();
    const PdfRun run{source, *plays, options, category, category, true};
    return writePdf(run, path, progress);
}

Status writeListPdf(const ReportPlays &source, const QString &listName, const PdfOptions &options,
                    const QString &path, const ExportProgress &progress)
{
    // Checked before loading, because the run below reads the category of the first play.
    if (source.plays.isEmpty())
        return Status::error(Status::Code::NotFound, QStringLiteral("No play to export"));
    const Result<QList<LoadedPlay>> plays = loadReportPlays(source);
    if (!plays)
        return plays.status();
    // The first page's header carries the category of the first play.
    const PdfRun run{source, *plays, options, listName, plays->first().key.Category, true, true};
    return writePdf(run, path, progress);
}

} // namespace pitchlore
