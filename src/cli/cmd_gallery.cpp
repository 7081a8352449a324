// pitchlore-cli gallery -o DIR: contact sheets of every field, symbol and line
// for looking over the renderer.
#include "cli/command.h"
#include "cli/storedappearance.h"
#include "render/appearance.h"
#include "render/field.h"
#include "render/rounding.h"
#include "render/sketch.h"
#include "render/symbols.h"
#include "store/safefile.h"
#include "store/startup.h"

#include <QDir>
#include <QImageWriter>
#include <QBuffer>

#include <functional>

namespace pitchlore::cli {
namespace {

// Draws contact sheets with the program's own drawing functions and saves them as PNG files.
// runGallery pairs each file name with a function that makes the sheet, and calls it only when
// that file's turn comes. fieldSheet, symbolSheet and lineSheet work alike: each cell is painted
// into an image of its own, with a fresh copy of the stored appearance, and is then put into the
// grid of a Sheet. Fetching the sheet's image ends the drawing on it. The first error stops the
// run, and the files written before it remain.
constexpr int LabelHeight = 18;
// Space in pixels between cells, and also around the whole grid.
constexpr int Gap = 6;

// A grid of equally sized cells with a caption over each column and one at
// the start of each row.
class Sheet
{
public:
    // Each column and row takes a cell and one gap, plus a closing gap at the far edge. The line
    // sheet at scale 1 has 6 by 7 cells of 130 by 70 and a label width of 60, so it is 60 + 6 *
    // 136 + 6 = 882 wide and 18 + 7 * 76 + 6 = 556 high.
    Sheet(int columns, int rows, QSize cell, int rowLabelWidth)
        : mCell(cell)
        , mRowLabel(rowLabelWidth)
        , mImage(rowLabelWidth + columns * (cell.width() + Gap) + Gap,
                 LabelHeight + rows * (cell.height() + Gap) + Gap, QImage::Format_RGB32)
    {
        mImage.fill(QColor(236, 236, 236));
        mCanvas = std::make_unique<Canvas>(mImage);
        mCanvas->setFont(QStringLiteral("Arial"), 8);
        mCanvas->setBrushStyle(Canvas::BrushStyle::Clear);
    }

    void columnLabel(int column, const QString &text)
    {
        mCanvas->textOut(cellOrigin(column, 0).x(), 2, text);
    }
    void rowLabel(int row, const QString &text)
    {
        mCanvas->textOut(4, cellOrigin(0, row).y() + mCell.height() / 2 - 7, text);
    }
    void put(int column, int row, const QImage &cell)
    {
        const QPoint at = cellOrigin(column, row);
        mCanvas->draw(at.x(), at.y(), cell);
    }
    // Destroys the canvas first, so that nothing is still drawing on the image when it is handed
    // out. After this the label functions and put() must not be called, as they would use an empty
    // pointer. The reference points into the sheet; callers return it as a QImage by value, which
    // outlives the sheet.
    QImage &image()
    {
        mCanvas.reset();
        return mImage;
    }

private:
    QPoint cellOrigin(int column, int row) const
    {
        // Top left corner of a cell. On the line sheet at scale 1, column 1 of row 2 starts at x =
        // 60 + 6 + 136 = 202 and y = 18 + 6 + 2 * 76 = 176.
        return QPoint(mRowLabel + Gap + column * (mCell.width() + Gap), LabelHeight + Gap + row * (mCell.height() + Gap));
    }

    QSize mCell;
    int mRowLabel;
    QImage mImage;
    std::unique_ptr<Canvas> mCanvas;
};

// At most four significant digits and no trailing zeros: 0.437 stays "0.437" and 1.0 becomes "1",
// which also gives file names such as fields-1.png.
QString scaleText(double s)
{
    return QString::number(s, 'g', 4);
}

// ---------------------------------------------------------------------------
// Fields: every template at one scale, seven to a row.

QImage fieldSheet(const RenderState &appearance, double s)
{
    const QSize size = sketchImageSize(s);
    Sheet sheet(7, 2, size, 0);
    for (int f = 0; f <= 13; ++f) {
        // A new copy for each template, so a change made to the state while drawing one cannot
        // reach the next.
        RenderState state = appearance;
        PartsDataSet parts;
        PartRow court;
        court.Drawingnr = 1;
        court.Partnr = 1;
        court.Type = QStringLiteral("Court");
        court.Graphicnr = f;
        parts.insert(court);
        QImage image = newSketchImage(s);
        {
            // The canvas lives only in this block, so the drawing is finished before the image is
            // copied onto the sheet.
            Canvas canvas(image);
            drawField(canvas, state, parts, f, 1, s);
        }
        // Templates 0 to 6 fill the first row and 7 to 13 the second; template 9 lands in column 2
        // of row 1.
        sheet.put(f % 7, f / 7, image);
        // Captions stand only above the first row, so each one names both templates of its column.
        if (f < 7)
            sheet.columnLabel(f, QStringLiteral("fields %1 and %2 at scale %3").arg(f).arg(f + 7).arg(scaleText(s)));
    }
    return sheet.image();
}

// ---------------------------------------------------------------------------
// Symbols: every type with the numbers, a label, and the variants.

struct SymbolColumn
{
    QString caption;
    // Runs after the defaults of a cell are set, so a column states only what it changes. faded is
    // passed on to drawElement, and mono goes into the render state.
    std::function<void(PartRow &, bool &faded, bool &mono)> apply;
};

QImage symbolSheet(const RenderState &appearance, double s)
{
    const QStringList types{"circle", "dcircle", "circlef", "otriangl", "triangle", "triangf", "osquare",
                            "dsquare", "ocross",  "ncross",  "cross",    "crossf",   "ochair",  "dchair",
                            "opop",    "dpop",    "ball",    "ballf",    "coach",    "goal",    "rack",
                            "pylon",   "text"};
    auto number = [](int n) {
        return [n](PartRow &e, bool &, bool &) {
            // For a pylon the number is folded into 1 to 3: 7 gives 1, 12 gives 3 and 13 gives 1
            // again. Other types take it unchanged.
            e.Graphicnr = e.Type == QLatin1String("pylon") ? (n - 1) % 3 + 1 : n;
        };
    };
    const std::vector<SymbolColumn> columns{
        {"1", number(1)},
        {"7", number(7)},
        {"12", number(12)},
        {"13", number(13)},
        {"22", number(22)},
        {"31", number(31)},
        {"label Ab", [](PartRow &e, bool &, bool &) { e.tekst = QStringLiteral("Ab"); }},
        {"plain ##", [](PartRow &e, bool &, bool &) { e.tekst = QStringLiteral("##"); }},
        {"faded", [](PartRow &, bool &faded, bool &) { faded = true; }},
        {"monochrome", [](PartRow &, bool &, bool &mono) { mono = true; }},
        {"rotated 45", [](PartRow &e, bool &, bool &) { e.rotation = 45; }},
        {"rotated 120", [](PartRow &e, bool &, bool &) { e.rotation = 120; }},
        {"arrow 2 at 60", [](PartRow &e, bool &, bool &) {
             e.rotation = 60;
             e.arrow = 2;
         }},
        {"zoom 140", [](PartRow &e, bool &, bool &) { e.y2 = 140; }},
    };
    // Each cell shows the symbol in a window of at least 44 units (and wide
    // enough for its caption), its box in the middle.
    const int side = std::max(roundHalfEven(44 * s), 72);
    const QSize cell(side, side);
    // In unscaled units, since drawElement applies the scale itself. At scale 1 this is (72 - 21)
    // / 2 = 25.5, rounded to 26; at scale 2 it is (44 - 21) / 2 = 11.5, rounded to 12.
    const int corner = roundHalfEven((side / s - 21) / 2);
    Sheet sheet(int(columns.size()), int(types.size()), cell, 70);
    for (std::size_t c = 0; c < columns.size(); ++c)
        sheet.columnLabel(int(c), columns[c].caption);
    for (int row = 0; row < types.size(); ++row) {
        sheet.rowLabel(row, types[row]);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            PartRow e;
            e.Drawingnr = 1;
            e.Partnr = 1;
            e.Type = types[row];
            e.x1 = e.y1 = std::int16_t(corner);
            e.Graphicnr = 7;
            if (e.Type == QLatin1String("pylon"))
                e.Graphicnr = 1;
            if (e.Type == QLatin1String("text")) {
                e.tekst = QStringLiteral("Text\r\nline 2");
                e.fontname = QStringLiteral("Arial");
                e.thickness = 9;
                e.extra4 = QString::number(colours::White);
                e.x1 = std::int16_t(corner - 5);
            }
            bool faded = false;
            bool mono = false;
            // Has to follow the defaults above, which would otherwise overwrite the column's
            // number or label.
            columns[c].apply(e, faded, mono);
            // The label columns replace the two-line default text. Without a line break it must be
            // theirs, and it is lengthened to "Text Ab" or "Text ##".
            if (e.Type == QLatin1String("text") && !e.tekst.contains('\n'))
                e.tekst = QStringLiteral("Text ") + e.tekst;
            RenderState state = appearance;
            state.monochrome = mono;
            QImage image(cell, QImage::Format_RGB32);
            // Monochrome cells get a white ground in place of the court colour.
            image.fill(toQColor(mono ? colours::White : state.court));
            {
                Canvas canvas(image);
                // Follows the scale but never drops below one pixel.
                canvas.setPenWidth(std::max(1, roundHalfEven(s)));
                drawElement(canvas, state, e, faded, s);
            }
            sheet.put(int(c), row, image);
        }
    }
    return sheet.image();
}

// ---------------------------------------------------------------------------
// Lines: every type straight and curved, with and without a head, drawn
// through the sketch composition (so chains are grouped as in a play).

QImage lineSheet(const RenderState &appearance, double s)
{
    const QStringList types{"loop", "pass", "dribbel", "screen", "shot", "back", "fast"};
    struct Variant
    {
        QString caption;
        int segments;
        // Copied to the rotation of the line's parts, where 0 makes it straight and 1 curved.
        int rotation;
        // Copied to the arrow of the line's parts; 0 draws a head and 1 leaves it out.
        int arrow;
        Colour colour;
    };
    const std::vector<Variant> variants{
        {"straight, head", 1, 0, 0, colours::Black},
        {"straight, no head", 1, 0, 1, colours::Black},
        {"3 straight pieces, head", 3, 0, 0, colours::Blue},
        {"curved, head", 3, 1, 0, colours::Black},
        {"curved, no head", 3, 1, 1, colours::Black},
        {"curved back left, head", 3, 1, 0, colours::Red},
    };
    // Cell size before scaling. The points below lie between 10 and 115 across and 15 and 55 down,
    // which leaves a margin for heads and curves.
    const int unitsW = 130, unitsH = 70;
    const QSize cell(roundHalfEven(unitsW * s), roundHalfEven(unitsH * s));
    Sheet sheet(int(variants.size()), int(types.size()), cell, 60);
    for (std::size_t c = 0; c < variants.size(); ++c)
        sheet.columnLabel(int(c), variants[c].caption);
    for (int row = 0; row < types.size(); ++row) {
        sheet.rowLabel(row, types[row]);
        for (std::size_t c = 0; c < variants.size(); ++c) {
            const Variant &v = variants[c];
            // A zigzag through the cell; the last variant runs right to left.
            QList<QPoint> points;
            // A chain has one point more than it has segments: two points here, four for the
            // three-piece variants.
            if (v.segments == 1)
                points = {{10, 55}, {115, 15}};
            else
                points = {{10, 55}, {45, 15}, {80, 55}, {115, 15}};
            // Mirrors the points across the cell: 10 becomes 115 and 45 becomes 80. The horizontal
            // range stays the same, so the line still fits.
            if (c + 1 == variants.size()) {
                for (QPoint &p : points)
                    p.setX(125 - p.x());
            }
            PartsDataSet parts;
            PartRow style;
            style.Drawingnr = 1;
            style.Partnr = 1;
            style.rotation = v.rotation;
            style.arrow = v.arrow;
            style.color = v.colour;
            style.thickness = 1;
            // Adds the chain to drawing 1, the number set in style, which is also the drawing that
            // drawDrawing is asked for below.
            appendLineChain(parts, style, types[row], points);
            RenderState state = appearance;
            QImage image(cell, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                Canvas canvas(image);
                drawDrawing(canvas, state, parts, 1, s, DrawOrder::Stored);
            }
            sheet.put(int(c), row, image);
        }
    }
    return sheet.image();
}

// Encodes the picture in memory first, so a failed encoding never touches the file. On false,
// *error holds the reason; it is not written on success, and the pointer must not be null.
bool writePng(const QString &path, const QImage &image, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
        return false;
    }
    if (const Status s = saveFileSafely(path, bytes); !s) {
        *error = s.message();
        return false;
    }
    return true;
}

int runGallery(const QStringList &args)
{
    QString dir;
    // A second -o is refused as well, because dir is then no longer empty.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o") && i + 1 < args.size() && dir.isEmpty())
            dir = args[++i];
        else
            return usageError(QStringLiteral("gallery: unexpected argument '%1'").arg(args[i]));
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("gallery: -o DIR is required"));
    // Creates missing parent folders too and succeeds if the folder already exists.
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create the folder %1").arg(dir));

    const RenderState appearance = storedAppearance();

    struct Output
    {
        QString name;
        std::function<QImage()> make;
    };
    std::vector<Output> outputs;
    // The functions capture by value, since they run only after this loop, when s is gone. The two
    // loops together give eight files.
    for (double s : {0.437, 0.75, 1.0, 2.0})
        outputs.push_back({QStringLiteral("fields-%1.png").arg(scaleText(s)), [=] { return fieldSheet(appearance, s); }});
    for (double s : {1.0, 2.0}) {
        outputs.push_back({QStringLiteral("symbols-%1.png").arg(scaleText(s)), [=] { return symbolSheet(appearance, s); }});
        outputs.push_back({QStringLiteral("lines-%1.png").arg(scaleText(s)), [=] { return lineSheet(appearance, s); }});
    }
    for (const Output &o : outputs) {
        const QString path = QDir(dir).filePath(o.name);
        QString error;
        if (!writePng(path, o.make(), &error))
            return fail(error);
        // Printed after the file is saved, so each line of output names a file that was written.
        out(path);
    }
    return Ok;
}

const bool registered = registerCommand({
    "gallery",
    "gallery -o DIR",
    "Write contact sheets of every field template (scales 0.437, 0.75, 1, 2), every symbol (numbers, label, "
    "faded, monochrome, rotated) and every line type (straight and curved, with and without heads) as PNG "
    "files into DIR, one path per line.",
    runGallery,
});

} // namespace
} // namespace pitchlore::cli
