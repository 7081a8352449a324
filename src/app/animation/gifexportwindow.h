#pragma once

#include "animation/animation.h"
#include "animation/gifexport.h"
#include "animation/swfexport.h"
#include "render/renderstate.h"
#include "store/status.h"
#include "store/tables.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pitchlore {

class SketchView;

// The "Animation" window of a GIF export: the play's name, the sequence
// being written, the picture being written, what the export is doing, its
// progress and Cancel. It is
// modal while the export runs and keeps the program answering meanwhile.
class GifExportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit GifExportWindow(const QString &playName, QWidget *parent = nullptr);

    // Shows the window, writes the animation to `path` and closes it again.
    // Cancelled, with nothing written and an existing file as it was, when
    // the coach cancels.
    Status run(const Animation &animation, const QString &path, const GifOptions &options);
    // The same for a Flash movie; options come back with the smoothing that could be had.
    Status runSwf(const Animation &animation, const QString &path, SwfOptions &options);

    bool isCancelled() const { return mCancelled; }

    SketchView *frameView() const { return mFrame; }
    QLabel *statusLabel() const { return mStatus; }
    QLabel *positionLabel() const { return mPosition; }
    QProgressBar *progressBar() const { return mProgress; }
    QPushButton *cancelButton() const { return mCancel; }

signals:
    // The export reached `stage` with done of total steps (the window shows it).
    void progressed(const QString &stage, int done, int total);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Status runExport(int sequences, const std::function<Status(const ExportProgress &, const FrameShown &)> &write);
    bool report(const QString &stage, int done, int total, int sequences);

    QLabel *mPosition = nullptr;
    SketchView *mFrame = nullptr;
    QLabel *mStatus = nullptr;
    QProgressBar *mProgress = nullptr;
    QPushButton *mCancel = nullptr;
    bool mRunning = false;
    bool mCancelled = false;
};

// The animated GIF of the play in `tables`: prepares its animation (telling
// the coach when only the first sequences can be animated), runs the export
// window and reports a failure in a message (unless reportFailure is false,
// for a caller that reports it itself). The export dialog calls this.
Status exportAnimatedGif(QWidget *parent, const Tables &tables, const RenderState &state, const QString &playName,
                         const QString &path, const GifOptions &options, bool reportFailure = true);
// The Flash movie of the play in the same window.
Status exportFlashMovie(QWidget *parent, const Tables &tables, const RenderState &state, const QString &playName,
                        const QString &path, SwfOptions &options, bool reportFailure = true);

} // namespace pitchlore
