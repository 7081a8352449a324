/*
 * Paints a striped soccer field with a title band across it, at whatever size is asked for.
 * Positions and shapes are fractions of that size, and the layers go from back to front: grass,
 * stripes, markings, band, text.
 */
#include "app/window/brandpicture.h"

#include <QPainter>

namespace pitchlore {

QPixmap brandPicture(QSize size, bool withVersion)
{
    QPixmap pixmap(size);
    const QColor grass(63, 140, 62);
    const QColor stripe(71, 152, 69);
    pixmap.fill(grass);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    // A width of 300 gives stripes 31 wide, repeating every 62. The added 1 keeps the step above
    // zero for pictures narrower than 10 pixels, where the loop would otherwise never end.
    for (int x = 0; x < w; x += 2 * (w / 10 + 1))
        p.fillRect(x, 0, w / 10 + 1, h, stripe);

    const QRectF field(w * 0.06, h * 0.08, w * 0.88, h * 0.84);
    p.setPen(QPen(QColor(235, 245, 235), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field);
    p.drawLine(QPointF(field.center().x(), field.top()), QPointF(field.center().x(), field.bottom()));
    const qreal r = field.height() * 0.18;
    p.drawEllipse(field.center(), r, r);
    const qreal boxH = field.height() * 0.5;
    const qreal boxW = field.width() * 0.12;
    p.drawRect(QRectF(field.left(), field.center().y() - boxH / 2, boxW, boxH));
    p.drawRect(QRectF(field.right() - boxW, field.center().y() - boxH / 2, boxW, boxH));

    QFont title = p.font();
    title.setBold(true);
    // A height of 300 gives 37 pixels; below 96 the minimum of 12 applies.
    title.setPixelSize(qMax(12, h / 8));
    p.setFont(title);
    const QRectF band(0, h * 0.30, w, h * 0.28);
    // The band is translucent, so the markings show through behind the title.
    p.fillRect(band, QColor(20, 60, 25, 190));
    p.setPen(Qt::white);
    // With a version line, the title is centred in the upper 65% of the band and the version in
    // the lower 45%; otherwise the title has the whole band.
    p.drawText(band.adjusted(0, 0, 0, withVersion ? -band.height() * 0.35 : 0), Qt::AlignCenter,
               QStringLiteral("Soccer Pitchlore"));
    if (withVersion) {
        QFont small = title;
        small.setBold(false);
        small.setPixelSize(qMax(10, h / 18));
        p.setFont(small);
        p.drawText(band.adjusted(0, band.height() * 0.55, 0, 0), Qt::AlignCenter, QStringLiteral("Version 010"));
    }
    return pixmap;
}

} // namespace pitchlore
