/*
 * Edits default colours directly in the caller's RenderState, with a copy kept for going back. A
 * click on a preview chooses what is being edited, a field area or a player family depending on
 * the tab, and a click on the palette or the system dialog then gives it a colour through
 * takeColour. Changes to the colours are followed by redraw, which rebuilds the pictures from the
 * state. Accepting writes the colours to the parameters; rejecting puts the copy back.
 */
#include "app/options/defaultcoloursdialog.h"

#include "app/window/help.h"
#include "render/appearance.h"
#include "render/canvas.h"
#include "render/palettegraphics.h"
#include "store/settings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The field of 369 by 465 gives an image of 185 by 233: 184.5 and 232.5, each plus 0.5 and cut to
// an int.
constexpr double kPreviewScale = 0.5;
// Where the players stand in the preview: a click inside one names its family.
const QRect kOffenseSpots[] = {QRect(30, 40, 39, 33), QRect(110, 170, 39, 33)};
// Both spot tables are in preview image pixels and serve previewImage for drawing and clickPreview
// for hit tests, so moving a spot moves both. QRect(50, 133, 17, 17) covers x 50 to 66 and y 133
// to 149.
const QRect kDefenseSpots[] = {QRect(50, 133, 17, 17), QRect(121, 107, 17, 17)};

QLabel *imageLabel(const char *name, QSize size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size);
    return label;
}

} // namespace

DefaultColoursDialog::DefaultColoursDialog(ParamDataSet &params, RenderState &state, QWidget *parent)
    : QDialog(parent)
    , mParams(params)
    , mState(state)
{
    setWindowTitle(QStringLiteral("Edit default colors"));
    LoadAppearance(mState, mParams);
    // Copied after the load, so Reset and Cancel return to the colours as loaded here, not to what
    // the caller's state held before.
    mKept = mState;

    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabs"));
    // The label is 185 by 231, two rows shorter than the image it shows.
    const QSize previewSize(int(369 * kPreviewScale + 0.5), int(465 * kPreviewScale + 0.5) - 2);
    mFieldPreview = imageLabel("fieldPreview", previewSize, this);
    mPlayersPreview = imageLabel("playersPreview", previewSize, this);
    mTabs->addTab(mFieldPreview, QStringLiteral("Field"));
    mTabs->addTab(mPlayersPreview, QStringLiteral("Players"));
    mPalette = imageLabel("palette", QSize(kPaletteImageSize, kPaletteImageSize), this);
    mSwatch = imageLabel("swatch", QSize(30, 21), this);
    mArea = new QLineEdit(this);
    mArea->setObjectName(QStringLiteral("area"));
    mArea->setReadOnly(true);
    auto *more = new QPushButton(QStringLiteral("More Colors "), this);
    more->setObjectName(QStringLiteral("moreColors"));
    // The chosen colour goes through takeColour, so it meets the same rules as one from the
    // palette.
    connect(more, &QPushButton::clicked, this, [this] {
        if (const std::optional<Colour> chosen = chooseMoreColour(this, swatchColour(), paletteColours(mState)))
            takeColour(*chosen);
    });
    // A QLabel has no click signal, so the dialog watches the mouse events of these labels itself.
    // The swatch is for display and is left out.
    for (QLabel *l : {mFieldPreview, mPlayersPreview, mPalette})
        l->installEventFilter(this);
    // Connected after the tabs are added: adding the first tab already emits currentChanged, and
    // redraw would then use palette, swatch and area widgets that do not exist yet.
    connect(mTabs, &QTabWidget::currentChanged, this, [this] { redraw(); });

    auto *buttons = appearanceButtons(
        this, [this] { setDefaults(); }, [this] { reset(); },
        [this] {
            return mTabs->currentIndex() == FieldTab ? QStringLiteral("Changecourtcolors")
                                                     : QStringLiteral("Changedefaultplayercolors");
        });

    auto *side = new QGridLayout;
    side->addWidget(mArea, 0, 0);
    side->addWidget(mSwatch, 0, 1);
    side->addWidget(more, 1, 0, 1, 2);
    side->addWidget(mPalette, 2, 0, 1, 2);
    side->setRowStretch(3, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(mTabs);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    redraw();
}

FieldColours DefaultColoursDialog::colours() const
{
    // The values are matched by position: border, court, third, fourth. A swap would still
    // compile, as they share one type.
    return {mState.border, mState.court, mState.third, mState.fourth};
}

QString DefaultColoursDialog::areaName() const
{
    if (mTabs->currentIndex() == PlayersTab)
        return mOffenseNamed ? QStringLiteral(" Offense") : QStringLiteral(" Defense");
    switch (mFieldArea) {
    case FieldArea::Border:
        return QStringLiteral(" Border");
    case FieldArea::Field:
        return QStringLiteral(" Field");
    default:
        return QStringLiteral(" ");
    }
}

Colour DefaultColoursDialog::swatchColour() const
{
    // For Third and Fourth the swatch shows the fourth colour. takeColour gives both the same
    // value, but after setDefaults they differ and the third is not shown here.
    if (mTabs->currentIndex() == PlayersTab)
        return mOffenseNamed ? mState.offense.fill : mState.defense.fill;
    switch (mFieldArea) {
    case FieldArea::Border:
        return mState.border;
    case FieldArea::Field:
        return mState.court;
    default:
        return mState.fourth;
    }
}

// Without players this is also the picture clickPreview reads its pixel from, so symbols cannot
// hide the field colour there.
QImage DefaultColoursDialog::previewImage(bool players) const
{
    QImage image(int(369 * kPreviewScale + 0.5), int(465 * kPreviewScale + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Drawing gets a copy, so nothing it does to the state can reach the colours under edit.
    RenderState state = mState;
    {
        // The inner block ends the canvas before the painter below opens on the same image, since
        // Qt allows one active painter on an image at a time.
        Canvas canvas(image);
        drawFieldPreview(canvas, state, colours(), kPreviewScale);
    }
    if (players) {
        QPainter p(&image);
        const auto place = [&](const QRect &spot, bool offense) {
            // The court colour is asked for as the symbol's background because the mask below
            // makes exactly that colour transparent. Another background would leave a visible
            // square.
            QImage symbol = paletteSymbolImage(state, 1, playerSymbolType(offense, offense ? 0 : 1),
                                               mState.court);
            // Only the symbol goes on the field, not its square.
            QImage mask = symbol.createMaskFromColor(toQRgb(mState.court), Qt::MaskOutColor);
            symbol.setAlphaChannel(mask);
            // Centres the symbol in its spot: one 25 pixels wide in a spot of 39 starts 7 pixels
            // in.
            p.drawImage(spot.topLeft() + QPoint((spot.width() - symbol.width()) / 2,
                                                (spot.height() - symbol.height()) / 2),
                        symbol);
        };
        for (const QRect &spot : kOffenseSpots)
            place(spot, true);
        for (const QRect &spot : kDefenseSpots)
            place(spot, false);
    }
    return image;
}

// Rebuilds everything shown from mState and the current choice, so code that changes either must
// end here. The palette is rebuilt too, as it contains the edited colours, and its image is kept
// because clickPalette reads pixels from it.
void DefaultColoursDialog::redraw()
{
    mFieldPreview->setPixmap(QPixmap::fromImage(previewImage(false)));
    mPlayersPreview->setPixmap(QPixmap::fromImage(previewImage(true)));
    mPaletteImage = paletteImage(paletteColours(mState));
    mPalette->setPixmap(QPixmap::fromImage(mPaletteImage));
    mSwatch->setPixmap(swatchPixmap(mSwatch->size(), swatchColour()));
    mArea->setText(areaName());
}

void DefaultColoursDialog::clickPreview(QPoint at)
{
    if (mTabs->currentIndex() == PlayersTab) {
        // The spots do not overlap, so the order of the two loops does not matter. A click outside
        // them keeps the family named before.
        for (const QRect &spot : kOffenseSpots)
            if (spot.contains(at))
                mOffenseNamed = true;
        for (const QRect &spot : kDefenseSpots)
            if (spot.contains(at))
                mOffenseNamed = false;
        redraw();
        return;
    }
    const QImage image = previewImage(false);
    // A release can lie outside the label when the mouse was dragged off it with the button down,
    // and pixel() needs a valid position.
    if (!image.rect().contains(at))
        return;
    const FieldArea picked = pickFieldArea(fromQRgb(image.pixel(at)), colours());
    // A click on a marking names no area and keeps the previous choice.
    if (picked != FieldArea::None)
        mFieldArea = picked;
    redraw();
}

void DefaultColoursDialog::clickPalette(QPoint at)
{
    // The bounds are tested first, for the same dragged-off releases; a frame line is inside the
    // image but gives no colour.
    if (!mPaletteImage.rect().contains(at) || isPaletteFrameLine(at.x(), at.y()))
        return;
    // The colour is read from the picture on display, not from the list, so no cell index has to
    // be worked out.
    takeColour(fromQRgb(mPaletteImage.pixel(at)));
}

void DefaultColoursDialog::takeColour(Colour colour)
{
    // Player fills skip the test for equal colours below, which concerns field areas. Taking a
    // colour for one family turns on the fill of both.
    if (mTabs->currentIndex() == PlayersTab) {
        (mOffenseNamed ? mState.offense : mState.defense).fill = colour;
        mState.offense.filled = true;
        mState.defense.filled = true;
        redraw();
        return;
    }
    // Two areas never share a colour: the preview could no longer tell them apart.
    const FieldColours f = colours();
    // A refused colour changes nothing, and this includes the colour the named area already has.
    if (colour == f.border || colour == f.court || colour == f.third || colour == f.fourth)
        return;
    switch (mFieldArea) {
    case FieldArea::Border:
        mState.border = colour;
        break;
    case FieldArea::Field:
        mState.court = colour;
        break;
    // Third and Fourth are edited as one. Afterwards a click on either is reported as Third,
    // because pickFieldArea tests that one first.
    default:
        mState.third = colour;
        mState.fourth = colour;
        break;
    }
    redraw();
}

bool DefaultColoursDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, of whichever mouse button, with a position relative to the watched
    // label. Returning true keeps the label from handling the event as well.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == mPalette) {
            clickPalette(at);
            return true;
        }
        if (watched == mFieldPreview || watched == mPlayersPreview) {
            clickPreview(at);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DefaultColoursDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // The same topics as for the Help button in the constructor; a change to one place needs
        // the other.
        openHelpTopic(mTabs->currentIndex() == FieldTab ? QStringLiteral("Changecourtcolors")
                                                        : QStringLiteral("Changedefaultplayercolors"));
        return;
    }
    // The base class must get the other keys: it turns Escape into reject(), which restores the
    // colours.
    QDialog::keyPressEvent(event);
}

// Changes the state under edit and stores nothing, so Cancel and Reset still undo it. The offense
// fill equals the third colour, and the defense fill equals the fourth.
void DefaultColoursDialog::setDefaults()
{
    mState.defense.fill = 14734472;
    mState.defense.filled = true;
    mState.offense.fill = 13697016;
    mState.offense.filled = true;
    mState.border = 1271084;
    mState.court = 10480548;
    mState.third = 13697016;
    mState.fourth = 14734472;
    redraw();
}

void DefaultColoursDialog::reset()
{
    // mKept itself stays untouched, so this works repeatedly. The named area and family are not
    // reset.
    mState = mKept;
    redraw();
}

void DefaultColoursDialog::accept()
{
    // Pairs each field colour with its key. These are written with an empty text, unlike the
    // player entries below, whose text is read back first and kept.
    const std::pair<SettingKey, Colour> field[] = {
        {keys::Border, mState.border}, {keys::Court, mState.court}, {keys::Threepoi, mState.third},
        {keys::Bucket, mState.fourth}};
    for (const auto &[key, colour] : field)
        WriteParam(mParams, key, QString(), true, colour);
    // The symbol codes are not edited here: their texts stay as stored.
    for (const auto &[key, family] : {std::pair{keys::Offense, mState.offense}, std::pair{keys::Defense, mState.defense}})
        WriteParam(mParams, key, ReadParam(mParams, key).text, family.filled, family.fill);
    // Closes after the writes, so a caller that sees Accepted finds the new values in the
    // parameters.
    QDialog::accept();
}

// The edits were made in the caller's state, so they have to be undone here. Escape and closing
// the window also arrive through this method.
void DefaultColoursDialog::reject()
{
    mState = mKept;
    QDialog::reject();
}

} // namespace pitchlore
