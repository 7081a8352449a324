#pragma once

#include "animation/gifexport.h"
#include "export/reportplays.h"
#include "export/reportrun.h"
#include "store/status.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

namespace pitchlore {

// The options of a printed report of plays.
struct PrintOptions
{
    PrintLayout layout = PrintLayout::Rows;
    int columns = 2;                  // columns and newspaper layouts, 1 to 7
    bool showHeader = false;
    bool showContents = false;
    bool listOnly = false;            // the contents page alone
    QString title;                    // of the contents page
    bool newPagePerPlay = false;
    bool newPagePerCategory = false;
    bool noText = false;
    bool hidePlayNames = false;
    int imageQuality = 1;             // picture scale, 1 to 4
    bool preview = false;             // rows then use pictures at scale 1
};

// The warning for paper under 4.5 x 4.5 inches (Code::Invalid).
Status paperTooSmall();
bool paperFits(double widthInches, double heightInches);

// Prints the report on `device` (a printer or a PDF writer, painting from
// the paper's corner) whose unprintable border is `unprintable` inches. With
// a contents page, the pages are laid out once into a scratch document first
// to learn where each play starts.
Status printReport(QPagedPaintDevice *device, const QMarginsF &unprintable, const ReportPlays &source,
                   const PrintOptions &options, const ExportProgress &progress = {});

// The same pages into a PDF file, as a printer without an unprintable border
// would get them; the file is replaced only when complete.
Status writePrintPdf(const ReportPlays &source, const PrintOptions &options, const QPageSize &pageSize,
                     const QString &path, const ExportProgress &progress = {});

} // namespace pitchlore
