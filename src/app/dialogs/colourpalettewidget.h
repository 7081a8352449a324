#pragma once

#include "editor/colourpalette.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace pitchlore {

// The shared 160 by 160 colour palette: a click off the frame lines picks
// the colour of its cell.
class ColourPaletteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColourPaletteWidget(const ColourPalette &palette, QWidget *parent = nullptr);

    const ColourPalette &palette() const { return mPalette; }
    QSize sizeHint() const override { return {ColourPalette::kSize, ColourPalette::kSize}; }

signals:
    void colourPicked(Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ColourPalette mPalette;
    QImage mImage;
};

// A colour sample; a click on it reports the click (as the palette does).
class ColourSwatch : public QLabel
{
    Q_OBJECT

public:
    explicit ColourSwatch(QSize size, QWidget *parent = nullptr);
    // A negative colour is shown black.
    void setColour(Colour colour);
    Colour colour() const { return mColour; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Colour mColour = 0;
};

// "More Colors...": the system colour dialog (full view) on `current`, with
// the palette's first 16 colours as its custom colours. Nothing when
// cancelled. Tests replace the dialog with their own answer.
std::optional<Colour> chooseMoreColour(QWidget *parent, Colour current, const ColourPalette &palette);
void setMoreColourRunner(std::function<std::optional<Colour>(Colour current)> runner);

} // namespace pitchlore
