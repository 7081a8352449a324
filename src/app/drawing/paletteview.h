#pragma once

#include "editor/symbolpalette.h"
#include "store/tables.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace pitchlore {

// One symbol palette of the "Players" panel: the picture of the current
// symbol with a record navigator beside it. Pressing the picture picks the
// symbol up; releasing the button drops it wherever the pointer is (the
// owner decides whether that is on the sketch).
class PaletteView : public QWidget
{
    Q_OBJECT

public:
    PaletteView(SymbolPalette &palette, const GraphDataSet &graphics, QWidget *parent = nullptr);

    // Shows the palette's current record again (after it moved or refilled).
    void refresh();

    // A symbol was picked up from the picture.
    void setDragStarted(std::function<void()> started) { mStarted = std::move(started); }
    // The symbol was released at this global position.
    void setDropped(std::function<void(QPoint global, int graphicnr, const QString &type)> dropped)
    {
        mDropped = std::move(dropped);
    }

    QWidget *picture() const { return mPicture; }
    QToolButton *navigatorButton(int i) const { return mButtons[i]; } // first, prior, next, last

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SymbolPalette &mPalette;
    const GraphDataSet &mGraphics;
    QWidget *mPicture = nullptr;
    QToolButton *mButtons[4] = {};
    bool mDragging = false;
    std::function<void()> mStarted;
    std::function<void(QPoint, int, const QString &)> mDropped;
};

} // namespace pitchlore
