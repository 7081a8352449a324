/*
 * Makes a picture of one sequence and sends it to a file or to the clipboard. Both ways go through
 * renderSubject, which works on a copy of the appearance and may store a new smoothing factor in
 * the tables. The file export asks for the path first, then renders, encodes and saves, and
 * remembers the folder last.
 */
#include "app/export/picturecommands.h"

#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "export/picture.h"
#include "store/folders.h"
#include "store/safefile.h"
#include "store/settings.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace pitchlore {

QImage renderSubject(const PictureSubject &subject, int scale, RenderState &state, bool *smoothed)
{
    // Each scale has its own stored factor, so a factor lowered for the 200% picture leaves the
    // one for scale 1 alone.
    const SettingKey key = scale < 1.9 ? keys::Antiexp2 : keys::Antiexp3;
    const ParamValue stored = ReadParam(subject.tables.ParamDataSet, key);
    // A negative stored factor is treated as 0.
    Smoothing smoothing{qMax(0, stored.number), false};
    // The caller's state is overwritten with the appearance, so the renderers change this copy and
    // not the subject's own.
    state = subject.appearance;
    const QImage picture = renderSequencePicture(state, subject.tables, subject.sequence, scale, smoothing);
    // A lowered factor holds from now on.
    if (stored.number > 0)
        WriteParam(subject.tables.ParamDataSet, key, stored.text, smoothing.succeeded, smoothing.factor);
    if (smoothed)
        *smoothed = smoothing.succeeded;
    return picture;
}

void exportPictureFile(QWidget *parent, const PictureSubject &subject, int scale, const QString &documents)
{
    ParamDataSet &params = subject.tables.ParamDataSet;
    FileRequest request;
    request.caption = scale == 2 ? QStringLiteral("Export image 200%") : QStringLiteral("Export image");
    request.folder = startFolder(ReadParam(params, keys::Imginit).text, documents);
    request.fileName = proposedPictureName(subject.playName, subject.sequence);
    request.filter = QStringLiteral("Windows Bitmap (*.bmp);;Jpeg (*.jpg);;Portable Network Graphics (*.png)");
    request.defaultSuffix = QStringLiteral("bmp");
    const QString path = checkedSaveFile(parent, request, documents, true);
    // An empty path ends the export before rendering, so the smoothing setting is not touched
    // either.
    if (path.isEmpty())
        return;
    const QString folder = withSlash(QFileInfo(path).absolutePath());

    bool smoothed = false;
    // The state keeps the monochrome mode of the field drawn, which the
    // colour list of a palette bitmap follows.
    RenderState state;
    const QImage picture = renderSubject(subject, scale, state, &smoothed);
    const Result<QByteArray> bytes = encodeSequencePicture(picture, pictureKindOf(path), state, subject.tables,
                                                           subject.sequence, scale, smoothed);
    // A failed encoding skips the saving, and its status takes the same way to the message below.
    const Status written = bytes ? saveFileSafely(path, *bytes) : bytes.status();
    if (!written) {
        showMessage(parent, QMessageBox::Critical, written.fullText());
        return;
    }
    // Reached only after a successful save, so a failed export leaves the remembered folder as it
    // was.
    WriteParam(params, keys::Imginit, folder, true, 0);
}

void copyPicture(const PictureSubject &subject, int scale)
{
    RenderState state;
    QGuiApplication::clipboard()->setImage(renderSubject(subject, scale, state));
}

} // namespace pitchlore
