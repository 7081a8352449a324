/*
 * Draws the palette from a picture made once in the constructor, turns clicks on it into colours,
 * and shows single colours as framed samples. Both widgets report a click by signal and leave the
 * edited element to their owner. For colours outside the palette, chooseMoreColour asks the runner
 * if one is set, and otherwise opens the system dialog.
 */
#include "app/dialogs/colourpalettewidget.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace pitchlore {

namespace {

std::function<std::optional<Colour>(Colour)> &moreColourRunner()
{
    static std::function<std::optional<Colour>(Colour)> runner;
    return runner;
}

} // namespace

ColourPaletteWidget::ColourPaletteWidget(const ColourPalette &palette, QWidget *parent)
    : QWidget(parent), mPalette(palette), mImage(palette.image())
{
    setFixedSize(ColourPalette::kSize, ColourPalette::kSize);
    setCursor(Qt::PointingHandCursor);
}

void ColourPaletteWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, mImage);
}

void ColourPaletteWidget::mousePressEvent(QMouseEvent *event)
{
    if (const auto c = mPalette.colourAt(event->position().toPoint()))
        emit colourPicked(*c);
}

ColourSwatch::ColourSwatch(QSize size, QWidget *parent) : QLabel(parent)
{
    setFixedSize(size);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setColour(0);
}

void ColourSwatch::setColour(Colour colour)
{
    mColour = colour;
    QPalette pal = palette();
    // mColour keeps a negative value as given; only the background shown for it turns black.
    pal.setColor(QPalette::Window, colour < 0 ? Qt::black : toQColor(colour));
    setPalette(pal);
}

void ColourSwatch::mousePressEvent(QMouseEvent *)
{
    emit clicked();
}

void setMoreColourRunner(std::function<std::optional<Colour>(Colour current)> runner)
{
    moreColourRunner() = std::move(runner);
}

std::optional<Colour> chooseMoreColour(QWidget *parent, Colour current, const ColourPalette &palette)
{
    if (moreColourRunner())
        return moreColourRunner()(current);
    const QList<Colour> custom = palette.customColours();
    // Custom colours are shared by the whole application, so they are set again before each
    // opening.
    for (int i = 0; i < custom.size(); ++i)
        QColorDialog::setCustomColor(i, toQColor(custom.at(i)));
    // A negative current colour opens the dialog on 0.
    const QColor chosen = QColorDialog::getColor(toQColor(std::max(current, 0)), parent, QString());
    if (!chosen.isValid())
        return std::nullopt;
    return makeColour(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace pitchlore
