/*
 * Tracks the logo in use and the one proposed, and looks after the bitmap copies in the play
 * folder. browse() turns a picture into a 24-bit bitmap with a 256-colour twin and proposes it;
 * then either commit() puts it in use and deletes the copy it replaces, or discard() deletes it
 * and returns to the logo in use. Deletion rests on path checks alone, as no list of created files
 * is kept. The two functions at the end draw a preview and a caption from a path and hold no
 * state.
 */
#include "app/options/logochoice.h"

#include "render/bitmaps.h"
#include "render/colour.h"
#include "render/geometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

namespace pitchlore {

namespace {

constexpr int kLogoWidth = 270;
constexpr int kLogoHeight = 180;

// Proportions are not kept: a 400 x 400 picture is widened to 3:2. RGB32 has no alpha channel, so
// the encoders get opaque pixels.
QImage stretched(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(kLogoWidth, kLogoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failure in any of
// the three steps leaves a file already at the path as it was.
Status writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path), file.errorString());
    return {};
}

// The 256-colour twin: the colours Qt picks for an 8-bit picture, written
// as a palette bitmap.
QByteArray twinBitmap(const QImage &logo)
{
    // Reducing to Indexed8 first yields a colour table of at most 256 entries; back in RGB32, the
    // pixels use just those colours, so the palette passed to the encoder covers them.
    const QImage indexed = logo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<Colour> colours;
    for (QRgb c : indexed.colorTable())
        colours << fromQRgb(c);
    return encodeBmpReduced(indexed.convertToFormat(QImage::Format_RGB32), colours, 8);
}

// Compares absolute paths as text, case included; the files need not exist. An empty first path
// equals nothing, not even another empty one.
bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

LogoChoice::LogoChoice(const QString &inUse, const QString &defaultLogo, const QString &playFolder)
    : mInUse(inUse)
    , mProposed(inUse)
    , mDefault(defaultLogo)
    , mPlayFolder(playFolder)
{
}

// "club.bmp" and "club.BMP" both give "club256.bmp". A name without that ending keeps all of it:
// "club.png" gives "club.png256.bmp".
QString LogoChoice::twinOf(const QString &logo)
{
    QString twin = logo;
    if (twin.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        twin.chop(4);
    return twin + QStringLiteral("256.bmp");
}

void LogoChoice::chooseDefault()
{
    mProposed = mDefault;
}

// The made-up file "x" sends the play folder through the same path handling as the logo, so a
// trailing slash makes no difference. Files in subfolders do not count.
bool LogoChoice::isInPlayFolder(const QString &path) const
{
    return !path.isEmpty() && !mPlayFolder.isEmpty()
           && QFileInfo(path).absolutePath() == QFileInfo(QDir(mPlayFolder), QStringLiteral("x")).absolutePath();
}

bool LogoChoice::isBrowsedCopy(const QString &path) const
{
    return !path.isEmpty() && !samePath(path, mDefault) && !samePath(path, mInUse) && isInPlayFolder(path);
}

// Results are ignored: a missing twin is no error.
void LogoChoice::removeWithTwin(const QString &path) const
{
    QFile::remove(path);
    QFile::remove(twinOf(path));
}

Status LogoChoice::browse(const QString &pictureFile)
{
    QImageReader reader(pictureFile);
    const QImage picture = reader.read();
    if (picture.isNull())
        return Status::error(Status::Code::ReadFailed, QStringLiteral("Cannot read the picture ") + QDir::toNativeSeparators(pictureFile),
                              reader.errorString());
    // The picture is fully in memory before the earlier copy is deleted, so the chosen file may
    // even be that copy.
    const QImage logo = stretched(picture);
    if (isBrowsedCopy(mProposed))
        removeWithTwin(mProposed);
    // Just the last extension is replaced: "Club.V2.png" becomes "club.v2.bmp".
    const QString target =
        QDir(mPlayFolder).filePath(QFileInfo(pictureFile).completeBaseName().toLower() + QStringLiteral(".bmp"));
    if (Status written = writeFile(target, encodeBmp24(logo)); !written.isOk()) {
        // The earlier copy is gone; the preview falls back to the logo in use.
        mProposed = mInUse;
        return written;
    }
    mProposed = target;
    // The twin only serves the classic print form: a failure is not the coach's concern.
    (void)writeFile(twinOf(target), twinBitmap(logo));
    return {};
}

// Call it after the new path is stored. If the proposal is the file already in use, the second
// test keeps that file.
void LogoChoice::commit()
{
    // Only copies "Browse ..." made are removed: a logo elsewhere (an older
    // setting, the current folder, a plug-in's) belongs to somebody else.
    if (!samePath(mInUse, mDefault) && !samePath(mInUse, mProposed) && isInPlayFolder(mInUse))
        removeWithTwin(mInUse);
    mInUse = mProposed;
}

// After commit() both paths are equal, so a later call deletes nothing.
void LogoChoice::discard()
{
    if (isBrowsedCopy(mProposed))
        removeWithTwin(mProposed);
    mProposed = mInUse;
}

QImage logoPreview(const QString &logo)
{
    QImage preview(kLogoWidth / 2, kLogoHeight / 2, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QImage picture;
    // A missing file and an unreadable one both leave the picture null and end in the "No logo"
    // text.
    if (QFileInfo(logo).isFile())
        picture = QImageReader(logo).read();
    if (!picture.isNull()) {
        const QImage big = stretched(picture);
        halveImage(big, preview, 2);
    }
    QPainter painter(&preview);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    // An outline covers one pixel more than its width and height, so 134 x 89 puts it on the edge
    // pixels of 135 x 90.
    painter.drawRect(0, 0, preview.width() - 1, preview.height() - 1);
    if (picture.isNull()) {
        QFont font = painter.font();
        font.setPointSize(10);
        painter.setFont(font);
        // drawText() takes the baseline; adding the ascent makes 20 and 40 the tops of the two
        // lines.
        const int ascent = painter.fontMetrics().ascent();
        painter.drawText(40, 20 + ascent, QStringLiteral("No logo"));
        painter.drawText(38, 40 + ascent, QStringLiteral("selected"));
    }
    return preview;
}

QString logoCaption(const QString &logo)
{
    if (!QFileInfo(logo).isFile())
        return {};
    QString name = QFileInfo(logo).completeBaseName().toLower();
    // The guard is needed for a file named just ".bmp", whose base name is empty.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace pitchlore
