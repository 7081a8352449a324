/*
 * Edits a player symbol, piece of equipment or ball and previews it on a disc in the court colour.
 * The controls write into mEdited and redraw; changes that affect other controls, such as a picked
 * colour, the facing arrow or a click on the preview, go through refresh() instead. The element's
 * type decides which controls are shown, and the facing arrow decides whether the rotation can be
 * changed. The constructor builds every control before it sets visibility and calls refresh().
 */
#include "app/dialogs/playerdialog.h"

#include "app/dialogs/colourpalettewidget.h"
#include "app/dialogs/numberfield.h"
#include "editor/propertyedit.h"
#include "render/canvas.h"
#include "render/symbols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pitchlore {

PlayerDialog::PlayerDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
                           QWidget *parent)
    : PropertyDialogBase(edited, palette, QStringLiteral("editplayer"), parent), mAppearance(appearance)
{
    setWindowTitle(QStringLiteral("Edit player"));
    // For these elements y2 holds the zoom in percent, not a coordinate.
    mEdited.y2 = std::int16_t(openingZoom(mEdited.y2));
    // Remembers how the element was when opened; later clicks change mEdited.arrow but not this.
    mHadFacingArrow = mEdited.arrow != 0;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    mPreview = new QLabel(this);
    mPreview->setFixedSize(160, 160);
    // A plain label has no click signal, so its mouse presses are caught in eventFilter().
    mPreview->installEventFilter(this);
    top->addWidget(mPreview);

    auto *colours = new QVBoxLayout;
    mPaletteWidget = newPalette([this](Colour c) { mEdited.color = c; });
    colours->addWidget(mPaletteWidget);
    auto *fillRow = new QHBoxLayout;
    mFill = new ColourSwatch(QSize(40, 20), this);
    auto *moreFill = newMoreColours(QStringLiteral("More Colors..."), [this] { return mEdited.color; },
                                    [this](Colour c) { mEdited.color = c; });
    fillRow->addWidget(mFill);
    fillRow->addWidget(moreFill);
    colours->addLayout(fillRow);
    top->addLayout(colours);
    layout->addLayout(top);

    auto *grid = new QGridLayout;
    auto *numberLabel = new QLabel(QStringLiteral("Number"), this);
    mNumber = new QLineEdit(this);
    mNumber->setMaxLength(3);
    mNumber->setFixedWidth(48);
    // Accepts up to three letters, digits, slashes or backslashes; an empty box is valid too.
    mNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9/\\\\]{0,3}")), mNumber));
    // textEdited comes from the user's typing alone, so the setText() in refresh() does not write
    // back here.
    connect(mNumber, &QLineEdit::textEdited, this, [this](const QString &text) {
        mEdited.tekst = tekstFromNumberBox(text, mEdited.Graphicnr);
        redrawPreview();
    });
    auto *numberColourLabel = new QLabel(QStringLiteral("Number color"), this);
    mNumberColour = new ColourSwatch(QSize(40, 20), this);
    auto *moreNumber = newMoreColours(QStringLiteral("More Colors..."), [this] { return mEdited.color2; },
                                      [this](Colour c) { mEdited.color2 = c; });
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(mNumber, 0, 1);
    grid->addWidget(numberColourLabel, 0, 2);
    grid->addWidget(mNumberColour, 0, 3);
    grid->addWidget(moreNumber, 0, 4);
    // The label and its fields are listed together so that they are shown or hidden as one.
    mNumberRow = {numberLabel, mNumber, numberColourLabel, mNumberColour, moreNumber};

    auto *zoomLabel = new QLabel(QStringLiteral("Zoom %"), this);
    // Typing 120 passes 1 and 12 through unchanged, and then 120 goes to zoomFromText. If the user
    // stops at 12, the finished call sends it there as well.
    mZoom = new NumberField(50, 150, [](const QString &text, bool finished) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        // Too small a number may still be on its way while it is typed.
        if (!finished && ok && typed < 50)
            return typed;
        return zoomFromText(text);
    }, this);
    connect(mZoom, &NumberField::valueChanged, this, [this](int z) {
        // The half-typed 1 and 12 are reported too; they must not reach the element or the
        // preview.
        if (z < 50 || z > 150)
            return;
        mEdited.y2 = std::int16_t(z);
        redrawPreview();
    });
    grid->addWidget(zoomLabel, 1, 0);
    grid->addWidget(mZoom, 1, 1);
    mZoomRow = {zoomLabel, mZoom};

    auto *rotationLabel = new QLabel(QStringLiteral("Rotation"), this);
    // A negative number counts as 0. Text that is no number becomes 0 when editing ends, since the
    // field waits with it until then.
    mRotation = new NumberField(0, 360, [](const QString &text, bool) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        return ok ? rotationFromValue(std::max(typed, 0)) : 0;
    }, this);
    connect(mRotation, &NumberField::valueChanged, this, [this](int r) {
        mEdited.rotation = r;
        redrawPreview();
    });
    mFacing = new QCheckBox(QStringLiteral("Facing arrow"), this);
    mArrow = new QCheckBox(QStringLiteral("Arrow"), this);
    connect(mFacing, &QCheckBox::clicked, this, &PlayerDialog::facingClicked);
    connect(mArrow, &QCheckBox::clicked, this, [this] {
        // One field holds both boxes: 0 means no facing arrow, and 3 means facing with "Arrow"
        // off.
        mEdited.arrow = facingArrowValue(mFacing->isChecked(), mArrow->isChecked());
        redrawPreview();
    });
    grid->addWidget(rotationLabel, 1, 2);
    grid->addWidget(mRotation, 1, 3);
    grid->addWidget(mFacing, 2, 0, 1, 2);
    grid->addWidget(mArrow, 2, 2);
    mRotationRow = {rotationLabel, mRotation};

    mOnlyNumber = new QCheckBox(QStringLiteral("Only number"), this);
    connect(mOnlyNumber, &QCheckBox::clicked, this, [this](bool on) {
        mEdited.transparent = on ? 1 : 0;
        redrawPreview();
    });
    grid->addWidget(mOnlyNumber, 2, 3, 1, 2);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    addButtons(buttons);
    layout->addLayout(buttons);

    // Everything optional starts hidden; the type decides what is shown.
    const PlayerControls shown = playerControls(mEdited.Type);
    for (QWidget *w : mNumberRow)
        w->setVisible(shown.number);
    for (QWidget *w : mZoomRow)
        w->setVisible(shown.zoom);
    for (QWidget *w : mRotationRow)
        w->setVisible(shown.rotation);
    mFacing->setVisible(shown.facingArrow);
    mArrow->setVisible(shown.facingArrow);
    mOnlyNumber->setVisible(shown.onlyNumber);
    refresh();
}

void PlayerDialog::facingClicked(bool on)
{
    // This must come before the value is worked out below, which reads the box. setChecked() does
    // not emit clicked, so the handler of "Arrow" does not run in between.
    if (on && !mHadFacingArrow)
        mArrow->setChecked(true);
    mEdited.arrow = facingArrowValue(on, mArrow->isChecked());
    // Needed to enable or disable the rotation and "Arrow" along with the facing arrow.
    refresh();
}

void PlayerDialog::refresh()
{
    mRefreshing = true;
    // None of the writes below comes back as an edit: setText() and setChecked() do not emit
    // textEdited or clicked, and NumberField::setValue() emits nothing.
    mFill->setColour(mEdited.color);
    mNumberColour->setColour(mEdited.color2);
    mNumber->setText(numberBoxText(mEdited));
    mZoom->setValue(mEdited.y2);
    mRotation->setValue(mEdited.rotation);
    const bool facing = mEdited.arrow != 0;
    mFacing->setChecked(facing);
    // Without a facing arrow "Arrow" stays checked, ready for when it is switched on.
    mArrow->setChecked(mEdited.arrow != 3);
    const PlayerControls shown = playerControls(mEdited.Type);
    // Types without a facing arrow box keep their rotation enabled, even though their arrow field
    // may be 0.
    if (shown.facingArrow) {
        mArrow->setEnabled(facing);
        for (QWidget *w : mRotationRow)
            w->setEnabled(facing);
    }
    mOnlyNumber->setChecked(mEdited.transparent == 1);
    mRefreshing = false;
    redrawPreview();
}

void PlayerDialog::applyDefaults()
{
    playerDefaults(mEdited, mAppearance);
}

void PlayerDialog::redrawPreview()
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this block, so it has let go of the image before the canvas takes
        // it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        // The second disc, of radius 70, covers the middle of this one of radius 78 and leaves a
        // blue ring 8 pixels wide.
        p.drawEllipse(QPoint(80, 80), 78, 78);
        p.setBrush(toQColor(mAppearance.court));
        p.drawEllipse(QPoint(80, 80), 70, 70);
    }
    Canvas canvas(image);
    // The fixed place is set in a copy, so the element keeps its own position on the field.
    PartRow shown = mEdited;
    shown.x1 = 15;
    shown.y1 = 15;
    drawElement(canvas, mAppearance, shown, false, 2.0);
    mPreview->setPixmap(QPixmap::fromImage(canvas.image()));
}

bool PlayerDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the preview points the player that way.
    if (watched == mPreview && event->type() == QEvent::MouseButtonPress && !mRotation->isHidden()
        && mRotation->isEnabled()) {
        // The position is relative to the preview label, where the 160 by 160 picture is shown.
        // The click is ignored if the type has no rotation or the facing arrow is off.
        mEdited.rotation = rotationFromClick(static_cast<QMouseEvent *>(event)->position().toPoint());
        refresh();
        // The press is used up here; other events go on to the base class.
        return true;
    }
    return PropertyDialogBase::eventFilter(watched, event);
}

} // namespace pitchlore
