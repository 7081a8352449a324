#pragma once

#include "store/status.h"

#include <QImage>
#include <QString>

namespace pitchlore {

// The logo of the "Export" tab of "Preferences": the logo in use, the one the
// preview shows (proposed), and the program's own "logo.bmp". A picture
// chosen with "Browse ..." becomes a 270 x 180 bitmap in the play folder, with
// a 256-colour twin beside it (name + "256.bmp") for the classic print form.
class LogoChoice
{
public:
    LogoChoice() = default;
    LogoChoice(const QString &inUse, const QString &defaultLogo, const QString &playFolder);

    const QString &inUse() const { return mInUse; }
    const QString &proposed() const { return mProposed; }
    const QString &defaultLogo() const { return mDefault; }
    bool changed() const { return mProposed != mInUse; }

    // "Default".
    void chooseDefault();
    // "Browse ..." with the chosen picture file. A picture that cannot be read
    // changes nothing; a copy that cannot be written leaves no half file.
    Status browse(const QString &pictureFile);
    // After "Logopath" was stored: the logo replaced goes (it and its twin)
    // when it is one of our copies in the play folder; the proposed logo is in
    // use from now on.
    void commit();
    // "Cancel": a copy made by "Browse ..." and not in use goes.
    void discard();

    // The twin of a logo: ".bmp" replaced by "256.bmp".
    static QString twinOf(const QString &logo);

private:
    bool isBrowsedCopy(const QString &path) const;
    bool isInPlayFolder(const QString &path) const;
    void removeWithTwin(const QString &path) const;

    QString mInUse;
    QString mProposed;
    QString mDefault;
    QString mPlayFolder;
};

// The preview: the logo stretched into 270 x 180, halved to 135 x 90 and
// framed in gray; without a logo file a gray frame with "No logo" "selected".
QImage logoPreview(const QString &logo);
// The preview's caption: the file name without extension, lower case with
// the first letter upper case; empty without a logo file.
QString logoCaption(const QString &logo);

} // namespace pitchlore
