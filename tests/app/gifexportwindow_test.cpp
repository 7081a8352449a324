/*
 * Drives the GIF export of a small prepared play and checks what the user sees, what lands on disk
 * and what is reported on cancel or failure. The window tests build an ExportRun, hook a handler
 * to progressed and then call run, which does the whole export before it returns, so the handlers
 * act in the middle of it. The last test goes through exportAnimatedGif instead and swaps the
 * global messenger to collect its message boxes.
 */
#include "animation/playfixture.h"
#include "animation/frames.h"
#include "app/animation/gifexportwindow.h"
#include "app/common/sketchview.h"
#include "app/common/messenger.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const QString Circle = QStringLiteral("Circle");

// Two sequences, one player moving 30 units: a still, five moving frames
// and the last still.
struct ExportRun
{
    // Members are destroyed in reverse order, so the animation goes before the builder it was
    // prepared from.
    PlayBuilder play{2};
    std::unique_ptr<Animation> animation;
    QTemporaryDir dir;
    QString path;

    ExportRun()
    {
        play.add(1, Circle, 3, 100, 100);
        play.add(2, Circle, 3, 130, 100);
        animation = play.prepared();
        path = dir.filePath(QStringLiteral("play.gif"));
    }

    QByteArray file() const
    {
        // A missing file and an empty one both come back as empty bytes, so a test that cares must
        // also ask whether the file exists.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(GifExportWindow, ShowsEachStageAndWritesTheAnimation)
{
    ExportRun run;
    GifExportWindow window(QStringLiteral("Give and go"));
    QStringList stages;
    QStringList positions;
    // The window must already show the new values when the signal arrives, since the labels and
    // the bar are compared from inside the emission.
    QObject::connect(&window, &GifExportWindow::progressed, [&](const QString &stage, int done, int total) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(window.statusLabel()->text(), stage);
        EXPECT_EQ(window.progressBar()->value(), done);
        EXPECT_EQ(window.progressBar()->maximum(), total);
        // Repeats of the running stage are folded into one entry, but a stage that came back after
        // another would be listed twice and fail the comparison below.
        if (stages.isEmpty() || stages.last() != stage)
            stages << stage;
        if (stage == SavingFramesText && (positions.isEmpty() || positions.last() != window.positionLabel()->text()))
            positions << window.positionLabel()->text();
    });
    const Status status = window.run(*run.animation, run.path, GifOptions());
    ASSERT_TRUE(status) << status.message().toStdString();
    EXPECT_EQ(window.windowTitle(), "Animation");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stages, QStringList({InitializingText, SavingFramesText, CreatingAnimationText}));
    EXPECT_EQ(positions, QStringList({"1/2", "2/2"}));
    EXPECT_TRUE(run.file().startsWith("GIF89a"));
    // The picture shown last is the last one written: the final still with
    // its sketch number.
    EXPECT_EQ(window.frameView()->image(), exportStill(*run.animation, 2, 2, 1));
}

TEST(GifExportWindow, CancelWritesNothing)
{
    struct Case
    {
        const char *name;
        QByteArray before; // empty: no file there
        QString stage;     // the stage at which the coach cancels
        bool closeWindow;  // the window's close button instead of Cancel
    };
    const Case cases[] = {
        {"while frames are saved", {}, SavingFramesText, false},
        {"while initializing", {}, InitializingText, false},
        {"over an existing file", "an older animation", SavingFramesText, false},
        {"by closing the window", {}, SavingFramesText, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportRun run;
        if (!c.before.isEmpty()) {
            // This inner scope closes the file, and so flushes it, before the export starts.
            QFile f(run.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        GifExportWindow window(QStringLiteral("Give and go"));
        int reportsAfterCancel = 0;
        QObject::connect(&window, &GifExportWindow::progressed, [&](const QString &stage, int, int) {
            // Tested before anything else, so that a report sent after the cancel is counted and
            // cannot trigger a second cancel.
            if (window.isCancelled()) {
                ++reportsAfterCancel;
                return;
            }
            if (stage != c.stage)
                return;
            if (c.closeWindow)
                window.close();
            else
                QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        });
        const Status status = window.run(*run.animation, run.path, GifOptions());
        EXPECT_EQ(status.code(), Status::Code::Cancelled);
        EXPECT_EQ(reportsAfterCancel, 0) << "the export stops at once";
        // Needed beside the content check: with no earlier file, file() would give empty bytes for
        // an empty play.gif too.
        EXPECT_EQ(QFile::exists(run.path), !c.before.isEmpty());
        EXPECT_EQ(run.file(), c.before);
        // Hidden files are listed as well, since a temporary name may begin with a dot.
        EXPECT_EQ(QDir(run.dir.path()).entryList(QDir::Files | QDir::Hidden),
                  c.before.isEmpty() ? QStringList() : QStringList{"play.gif"})
            << "no temporary left behind";
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(GifExportWindow, FailureIsToldAndTooManySequencesStillExport)
{
    QStringList shown;
    const Messenger old = messenger();
    messenger() = [&](QWidget *, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons) {
        // Holds for both halves of the test: the notice about too many sequences is also expected
        // as critical, although that export succeeds.
        EXPECT_EQ(icon, QMessageBox::Critical);
        shown << text;
        return QMessageBox::Ok;
    };

    ExportRun run;
    const QString nowhere = run.dir.filePath(QStringLiteral("missing/play.gif"));
    Status status = exportAnimatedGif(nullptr, run.play.t, run.play.state, QStringLiteral("Give and go"), nowhere,
                                      GifOptions());
    EXPECT_FALSE(status);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), status.message());
    EXPECT_FALSE(QFile::exists(nowhere));

    shown.clear();
    // 76 is the first number above the limit of 75 named in the message.
    PlayBuilder big(76);
    status = exportAnimatedGif(nullptr, big.t, big.state, QStringLiteral("Long"), run.path, GifOptions());
    EXPECT_TRUE(status) << status.message().toStdString();
    EXPECT_EQ(shown, QStringList{"Unable to animate more than 75 sequences"});
    EXPECT_TRUE(run.file().startsWith("GIF89a"));
    messenger() = old;
}

} // namespace
