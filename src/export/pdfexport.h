#pragma once

#include "animation/gifexport.h"
#include "export/reportplays.h"
#include "store/status.h"

#include <QPageSize>
#include <QString>

namespace pitchlore {

// The options of a PDF document of a play or a category.
struct PdfOptions
{
    bool showContents = false;   // category only: a contents page with page numbers
    bool showHeader = false;
    bool newPagePerPlay = false; // category and list only
    bool newPagePerCategory = false; // list only
    bool plainText = false;
    bool includeFonts = true;
    int imageQuality = 100;      // 1 to 100; 100 keeps the pictures lossless
    int smoothing = 0;           // smoothing factor of the pictures; 0 draws them plain at double size
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    bool creditLine = true;      // the credit on the last page; without it the page number alone
};

// The line the last page of every exported document carries.
inline const QString PdfCreditText = QStringLiteral("Created with Soccer Pitchlore from ");
inline const QString PdfCreditAddress = QStringLiteral("www.pitchlore.org");
inline const QString PdfSubject = QStringLiteral("Soccer");

// Stage texts reported while writing.
inline const QString CalculatingPagesText = QStringLiteral("Calculating page numbers");
inline const QString GeneratingPagesText = QStringLiteral("Generating page");

// The PDF document of the first play of `source` (title: the play name).
// The file is replaced only when the whole document is written; a cancel
// (Code::Cancelled) leaves no file and an existing one as it was.
Status writePlayPdf(const ReportPlays &source, const PdfOptions &options, const QString &path,
                    const ExportProgress &progress = {});

// The PDF document of the plays of a category (title: the category).
Status writeCategoryPdf(const ReportPlays &source, const QString &category, const PdfOptions &options,
                        const QString &path, const ExportProgress &progress = {});

// The PDF document of a play list: the plays of `source` in list order
// (title: the list name), the contents grouped by category.
Status writeListPdf(const ReportPlays &source, const QString &listName, const PdfOptions &options,
                    const QString &path, const ExportProgress &progress = {});

} // namespace pitchlore
