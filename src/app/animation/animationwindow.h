#pragma once

#include "animation/animation.h"
#include "animation/animationplayer.h"
#include "app/window/helpdialog.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace pitchlore {

class AnimationPicture;

// The colours the free-hand pen offers, in the order of the "Abrush" setting.
struct PenColour
{
    QString name;
    QColor colour;
};
const QList<PenColour> &penColours();
inline constexpr int DefaultPenColour = 12; // blue

// The animation window: plays the current play with Play, Pause, Stop,
// Previous and Next, stops at sketches and loops as asked, shows each
// sketch's text beside the picture, and becomes a black presentation screen
// with a floating control panel and a free-hand pen when it is made wider
// than NormalMaxWidth. The player decides what is shown; this window draws it.
class AnimationWindow : public HelpDialog, private PlayerDisplay
{
    Q_OBJECT

public:
    static constexpr int NormalMaxWidth = 780;
    static constexpr int TextWidth = 770;   // "Show text"
    static constexpr int NarrowWidth = 390; // "Hide text"
    static constexpr int NormalHeight = 584;

    // The play is read from the tables, which must stay unchanged while the
    // window is open; "Speed" and "Abrush" are written back when it closes.
    // Symbols are drawn without smoothing here, whatever `state` says.
    AnimationWindow(Tables &tables, const RenderState &state, const QString &playName,
                    QWidget *parent = nullptr, const PlayerTimerFactory &timers = qtPlayerTimers());
    ~AnimationWindow() override;

    // Where a window of `size` goes: centred over `parent`, kept 20 pixels
    // inside the right and bottom of `screen`, its left at least 20 and its
    // top at least 0 into it.
    static QPoint centredPosition(const QRect &parent, QSize size, const QRect &screen);

    AnimationPlayer &player() { return *mPlayer; }
    const Animation &animation() const { return *mAnimation; }
    bool isPresentation() const { return mPresentation; }
    double scale() const { return mScale; }

    // Controls, for tests.
    AnimationPicture *picture() const { return mPicture; }
    QPushButton *playButton() const { return mButtons[Play]; }
    QPushButton *pauseButton() const { return mButtons[Pause]; }
    QPushButton *stopButton() const { return mButtons[Stop]; }
    QPushButton *previousButton() const { return mButtons[Previous]; }
    QPushButton *nextButton() const { return mButtons[Next]; }
    QPushButton *cancelButton() const { return mButtons[Cancel]; }
    QCheckBox *sketchBox() const { return mSketch; }
    QCheckBox *loopBox() const { return mLoop; }
    QSpinBox *speedBox() const { return mSpeed; }
    QPushButton *showTextButton() const { return mShowText; }
    QPushButton *hideTextButton() const { return mHideText; }
    QTextEdit *textView() const { return mText; }
    QLabel *positionLabel() const { return mPosition; }
    QFrame *panel() const { return mPanel; }
    QToolButton *panelCloseButton() const { return mPanelClose; }
    QPushButton *panelButton(int i) const { return mPanelButtons[i]; } // Play ... Cancel
    QCheckBox *panelSketchBox() const { return mPanelSketch; }
    QCheckBox *panelLoopBox() const { return mPanelLoop; }
    QSpinBox *panelSpeedBox() const { return mPanelSpeed; }
    QComboBox *penColourBox() const { return mPenColour; }

    enum Command { Play, Pause, Stop, Previous, Next, Cancel, CommandCount };

    void showText();
    void hideText();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildControls();
    QFrame *buildPanel();
    QPushButton *commandButton(int command, QWidget *parent);
    void runCommand(int command);
    void arrange();
    void speedChanged(int speed);
    void sketchChanged(bool on);
    void loopChanged(bool on);
    void centre();
    void updateCaption(int p);
    QImage newPicture() const;
    void redrawShown();

    // What the player shows.
    void showStill(int p, bool withLines) override;
    void showFrame(int p, int k) override;
    void showPosition(int p) override;

    Tables &mTables;
    RenderState mState;
    QString mPlayName;
    std::unique_ptr<Animation> mAnimation;
    std::unique_ptr<AnimationPlayer> mPlayer;
    Status mPrepared;
    bool mOpened = false;
    bool mPresentation = false;
    double mScale = 1;
    // The picture on screen, to draw it again at another scale: frame 1 is
    // the still of the sequence.
    struct Shown
    {
        int p = 0;
        int k = 1;
        bool withLines = false;
    } mShown;

    AnimationPicture *mPicture = nullptr;
    QLabel *mNameCaption = nullptr;
    QLabel *mName = nullptr;
    QLabel *mPosition = nullptr;
    QPushButton *mButtons[CommandCount] = {};
    QLabel *mSpeedCaption = nullptr;
    QSpinBox *mSpeed = nullptr;
    QCheckBox *mSketch = nullptr;
    QCheckBox *mLoop = nullptr;
    QPushButton *mShowText = nullptr;
    QPushButton *mHideText = nullptr;
    QTextEdit *mText = nullptr;

    QFrame *mPanel = nullptr;
    QToolButton *mPanelClose = nullptr;
    QPushButton *mPanelButtons[CommandCount] = {};
    QCheckBox *mPanelSketch = nullptr;
    QCheckBox *mPanelLoop = nullptr;
    QSpinBox *mPanelSpeed = nullptr;
    QComboBox *mPenColour = nullptr;
};

} // namespace pitchlore
