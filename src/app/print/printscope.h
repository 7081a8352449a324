#pragma once

#include "export/reportplays.h"

#include <QImage>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace pitchlore {

// What a print command prints from: the play folder, the current play and
// the plays of its category in selector order, the appearance and the logo.
struct PrintScope
{
    QString playFolder;
    PlayKey current;
    QList<PlayKey> category;
    RenderState appearance;
    QImage logo;

    ReportPlays plays(bool wholeCategory, bool withLogo) const;
};

// Qt's print preview of `printer`, painted by `paint`. Without a printer it
// only shows: its print button is off.
void runPrintPreview(QPrinter &printer, QWidget *parent, const QString &title, bool canPrint,
                     const std::function<void(QPrinter *)> &paint);

} // namespace pitchlore
