#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QImage>
#include <QString>

class QWidget;

namespace pitchlore {

// The sequence a picture is made of: the current play and sequence of the
// main window.
struct PictureSubject
{
    Tables &tables;
    const RenderState &appearance;
    QString playName;
    int sequence = 1;
};

// Renders the sequence at scale 1 or 2 with the stored smoothing factor
// ("Antiexp2" below 1.9, "Antiexp3" at and above), storing the factor that
// held; `smoothed` tells whether the smoothed rendering was used. `state`
// ends as the renderers left it (the monochrome mode of the field drawn).
QImage renderSubject(const PictureSubject &subject, int scale, RenderState &state, bool *smoothed = nullptr);

// File > Export > "Image..." (scale 1) and "Image 200%..." (scale 2): asks for
// the file (bitmap, JPEG or PNG by its extension), writes the picture and
// remembers the folder in "Imginit".
void exportPictureFile(QWidget *parent, const PictureSubject &subject, int scale, const QString &documents);

// Edit > "Copy Image": the picture on the clipboard.
void copyPicture(const PictureSubject &subject, int scale);

} // namespace pitchlore
