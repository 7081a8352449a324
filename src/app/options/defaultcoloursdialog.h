#pragma once

#include "app/options/colourrules.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace pitchlore {

// "Edit default colors": the four default field colours and the default
// fill colour of each player family. "OK" stores them; "Cancel" stores nothing.
class DefaultColoursDialog : public QDialog
{
    Q_OBJECT

public:
    enum Tab { FieldTab, PlayersTab };
    // `state` takes the colours under edit while the dialog is open.
    DefaultColoursDialog(ParamDataSet &params, RenderState &state, QWidget *parent = nullptr);

    void accept() override;
    void reject() override;
    void setDefaults();
    void reset();

    // What a click does, by the point in the preview or the palette.
    void clickPreview(QPoint at);
    void clickPalette(QPoint at);
    // Gives the named area or family a colour ("More Colors " and the palette).
    void takeColour(Colour colour);

    QString areaName() const;
    FieldColours colours() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void redraw();
    QImage previewImage(bool players) const;
    Colour swatchColour() const;

    ParamDataSet &mParams;
    RenderState &mState;
    RenderState mKept;
    QTabWidget *mTabs = nullptr;
    QLabel *mFieldPreview = nullptr;
    QLabel *mPlayersPreview = nullptr;
    QLabel *mPalette = nullptr;
    QLabel *mSwatch = nullptr;
    QLineEdit *mArea = nullptr;
    FieldArea mFieldArea = FieldArea::Border;
    bool mOffenseNamed = true;
    QImage mPaletteImage;
};

} // namespace pitchlore
