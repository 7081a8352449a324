/*
 * Declares the dialog that edits one shape element's fill and border.
 * DrawingTabPage::editProperties() builds it from the element's row, a palette and the render
 * state, runs it, and reads the edited row through the base class only when it was accepted. The
 * getters hand out the controls themselves.
 */
#pragma once

#include "app/dialogs/propertydialog.h"
#include "render/renderstate.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace pitchlore {

class ColourPaletteWidget;
class ColourSwatch;

// "Edit polygon" / "Edit ellipse": a see-through tint or a solid fill, and
// the border.
class ShapeDialog : public PropertyDialogBase
{
    Q_OBJECT

public:
    ShapeDialog(const PartRow &edited, const ColourPalette &palette, const RenderState &appearance,
                QWidget *parent = nullptr);

    QCheckBox *solidBox() const { return mSolid; }
    // The index must be 0 to 2; neither this getter nor slider() checks it.
    QCheckBox *channelBox(int i) const { return mChannel[i]; } // red, green, blue
    QCheckBox *lockBox() const { return mLock; }
    QSlider *slider(int i) const { return mSlider[i]; }
    QCheckBox *borderBox() const { return mBorder; }
    QButtonGroup *thicknessButtons() const { return mThickness; }
    QPushButton *clearButton() const { return mClear; }
    ColourPaletteWidget *paletteWidget() const { return mPaletteWidget; }
    QLabel *preview() const { return mPreview; }

protected:
    void refresh() override;
    void applyDefaults() override;

private:
    void sliderMoved(int index, int value);
    void redrawPreview();

    // Held by value, so the preview keeps the appearance the dialog was opened with.
    RenderState mAppearance;
    QLabel *mPreview = nullptr;
    QCheckBox *mSolid = nullptr;
    QCheckBox *mChannel[3] = {};
    QCheckBox *mLock = nullptr;
    QSlider *mSlider[3] = {};
    ColourPaletteWidget *mPaletteWidget = nullptr;
    ColourSwatch *mFill = nullptr;
    QPushButton *mMoreFill = nullptr;
    QCheckBox *mBorder = nullptr;
    ColourSwatch *mBorderSample = nullptr;
    QPushButton *mMoreBorder = nullptr;
    QButtonGroup *mThickness = nullptr;
    // A QButtonGroup is no widget and cannot be shown or enabled itself; this list reaches the
    // buttons as widgets.
    QList<QWidget *> mThicknessButtons;
    QPushButton *mClear = nullptr;
};

} // namespace pitchlore
