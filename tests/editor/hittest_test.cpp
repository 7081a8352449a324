/*
 * Checks which element a pointer position or a rectangle picks, using records placed through the
 * fixture. The cases cover the nearest element by its reference point, whether a point is inside
 * an element, its handles, and selection by rectangle. Lines are stored as one or more records,
 * and a lookup answers for the whole line through its end record. The text cases also compare the
 * measured size with what the renderer paints.
 */
#include "editor/hittest.h"

#include "editorfixture.h"
#include "render/colour.h"
#include "render/renderstate.h"
#include "render/symbols.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

class HitTest : public EditorFixture
{
protected:
    std::optional<PartRow> nearest(int x, int y) const { return NearestElement(t.PartsDataSet, drawing, x, y); }

    // add() sets no text, so the row is read back, completed and written again. For a text record
    // thickness carries the font size and arrow the style.
    int text(int x, int y, const QString &tekst, int size = 10, int style = 0)
    {
        const int p = add(QStringLiteral("Text"), x, y);
        PartRow r = part(p);
        r.tekst = tekst;
        r.fontname = QStringLiteral("Arial");
        r.thickness = size;
        r.arrow = style;
        UpdatePart(t.PartsDataSet, drawing, p, r);
        return p;
    }
};

TEST_F(HitTest, NothingToFindWithoutElementsOrOutOfReach)
{
    EXPECT_FALSE(nearest(100, 100).has_value()); // only the field
    add(QStringLiteral("circle"), 0, 0);
    EXPECT_FALSE(nearest(369, 465).has_value());
    EXPECT_TRUE(nearest(200, 200).has_value());
}

TEST_F(HitTest, NearestByReferencePointEarlierRecordWinsTies)
{
    const int player = add(QStringLiteral("circle"), 180, 180);
    const int ball = add(QStringLiteral("ball"), 185, 185);
    EXPECT_EQ(nearest(200, 200)->Partnr, ball);
    // At (190, 190) the stored corner of the ball is nearer, (185, 185) against (180, 180), yet
    // the player wins: distance is measured to a point inside the symbol.
    EXPECT_EQ(nearest(190, 190)->Partnr, player);

    const int twin = add(QStringLiteral("triangle"), 180, 180);
    EXPECT_NE(twin, player);
    EXPECT_EQ(nearest(191, 191)->Partnr, player);
}

TEST_F(HitTest, ChainsResolveToTheirEndRecord)
{
    const int end = chain(QStringLiteral("pass"), {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    add(QStringLiteral("circle"), 300, 400);
    const auto found = nearest(100, 50); // the middle segment's midpoint
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Partnr, end);
    EXPECT_EQ(found->Type, QStringLiteral("ppass"));

    // A polygon is one candidate at the mean of its points.
    const int poly = chain(QStringLiteral("poly"), {{200, 200}, {260, 200}, {260, 260}, {200, 260}, {200, 200}});
    EXPECT_EQ(nearest(230, 230)->Partnr, poly);
    EXPECT_EQ(nearest(201, 201)->Partnr, poly);
}

TEST_F(HitTest, InsideSymbolsAndBalls)
{
    const PartRow player = part(add(QStringLiteral("circle"), 100, 100));
    const PartRow ball = part(add(QStringLiteral("ballf"), 100, 100));
    // The player reaches 21 pixels past its stored corner. The ball's area is smaller and starts
    // away from the corner: 107 and 114 are inside, 106 is not.
    struct Case
    {
        const PartRow *element;
        int x, y;
        bool inside;
    } cases[] = {
        {&player, 100, 100, true}, {&player, 121, 121, true}, {&player, 122, 121, false},
        {&ball, 107, 107, true},   {&ball, 114, 114, true},   {&ball, 106, 110, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InsideElement(t.PartsDataSet, *c.element, c.x, c.y), c.inside) << c.element->Type.toStdString()
                                                                                  << " " << c.x << "," << c.y;
}

TEST_F(HitTest, InsideTextEllipseAndLineBox)
{
    const PartRow txt = part(text(50, 50, QStringLiteral("Keep wide")));
    const QSize ext = TextExtent(txt);
    ASSERT_GT(ext.width(), 10);
    ASSERT_GT(ext.height(), 5);
    // The left edge itself is outside and so is x1 + width. The ellipse below has the same
    // exclusive edge, where 150 misses and 151 hits.
    EXPECT_FALSE(InsideElement(t.PartsDataSet, txt, 50, 55));
    EXPECT_TRUE(InsideElement(t.PartsDataSet, txt, 51, 55));
    EXPECT_TRUE(InsideElement(t.PartsDataSet, txt, 50 + ext.width() - 1, 50 + ext.height() - 1));
    EXPECT_FALSE(InsideElement(t.PartsDataSet, txt, 50 + ext.width(), 55));

    const PartRow ellipse = part(add(QStringLiteral("ellipse"), 200, 200, 150, 150)); // corners in either order
    EXPECT_TRUE(InsideElement(t.PartsDataSet, ellipse, 151, 199));
    EXPECT_FALSE(InsideElement(t.PartsDataSet, ellipse, 150, 170));

    const PartRow line = part(chain(QStringLiteral("pass"), {{10, 300}, {60, 350}}));
    EXPECT_TRUE(InsideElement(t.PartsDataSet, line, 8, 352)); // the box, not the stroke
    // The box is a little wider than the line: x 8 is two pixels left of the start and still hits,
    // 7 does not.
    EXPECT_FALSE(InsideElement(t.PartsDataSet, line, 7, 320));
}

TEST_F(HitTest, TextExtentFollowsLinesAndFont)
{
    const PartRow one = part(text(0, 0, QStringLiteral("ab")));
    const PartRow two = part(text(0, 0, QStringLiteral("ab\r\nabcdef")));
    const PartRow trailing = part(text(0, 0, QStringLiteral("ab\r\n")));
    const PartRow big = part(text(0, 0, QStringLiteral("ab"), 20));
    EXPECT_EQ(TextExtent(two).height(), 2 * TextExtent(one).height());
    EXPECT_GT(TextExtent(two).width(), TextExtent(one).width());
    // A line break at the end opens an empty second line, which counts towards the height.
    EXPECT_EQ(TextExtent(trailing).height(), 2 * TextExtent(one).height());
    EXPECT_GT(TextExtent(big).height(), TextExtent(one).height());
    // A 10-point line: 13 pixels of font height, a step of round(14.3).
    EXPECT_EQ(TextExtent(one).height(), 14);
}

TEST_F(HitTest, TextExtentIsTheBoxTheRendererPaints)
{
    const int p = text(100, 100, QStringLiteral("Overlap\r\nzone"), 12, 1);
    PartRow r = part(p);
    r.transparent = 0;
    // Red sits in the low byte of the stored colour but in the high byte of an image pixel, hence
    // the search for 0xFF0000 below.
    r.extra4 = QString::number(0x0000FF); // a red background
    UpdatePart(t.PartsDataSet, drawing, p, r);
    r = part(p);

    QImage image(369, 465, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);
    RenderState state;
    drawElement(canvas, state, r, false, 1);
    // The background spans x1 - 3 up to x1 + w + 3 and y1 - 3 up to y1 + h + 3.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    // Grows the limits around the red pixels. The start values lie outside the image, so without
    // any red the checks below fail.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const QSize ext = TextExtent(r);
    EXPECT_EQ(left, 97);
    EXPECT_EQ(top, 97);
    EXPECT_EQ(right, 100 + ext.width() + 3);
    EXPECT_EQ(bottom, 100 + ext.height() + 3);
}

TEST_F(HitTest, HandlesRunFromTheLastPointBack)
{
    const PartRow line = part(chain(QStringLiteral("dribbel"), {{10, 10}, {20, 30}, {40, 50}}));
    EXPECT_EQ(ElementHandles(t.PartsDataSet, line), (QList<QPoint>{{40, 50}, {20, 30}, {10, 10}}));

    const PartRow poly = part(chain(QStringLiteral("poly"), {{100, 100}, {150, 100}, {150, 150}, {100, 100}}));
    const QList<QPoint> h = ElementHandles(t.PartsDataSet, poly);
    // The list starts at the end point, so index 0 is the last point drawn. A closed polygon has
    // its shared point twice, as 0 and 3.
    EXPECT_EQ(h, (QList<QPoint>{{100, 100}, {150, 150}, {150, 100}, {100, 100}}));
    EXPECT_EQ(HandleAt(h, 102, 98), 3); // the first point is found as the last handle
    // A handle catches up to 3 pixels away in x and y: 153 still hits (150, 100), 154 does not.
    EXPECT_EQ(HandleAt(h, 153, 103), 2);
    EXPECT_EQ(HandleAt(h, 154, 100), -1);

    const PartRow ellipse = part(add(QStringLiteral("ellipse"), 80, 90, 20, 10));
    // The corners were given in reverse; the handles come sorted as top left, top right, bottom
    // left and bottom right.
    EXPECT_EQ(ElementHandles(t.PartsDataSet, ellipse), (QList<QPoint>{{20, 10}, {80, 10}, {20, 90}, {80, 90}}));
}

TEST_F(HitTest, OverHandleOnlyWithOneSelectedShape)
{
    const int line = chain(QStringLiteral("pass"), {{10, 10}, {40, 50}});
    const int e = add(QStringLiteral("ellipse"), 100, 100, 200, 150);
    const int player = add(QStringLiteral("circle"), 300, 300);
    select(line);
    EXPECT_TRUE(OverHandle(t.PartsDataSet, drawing, 43, 47));
    EXPECT_FALSE(OverHandle(t.PartsDataSet, drawing, 44, 47));
    select(player);
    // (40, 50) is the line's own end, but with the player selected as well no handle answers.
    EXPECT_FALSE(OverHandle(t.PartsDataSet, drawing, 40, 50));
    SetSelected(t.PartsDataSet, drawing, line, 0);
    SetSelected(t.PartsDataSet, drawing, player, 0);
    select(e);
    EXPECT_TRUE(OverHandle(t.PartsDataSet, drawing, 100, 150)); // the corners that are not stored
    EXPECT_TRUE(OverHandle(t.PartsDataSet, drawing, 200, 100));
    EXPECT_FALSE(OverHandle(t.PartsDataSet, drawing, 150, 125));
}

TEST_F(HitTest, InRectangleNeedsTheWholeElement)
{
    const PartRow player = part(add(QStringLiteral("circle"), 100, 100));
    const PartRow ball = part(add(QStringLiteral("ball"), 100, 100));
    const PartRow line = part(chain(QStringLiteral("pass"), {{50, 50}, {100, 10}, {150, 50}}));
    const QPoint a(40, 40);
    // The player needs its full extent up to 121 within the rectangle, the ball up to 111; a
    // rectangle edge on that value is enough.
    EXPECT_TRUE(InRectangle(t.PartsDataSet, player, a, {121, 121}));
    EXPECT_FALSE(InRectangle(t.PartsDataSet, player, a, {120, 121}));
    EXPECT_TRUE(InRectangle(t.PartsDataSet, ball, {111, 111}, a)); // corners in any order
    EXPECT_FALSE(InRectangle(t.PartsDataSet, ball, {110, 111}, a));
    // The ends are inside, the bend at y 10 is not.
    EXPECT_FALSE(InRectangle(t.PartsDataSet, line, a, {160, 60}));
    EXPECT_TRUE(InRectangle(t.PartsDataSet, line, {40, 10}, {160, 60}));
    // An inner segment is not picked by itself, even by a rectangle over the whole sketch; the end
    // record stands for the line.
    EXPECT_FALSE(InRectangle(t.PartsDataSet, part(line.Partnr - 1), {0, 0}, {369, 465}));
}

} // namespace
