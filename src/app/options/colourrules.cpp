/*
 * Holds the rules two colour dialogs share, so that both read clicks, build palettes and wire
 * buttons alike. A click on a field preview arrives here as a bare colour and leaves as the area
 * it stands for; a click on the palette is first tested by position against the frame lines. The
 * palette list feeds both the palette picture and the custom colours of the system dialog, so its
 * order matters to both. Nothing here keeps state of its own, though the custom colours live on
 * inside Qt.
 */
#include "app/options/colourrules.h"

#include "editor/colourpalette.h"

#include "app/window/help.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>

namespace pitchlore {

namespace {

// The squared distance, without the root: callers just compare results, and the order is the same.
// With channels of 0 to 255 the largest value is 3 * 255 * 255 = 195075, well within an int.
int distance(Colour a, Colour b)
{
    const int r = redOf(a) - redOf(b);
    const int g = greenOf(a) - greenOf(b);
    const int bl = blueOf(a) - blueOf(b);
    return r * r + g * g + bl * bl;
}

constexpr Colour kCream = 13697016; // the default third colour, also the markings'

} // namespace

FieldArea pickFieldArea(Colour c, const FieldColours &f)
{
    const Colour four[] = {f.third, f.border, f.court, f.fourth};
    const auto holds = [&](Colour wanted) { return std::find(std::begin(four), std::end(four), wanted) != std::end(four); };
    // White and black are refused up front unless white or 0 is among the four colours; then they
    // go on to the exact matches like other colours.
    if ((c == colours::White || c == colours::Black) && !holds(colours::White) && !holds(0))
        return FieldArea::None;
    // Exact matches go before the nearest search, and their order settles ties: if third and
    // fourth are equal, the answer is Third.
    if (c == f.border)
        return FieldArea::Border;
    if (c == f.court)
        return FieldArea::Field;
    if (c == f.third)
        return FieldArea::Third;
    if (c == f.fourth)
        return FieldArea::Fourth;
    // Comes after the exact matches on purpose: a red or cream area is still found above, and just
    // the markings end up here.
    if (c == colours::Black || c == colours::Red || c == kCream)
        return FieldArea::None;
    const int d1 = distance(c, f.third);
    const int d2 = distance(c, f.border);
    const int d3 = distance(c, f.court);
    const int d4 = distance(c, f.fourth);
    // Third stands unless a later test passes, and a later pass replaces an earlier one. With d1 =
    // 100, d2 = 400, d3 = 300 and d4 = 500 the result is Field, since d3 is set against d2 and not
    // d1. Equal distances leave the pick alone.
    FieldArea pick = FieldArea::Third;
    if (d2 < d1)
        pick = FieldArea::Border;
    if (d3 < d2)
        pick = FieldArea::Field;
    if (d4 < d3)
        pick = FieldArea::Fourth;
    return pick;
}

// 1 becomes 4, 7 becomes 10 and 12 becomes 13. A layout that is already coloured comes back
// unchanged, so callers need not check which kind they have.
int colouredLayout(int n)
{
    if ((n >= 0 && n <= 2) || (n >= 6 && n <= 8))
        return n + 3;
    return n == 12 ? 13 : n;
}

// Undoes colouredLayout: 4 becomes 1, 10 becomes 7 and 13 becomes 12. Black-and-white layouts pass
// through unchanged.
int monochromeLayout(int n)
{
    if ((n >= 3 && n <= 5) || (n >= 9 && n <= 11))
        return n - 3;
    return n == 13 ? 12 : n;
}

// The palette is the one of the property dialogs: same picture, same
// frame-line rule.
bool isPaletteFrameLine(int x, int y)
{
    // Asks a palette built without colours, so the answer depends on the point alone and not on
    // what the cells hold.
    return !ColourPalette().colourAt(QPoint(x, y)).has_value();
}

QImage paletteImage(const QList<Colour> &colours)
{
    return ColourPalette(colours).image();
}

QList<Colour> paletteColours(const RenderState &state, const QList<Colour> &extra)
{
    QList<Colour> list;
    // Keeps the first place of a repeated colour, so an extra that equals an earlier entry adds no
    // cell. Negative values are dropped.
    const auto add = [&list](Colour c) {
        if (c >= 0 && !list.contains(c))
            list << c;
    };
    for (const Colour c : {makeColour(164, 235, 159), makeColour(44, 101, 19), makeColour(136, 212, 224),
                           makeColour(248, 255, 208)})
        add(c);
    // These and the fixed four make at most 11 entries, which leaves at least 5 of the 16 custom
    // colour slots in chooseMoreColour for extras.
    for (const Colour c : {state.border, state.court, state.third, state.fourth, state.offense.fill,
                           state.defense.fill, colours::Red})
        add(c);
    for (const Colour c : extra)
        add(c);
    return list;
}

QDialogButtonBox *appearanceButtons(QDialog *dialog, const std::function<void()> &defaults,
                                    const std::function<void()> &reset, const std::function<QString()> &helpTopic)
{
    // The dialog is the parent and owns the box, so the caller just places it in a layout.
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Default and Reset carry a role that neither accepts nor rejects, so pressing them leaves the
    // dialog open.
    QPushButton *defaultButton = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    defaultButton->setObjectName(QStringLiteral("default"));
    QPushButton *resetButton = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
    resetButton->setObjectName(QStringLiteral("reset"));
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(defaultButton, &QPushButton::clicked, dialog, defaults);
    QObject::connect(resetButton, &QPushButton::clicked, dialog, reset);
    // The topic function is copied into the lambda and called at the click, so the help can follow
    // the tab shown at that moment.
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { openHelpTopic(helpTopic()); });
    return buttons;
}

std::optional<Colour> chooseMoreColour(QWidget *parent, Colour start, const QList<Colour> &palette)
{
    // Custom colours belong to QColorDialog as a whole, not to one dialog, and there are 16 slots.
    // With a shorter palette the remaining slots keep what they held before.
    for (int i = 0; i < std::min<int>(16, int(palette.size())); ++i)
        QColorDialog::setCustomColor(i, toQColor(palette[i]));
    QColorDialog dialog(toQColor(start), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQRgb(dialog.selectedColor().rgb());
}

QPixmap swatchPixmap(QSize size, Colour colour)
{
    QPixmap pixmap(size);
    // A new QPixmap has undefined contents until it is filled.
    pixmap.fill(toQColor(colour));
    return pixmap;
}

} // namespace pitchlore
