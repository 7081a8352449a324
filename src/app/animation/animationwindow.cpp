/*
 * Plays the animation in a dialog with two layouts: a normal one with controls and text, and, once
 * the window is wider than NormalMaxWidth, a black presentation view with a floating panel. The
 * controls command the player, which draws through showStill(), showFrame() and showPosition().
 * Each picture goes into a fresh image, and mShown remembers it so that arrange() can redraw it at
 * another scale. The constructor prepares the animation, the first showEvent() opens the player,
 * and done() closes it and stores the speed and pen colour.
 */
#include "app/animation/animationwindow.h"

#include "app/animation/animationpicture.h"
#include "app/common/messenger.h"
#include "render/canvas.h"
#include "render/sketch.h"
#include "richtext/richdocument.h"
#include "richtext/textops.h"
#include "store/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pitchlore {

namespace {

// The picture's place in the normal window, and the rows of controls below it.
constexpr QPoint PictureCorner(8, 26);
constexpr int ButtonRow = 500;
constexpr int OptionRow = 538;
constexpr int TextLeft = 385;
// The text is shown beside the picture only from this width on.
constexpr int TextShownAbove = 400;
// What the presentation scale leaves free below the picture.
constexpr int PresentationMargin = 32;
// The height arrange() counts for the picture at scale 1. Placed at y 26 it ends at 491, which
// leaves 9 pixels above the buttons at ButtonRow.
constexpr double PictureHeight = 465;

struct CommandLook
{
    const char *hint;
    QStyle::StandardPixmap icon;
};
// Indexed by the command number, so the rows must stay in the order of the command constants.
const CommandLook commandLooks[] = {
    {"Play", QStyle::SP_MediaPlay},
    {"Pause", QStyle::SP_MediaPause},
    {"Stop", QStyle::SP_MediaStop},
    {"Previous", QStyle::SP_MediaSkipBackward},
    {"Next", QStyle::SP_MediaSkipForward},
    {"Cancel", QStyle::SP_DialogCancelButton},
};

} // namespace

// done() stores the position in this list, not the colour, so inserting or reordering entries
// would change what a saved setting selects.
const QList<PenColour> &penColours()
{
    static const QList<PenColour> colours = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},         {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},       {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},        {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},      {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)},  {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},        {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},        {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},      {QStringLiteral("White"), QColor(255, 255, 255)},
        {QStringLiteral("Money Green"), QColor(192, 220, 192)}, {QStringLiteral("Sky Blue"), QColor(166, 202, 240)},
        {QStringLiteral("Cream"), QColor(255, 251, 240)},   {QStringLiteral("Medium Gray"), QColor(160, 160, 164)},
    };
    return colours;
}

// Centres the window over the parent, then keeps it on the screen. The right and bottom limits
// come first and the left and top ones last, so a window too large for the screen keeps its top
// left corner visible. For a 700 x 600 window over a parent at (900, 700) of 300 x 200 on a 1280 x
// 1024 screen, (700, 500) becomes (560, 404).
QPoint AnimationWindow::centredPosition(const QRect &parent, QSize size, const QRect &screen)
{
    constexpr int margin = 20;
    int x = parent.x() + (parent.width() - size.width()) / 2;
    int y = parent.y() + (parent.height() - size.height()) / 2;
    x = std::min(x, screen.x() + screen.width() - margin - size.width());
    y = std::min(y, screen.y() + screen.height() - margin - size.height());
    x = std::max(x, screen.x() + margin);
    y = std::max(y, screen.y());
    return {x, y};
}

AnimationWindow::AnimationWindow(Tables &tables, const RenderState &state, const QString &playName, QWidget *parent,
                                 const PlayerTimerFactory &timers)
    : HelpDialog(parent)
    , mTables(tables)
    , mState(state)
    , mPlayName(playName)
{
    // Frames come at the speed of the tick; smoothed rotated symbols would
    // cost more than a frame may take.
    mState.smoothing = false;
    // The animation is given the window's own copy of the state, so smoothing must be switched off
    // before this line.
    mAnimation = std::make_unique<Animation>(tables.SequenceDataSet, tables.PartsDataSet, mState);
    // A failure is only kept here; showEvent() reports it once the window is visible.
    mPrepared = mAnimation->prepare();
    mPlayer = std::make_unique<AnimationPlayer>(*mAnimation, static_cast<PlayerDisplay &>(*this), timers);

    setWindowTitle(QStringLiteral("Animation"));
    setHelpTopic(QStringLiteral("animation"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAutoFillBackground(true);

    // The controls must exist before the panel, which reads and connects to the main Sketch and
    // Loop boxes.
    buildControls();
    mPanel = buildPanel();

    mPlayer->setSpeed(ReadParam(tables.ParamDataSet, keys::Speed).number);
    // The player may hold another speed than the stored one, so both spin boxes are filled from
    // the player.
    speedChanged(mPlayer->speed());
    const int pen = ReadParam(tables.ParamDataSet, keys::Abrush).number;
    // A stored index outside the list falls back to the default colour.
    mPenColour->setCurrentIndex(pen >= 0 && pen < penColours().size() ? pen : DefaultPenColour);
    mName->setText(playName);

    // Narrower or lower, the controls under the picture would be cut off.
    setMinimumSize(NarrowWidth, NormalHeight);
    resize(TextWidth, NormalHeight);
}

AnimationWindow::~AnimationWindow()
{
    // The player's timers call back into the window: stop them first.
    mPlayer.reset();
}

void AnimationWindow::buildControls()
{
    mPicture = new AnimationPicture(this);
    // Asked at each left press, so strokes start only while the player is idle; otherwise the
    // press goes on to the window.
    mPicture->setPenAllowed([this] { return mPlayer->isIdle(); });

    mNameCaption = new QLabel(QStringLiteral("Playname : "), this);
    mName = new QLabel(this);
    mPosition = new QLabel(this);
    mPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (int i = 0; i < CommandCount; ++i)
        mButtons[i] = commandButton(i, this);

    mSpeedCaption = new QLabel(QStringLiteral("Speed :"), this);
    mSpeed = new QSpinBox(this);
    mSpeed->setRange(AnimationPlayer::MinSpeed, AnimationPlayer::MaxSpeed);
    // Set before the signal is connected, so this starting value does not reach the player.
    mSpeed->setValue(25);
    connect(mSpeed, &QSpinBox::valueChanged, this, &AnimationWindow::speedChanged);

    mSketch = new QCheckBox(QStringLiteral("Sketch "), this);
    mSketch->setChecked(true);
    connect(mSketch, &QCheckBox::toggled, this, &AnimationWindow::sketchChanged);
    mLoop = new QCheckBox(QStringLiteral("Loop"), this);
    connect(mLoop, &QCheckBox::toggled, this, &AnimationWindow::loopChanged);

    mShowText = new QPushButton(QStringLiteral("Show text"), this);
    // Push buttons in a dialog are auto-default, and Enter could press this one by accident.
    mShowText->setAutoDefault(false);
    connect(mShowText, &QPushButton::clicked, this, &AnimationWindow::showText);
    mHideText = new QPushButton(QStringLiteral("Hide text"), this);
    mHideText->setAutoDefault(false);
    connect(mHideText, &QPushButton::clicked, this, &AnimationWindow::hideText);

    mText = new QTextEdit(this);
    mText->setReadOnly(true);
}

// Builds the second set of controls for the presentation view. Its Sketch and Loop boxes act by
// setting the main ones, whose slots then inform the player; the buttons and the speed box go
// directly to the window's own slots.
QFrame *AnimationWindow::buildPanel()
{
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    // The panel keeps the ordinary colours on the black presentation screen.
    QPalette ordinary = panel->palette();
    // Taken from the application, because arrange() turns this window's palette black and children
    // inherit it. A role set on the panel itself is no longer inherited.
    ordinary.setColor(QPalette::Window, QApplication::palette(panel).color(QPalette::Window));
    panel->setPalette(ordinary);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(4);

    mPanelClose = new QToolButton(panel);
    mPanelClose->setText(QStringLiteral("X"));
    mPanelClose->setToolTip(QStringLiteral("Hide control"));
    mPanelClose->setAutoRaise(true);
    connect(mPanelClose, &QToolButton::clicked, panel, &QWidget::hide);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(mPanelClose);
    layout->addLayout(top);

    auto *commands = new QGridLayout;
    commands->setSpacing(2);
    for (int i = 0; i < CommandCount; ++i) {
        QPushButton *button = commandButton(i, panel);
        if (i == Cancel) {
            // Cancel gets a row of its own, spanning the five columns of the other buttons.
            commands->addWidget(button, 1, 0, 1, 5);
        } else {
            button->setFixedWidth(34);
            commands->addWidget(button, 0, i);
        }
        mPanelButtons[i] = button;
    }
    layout->addLayout(commands);

    auto *boxes = new QHBoxLayout;
    mPanelSketch = new QCheckBox(QStringLiteral("Sketch "), panel);
    mPanelSketch->setChecked(mSketch->isChecked());
    connect(mPanelSketch, &QCheckBox::toggled, mSketch, &QCheckBox::setChecked);
    mPanelLoop = new QCheckBox(QStringLiteral("Loop"), panel);
    connect(mPanelLoop, &QCheckBox::toggled, mLoop, &QCheckBox::setChecked);
    boxes->addWidget(mPanelSketch);
    boxes->addWidget(mPanelLoop);
    layout->addLayout(boxes);

    auto *speed = new QHBoxLayout;
    speed->addWidget(new QLabel(QStringLiteral("Speed :"), panel));
    mPanelSpeed = new QSpinBox(panel);
    mPanelSpeed->setRange(AnimationPlayer::MinSpeed, AnimationPlayer::MaxSpeed);
    connect(mPanelSpeed, &QSpinBox::valueChanged, this, &AnimationWindow::speedChanged);
    speed->addWidget(mPanelSpeed, 1);
    layout->addLayout(speed);

    mPenColour = new QComboBox(panel);
    mPenColour->setToolTip(QStringLiteral("Pen colour"));
    for (const PenColour &c : penColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(c.colour);
        mPenColour->addItem(QIcon(swatch), c.name);
    }
    connect(mPenColour, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The combo box reports -1 when nothing is selected.
        if (i >= 0 && i < penColours().size())
            mPicture->setPenColour(penColours().at(i).colour);
    });
    layout->addWidget(mPenColour);

    panel->adjustSize();
    panel->hide();
    return panel;
}

QPushButton *AnimationWindow::commandButton(int command, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(style()->standardIcon(commandLooks[command].icon));
    button->setToolTip(QString::fromLatin1(commandLooks[command].hint));
    button->setAccessibleName(QString::fromLatin1(commandLooks[command].hint));
    if (command == Cancel)
        button->setText(QStringLiteral("Cancel"));
    // The button carries only its command number, so the main and panel buttons share
    // runCommand().
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    return button;
}

void AnimationWindow::runCommand(int command)
{
    switch (command) {
    case Play:
        mPlayer->play();
        break;
    case Pause:
        mPlayer->pause();
        break;
    case Stop:
        mPlayer->stop();
        break;
    case Previous:
        mPlayer->previous();
        break;
    case Next:
        mPlayer->next();
        break;
    case Cancel:
        // Closing this way ends in done(), where the player is stopped and the settings are
        // stored.
        reject();
        break;
    }
}

// Serves both spin boxes. The player takes the speed first, then both boxes show what it actually
// holds, along with its current step. Their signals are blocked meanwhile, or each setValue()
// could call this slot again.
void AnimationWindow::speedChanged(int speed)
{
    mPlayer->setSpeed(speed);
    for (QSpinBox *box : {mSpeed, mPanelSpeed}) {
        // The main box is connected before the panel box is built.
        if (!box)
            continue;
        const QSignalBlocker block(box);
        box->setValue(mPlayer->speed());
        box->setSingleStep(mPlayer->speedStep());
    }
}

// Mirrors the main box in the panel with signals blocked, which stops the two boxes from
// triggering each other.
void AnimationWindow::sketchChanged(bool on)
{
    if (mPanelSketch) {
        const QSignalBlocker block(mPanelSketch);
        mPanelSketch->setChecked(on);
    }
    // Before the first show only the boxes change; showEvent() hands their state to the player.
    if (mOpened)
        mPlayer->setStopsAtSketches(on);
}

void AnimationWindow::loopChanged(bool on)
{
    if (mPanelLoop) {
        const QSignalBlocker block(mPanelLoop);
        mPanelLoop->setChecked(on);
    }
    mPlayer->setLoop(on);
}

void AnimationWindow::showEvent(QShowEvent *event)
{
    HelpDialog::showEvent(event);
    // A window can be shown again after being hidden or minimised; the player must be opened only
    // once.
    if (mOpened)
        return;
    mOpened = true;
    mPlayer->setStopsAtSketches(mSketch->isChecked());
    mPlayer->setLoop(mLoop->isChecked());
    if (!isMaximized() && !isFullScreen())
        resize(width(), NormalHeight);
    // The layout sets the scale that newPicture() uses, so it comes before the player opens and
    // asks for pictures.
    arrange();
    centre();
    // Too many sequences still animate: the first ones.
    if (!mPrepared)
        showMessage(this, QMessageBox::Critical, mPrepared.message());
    mPlayer->open();
    (mPresentation ? mPanelButtons[Play] : mButtons[Play])->setFocus();
}

void AnimationWindow::done(int result)
{
    // The player stops before anything is stored, so no more frames arrive while the dialog
    // closes.
    mPlayer->close();
    ParamDataSet &params = mTables.ParamDataSet;
    // Each setting is read first because only its number changes; its text and flag are written
    // back as they were.
    const ParamValue speed = ReadParam(params, keys::Speed);
    WriteParam(params, keys::Speed, speed.text, speed.flag, mPlayer->speed());
    const ParamValue pen = ReadParam(params, keys::Abrush);
    WriteParam(params, keys::Abrush, pen.text, pen.flag, mPenColour->currentIndex());
    HelpDialog::done(result);
}

// Uses the parent's top-level window and its screen, or the window's own screen when there is no
// parent. Frame sizes are used throughout because move() places the frame, not the area inside it.
void AnimationWindow::centre()
{
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = over ? over->screen() : this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QRect around = over ? over->frameGeometry() : available;
    move(centredPosition(around, frameGeometry().size(), available));
}

void AnimationWindow::showText()
{
    resize(TextWidth, height());
    // Growing wider can push the right edge off the screen; hideText() only shrinks the window and
    // leaves it in place.
    centre();
    arrange();
    mPlayer->showStill();
}

void AnimationWindow::hideText()
{
    resize(NarrowWidth, height());
    arrange();
    mPlayer->showStill();
}

void AnimationWindow::resizeEvent(QResizeEvent *event)
{
    HelpDialog::resizeEvent(event);
    arrange();
}

// Places every control for the current width and is run again at each resize. The width alone
// chooses the layout, not whether the window is maximised. In the normal layout the scale stays 1,
// so resizing there redraws nothing and keeps the pen strokes.
void AnimationWindow::arrange()
{
    // The panel is built last, so once it is set all the other controls exist too.
    if (!mPanel)
        return;
    const bool presentation = width() > NormalMaxWidth;
    double scale = 1;
    if (presentation) {
        // The picture fills the height; a window frame counts as part of
        // the margin below it.
        const double outer = (frameGeometry().height() - PresentationMargin) / PictureHeight;
        // The smaller ratio wins. With a frame 1080 high and 1043 inside it, the margin allows
        // 1048 / 465 = 2.254 but the inside only 1043 / 465 = 2.243, so 2.243 is used. The floor
        // of 0.1 keeps the scale positive in a very low window.
        scale = std::max(0.1, std::min(outer, height() / PictureHeight));
    }
    // Compared before the members are overwritten; the redraw itself waits until the controls are
    // placed.
    const bool changed = presentation != mPresentation || scale != mScale;
    mPresentation = presentation;
    mScale = scale;

    QPalette background = palette();
    background.setColor(QPalette::Window,
                        presentation ? QColor(Qt::black) : QApplication::palette(this).color(QPalette::Window));
    setPalette(background);

    for (QWidget *w : std::initializer_list<QWidget *>{mNameCaption, mName, mPosition, mSpeedCaption, mSpeed, mSketch,
                                                        mLoop})
        w->setVisible(!presentation);
    for (QPushButton *b : mButtons)
        b->setVisible(!presentation);
    // Outside the presentation exactly one of Show text and Hide text is visible, which is why
    // they can share one place below.
    const bool textShown = !presentation && width() > TextShownAbove;
    mText->setVisible(textShown);
    mHideText->setVisible(textShown);
    mShowText->setVisible(!presentation && !textShown);

    const QSize picture = sketchImageSize(scale);
    if (presentation) {
        mPicture->setGeometry(QRect(QPoint((width() - picture.width()) / 2, 0), picture));
        mPanel->adjustSize();
        // QRect::right() is the last column inside the picture, hence the 1; the 5 is the gap. A
        // picture 800 wide at x 100 ends at 899 and the panel starts at 905.
        mPanel->move(mPicture->geometry().right() + 1 + 5, 0);
        // Every resize in the presentation brings the panel back beside the picture, even if it
        // was closed or moved.
        mPanel->show();
        mPanel->raise();
        updateCaption(mPlayer->sequence());
    } else {
        mPicture->setGeometry(QRect(PictureCorner, picture));
        mPanel->hide();
        setWindowTitle(QStringLiteral("Animation"));

        // The position label, Cancel and the text buttons are aligned to the picture's right edge,
        // not the window's, so they stay put when the text is shown.
        const int right = PictureCorner.x() + picture.width();
        mNameCaption->setGeometry(8, 4, 70, 18);
        mName->setGeometry(78, 4, 220, 18);
        mPosition->setGeometry(right - 80, 4, 80, 18);
        const int button = 36;
        // The buttons are 38 pixels apart, so the one with number 4 starts at 8 + 4 * 38 = 160.
        for (int i = Play; i <= Next; ++i)
            mButtons[i]->setGeometry(PictureCorner.x() + i * (button + 2), ButtonRow, button, 28);
        mButtons[Cancel]->setGeometry(right - 85, ButtonRow, 85, 28);
        mSpeedCaption->setGeometry(8, OptionRow + 3, 46, 18);
        mSpeed->setGeometry(56, OptionRow, 70, 24);
        mSketch->setGeometry(136, OptionRow, 72, 24);
        mLoop->setGeometry(210, OptionRow, 60, 24);
        mShowText->setGeometry(right - 85, OptionRow, 85, 24);
        mHideText->setGeometry(right - 85, OptionRow, 85, 24);
        // A window narrower than 393 would give a negative width; the text is hidden at that size
        // anyway.
        mText->setGeometry(TextLeft, PictureCorner.y(), std::max(0, width() - TextLeft - 8), picture.height());
    }
    if (changed)
        redrawShown();
}

// Also receives the presses the picture ignored, with the position already converted to this
// window's coordinates.
void AnimationWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton && mPresentation) {
        // The panel goes where the coach clicks, kept inside the window.
        const QSize size = mPanel->size();
        // std::clamp needs an upper bound no smaller than the lower one, so the bound stays at 0
        // if the panel is larger than the window. A click at 1850 in a window 1920 wide puts a
        // panel 200 wide at 1720.
        mPanel->move(std::clamp(at.x(), 0, std::max(0, width() - size.width())),
                     std::clamp(at.y(), 0, std::max(0, height() - size.height())));
        mPanel->show();
        mPanel->raise();
        if (!mPlayer->isPlaying())
            mPlayer->showStill();
        return;
    }
    // A click beside the picture wipes the pen strokes off it.
    if (event->button() == Qt::LeftButton && !mPicture->geometry().contains(at) && !mPlayer->isPlaying()) {
        mPlayer->showStill();
        return;
    }
    // A left press on the picture that was refused as a stroke ends up here, as do presses beside
    // it during playback.
    HelpDialog::mousePressEvent(event);
}

// The presentation hides the name and position labels, so the title bar carries both; the normal
// layout keeps its plain title.
void AnimationWindow::updateCaption(int p)
{
    if (!mPresentation)
        return;
    setWindowTitle(QStringLiteral("Animation : %1  -  %2/%3").arg(mPlayName).arg(p).arg(mAnimation->sequenceCount()));
}

QImage AnimationWindow::newPicture() const
{
    return newSketchImage(mScale);
}

// Draws a still at the current scale. The inner scope ends the canvas before the finished image is
// handed to the picture, which also drops any pen strokes.
void AnimationWindow::showStill(int p, bool withLines)
{
    QImage image = newPicture();
    {
        Canvas canvas(image);
        mAnimation->drawStill(canvas, p, mScale, withLines);
    }
    mPicture->setImage(image);
    // A 1 in the middle marks a still for redrawShown().
    mShown = {p, 1, withLines};
    // The text changes only at a sketch, so the sequences after it keep showing the text of the
    // last one.
    if (mAnimation->isSketch(p)) {
        // The text is looked up by the sequence's own number, which need not equal its position p.
        const QString text = SequenceText(mTables.SequenceDataSet, mAnimation->sequence(p).number);
        mText->clear();
        readRtfIntoDocument(mText->document(), stripBulletMarkers(text));
        // Puts the cursor, and with it the view, at the top of the new text.
        mText->moveCursor(QTextCursor::Start);
    }
}

// Draws one moving frame the same way and leaves the text alone. A frame recorded with k equal to
// 1 would be redrawn as a still without lines.
void AnimationWindow::showFrame(int p, int k)
{
    QImage image = newPicture();
    {
        Canvas canvas(image);
        mAnimation->drawMovingFrame(canvas, p, k, mScale);
    }
    mPicture->setImage(image);
    mShown = {p, k, false};
}

void AnimationWindow::showPosition(int p)
{
    // The label is updated even while hidden, so it is right when the window returns to the normal
    // layout.
    mPosition->setText(QStringLiteral("%1/%2").arg(p).arg(mAnimation->sequenceCount()));
    updateCaption(p);
}

// Repeats the last picture at the new scale from mShown without involving the player, so its
// progress is unaffected.
void AnimationWindow::redrawShown()
{
    // Sequence 0 means that nothing has been shown yet, as during the first layout before the
    // player opens.
    if (mShown.p == 0)
        return;
    if (mShown.k == 1)
        showStill(mShown.p, mShown.withLines);
    else
        showFrame(mShown.p, mShown.k);
}

} // namespace pitchlore
