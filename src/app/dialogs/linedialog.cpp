/*
 * Lets the user restyle one line and shows the result at once. Each control writes its value into
 * mEdited and redraws the preview. Picked colours and the base class's Default and Reset buttons
 * change mEdited first and then call refresh(), which loads the controls from it and redraws. The
 * constructor calls refresh() last because it writes through the control pointers.
 */
#include "app/dialogs/linedialog.h"

#include "app/dialogs/colourpalettewidget.h"
#include "editor/propertyedit.h"
#include "render/canvas.h"
#include "render/sketch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitchlore {

LineDialog::LineDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
                       QWidget *parent)
    : PropertyDialogBase(edited, palette, QStringLiteral("editline"), parent), mAppearance(appearance)
{
    setWindowTitle(QStringLiteral("Edit line"));
    // The buttons start at 1, so a stored 0 is edited as 1. The copy for Cancel was taken before
    // this and keeps the 0.
    if (mEdited.thickness == 0)
        mEdited.thickness = 1;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *previewRow = new QHBoxLayout;
    mPreview = new QLabel(this);
    mPreview->setFixedSize(160, 120);
    previewRow->addWidget(mPreview);
    mKind = new QSpinBox(this);
    mKind->setRange(1, 5);
    mKind->setToolTip(QStringLiteral("Kind of line"));
    // setValue() emits this signal too, so refresh() would otherwise write the kind back. The
    // boxes below use clicked, which setChecked() does not emit, and need no such guard.
    connect(mKind, &QSpinBox::valueChanged, this, [this](int kind) {
        if (mRefreshing)
            return;
        mEdited.Type = lineKindCode(kind);
        redrawPreview();
    });
    previewRow->addWidget(mKind);
    left->addLayout(previewRow);

    mArrow = new QCheckBox(QStringLiteral("Arrow"), this);
    connect(mArrow, &QCheckBox::clicked, this, [this](bool on) {
        // The field is inverted: 0 draws the head and 1 leaves it out.
        mEdited.arrow = on ? 0 : 1;
        redrawPreview();
    });
    mCurved = new QCheckBox(QStringLiteral("Curved"), this);
    connect(mCurved, &QCheckBox::clicked, this, [this](bool on) {
        mEdited.rotation = on ? 1 : 0;
        redrawPreview();
    });
    left->addWidget(mArrow);
    left->addWidget(mCurved);
    auto *thickness = new QGroupBox(QStringLiteral("Thickness"), this);
    auto *tl = new QHBoxLayout(thickness);
    mThickness = new QButtonGroup(this);
    // The button id is the thickness itself, so idClicked and button() need no conversion.
    for (int t = 1; t <= 5; ++t) {
        auto *b = new QRadioButton(QString::number(t), thickness);
        mThickness->addButton(b, t);
        tl->addWidget(b);
    }
    connect(mThickness, &QButtonGroup::idClicked, this, [this](int t) {
        mEdited.thickness = t;
        redrawPreview();
    });
    left->addWidget(thickness);
    top->addLayout(left);

    auto *colours = new QVBoxLayout;
    mPaletteWidget = newPalette([this](Colour c) { mEdited.color = c; });
    colours->addWidget(mPaletteWidget);
    auto *sampleRow = new QHBoxLayout;
    mSample = new ColourSwatch(QSize(40, 20), this);
    auto *more = newMoreColours(QStringLiteral("More Colors"), [this] { return mEdited.color; },
                                [this](Colour c) { mEdited.color = c; });
    sampleRow->addWidget(mSample);
    sampleRow->addWidget(more);
    colours->addLayout(sampleRow);
    top->addLayout(colours);
    layout->addLayout(top);

    auto *buttons = new QHBoxLayout;
    addButtons(buttons);
    layout->addLayout(buttons);
    refresh();
}

void LineDialog::refresh()
{
    mRefreshing = true;
    // pfast and pback lie outside the range: the box stays where it was.
    const int kind = lineKindIndex(mEdited.Type);
    if (kind >= 1 && kind <= 5)
        mKind->setValue(kind);
    mArrow->setChecked(mEdited.arrow != 1);
    mCurved->setChecked(mEdited.rotation == 1);
    // A thickness outside 1 to 5 has no button, and the checked one stays as it was.
    if (QAbstractButton *b = mThickness->button(mEdited.thickness))
        b->setChecked(true);
    mSample->setColour(mEdited.color);
    mRefreshing = false;
    redrawPreview();
}

void LineDialog::applyDefaults()
{
    lineDefaults(mEdited);
}

void LineDialog::redrawPreview()
{
    // A three-point line across the preview in the edited style.
    PartsDataSet parts;
    PartRow style = mEdited;
    // The number must match the drawing number given to drawDrawing below.
    style.Drawingnr = 1;
    style.Partnr = 1;
    // The chain takes the type without its first letter: "pfast" is passed as "fast".
    appendLineChain(parts, style, mEdited.Type.mid(1), {QPoint(15, 100), QPoint(70, 25), QPoint(140, 90)});
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);
    // Drawing works on a copy, so mAppearance is the same for the next preview.
    RenderState state = mAppearance;
    drawDrawing(canvas, state, parts, 1, 1.0, DrawOrder::Level);
    mPreview->setPixmap(QPixmap::fromImage(canvas.image()));
}

} // namespace pitchlore
