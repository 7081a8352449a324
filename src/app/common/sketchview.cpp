#include "app/common/sketchview.h"

#include <QPainter>

namespace pitchlore {

SketchView::SketchView(QSize size, QWidget *parent)
    : QWidget(parent)
    , mSize(size)
{
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SketchView::setImage(const QImage &image)
{
    mImage = image;
    update();
}

void SketchView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (mImage.isNull()) {
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, mImage.size() != size());
    p.drawImage(rect(), mImage);
}

} // namespace pitchlore
