#pragma once

#include "app/options/colourrules.h"
#include "app/options/fieldcolours.h"
#include "render/renderstate.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pitchlore {

// "Field color": the colours of the current play's field, for the current
// sequence or the whole play, or a black-and-white field (with or without
// black-and-white players). The dialog only chooses; the caller applies the
// change when it is accepted.
class FieldColourDialog : public QDialog
{
    Q_OBJECT

public:
    // `state` gives the default colours; `playColours` the colours used in
    // the play, offered after the field's own in the palette.
    FieldColourDialog(const FieldColourOpening &opening, const RenderState &state,
                      const QList<Colour> &playColours, QWidget *parent = nullptr);

    FieldColourChange change() const;
    QString areaName() const;

    void clickPreview(QPoint at);
    void clickPalette(QPoint at);
    void takeColour(Colour colour);
    void setDefaults();
    void reset();

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void blackWhiteFieldToggled(bool on);
    void monochromeToggled(bool on);
    QImage previewImage() const;
    QList<Colour> palette() const;
    bool allWhite() const;
    void redraw();

    FieldColourOpening mOpening;
    RenderState mState;
    QList<Colour> mPlayColours;
    FieldColours mColours;
    FieldColours mAside;
    bool mMonochrome = false;
    FieldArea mArea = FieldArea::Border;
    QRadioButton *mWholePlay = nullptr;
    QRadioButton *mSequence = nullptr;
    QCheckBox *mBlackWhiteField = nullptr;
    QCheckBox *mMonochromeBox = nullptr;
    QLabel *mPreview = nullptr;
    QLabel *mPalette = nullptr;
    QLabel *mSwatch = nullptr;
    QLineEdit *mAreaField = nullptr;
    QPushButton *mMore = nullptr;
    QImage mPaletteImage;
    bool mOpenedBlackWhite = false;
};

} // namespace pitchlore
