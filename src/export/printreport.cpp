/*
 * Prints a report of plays on a printer or into a PDF file, with an optional contents page.
 * printReport checks the paper, loads the plays and runs reportPass on the device. When the
 * contents need page numbers, it first runs the same pass into a scratch PDF in memory and reads
 * from it where the plays start. writePrintPdf gives printReport a PDF writer as its device and
 * saves the bytes only once that has succeeded.
 */
#include "export/printreport.h"

#include "export/pdfexport.h"
#include "export/report.h"
#include "render/sketch.h"
#include "store/safefile.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>

namespace pitchlore {

namespace {

// In inches, and applied to both sides of the paper.
constexpr double kSmallestPaper = 4.5;

RunOptions layoutOptions(const PrintOptions &options)
{
    RunOptions layout;
    layout.layout = options.layout;
    layout.columns = options.columns;
    layout.showHeader = options.showHeader;
    layout.newPagePerPlay = options.newPagePerPlay;
    layout.newPagePerCategory = options.newPagePerCategory;
    layout.noText = options.noText;
    layout.hidePlayNames = options.hidePlayNames;
    return layout;
}

// One run of the report on a device that is painted on already.
Status reportPass(Report &report, const QList<LoadedPlay> &plays, const ReportPlays &source,
                  const PrintOptions &options, const PictureMaker &pictures, const QList<int> &numbers,
                  const QString &stage, const ExportProgress &progress, QString *pageList)
{
    report.init_page();
    const CurrType &page = report.page();
    if (!paperFits(page.width, page.height))
        return paperTooSmall();
    ReportRun run(report, plays, layoutOptions(options), pictures, progress, stage);
    if (options.showContents || options.listOnly) {
        run.printContents(options.title.trimmed(), numbers, options.listOnly);
    } else {
        // Without a contents page the plays start on this page, so its offsets are cleared here
        // and the header, if wanted, sets them again. Its title is the category of the first play.
        report.page().offset = report.page().lastOffset = 0;
        report.setY(page.top);
        if (options.showHeader && !plays.isEmpty())
            report.print_header(plays.first().key.Category);
    }
    if (!options.listOnly)
        if (const Status laid = run.layout(); !laid)
            return laid;
    // Report::new_page numbers only the page being left, so the last page needs its number here;
    // with listOnly this is the end of the contents.
    report.print_page_number();
    if (pageList)
        *pageList = run.pageList();
    return Status::ok();
}

} // namespace

Status paperTooSmall()
{
    return Status::error(Status::Code::Invalid,
                         QStringLiteral("Paper format to small.\nPlease change to another size"));
}

bool paperFits(double widthInches, double heightInches)
{
    return widthInches >= kSmallestPaper && heightInches >= kSmallestPaper;
}

Status printReport(QPagedPaintDevice *device, const QMarginsF &unprintable, const ReportPlays &source,
                   const PrintOptions &options, const ExportProgress &progress)
{
    // Checked before anything is loaded or painted, so unsuitable paper leaves the device
    // untouched.
    const QSizeF paper = device->pageLayout().fullRect(QPageLayout::Inch).size();
    if (!paperFits(paper.width(), paper.height()))
        return paperTooSmall();
    const Result<QList<LoadedPlay>> plays = loadReportPlays(source);
    if (!plays)
        return plays.status();

    QList<int> numbers;
    if (options.showContents && !options.listOnly) {
        // The scratch pass: the same paper, borders and resolution, blank pictures.
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Page size, margins and resolution must be set before the painter starts. The device's
        // own resolution is taken over because text is measured in it, and lines that broke
        // elsewhere could move plays to other pages. Zero margins put the origin at the paper's
        // corner.
        writer.setPageLayout(device->pageLayout());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(device->logicalDpiY());
        Report report(&writer, unprintable, Report::PageNumbers::Print);
        report.setLogo(source.logo);
        if (!report.begin())
            return Status::failed(QStringLiteral("Cannot lay out the pages"));
        // A white picture in the 369 x 465 proportions of the real ones, without the cost of
        // drawing each sequence.
        const PictureMaker blank = [](const LoadedPlay &, const SequenceRow &) {
            QImage image(369, 465, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        };
        QString pageList;
        // A cancel or failure in this pass returns before the painter is started on the real
        // device.
        if (const Status laid =
                reportPass(report, *plays, source, options, blank, {}, CalculatingPagesText, progress, &pageList);
            !laid)
            return laid;
        numbers = pageListNumbers(pageList);
    }

    Report report(device, unprintable, Report::PageNumbers::Print);
    report.setLogo(source.logo);
    if (!report.begin())
        return Status::failed(QStringLiteral("Printing failed."));
    const int scale = std::clamp(options.imageQuality, 1, 4);
    const PictureMaker pictures = [&](const LoadedPlay &play, const SequenceRow &sequence) {
        // Previewed rows use scale 1 whatever the image quality; otherwise a quality of 3 gives a
        // picture of 1107 x 1395 pixels.
        const double s = options.preview && options.layout == PrintLayout::Rows ? 1 : scale;
        QImage image = newSketchImage(s);
        RenderState state = source.appearance;
        getimage(image, state, play.sequences, play.parts, s, sequence.Sequence);
        return image;
    };
    return reportPass(report, *plays, source, options, pictures, numbers, GeneratingPagesText, progress, nullptr);
}

Status writePrintPdf(const ReportPlays &source, const PrintOptions &options, const QPageSize &pageSize,
                     const QString &path, const ExportProgress &progress)
{
    // Outlives the block below, so that the writer and its buffer are gone before the bytes are
    // saved.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(pageSize);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        writer.setTitle(options.title.trimmed());
        writer.setCreator(QStringLiteral("Soccer Pitchlore"));
        // On failure or cancel this returns before saveFileSafely, so a file already at the path
        // stays as it was.
        if (const Status printed = printReport(&writer, QMarginsF(), source, options, progress); !printed)
            return printed;
    }
    return saveFileSafely(path, bytes);
}

} // namespace pitchlore
