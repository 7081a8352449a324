/*
 * Holds the rules behind the property dialogs as plain functions on element records. They pick the
 * dialog for a record, turn stored values into what the controls show and typed values back, and
 * fill a record with defaults. The same field changes its meaning with the kind of element: y2 is
 * a symbol's zoom, and for a text thickness is the font size and arrow the style bits.
 * propertiesDiffer then tells whether an edited copy still equals its original.
 */
#include "editor/propertyedit.h"

#include "store/elementtypes.h"
#include "store/settings.h"

#include <cmath>

namespace pitchlore {

namespace {

// Ignores case, unlike the exact comparisons with Type elsewhere in these functions.
bool oneOf(const QString &type, std::initializer_list<const char *> list)
{
    for (const char *s : list)
        if (type.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

PropertyDialog propertyDialogOf(const PartRow &element)
{
    if (isPlayerSymbol(element.Type) || isBall(element.Type))
        return PropertyDialog::Player;
    if (element.Type == QLatin1String("Text"))
        return PropertyDialog::Text;
    if (isLineEnd(element.Type))
        return PropertyDialog::Line;
    if (element.Type == QLatin1String("ppoly") || element.Type == QLatin1String("ellipse"))
        return PropertyDialog::Shape;
    return PropertyDialog::None;
}

QString DefaultNumberLabel(int n)
{
    static const char *const labels[] = {"Rf", "Cf", "Lf", "St", "Rw", "Rm", "Cm", "Lm", "Lw",
                                         "Dm", "Am", "Ab", "Rb", "Cb", "Lb", "Sw", "Gk"};
    if (n >= 1 && n <= 12)
        return QString::number(n);
    // Numbers 14 to 30 index the position names: 14 gives "Rf" and 30 gives "Gk". 13 and anything
    // outside both ranges gives an empty label.
    if (n >= 14 && n <= 30)
        return QString::fromLatin1(labels[n - 14]);
    return {};
}

Colour DefaultFillColour(const QString &type, const RenderState &appearance)
{
    if (oneOf(type, {"Otriangl", "Circlef", "Ochair", "Circle", "Osquare", "Opop"}))
        return appearance.offense.fill;
    if (oneOf(type, {"Triangle", "Triangf", "Dchair", "Dcircle", "Dsquare", "Dpop"}))
        return appearance.defense.fill;
    return 0;
}

QString numberBoxText(const PartRow &player)
{
    if (player.tekst.isEmpty())
        return DefaultNumberLabel(player.Graphicnr);
    if (player.tekst == QLatin1String("##"))
        return {};
    return player.tekst;
}

QString tekstFromNumberBox(const QString &typed, int graphicnr)
{
    if (typed.isEmpty())
        return QStringLiteral("##");
    // Typing the default label again stores an empty tekst, so the label goes on following the
    // number: "7" typed for number 7 is stored as empty.
    if (typed.compare(DefaultNumberLabel(graphicnr), Qt::CaseInsensitive) == 0)
        return {};
    return typed;
}

int zoomFromText(const QString &typed)
{
    bool ok = false;
    const int z = typed.trimmed().toInt(&ok);
    if (!ok)
        return 100;
    return std::clamp(z, 50, 150);
}

int openingZoom(int stored)
{
    return stored >= 50 && stored <= 150 ? stored : 100;
}

int rotationFromValue(int typed)
{
    // 725 becomes 365 and then 5, while 360 itself stays. Negative values pass through unchanged.
    while (typed > 360)
        typed -= 360;
    return typed;
}

int rotationFromClick(QPoint click)
{
    const int dx = click.x() - 80, dy = click.y() - 80;
    if (dx == 0 && dy == 0)
        return 90;
    // The arguments are swapped and y negated because screen y grows downwards and zero is
    // straight up. A click at (160, 80) gives 90; one at (0, 80) gives -90, which the next step
    // turns into 270.
    double deg = std::atan2(double(dx), double(-dy)) * 180.0 / M_PI;
    if (deg < 0)
        deg += 360.0;
    return int(std::lround(deg));
}

int facingArrowValue(bool facing, bool arrowHead)
{
    if (!facing)
        return 0;
    return arrowHead ? 2 : 3;
}

PlayerControls playerControls(const QString &type)
{
    PlayerControls c;
    if (oneOf(type, {"Circle", "Otriangl", "Ocross", "Triangle", "Osquare", "Dsquare", "Dcircle", "Ncross"})) {
        // The two cross types get the number and zoom controls but none that depend on a
        // direction.
        const bool cross = oneOf(type, {"Ocross", "Ncross"});
        c.number = true;
        c.zoom = true;
        c.onlyNumber = !cross;
        c.rotation = !cross;
        c.facingArrow = !cross;
    } else if (oneOf(type, {"Coach", "Triangf", "Circlef", "Cross", "Crossf"})) {
        c.zoom = true;
    } else if (oneOf(type, {"Ochair", "Dchair", "Opop", "Dpop", "Goal"})) {
        c.rotation = true;
        c.zoom = !oneOf(type, {"Goal"});
    }
    return c;
}

void playerDefaults(PartRow &e, const RenderState &appearance)
{
    e.rotation = 0;
    e.thickness = 0;
    e.arrow = 0;
    e.y2 = 100;
    e.color = DefaultFillColour(e.Type, appearance);
    e.color2 = -1;
    e.tekst.clear();
    e.transparent = 0;
}

int lineKindIndex(const QString &endType)
{
    // Must keep the same order as the list in lineKindCode, since each function is the inverse of
    // the other.
    static const char *const codes[] = {"ploop", "ppass", "pdribbel", "pscreen", "pshot", "pfast", "pback"};
    for (int i = 0; i < 7; ++i)
        if (endType == QLatin1String(codes[i]))
            return i + 1;
    return 0;
}

QString lineKindCode(int index)
{
    static const char *const codes[] = {"ploop", "ppass", "pdribbel", "pscreen", "pshot", "pfast", "pback"};
    return index >= 1 && index <= 7 ? QString::fromLatin1(codes[index - 1]) : QString();
}

void lineDefaults(PartRow &e)
{
    e.rotation = 0;
    e.thickness = 1;
    e.arrow = 0;
    e.color = colours::Black;
    e.color2 = -1;
    e.tekst.clear();
}

Colour tintColour(int red, int green, int blue)
{
    // Slider position 0 is the neutral 128, so the range -50 to 50 gives channels from 78 to 178.
    return makeColour(128 + red, 128 + green, 128 + blue);
}

int borderColour(int color2, bool on)
{
    // Zero cannot carry a sign, so it is replaced by -1 first. With 255 stored, off gives -255 and
    // on gives 255 again, which keeps the colour while the border is hidden.
    const int c = color2 == 0 ? -1 : color2;
    return on ? std::abs(c) : -std::abs(c);
}

void shapeDefaults(PartRow &e)
{
    e.rotation = 0;
    e.thickness = 0;
    e.arrow = 0;
    e.color = kShapeDefaultColour;
    e.tekst.clear();
    e.color2 = -1;
    e.level = level::Shape;
    e.transparent = 1;
    e.extra3 = QStringLiteral("1");
}

void shapeClear(PartRow &e)
{
    e.transparent = 1;
    e.thickness = e.rotation = e.arrow = 0;
    // Works on the existing color2, so clearing switches the border on but keeps its colour.
    e.color2 = borderColour(e.color2, true);
    e.color = tintColour(0, 0, 0);
}

QString trimTextEnd(QString text)
{
    while (!text.isEmpty()
           && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))))
        text.chop(1);
    return text;
}

int textStyleBits(bool bold, bool italic, bool underline, bool strikeOut)
{
    // Each style has its own bit, so bold with underline gives 1 + 4 = 5.
    return (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0) + (strikeOut ? 8 : 0);
}

void textFontDefaults(PartRow &e, const ParamDataSet &params)
{
    e.fontname = ReadParam(params, keys::Fname1).text;
    if (e.fontname.isEmpty())
        e.fontname = QStringLiteral("Arial");
    const int size = ReadParam(params, keys::Fsize).number;
    // A size of zero or below falls back to 10.
    e.thickness = size > 0 ? size : 10;
    e.arrow = textStyleBits(ReadParam(params, keys::Fbold).flag, ReadParam(params, keys::Fitalic).flag,
                            ReadParam(params, keys::Funder).flag, ReadParam(params, keys::Fstrike).flag);
    e.color = ReadParam(params, keys::Fcolor).number;
}

void textDefaults(PartRow &e, const ParamDataSet &params)
{
    textFontDefaults(e, params);
    e.transparent = 1;
    e.extra3 = QStringLiteral("1");
    e.extra4.clear();
    e.color2 = -1;
}

bool propertiesDiffer(const PartRow &a, const PartRow &b)
{
    // Position fields other than y2 are left out, so an element that was merely moved counts as
    // unchanged here.
    return a.tekst != b.tekst || a.color != b.color || a.color2 != b.color2 || a.rotation != b.rotation
        || a.y2 != b.y2 || a.thickness != b.thickness || a.arrow != b.arrow || a.fontname != b.fontname
        || a.Type != b.Type || a.tagnr != b.tagnr || a.level != b.level || a.transparent != b.transparent
        || a.extra3 != b.extra3 || a.extra4 != b.extra4;
}

} // namespace pitchlore
