/*
 * Lets the user choose field colours on private copies and hands the outcome back through
 * change(). The field is in one of three modes: coloured, white, or monochrome with its players.
 * The two check boxes select the last two and exclude each other, and while one is ticked the
 * colour controls are locked. In coloured mode a preview click picks border or field and
 * takeColour fills it. White is not a separate flag but four white colours, which is why several
 * steps test for that.
 */
#include "app/options/fieldcolourdialog.h"

#include "app/window/help.h"
#include "render/canvas.h"
#include "render/field.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

constexpr double kPreviewScale = 0.5;
// The scope chosen last time ("Apply to whole play" the first time).
bool gWholePlay = true;

// Four white colours are how a black-and-white field is represented; allWhite() tests for the same
// thing.
FieldColours whiteField()
{
    return {colours::White, colours::White, colours::White, colours::White};
}

} // namespace

FieldColourDialog::FieldColourDialog(const FieldColourOpening &opening, const RenderState &state,
                                     const QList<Colour> &playColours, QWidget *parent)
    : QDialog(parent)
    , mOpening(opening)
    , mState(state)
    , mPlayColours(playColours)
    , mColours(opening.colours)
    , mMonochrome(opening.monochrome)
{
    setWindowTitle(QStringLiteral("Field color"));
    mState.previewFieldSet.clear(); // the colours under edit, not a field set's picture
    mWholePlay = new QRadioButton(QStringLiteral("Apply to whole play"), this);
    mWholePlay->setObjectName(QStringLiteral("wholePlay"));
    mSequence = new QRadioButton(QStringLiteral("Apply to sequence"), this);
    mSequence->setObjectName(QStringLiteral("sequence"));
    (gWholePlay ? mWholePlay : mSequence)->setChecked(true);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    mBlackWhiteField = new QCheckBox(QStringLiteral("Black&&white field"), this);
    mBlackWhiteField->setObjectName(QStringLiteral("blackWhiteField"));
    mMonochromeBox = new QCheckBox(QStringLiteral("Black&&white field and players"), this);
    mMonochromeBox->setObjectName(QStringLiteral("blackWhitePlayers"));
    mPreview = new QLabel(this);
    mPreview->setObjectName(QStringLiteral("preview"));
    mPreview->setFixedSize(185, 231);
    mPalette = new QLabel(this);
    mPalette->setObjectName(QStringLiteral("palette"));
    mPalette->setFixedSize(kPaletteImageSize, kPaletteImageSize);
    mSwatch = new QLabel(this);
    mSwatch->setFixedSize(30, 21);
    mAreaField = new QLineEdit(this);
    mAreaField->setObjectName(QStringLiteral("area"));
    mAreaField->setReadOnly(true);
    mMore = new QPushButton(QStringLiteral("More Colors "), this);
    mMore->setObjectName(QStringLiteral("moreColors"));
    // The system dialog starts from the colour of the named area, and its result passes through
    // takeColour, which can still refuse it.
    connect(mMore, &QPushButton::clicked, this, [this] {
        const Colour start = mArea == FieldArea::Field ? mColours.court : mColours.border;
        if (const std::optional<Colour> chosen = chooseMoreColour(this, start, palette()))
            takeColour(*chosen);
    });
    for (QLabel *l : {mPreview, mPalette})
        l->installEventFilter(this);

    // A field that is white and monochrome ticks just the monochrome box, so the two boxes do not
    // start out ticked together. The value is kept for reset().
    mOpenedBlackWhite = allWhite() && !mMonochrome;
    mBlackWhiteField->setChecked(mOpenedBlackWhite);
    mMonochromeBox->setChecked(mMonochrome);
    // Connected to clicked, which setChecked() does not emit, so these handlers do not run when
    // code changes a box. Such code must update mMonochrome and mColours itself.
    connect(mBlackWhiteField, &QCheckBox::clicked, this, &FieldColourDialog::blackWhiteFieldToggled);
    connect(mMonochromeBox, &QCheckBox::clicked, this, &FieldColourDialog::monochromeToggled);

    auto *buttons = appearanceButtons(
        this, [this] { setDefaults(); }, [this] { reset(); }, [] { return QStringLiteral("courtcolor"); });

    auto *side = new QGridLayout;
    side->addWidget(mWholePlay, 0, 0, 1, 2);
    side->addWidget(mSequence, 1, 0, 1, 2);
    side->addWidget(mBlackWhiteField, 2, 0, 1, 2);
    side->addWidget(mMonochromeBox, 3, 0, 1, 2);
    side->addWidget(mAreaField, 4, 0);
    side->addWidget(mSwatch, 4, 1);
    side->addWidget(mMore, 5, 0, 1, 2);
    side->addWidget(mPalette, 6, 0, 1, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(mPreview, 0, Qt::AlignTop);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    redraw();
}

// One colour other than white is enough to count as a coloured field.
bool FieldColourDialog::allWhite() const
{
    return mColours.border == colours::White && mColours.court == colours::White
           && mColours.third == colours::White && mColours.fourth == colours::White;
}

QList<Colour> FieldColourDialog::palette() const
{
    // The field's own colours come right after the fixed ones.
    QList<Colour> extra{mColours.court, mColours.border, mColours.fourth, mColours.third};
    // Repeats are dropped in paletteColours, so a field or play colour that equals a default keeps
    // the default's earlier place.
    extra += mPlayColours;
    return paletteColours(mState, extra);
}

QString FieldColourDialog::areaName() const
{
    return mArea == FieldArea::Field ? QStringLiteral(" Field") : QStringLiteral(" Border");
}

// The scope is read from the radio button at the time of the call, so ask while the dialog object
// still exists. With monochrome set, the colours are passed along as they stand.
FieldColourChange FieldColourDialog::change() const
{
    return {mColours, mMonochrome, mWholePlay->isChecked()};
}

QImage FieldColourDialog::previewImage() const
{
    QImage image(int(369 * kPreviewScale + 0.5), int(465 * kPreviewScale + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Drawing gets a copy, so mState keeps the defaults that the palette and the toggles rely on.
    RenderState state = mState;
    {
        Canvas canvas(image);
        // The monochrome preview is drawn with an empty parts table and does not use mColours. The
        // other branch shows the colours under edit, white ones included.
        if (mMonochrome) {
            const PartsDataSet none;
            drawField(canvas, state, none, 0, -1, kPreviewScale);
        } else {
            drawFieldPreview(canvas, state, mColours, kPreviewScale);
        }
    }
    return image;
}

void FieldColourDialog::redraw()
{
    // The preview and palette labels stay enabled while locked, so their click handlers and
    // takeColour repeat this test.
    const bool locked = mBlackWhiteField->isChecked() || mMonochromeBox->isChecked();
    mAreaField->setEnabled(!locked);
    mMore->setEnabled(!locked);
    mPreview->setPixmap(QPixmap::fromImage(previewImage()));
    mPaletteImage = paletteImage(palette());
    mPalette->setPixmap(QPixmap::fromImage(mPaletteImage));
    mSwatch->setPixmap(swatchPixmap(mSwatch->size(), mArea == FieldArea::Field ? mColours.court : mColours.border));
    mAreaField->setText(areaName());
}

void FieldColourDialog::clickPreview(QPoint at)
{
    if (mBlackWhiteField->isChecked() || mMonochromeBox->isChecked())
        return;
    // Drawn afresh from the same mColours the pixel is compared with below, so the picture and the
    // colours agree.
    const QImage image = previewImage();
    if (!image.rect().contains(at))
        return;
    const FieldArea picked = pickFieldArea(fromQRgb(image.pixel(at)), mColours);
    // A click on a marking keeps the area named before.
    if (picked == FieldArea::None)
        return;
    // Only the border and the field are given colours here.
    mArea = picked == FieldArea::Field ? FieldArea::Field : FieldArea::Border;
    redraw();
}

void FieldColourDialog::clickPalette(QPoint at)
{
    if (mBlackWhiteField->isChecked() || mMonochromeBox->isChecked())
        return;
    // Releases dragged off the palette fall outside the image, and pixel() needs a valid position.
    if (!mPaletteImage.rect().contains(at) || isPaletteFrameLine(at.x(), at.y()))
        return;
    takeColour(fromQRgb(mPaletteImage.pixel(at)));
}

void FieldColourDialog::takeColour(Colour colour)
{
    // Tested again here because colours also arrive without clickPalette, from the system dialog
    // or a direct call.
    if (mBlackWhiteField->isChecked() || mMonochromeBox->isChecked())
        return;
    const FieldColours &f = mColours;
    // Two areas with one colour could not be told apart by a later preview click, so a colour
    // already on the field is refused, and the named area's own colour with it.
    if (colour == f.border || colour == f.court || colour == f.third || colour == f.fourth)
        return;
    (mArea == FieldArea::Field ? mColours.court : mColours.border) = colour;
    redraw();
}

void FieldColourDialog::blackWhiteFieldToggled(bool on)
{
    if (on) {
        // Unticks the other mode and clears its flag together, as the box's own handler does not
        // run from here.
        mMonochromeBox->setChecked(false);
        mMonochrome = false;
        // Puts the coloured field aside before white overwrites it, so that unticking the box can
        // bring it back.
        mAside = mColours;
        mColours = whiteField();
    } else {
        mColours = mAside;
        // If the colours put back are themselves all white, the field would stay white with the
        // box unticked, so the default colours are used instead.
        if (allWhite())
            mColours = {mState.border, mState.court, mState.third, mState.fourth};
    }
    redraw();
}

void FieldColourDialog::monochromeToggled(bool on)
{
    if (on) {
        // The colours are left alone when monochrome goes on, so a white field stays white
        // underneath.
        mBlackWhiteField->setChecked(false);
        mMonochrome = true;
    } else {
        mMonochrome = false;
        // From a white field, ticking monochrome unticks the white box but keeps four white
        // colours. Unticking monochrome then finds them here and takes the defaults, or the field
        // would be white with neither box ticked.
        if (!mBlackWhiteField->isChecked() && allWhite())
            mColours = {mState.border, mState.court, mState.third, mState.fourth};
    }
    redraw();
}

// The defaults come from mState, the copy made at opening. The scope and the named area stay as
// chosen.
void FieldColourDialog::setDefaults()
{
    const bool wasWhite = allWhite();
    mBlackWhiteField->setChecked(false);
    mMonochromeBox->setChecked(false);
    mMonochrome = false;
    if (wasWhite) {
        mBlackWhiteField->setChecked(true);
        blackWhiteFieldToggled(true);
    }
    mColours = {mState.border, mState.court, mState.third, mState.fourth};
    redraw();
}

// Returns boxes, flag and colours to the opening values, assigned directly because setChecked()
// runs no handler. The scope and the named area are not touched.
void FieldColourDialog::reset()
{
    mBlackWhiteField->setChecked(false);
    mMonochromeBox->setChecked(mOpening.monochrome);
    mMonochrome = mOpening.monochrome;
    mBlackWhiteField->setChecked(mOpenedBlackWhite);
    mColours = mOpening.colours;
    redraw();
}

void FieldColourDialog::accept()
{
    // Remembered on accepting, so cancelling leaves the last scope as it was. It lasts for the run
    // of the program.
    gWholePlay = mWholePlay->isChecked();
    QDialog::accept();
}

bool FieldColourDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The release counts, whichever button it was, and its position is relative to the watched
    // label. Other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == mPalette) {
            clickPalette(at);
            return true;
        }
        if (watched == mPreview) {
            clickPreview(at);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FieldColourDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // Same topic as the Help button, so change both together.
        openHelpTopic(QStringLiteral("courtcolor"));
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pitchlore
