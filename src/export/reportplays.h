#pragma once

#include "render/renderstate.h"
#include "store/settings.h"
#include "store/status.h"
#include "store/tables.h"

#include <QImage>
#include <QList>
#include <QString>

namespace pitchlore {

// The plays a report or a PDF export prints, read from a play folder into
// tables of their own (the current play of the program stays as it is).
struct ReportPlays
{
    QString playFolder;
    QList<PlayKey> plays; // in print order
    RenderState appearance;
    QImage logo;          // none when null
};

// One play as loaded for printing: its sequences without the animation-only
// ones, and its drawings.
struct LoadedPlay
{
    PlayKey key;
    SequenceDataSet sequences;
    PartsDataSet parts;
    QList<SequenceRow> printable;
};

Result<QList<LoadedPlay>> loadReportPlays(const ReportPlays &source);

// The logo of reports and pages: the file "Logopath" names, else logo.bmp
// in the program folder, else in the current folder; an active plug-in's
// own logo (program folder / plug-in name + number / logo.bmp) wins over
// all of them. Empty when there is none.
QString findLogo(const ParamDataSet &params, const QString &programFolder, const QString &currentFolder);

} // namespace pitchlore
