/*
 * Edits an ellipse or polygon that is either filled with a solid colour or tinted by three colour
 * channels, with an optional border. Changes are written into mEdited; those that switch or move
 * other controls run refresh(), which loads the controls and redraws, and the rest redraw the
 * preview directly. The row's fields are reused: color holds the tint, extra4 the solid fill,
 * color2 the border colour and whether it is on, and extra3 the border thickness. Sliders also
 * signal when refresh() sets them, so mRefreshing must be set around those writes.
 */
#include "app/dialogs/shapedialog.h"

#include "app/dialogs/colourpalettewidget.h"
#include "editor/propertyedit.h"
#include "render/canvas.h"
#include "render/field.h"
#include "render/sketch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The slider's zero is channel value 128: 178 gives 50, the right end, and 78 gives -50, the left
// end. The slider clamps values beyond that.
int channelOf(Colour c, int i)
{
    return (i == 0 ? redOf(c) : i == 1 ? greenOf(c) : blueOf(c)) - 128;
}

} // namespace

ShapeDialog::ShapeDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
                         QWidget *parent)
    : PropertyDialogBase(edited,
                         palette,
                         edited.Type == QLatin1String("ellipse") ? QStringLiteral("editellipse")
                                                                 : QStringLiteral("editpolygon"),
                         parent),
      mAppearance(appearance)
{
    // Any type other than "ellipse" is treated as a polygon, here as for the help topic and the
    // preview.
    setWindowTitle(mEdited.Type == QLatin1String("ellipse") ? QStringLiteral("Edit ellipse")
                                                            : QStringLiteral("Edit polygon"));
    // Replaced before the first refresh(), so that the sliders start at the default tint.
    if (mEdited.color == 0)
        mEdited.color = kShapeDefaultColour;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    mPreview = new QLabel(this);
    mPreview->setFixedSize(185, 233);
    left->addWidget(mPreview);
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    mSolid = new QCheckBox(QStringLiteral("Solid"), this);
    connect(mSolid, &QCheckBox::clicked, this, [this](bool on) {
        // The field is inverted: 0 is solid and 1 is tinted. refresh() then swaps the tint
        // controls for the palette or back.
        mEdited.transparent = on ? 0 : 1;
        refresh();
    });
    right->addWidget(mSolid);

    auto *tint = new QGridLayout;
    static const char *const names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        mChannel[i] = new QCheckBox(QString::fromLatin1(names[i]), this);
        // For shapes, thickness, rotation and arrow are the switches for red, green and blue, with
        // 0 for on and 1 for off. They have nothing to do with the border thickness or an angle.
        connect(mChannel[i], &QCheckBox::clicked, this, [this, i](bool on) {
            (i == 0 ? mEdited.thickness : i == 1 ? mEdited.rotation : mEdited.arrow) = on ? 0 : 1;
            redrawPreview();
        });
        mSlider[i] = new QSlider(Qt::Horizontal, this);
        mSlider[i]->setRange(-50, 50);
        mSlider[i]->setMinimumWidth(120);
        connect(mSlider[i], &QSlider::valueChanged, this, [this, i](int v) { sliderMoved(i, v); });
        tint->addWidget(mChannel[i], i, 0);
        tint->addWidget(mSlider[i], i, 1);
    }
    mLock = new QCheckBox(QStringLiteral("Lock"), this);
    tint->addWidget(mLock, 3, 0);
    right->addLayout(tint);

    // The solid fill is stored as decimal text, apart from the tint in color, so switching "Solid"
    // loses neither.
    mPaletteWidget = newPalette([this](Colour c) { mEdited.extra4 = QString::number(c); });
    right->addWidget(mPaletteWidget);
    auto *fillRow = new QHBoxLayout;
    mFill = new ColourSwatch(QSize(40, 20), this);
    mMoreFill = newMoreColours(QStringLiteral("More Colors"),
                               [this] { return colourFromText(mEdited.extra4, colours::Gray); },
                               [this](Colour c) { mEdited.extra4 = QString::number(c); });
    fillRow->addWidget(mFill);
    fillRow->addWidget(mMoreFill);
    right->addLayout(fillRow);

    auto *border = new QGroupBox(this);
    auto *bl = new QGridLayout(border);
    mBorder = new QCheckBox(QStringLiteral("Border"), border);
    connect(mBorder, &QCheckBox::clicked, this, [this](bool on) {
        mEdited.color2 = borderColour(mEdited.color2, on);
        refresh();
    });
    mBorderSample = new ColourSwatch(QSize(40, 20), border);
    // abs() gives the colour even while it is stored negative. A chosen 0 is stored as 1, because
    // 0 would read as no border.
    mMoreBorder = newMoreColours(QStringLiteral("More Colors"), [this] { return std::abs(mEdited.color2); },
                                 [this](Colour c) { mEdited.color2 = std::max(c, 1); });
    // A click on the enabled sample does what the button does.
    connect(mBorderSample, &ColourSwatch::clicked, this, [this] {
        if (mBorderSample->isEnabled())
            mMoreBorder->click();
    });
    bl->addWidget(mBorder, 0, 0);
    bl->addWidget(mBorderSample, 0, 1);
    bl->addWidget(mMoreBorder, 0, 2);
    auto *tl = new QHBoxLayout;
    tl->addWidget(new QLabel(QStringLiteral("Thickness"), border));
    mThickness = new QButtonGroup(this);
    for (int t = 1; t <= 5; ++t) {
        auto *b = new QRadioButton(QString::number(t), border);
        mThickness->addButton(b, t);
        // Listed as well as grouped, so refresh() can enable or disable them together.
        mThicknessButtons.append(b);
        tl->addWidget(b);
    }
    connect(mThickness, &QButtonGroup::idClicked, this, [this](int t) {
        mEdited.extra3 = QString::number(t);
        redrawPreview();
    });
    bl->addLayout(tl, 1, 0, 1, 3);
    right->addWidget(border);

    mClear = new QPushButton(QStringLiteral("Clear"), this);
    connect(mClear, &QPushButton::clicked, this, [this] {
        shapeClear(mEdited);
        refresh();
    });
    right->addWidget(mClear, 0, Qt::AlignLeft);
    top->addLayout(right);
    layout->addLayout(top);

    auto *buttons = new QHBoxLayout;
    addButtons(buttons);
    layout->addLayout(buttons);
    refresh();
}

void ShapeDialog::sliderMoved(int index, int value)
{
    // Without this, setting the first slider in refresh() would mix its new value with the old
    // values of the other two and overwrite the colour.
    if (mRefreshing)
        return;
    int v[3];
    // With the sliders at 10, 20 and 30, moving red to 40 gives 40, 20, 30; with "Lock" on it
    // gives 40, 40, 40.
    for (int i = 0; i < 3; ++i)
        v[i] = mLock->isChecked() ? value : (i == index ? value : mSlider[i]->value());
    mEdited.color = tintColour(v[0], v[1], v[2]);
    // Moves the locked sliders along, since they are set from the new colour.
    refresh();
}

void ShapeDialog::refresh()
{
    mRefreshing = true;
    const bool solid = mEdited.transparent == 0;
    mSolid->setChecked(solid);
    // The order red, green, blue must match the handlers of the channel boxes.
    const int applied[3] = {mEdited.thickness, mEdited.rotation, mEdited.arrow};
    for (int i = 0; i < 3; ++i) {
        mChannel[i]->setChecked(applied[i] == 0);
        mSlider[i]->setValue(channelOf(mEdited.color, i));
        mChannel[i]->setVisible(!solid);
        mSlider[i]->setVisible(!solid);
    }
    mLock->setVisible(!solid);
    mPaletteWidget->setVisible(solid);
    mFill->setVisible(solid);
    mMoreFill->setVisible(solid);
    mFill->setColour(colourFromText(mEdited.extra4, colours::Gray));
    // The sign of color2 is the switch: 200 is a border in colour 200, while -200 is no border but
    // still shows 200 in the disabled sample.
    const bool border = mEdited.color2 > 0;
    mBorder->setChecked(border);
    mBorderSample->setColour(border ? mEdited.color2 : -mEdited.color2);
    mBorderSample->setEnabled(border);
    mMoreBorder->setEnabled(border);
    for (QWidget *b : mThicknessButtons)
        b->setEnabled(border);
    // Empty or unreadable text converts to 0, which has no button, so the checked one stays.
    if (QAbstractButton *b = mThickness->button(mEdited.extra3.toInt()))
        b->setChecked(true);
    mRefreshing = false;
    redrawPreview();
}

void ShapeDialog::applyDefaults()
{
    shapeDefaults(mEdited);
}

void ShapeDialog::redrawPreview()
{
    // The shape on a coloured field, at half size, placed in the middle.
    PartsDataSet parts;
    // The field is inserted first and takes part number 1; the shape's parts follow it.
    PartRow field;
    field.Drawingnr = 1;
    field.Partnr = 1;
    field.Type = QStringLiteral("Court");
    field.Graphicnr = 3;
    field.color2 = -1;
    parts.insert(field);
    const auto add = [&](const QString &type, QPoint a, QPoint b) {
        // Copying the edited row carries over its colours, fill and border; just the numbers, type
        // and corners are replaced.
        PartRow row = mEdited;
        row.Drawingnr = 1;
        // Counted before the insert: the field is already there, so an ellipse gets 2 and the
        // polygon's sides get 2 to 5.
        row.Partnr = int(parts.size()) + 1;
        row.Type = type;
        row.x1 = std::int16_t(a.x());
        row.y1 = std::int16_t(a.y());
        row.x2 = std::int16_t(b.x());
        row.y2 = std::int16_t(b.y());
        parts.insert(row);
    };
    if (mEdited.Type == QLatin1String("ellipse")) {
        add(QStringLiteral("ellipse"), {80, 120}, {290, 340});
    } else {
        const QPoint p[] = {{80, 150}, {280, 110}, {300, 330}, {120, 360}};
        // Each side is a row of its own from one corner to the next. For i = 3 the remainder is 0,
        // so the last side runs from 120, 360 back to 80, 150, and it alone has the type "ppoly".
        for (int i = 0; i < 4; ++i)
            add(i == 3 ? QStringLiteral("ppoly") : QStringLiteral("poly"), p[i], p[(i + 1) % 4]);
    }
    // The corners above are full-size coordinates, so the picture and drawDrawing must be given
    // the same 0.5.
    QImage image = newSketchImage(0.5);
    Canvas canvas(image);
    RenderState state = mAppearance;
    drawDrawing(canvas, state, parts, 1, 0.5, DrawOrder::Level);
    mPreview->setPixmap(QPixmap::fromImage(canvas.image()));
}

} // namespace pitchlore
