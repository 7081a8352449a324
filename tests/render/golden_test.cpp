// Whole pictures without text, compared pixel for pixel with reviewed
// references in tests/data/render-golden. When a change of the drawing is
// intended, the test leaves the new picture beside the build for review; copy
// it over the reference once it looks right.
#include "render/field.h"
#include "render/sketch.h"

#include "common/testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Used both between cells and around the sheet, so seven cells of width w make a sheet of 7 * (w +
// 4) + 4 pixels.
constexpr int Gap = 4;

QImage grid(const std::vector<QImage> &cells, int columns)
{
    // The first cell sets the size for the whole sheet, so the list must not be empty and the
    // cells must be of equal size.
    const QSize cell = cells.front().size();
    // Division rounded up: 14 cells in 7 columns give 20 / 7 = 2 rows, and 30 cells in 6 columns
    // give 35 / 6 = 5.
    const int rows = int((cells.size() + columns - 1) / columns);
    QImage sheet(columns * (cell.width() + Gap) + Gap, rows * (cell.height() + Gap) + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    Canvas canvas(sheet);
    for (std::size_t i = 0; i < cells.size(); ++i)
        canvas.draw(Gap + int(i % columns) * (cell.width() + Gap), Gap + int(i / columns) * (cell.height() + Gap),
                    cells[i]);
    return sheet;
}

// The fourteen templates with an opaque and a tinted shape on each.
QImage fieldSheet(double s)
{
    std::vector<QImage> cells;
    for (int f = 0; f <= 13; ++f) {
        PartsDataSet parts;
        PartRow court;
        court.Drawingnr = 1;
        court.Partnr = 1;
        court.Type = "Court";
        court.Graphicnr = f;
        parts.insert(court);
        PartRow ellipse = court;
        ellipse.Partnr = 2;
        ellipse.Type = "ellipse";
        ellipse.Graphicnr = 0;
        ellipse.x1 = 240;
        ellipse.y1 = 180;
        ellipse.x2 = 340;
        ellipse.y2 = 240;
        ellipse.extra4 = "16744576"; // light blue
        ellipse.color2 = 0x000080;
        ellipse.extra3 = "2";
        parts.insert(ellipse);
        // The corners form one polygon over four records; the last, of type "ppoly", closes it.
        const int corners[4][2] = {{30, 250}, {150, 260}, {120, 330}, {20, 320}};
        for (int i = 0; i < 4; ++i) {
            PartRow p = court;
            p.Partnr = 3 + i;
            p.Graphicnr = 0;
            p.Type = i == 3 ? "ppoly" : "poly";
            p.x1 = std::int16_t(corners[i][0]);
            p.y1 = std::int16_t(corners[i][1]);
            p.transparent = 1;
            p.color = 0x4080FF;
            p.color2 = -1;
            parts.insert(p);
        }
        // A fresh state for each template, because drawing a field can switch the state to
        // monochrome and would then gray the templates after it.
        RenderState state;
        QImage image = newSketchImage(s);
        Canvas canvas(image);
        drawField(canvas, state, parts, f, 1, s);
        cells.push_back(image);
    }
    return grid(cells, 7);
}

// Every drawn line type, straight and curved, with and without heads, in both
// directions, through the sketch composition.
QImage lineSheet(double s)
{
    std::vector<QImage> cells;
    const char *types[] = {"loop", "pass", "dribbel", "screen", "shot"};
    for (const char *type : types) {
        // Variants 0 and 1 are one straight piece with and without a head, 2 is a blue zigzag of
        // straight pieces, 3 and 4 are the curve with and without a head, and 5 is the curve
        // mirrored at thickness 2.
        for (int variant = 0; variant < 6; ++variant) {
            const bool single = variant < 2;
            QList<QPoint> points = single ? QList<QPoint>{{10, 55}, {115, 15}}
                                          : QList<QPoint>{{10, 55}, {45, 15}, {80, 55}, {115, 15}};
            // Mirroring about x = 62.5 swaps 10 with 115 and 45 with 80, so the line runs right to
            // left within the same cell.
            if (variant == 5) {
                for (QPoint &p : points)
                    p.setX(125 - p.x());
            }
            PartsDataSet parts;
            PartRow style;
            style.Drawingnr = 1;
            style.Partnr = 1;
            style.rotation = variant >= 3 ? 1 : 0;
            style.arrow = variant == 1 || variant == 4 ? 1 : 0;
            style.color = variant == 2 ? colours::Blue : colours::Black;
            style.thickness = variant == 5 ? 2 : 1;
            appendLineChain(parts, style, type, points);
            RenderState state;
            QImage image(qRound(130 * s), qRound(70 * s), QImage::Format_RGB32);
            image.fill(Qt::white);
            Canvas canvas(image);
            drawDrawing(canvas, state, parts, 1, s, DrawOrder::Stored);
            cells.push_back(image);
        }
    }
    // Five types of six variants fill the sheet with one type in each row.
    return grid(cells, 6);
}

void expectGolden(const QImage &actual, const QString &name)
{
    const QString reference = test::dataPath("render-golden/" + name);
    // The conversion gives both pictures the same format. A reference that cannot be read stays a
    // null image of size 0 x 0, which fails the size test below and so still gets the new picture
    // written out.
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    if (expected.size() == actual.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += (actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
    }
    // The sizes are tested again because pictures of different size are never compared, which
    // leaves the count at 0.
    if (expected.size() != actual.size() || differing > 0) {
        const QString out = QDir::current().filePath("golden-actual-" + name);
        actual.save(out);
        // A non-fatal failure, so the remaining scales of the test are still compared and their
        // pictures saved in the same run.
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ (sizes "
                      << expected.width() << "x" << expected.height() << " and " << actual.width() << "x"
                      << actual.height() << "); the new picture is " << out.toStdString();
    }
}

} // namespace

TEST(GoldenPictures, Fields)
{
    expectGolden(fieldSheet(0.75), "fields-0.75.png");
    expectGolden(fieldSheet(1), "fields-1.png");
    expectGolden(fieldSheet(2), "fields-2.png");
}

TEST(GoldenPictures, Lines)
{
    expectGolden(lineSheet(1), "lines-1.png");
    expectGolden(lineSheet(2), "lines-2.png");
}
