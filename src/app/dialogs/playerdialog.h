/*
 * Edits one element on the row held by the base class and reads its fields by their meaning for
 * players, such as y2 for the zoom. The same dialog serves several element types by hiding the
 * controls a type does not use, so an accessor may return a hidden widget but not a null one.
 */
#pragma once

#include "app/dialogs/propertydialog.h"
#include "render/renderstate.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pitchlore {

class ColourPaletteWidget;
class ColourSwatch;
class NumberField;

// "Edit player": fill colour, number and its colour, zoom, rotation, facing
// arrow and "Only number" of a player symbol, piece of equipment or ball.
class PlayerDialog : public PropertyDialogBase
{
    Q_OBJECT

public:
    PlayerDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
                 QWidget *parent = nullptr);

    QLabel *preview() const { return mPreview; }
    ColourPaletteWidget *paletteWidget() const { return mPaletteWidget; }
    ColourSwatch *fillSwatch() const { return mFill; }
    QLineEdit *numberBox() const { return mNumber; }
    ColourSwatch *numberColourSwatch() const { return mNumberColour; }
    NumberField *zoomField() const { return mZoom; }
    NumberField *rotationField() const { return mRotation; }
    QCheckBox *facingArrowBox() const { return mFacing; }
    QCheckBox *arrowBox() const { return mArrow; }
    QCheckBox *onlyNumberBox() const { return mOnlyNumber; }

protected:
    void refresh() override;
    void applyDefaults() override;
    // Watches the preview label for clicks that set the rotation.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redrawPreview();
    void facingClicked(bool on);

    // Supplies the court colour of the preview and is passed on for the defaults.
    RenderState mAppearance;
    // Set once from the element as opened; read when the facing arrow is switched on.
    bool mHadFacingArrow = false;
    QLabel *mPreview = nullptr;
    ColourPaletteWidget *mPaletteWidget = nullptr;
    ColourSwatch *mFill = nullptr;
    QLineEdit *mNumber = nullptr;
    ColourSwatch *mNumberColour = nullptr;
    NumberField *mZoom = nullptr;
    NumberField *mRotation = nullptr;
    QCheckBox *mFacing = nullptr;
    QCheckBox *mArrow = nullptr;
    QCheckBox *mOnlyNumber = nullptr;
    // Widgets shown or hidden together. The rotation row is also enabled and disabled with the
    // facing arrow.
    QList<QWidget *> mNumberRow, mZoomRow, mRotationRow;
};

} // namespace pitchlore
