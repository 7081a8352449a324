/*
 * Operates the animation window with simulated clicks, keys and hand-fired timers, and compares
 * its picture pixel by pixel with stills drawn straight by the engine. For the window's own tests
 * WindowRun keeps the play, timers, message log and window together: open() builds and shows the
 * window, run.timers.tick().fire() moves the animation on, and present() widens the window into
 * its presentation form. The menu tests start from the main window instead and replace
 * dialogRunner(), so that a lambda inspects and closes the dialog while the menu command is still
 * running.
 */
#include "apptestsupport.h"

#include "animation/handtimer.h"
#include "animation/playfixture.h"
#include "app/animation/animationpicture.h"
#include "app/animation/animationwindow.h"
#include "app/common/messenger.h"
#include "app/drawing/drawingtab.h"
#include "app/window/helpdialog.h"
#include "render/sketch.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const QString Circle = QStringLiteral("Circle");
const QString PlayName = QStringLiteral("Give and go");

// Messages go to a list instead of a box, for the life of the object.
struct MessageLog
{
    QStringList shown;
    // Initialised before the constructor body installs the lambda, so this holds the former
    // messenger for the destructor to put back.
    Messenger old = messenger();

    MessageLog()
    {
        // The lambda keeps a pointer to this object, so a MessageLog must not be copied or moved
        // while it is installed.
        messenger() = [this](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
    }
    ~MessageLog() { messenger() = old; }
};

// The animation window over a three-sequence play whose transitions take 3
// and 4 frames; its timers fire by hand.
struct WindowRun
{
    // Members are destroyed in reverse order: the window goes first, while the play, the timers
    // and the log it works with still exist. Keep window last.
    PlayBuilder play;
    HandTimers timers;
    MessageLog log;
    std::unique_ptr<AnimationWindow> window;

    // The first three sequences are added whatever the argument, so a smaller number still gives
    // three; from 4 on they are blank.
    explicit WindowRun(int sequences = 3)
    {
        // A bulleted line as the editor writes it: the marker must not show.
        play.addSequence(false, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\pntext\\f0\\'B7\\tab}"
                                               "\\pard\\'b7\\tab Pass to 2\\par}"));
        play.addSequence(false, QStringLiteral("Player 2 turns"));
        play.addSequence(false, QStringLiteral("Shot"));
        for (int n = 4; n <= sequences; ++n)
            play.addSequence();
        // One player moves 15 in x and then 20 in y; these distances give the transitions of 3 and
        // 4 frames.
        play.add(1, Circle, 1, 100, 100);
        play.add(2, Circle, 1, 115, 100);
        play.add(3, Circle, 1, 115, 120);
        // The flag is set so that ClosingStoresSpeedAndPenColour can see that saving changes the
        // number and keeps the rest of the row.
        WriteParam(play.t.ParamDataSet, keys::Speed, QString(), true, 40);
        WriteParam(play.t.ParamDataSet, keys::Abrush, QString(), false, 9); // red
    }

    // Waits until the window is exposed, because the tests check visibility and send mouse clicks.
    // The reference stays valid until open() is called again or the WindowRun ends.
    AnimationWindow &open()
    {
        window = std::make_unique<AnimationWindow>(play.t, play.state, PlayName, nullptr, timers.factory());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    QImage picture() const { return window->picture()->image(); }
    // The still of sequence p as the engine draws it at the window's scale.
    QImage still(int p, bool withLines = true) const
    {
        // Size and scale come from the window, so the result can be compared with picture() in the
        // normal and in the presentation form.
        QImage image = newSketchImage(window->scale());
        Canvas canvas(image);
        window->animation().drawStill(canvas, p, window->scale(), withLines);
        return image;
    }
    void present(QSize size = {1600, 1000})
    {
        window->resize(size);
        // Lets pending layout and resize events run, so that geometry and scale are settled when
        // the test reads them.
        QApplication::processEvents();
    }
};

TEST(AnimationWindow, OpensAtTheFirstStillWithTheStoredSpeed)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    EXPECT_EQ(w.windowTitle(), "Animation");
    EXPECT_FALSE(w.isPresentation());
    EXPECT_EQ(w.picture()->size(), QSize(369, 465));
    EXPECT_EQ(run.picture(), run.still(1));
    EXPECT_EQ(w.positionLabel()->text(), "1/3");
    EXPECT_EQ(w.speedBox()->value(), 40);
    EXPECT_EQ(w.panelSpeedBox()->value(), 40);
    EXPECT_EQ(w.penColourBox()->currentIndex(), 9);
    EXPECT_TRUE(w.sketchBox()->isChecked());
    EXPECT_FALSE(w.loopBox()->isChecked());
    EXPECT_EQ(w.textView()->toPlainText(), "Pass to 2");
    EXPECT_TRUE(w.textView()->isReadOnly());
    EXPECT_TRUE(w.textView()->isVisible());
    EXPECT_TRUE(w.hideTextButton()->isVisible());
    EXPECT_FALSE(w.showTextButton()->isVisible());
    EXPECT_FALSE(w.panel()->isVisible());
    EXPECT_EQ(w.helpTopic(), "animation");
    EXPECT_TRUE(QFile::exists(QStringLiteral(PITCHLORE_SOURCE_DIR "/data/help/animation.html")));
    EXPECT_TRUE(run.log.shown.isEmpty());
}

TEST(AnimationWindow, ButtonsPlayPauseAndStepThroughThePlay)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    QTest::mouseClick(w.playButton(), Qt::LeftButton);
    ASSERT_TRUE(run.timers.tick().active);
    EXPECT_EQ(run.timers.tick().interval, 40);
    run.timers.tick().fire();
    // Frame 2 of the first move: the player has left its place.
    EXPECT_NE(run.picture(), run.still(1));
    EXPECT_EQ(w.player().frame(), 2);

    QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(run.timers.tick().active);
    // Previous inside the transition: back to the still it started from.
    QTest::mouseClick(w.previousButton(), Qt::LeftButton);
    EXPECT_EQ(run.picture(), run.still(1));
    QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    EXPECT_EQ(run.picture(), run.still(2));
    EXPECT_EQ(w.positionLabel()->text(), "2/3");
    EXPECT_EQ(w.textView()->toPlainText(), "Player 2 turns");
    QTest::mouseClick(w.stopButton(), Qt::LeftButton);
    EXPECT_EQ(run.picture(), run.still(1));
    EXPECT_EQ(w.positionLabel()->text(), "1/3");

    // Stopping at sketches off: the still loses its lines and texts.
    w.sketchBox()->setChecked(false);
    EXPECT_FALSE(w.player().stopsAtSketches());
    EXPECT_EQ(run.picture(), run.still(1, false));
}

TEST(AnimationWindow, SpeedBoxesSetTheTickAndFollowEachOther)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    // Each box is set once and the other must follow. The step depends on the value: 20 at 250 and
    // 120 at 1200.
    w.speedBox()->setValue(250);
    EXPECT_EQ(w.player().speed(), 250);
    EXPECT_EQ(w.panelSpeedBox()->value(), 250);
    EXPECT_EQ(w.speedBox()->singleStep(), 20);
    w.panelSpeedBox()->setValue(1200);
    EXPECT_EQ(w.speedBox()->value(), 1200);
    EXPECT_EQ(w.panelSpeedBox()->singleStep(), 120);
    QTest::mouseClick(w.playButton(), Qt::LeftButton);
    EXPECT_EQ(run.timers.tick().interval, 1200);
    // Changed while playing: the running timer takes the new interval without a restart.
    w.speedBox()->setValue(30);
    EXPECT_EQ(run.timers.tick().interval, 30);
}

TEST(AnimationWindow, WiderThanNormalBecomesThePresentationScreen)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    // Moves to sequence 2 first, so the title and the picture show that widening keeps the
    // position.
    QTest::mouseClick(w.nextButton(), Qt::LeftButton);
    run.present({1600, 1000});

    ASSERT_TRUE(w.isPresentation());
    // The height less 32 sets the scale, capped so that the picture fits into 1000. With a frame
    // of 1000 this is 968 / 465, about 2.08; a frame of 1040 would give 1008 / 465, and the cap of
    // 1000 / 465 applies.
    const double z = (w.frameGeometry().height() - 32) / 465.0;
    EXPECT_DOUBLE_EQ(w.scale(), std::min(z, 1000 / 465.0));
    const QSize picture = sketchImageSize(w.scale());
    EXPECT_EQ(w.picture()->geometry(), QRect(QPoint((1600 - picture.width()) / 2, 0), picture));
    // The still is drawn anew at the large scale.
    EXPECT_EQ(run.picture(), run.still(2));
    EXPECT_EQ(w.windowTitle(), "Animation : Give and go  -  2/3");
    for (QWidget *hidden : std::initializer_list<QWidget *>{w.playButton(), w.textView(), w.speedBox(), w.sketchBox(),
                                                            w.positionLabel(), w.hideTextButton(), w.showTextButton()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
    EXPECT_TRUE(w.panel()->isVisible());
    // QRect::right() is the last column inside the rectangle, so + 1 steps just past the picture
    // and 5 is the gap.
    EXPECT_EQ(w.panel()->pos(), QPoint(w.picture()->geometry().right() + 1 + 5, 0));
    // Black beside the picture.
    const QImage screen = w.grab().toImage();
    // At a scale of about 2.08 the picture is some 768 wide and starts near x = 416, so x = 5 is
    // well outside it.
    EXPECT_EQ(QColor(screen.pixel(5, 500)), QColor(Qt::black));

    // The panel's commands and boxes work the window's.
    QTest::mouseClick(w.panelButton(AnimationWindow::Previous), Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), "Animation : Give and go  -  1/3");
    w.panelLoopBox()->setChecked(true);
    EXPECT_TRUE(w.loopBox()->isChecked());
    EXPECT_TRUE(w.player().loops());
    w.panelSketchBox()->setChecked(false);
    EXPECT_FALSE(w.sketchBox()->isChecked());
    EXPECT_FALSE(w.player().stopsAtSketches());

    // "X" hides the panel; a right click brings it back where it was clicked.
    QTest::mouseClick(w.panelCloseButton(), Qt::LeftButton);
    EXPECT_FALSE(w.panel()->isVisible());
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(30, 200));
    EXPECT_TRUE(w.panel()->isVisible());
    EXPECT_EQ(w.panel()->pos(), QPoint(30, 200));
    // On the picture the click is taken in window coordinates.
    const QPoint onPicture(40, 60);
    QTest::mouseClick(w.picture(), Qt::RightButton, {}, onPicture);
    EXPECT_EQ(w.panel()->pos(), w.picture()->mapTo(&w, onPicture));

    // Back to a normal width: the ordinary window again, the boxes as set.
    run.present({AnimationWindow::TextWidth, AnimationWindow::NormalHeight});
    EXPECT_FALSE(w.isPresentation());
    EXPECT_EQ(w.scale(), 1);
    EXPECT_EQ(w.windowTitle(), "Animation");
    EXPECT_FALSE(w.panel()->isVisible());
    EXPECT_TRUE(w.playButton()->isVisible());
    EXPECT_TRUE(w.textView()->isVisible());
    EXPECT_TRUE(w.loopBox()->isChecked());
    EXPECT_FALSE(w.sketchBox()->isChecked());
    // The panel switched sketches off, and this outlasts the change of form, so the still has no
    // lines.
    EXPECT_EQ(run.picture(), run.still(1, false));
}

TEST(AnimationWindow, ShowAndHideText)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    QTest::mouseClick(w.hideTextButton(), Qt::LeftButton);
    EXPECT_EQ(w.width(), AnimationWindow::NarrowWidth);
    EXPECT_FALSE(w.textView()->isVisible());
    EXPECT_TRUE(w.showTextButton()->isVisible());
    EXPECT_FALSE(w.isPresentation());
    QTest::mouseClick(w.showTextButton(), Qt::LeftButton);
    EXPECT_EQ(w.width(), AnimationWindow::TextWidth);
    EXPECT_TRUE(w.textView()->isVisible());
    EXPECT_FALSE(w.isPresentation());
}

// Counts exact matches only. QColor comparison also looks at the colour model, so the colour must
// be given as RGB.
int pixelsOf(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour;
    return n;
}

TEST(AnimationWindow, PenDrawsOnTheScreenOnlyAndAClickBesideWipesIt)
{
    WindowRun run;
    AnimationWindow &w = run.open();
    run.present();
    AnimationPicture *picture = w.picture();
    const QColor red(255, 0, 0);
    ASSERT_EQ(picture->penColour(), red);
    // The still may already contain red, so the count before the stroke is the reference, not 0.
    const int redBefore = pixelsOf(run.picture(), red);

    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(picture, QPoint(300, 300));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(300, 300));
    const QImage drawn = run.picture();
    // The stroke runs along y = 300 from x = 100 to 300. A width of 4 reaches about 2 to each
    // side, so y = 310 must still show the still's own colour.
    EXPECT_EQ(QColor(drawn.pixel(200, 300)), red);
    EXPECT_EQ(QColor(drawn.pixel(200, 310)), QColor(run.still(1).pixel(200, 310))) << "4 pixels wide, not more";
    // The tables are not touched: the engine's still has no stroke.
    EXPECT_EQ(pixelsOf(run.still(1), red), redBefore);

    // The colour box of the panel changes the pen.
    w.penColourBox()->setCurrentIndex(DefaultPenColour);
    EXPECT_EQ(picture->penColour(), QColor(0, 0, 255));

    // A click on the black beside the picture shows the still again.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 500));
    EXPECT_EQ(run.picture(), run.still(1));

    // No pen while playing.
    QTest::mouseClick(w.panelButton(AnimationWindow::Play), Qt::LeftButton);
    run.timers.tick().fire();
    const QImage frame = run.picture();
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(picture, QPoint(300, 300));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(run.picture(), frame);
}

TEST(AnimationWindow, ClosingStoresSpeedAndPenColour)
{
    struct Case
    {
        const char *how;
        std::function<void(AnimationWindow &)> close;
    };
    // Each way of closing gets its own WindowRun below, so a value stored by one cannot hide that
    // another stores nothing.
    const Case cases[] = {
        {"Cancel", [](AnimationWindow &w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); }},
        {"Escape", [](AnimationWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"the panel's Cancel", [](AnimationWindow &w) {
             // The panel is shown only in the presentation form, so the window is widened before
             // its button is clicked.
             w.resize(1600, 1000);
             QTest::mouseClick(w.panelButton(AnimationWindow::Cancel), Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        WindowRun run;
        AnimationWindow &w = run.open();
        w.speedBox()->setValue(75);
        w.penColourBox()->setCurrentIndex(3);
        // Closing happens in the middle of playing, so the test also covers that the timer is
        // stopped.
        QTest::mouseClick(w.playButton(), Qt::LeftButton);
        c.close(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(run.timers.tick().active);
        const ParamValue speed = ReadParam(run.play.t.ParamDataSet, keys::Speed);
        EXPECT_EQ(speed.number, 75);
        EXPECT_TRUE(speed.flag) << "the rest of the row is kept";
        EXPECT_EQ(ReadParam(run.play.t.ParamDataSet, keys::Abrush).number, 3);
    }
}

TEST(AnimationWindow, TooManySequencesAreToldAndTheFirstAnimated)
{
    WindowRun run(76);
    AnimationWindow &w = run.open();
    EXPECT_EQ(run.log.shown, QStringList{"Unable to animate more than 75 sequences"});
    EXPECT_EQ(w.player().sequenceCount(), 75);
    EXPECT_EQ(w.positionLabel()->text(), "1/75");
}

TEST(AnimationWindow, CentredOverTheMainWindowAndKeptOnTheScreen)
{
    // The centred case is 100 + (1000 - 770) / 2 = 215 and 100 + (800 - 584) / 2 = 208. With the
    // parent at x = 900 the window would start at 1015 and end at 1785, past the screen, so it is
    // pushed back to 1280 - 20 - 770 = 490. With the parent at -600 and 400 wide the sum gives
    // -785, which becomes 20.
    const QRect screen(0, 0, 1280, 1024);
    const QSize size(770, 584);
    struct Case
    {
        const char *name;
        QRect parent;
        QPoint expected;
    };
    const Case cases[] = {
        {"centred", QRect(100, 100, 1000, 800), QPoint(215, 208)},
        {"20 from the right", QRect(900, 100, 1000, 800), QPoint(1280 - 20 - 770, 208)},
        {"20 from the bottom", QRect(100, 700, 1000, 800), QPoint(215, 1024 - 20 - 584)},
        {"left at least 20", QRect(-600, 100, 400, 800), QPoint(20, 208)},
        {"top at least 0", QRect(100, -500, 1000, 300), QPoint(215, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnimationWindow::centredPosition(c.parent, size, screen), c.expected) << c.name;
}

TEST(AnimationMenu, OpensTheAnimationOfTheCurrentPlayAndReleasesTheSelection)
{
    ProgramRun run;
    const PlayKey key{"Drill", "Passing", "Rondo"};
    run.seedPlay(key, {false, true, false});
    MainWindow &w = run.start();
    // A player to select on the drawing tab.
    PartRow player;
    // A part belongs to a sequence through its Drawingnr. It gets Partnr 2 because part 1 of a
    // seeded drawing is the field.
    player.Drawingnr = DrawingOfSequence(w.tables().SequenceDataSet, w.currentSequence());
    player.Partnr = 2;
    player.Type = Circle;
    player.Graphicnr = 4;
    player.x1 = 100;
    player.y1 = 100;
    player.level = LevelOfType(Circle);
    w.tables().PartsDataSet.insert(player);
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    w.drawingTab()->renderSketch();
    w.selectAllAction()->trigger();
    // Without a selection here the later check for none would prove nothing.
    ASSERT_TRUE(w.drawingTab()->editor().hasSelection());

    QString title;
    int sequences = 0;
    bool smoothing = true;
    dialogRunner() = [&](QDialog &dialog) {
        auto *animation = qobject_cast<AnimationWindow *>(&dialog);
        EXPECT_NE(animation, nullptr);
        if (!animation)
            return int(QDialog::Rejected);
        dialog.show();
        title = dialog.windowTitle();
        sequences = animation->player().sequenceCount();
        smoothing = animation->animation().appearance().smoothing;
        animation->speedBox()->setValue(60);
        // Closing by reject() also stores the speed of 60, which is read back at the end.
        animation->reject();
        return int(QDialog::Rejected);
    };
    w.animationAction()->trigger();
    // The lambda refers to locals of this test, so it has to be removed after the trigger; a later
    // dialog would otherwise use dead variables.
    dialogRunner() = {};

    EXPECT_EQ(w.animationAction()->text(), "&Animation");
    EXPECT_EQ(w.animationAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(title, "Animation");
    EXPECT_EQ(sequences, 3);
    EXPECT_FALSE(smoothing) << "symbols are not smoothed while the animation runs";
    EXPECT_FALSE(w.drawingTab()->editor().hasSelection());
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Speed).number, 60);
}

TEST(AnimationMenu, TheTextBeingWrittenIsSavedFirst)
{
    ProgramRun run;
    run.seedPlay({"Drill", "Passing", "Rondo"});
    MainWindow &w = run.start();
    w.show();
    w.tabs()->setCurrentIndex(MainWindow::TextTab);
    w.textEditor()->setFocus();
    w.textEditor()->moveCursor(QTextCursor::Start);
    // Typed but not saved by any command, so the animation can show the words only if opening it
    // saves the editor first.
    QTest::keyClicks(w.textEditor(), "Now: ");

    QString shown;
    dialogRunner() = [&](QDialog &dialog) {
        dialog.show();
        if (auto *animation = qobject_cast<AnimationWindow *>(&dialog))
            shown = animation->textView()->toPlainText();
        dialog.reject();
        return int(QDialog::Rejected);
    };
    w.animationAction()->trigger();
    dialogRunner() = {};
    EXPECT_EQ(shown, "Now: Sequence 1 of Rondo");
}

} // namespace
