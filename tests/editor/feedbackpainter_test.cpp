/*
 * Paints several kinds of editor feedback on a blank white image and judges them by how many
 * pixels stop being white and where these lie.
 */
#include "editor/feedbackpainter.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

QImage white()
{
    QImage image(369, 465, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Masks out the top byte, which carries no colour in RGB32. The area must lie inside the image,
// and QRect's right and bottom are the last pixels within it, hence <=.
int dark(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST(FeedbackPainterTest, MarksAreInvertedSquares)
{
    QImage image = white();
    EditorFeedback f;
    f.marks = {QRect(97, 97, 6, 6), QRect(0, 0, 6, 6)};
    paintFeedback(image, RenderState{}, f);
    EXPECT_EQ(dark(image, QRect(97, 97, 6, 6)), 36);
    // Two marks of 6 x 6 pixels make 72, so no other pixel has changed; the second mark sits right
    // in the image corner.
    EXPECT_EQ(dark(image, image.rect()), 72);
    EXPECT_EQ(image.pixel(97, 97) & 0xFFFFFF, 0u);
}

TEST(FeedbackPainterTest, EachKindOfFeedbackLeavesInkWhereItBelongs)
{
    EditorFeedback line;
    line.rubberLine = QLine(10, 10, 100, 10);
    EditorFeedback ellipse;
    ellipse.rubberEllipse = BoxCorners{{150, 150}, {100, 100}};
    EditorFeedback band;
    band.band = BoxCorners{{200, 200}, {250, 260}};
    EditorFeedback grey;
    grey.greyPolyline = {{10, 300}, {60, 300}, {60, 350}};
    grey.greyPolylineClosed = true;
    EditorFeedback pending;
    pending.pendingSegments = {{QStringLiteral("pass"), QLine(200, 50, 300, 50), true}};

    const std::pair<const EditorFeedback *, QRect> cases[] = {
        {&line, QRect(10, 9, 91, 3)},      {&ellipse, QRect(99, 99, 53, 53)}, {&band, QRect(199, 199, 53, 63)},
        {&grey, QRect(9, 299, 53, 53)},     {&pending, QRect(195, 40, 110, 20)},
    };
    for (const auto &[f, area] : cases) {
        QImage image = white();
        paintFeedback(image, RenderState{}, *f);
        const int inside = dark(image, area);
        EXPECT_GT(inside, 20) << area.x() << "," << area.y();
        // Equal counts for the whole image and the area mean that no ink fell outside it.
        EXPECT_EQ(dark(image, image.rect()), inside) << "ink outside " << area.x() << "," << area.y();
    }
}

} // namespace
