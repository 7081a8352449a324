/*
 * Edits one line on the row held by the base class: the controls write into it, refresh() loads
 * them from it, and the caller reads the result through edited().
 */
#pragma once

#include "app/dialogs/propertydialog.h"
#include "render/renderstate.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;

namespace pitchlore {

class ColourPaletteWidget;
class ColourSwatch;

// "Edit line": the kind, colour, thickness, head and curve of a line.
class LineDialog : public PropertyDialogBase
{
    Q_OBJECT

public:
    LineDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
               QWidget *parent = nullptr);

    // The widgets handed out here belong to the dialog and are deleted with it.
    QSpinBox *kindBox() const { return mKind; }
    QCheckBox *arrowBox() const { return mArrow; }
    QCheckBox *curvedBox() const { return mCurved; }
    // The ids of the buttons are the thicknesses 1 to 5.
    QButtonGroup *thicknessButtons() const { return mThickness; }
    ColourPaletteWidget *paletteWidget() const { return mPaletteWidget; }
    QLabel *preview() const { return mPreview; }

protected:
    void refresh() override;
    void applyDefaults() override;

private:
    void redrawPreview();

    // Kept by value, because the preview is drawn again after each change.
    RenderState mAppearance;
    QLabel *mPreview = nullptr;
    QSpinBox *mKind = nullptr;
    QCheckBox *mArrow = nullptr;
    QCheckBox *mCurved = nullptr;
    QButtonGroup *mThickness = nullptr;
    ColourPaletteWidget *mPaletteWidget = nullptr;
    ColourSwatch *mSample = nullptr;
};

} // namespace pitchlore
