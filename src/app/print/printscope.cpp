/*
 * Gathers the plays and their look for a report, and shows a report on screen before printing.
 */
#include "app/print/printscope.h"

#include "app/window/helpdialog.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace pitchlore {

ReportPlays PrintScope::plays(bool wholeCategory, bool withLogo) const
{
    ReportPlays source;
    source.playFolder = playFolder;
    // An empty category gives an empty list, without falling back to the current play.
    source.plays = wholeCategory ? category : QList<PlayKey>{current};
    source.appearance = appearance;
    if (withLogo)
        source.logo = logo;
    return source;
}

void runPrintPreview(QPrinter &printer, QWidget *parent, const QString &title, bool canPrint,
                     const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // Qt asks for painting when the preview opens and again after page setup changes, so `paint`
    // must be repeatable.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
    // The dialog has no switch for its print button, so the action is found by its text.
    if (!canPrint)
        for (QToolBar *bar : preview.findChildren<QToolBar *>())
            for (QAction *action : bar->actions())
                if (action->text().contains(QStringLiteral("Print"), Qt::CaseInsensitive))
                    action->setEnabled(false);
    preview.resize(900, 1000);
    runDialog(preview);
}

} // namespace pitchlore
