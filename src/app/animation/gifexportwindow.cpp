/*
 * Runs a GIF or Flash export on the user interface thread while a modal window shows how far it
 * has got. The two free functions at the end prepare an animation and hand it to the window, whose
 * two run methods wrap the matching writer and pass it to one shared routine. The writer calls
 * back at its steps; each callback updates the labels, handles waiting events and answers whether
 * to go on. A Cancel or close request handled there sets a flag that this answer carries back to
 * the writer.
 */
#include "app/animation/gifexportwindow.h"

#include "app/common/messenger.h"
#include "app/common/sketchview.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pitchlore {

GifExportWindow::GifExportWindow(const QString &playName, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Animation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window is opened with show(), not exec(), so modality has to be asked for here. Without
    // it the other windows would take input each time report() processes events in mid-export.
    setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Playname : "), this), 0, 0);
    auto *name = new QLabel(playName, this);
    head->addWidget(name, 0, 1);
    mPosition = new QLabel(this);
    mPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(mPosition, 0, 2);
    head->setColumnStretch(1, 1);
    head->setHorizontalSpacing(0);
    layout->addLayout(head);
    mFrame = new SketchView(QSize(369, 465), this);
    layout->addWidget(mFrame);

    mStatus = new QLabel(this);
    layout->addWidget(mStatus);
    mProgress = new QProgressBar(this);
    mProgress->setTextVisible(false);
    layout->addWidget(mProgress);

    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(mCancel, &QPushButton::clicked, this, &GifExportWindow::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);

}

void GifExportWindow::reject()
{
    // While the export runs, closing means cancelling: the export stops at
    // its next step and the window closes when it has.
    if (mRunning) {
        mCancelled = true;
        // The greyed button shows that the request was taken; runExport() enables it again for the
        // next run.
        mCancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void GifExportWindow::closeEvent(QCloseEvent *event)
{
    if (mRunning) {
        mCancelled = true;
        // Ignoring the event keeps the window open while the writer is still calling back into it;
        // runExport() hides it once the writer returns.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Progress callback of the writers; returning false asks them to stop. The position label takes
// the stills off the step count: with 4 sequences, step 6 shows "2/4", and step 4 is raised to
// "1/4".
bool GifExportWindow::report(const QString &stage, int done, int total, int sequences)
{
    mStatus->setText(stage);
    // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 becomes 1.
    mProgress->setRange(0, std::max(1, total));
    mProgress->setValue(std::clamp(done, 0, std::max(1, total)));
    // The export counts the palette's stills first, then the sequences
    // whose frames it writes.
    if (stage == SavingFramesText && sequences > 0)
        mPosition->setText(QStringLiteral("%1/%2").arg(std::clamp(done - sequences, 1, sequences)).arg(sequences));
    emit progressed(stage, done, total);
    // The export occupies this thread, so repainting and clicks get their turn here. It has to
    // come before the return, so that a Cancel handled now counts for this step.
    QCoreApplication::processEvents();
    return !mCancelled;
}

Status GifExportWindow::run(const Animation &animation, const QString &path, const GifOptions &options)
{
    return runExport(animation.sequenceCount(), [&](const ExportProgress &progress, const FrameShown &shown) {
        return exportGif(animation, path, options, progress, shown);
    });
}

Status GifExportWindow::runSwf(const Animation &animation, const QString &path, SwfOptions &options)
{
    return runExport(animation.sequenceCount(), [&](const ExportProgress &progress, const FrameShown &shown) {
        return exportSwf(animation, path, options, progress, shown);
    });
}

// Common course of both exports. The cancel flag is reset at the start and not at the end, so
// isCancelled() still tells how the last run went.
Status GifExportWindow::runExport(int sequences,
                                  const std::function<Status(const ExportProgress &, const FrameShown &)> &write)
{
    mCancelled = false;
    mCancel->setEnabled(true);
    mStatus->setText(InitializingText);
    // Running from the moment it shows: a Cancel before the first picture counts.
    mRunning = true;
    show();
    // Lets the window paint before the writer starts. A Cancel handled here does not skip the
    // writer, which learns of it from its first report().
    QCoreApplication::processEvents();
    const Status status = write(
        [&](const QString &stage, int done, int total) { return report(stage, done, total, sequences); },
        [&](const QImage &frame) { mFrame->setImage(frame); });
    // From here reject() and closeEvent() act as in an ordinary dialog again.
    mRunning = false;
    hide();
    return status;
}

namespace {

Status exportAnimation(QWidget *parent, const Tables &tables, const RenderState &state, const QString &playName,
                       bool reportFailure, const std::function<Status(GifExportWindow &, const Animation &)> &run)
{
    Animation animation(tables.SequenceDataSet, tables.PartsDataSet, state);
    // Too many sequences: the message, then the first ones are exported.
    if (const Status prepared = animation.prepare(); !prepared)
        showMessage(parent, QMessageBox::Critical, prepared.message());
    GifExportWindow window(playName, parent);
    const Status status = run(window, animation);
    // A cancelled export is returned to the caller but brings up no message, since the coach asked
    // for it.
    if (reportFailure && !status && status.code() != Status::Code::Cancelled)
        showMessage(parent, QMessageBox::Critical, status.message());
    return status;
}

} // namespace

Status exportAnimatedGif(QWidget *parent, const Tables &tables, const RenderState &state, const QString &playName,
                         const QString &path, const GifOptions &options, bool reportFailure)
{
    return exportAnimation(parent, tables, state, playName, reportFailure,
                           [&](GifExportWindow &window, const Animation &a) { return window.run(a, path, options); });
}

Status exportFlashMovie(QWidget *parent, const Tables &tables, const RenderState &state, const QString &playName,
                        const QString &path, SwfOptions &options, bool reportFailure)
{
    return exportAnimation(parent, tables, state, playName, reportFailure,
                           [&](GifExportWindow &window, const Animation &a) { return window.runSwf(a, path, options); });
}

} // namespace pitchlore
