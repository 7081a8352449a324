#pragma once

#include "animation/gifexport.h"
#include "export/reportplays.h"
#include "render/colour.h"
#include "store/status.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;

namespace pitchlore {

// The older print form: fixed pages of one, two or three sequences each,
// with a header of logo and header text, and the colour depth of the
// pictures chosen by the print mode.
enum class ClassicLayout { Rows, Columns, FullPage };

struct ClassicPrintOptions
{
    ClassicLayout layout = ClassicLayout::Rows;
    int fontSize = 10;     // 7 to 14; 10 prints the texts as they are
    int quality = 1;       // picture scale, 1 to 4 (1 when previewing)
    int printMode = 1;     // 1 as drawn, 2 24-bit, 3 8-bit palette, 4 4-bit palette
    QString headerText = QStringLiteral("Pitchlore");
};

// The font size the form proposes for a layout and paper.
int classicFontSize(ClassicLayout layout, bool a4);
// Sequences on one page of a layout.
int classicRowsPerPage(ClassicLayout layout);

// Every "\fsN" of a text scaled for the font size slider: N becomes
// 2 x Round(size / 10 x (N div 2)) + 2; sizes of 0, and every size when the
// slider stands at 10, stay.
QString scaleRtfFontSizes(const QString &rtf, int fontSize);

// A picture in the colour depth of a print mode; the palette modes reduce it
// to the drawing's colour list. A field drawn from a picture stays as drawn.
QImage printModePicture(const QImage &picture, int printMode, const QList<Colour> &colourList, bool fieldPicture);

// The bitmap logo the older form prints: the "256" variant of a logo other
// than the program's own, when there is one.
QString classicLogo(const QString &logo, const QString &programFolder);

// Prints the plays on `device` in the older form's layout. `progress` gets
// the play, and the text "<category>|<play>|<sequence>" as its stage, for
// the form's read-only fields.
Status printClassic(QPagedPaintDevice *device, const QMarginsF &unprintable, const ReportPlays &source,
                    const ClassicPrintOptions &options, const ExportProgress &progress = {});

} // namespace pitchlore
