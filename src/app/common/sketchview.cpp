/*
 * Shows either a fixed image or a picture made by a renderer; setting one drops the other.
 * Rendering waits until current() is called for painting or by image(), and its result is kept
 * until the scale changes.
 */
#include "app/common/sketchview.h"

#include <QPainter>

namespace pitchlore {

SketchView::SketchView(QSize classic, QWidget *parent, bool growing)
    : SketchArea(classic, parent)
{
    if (!growing)
        setFixedSize(classic);
    // Qt no longer clears the background, so paintEvent() must fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SketchView::setRenderer(Renderer renderer)
{
    mRenderer = std::move(renderer);
    mImage = QImage();
    mRendered = QImage();
    // Scales are at least 1, so 0 forces a new rendering.
    mRenderedScale = 0;
    update();
}

void SketchView::setImage(const QImage &image)
{
    mRenderer = nullptr;
    mRendered = QImage();
    mImage = image;
    update();
}

void SketchView::scaleChanged()
{
    mRenderedScale = 0;
}

const QImage &SketchView::current() const
{
    if (!mRenderer)
        return mImage;
    const double scale = renderScale();
    if (mRenderedScale != scale) {
        mRendered = mRenderer(scale);
        mRendered.setDevicePixelRatio(devicePixelRatioF());
        mRenderedScale = scale;
    }
    return mRendered;
}

QImage SketchView::image() const
{
    QImage shown = current();
    // Changes only the copy; the cached picture keeps its ratio.
    shown.setDevicePixelRatio(1.0);
    return shown;
}

void SketchView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QImage &picture = current();
    const QRect target = pictureRect();
    if (picture.isNull()) {
        p.setPen(palette().mid().color());
        p.drawRect(target.adjusted(0, 0, -1, -1));
        return;
    }
    // Smoothing is needed only if pixels do not match: at ratio 2, a 400 x 300 target needs an 800
    // x 600 picture.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    picture.size() != target.size() * devicePixelRatioF());
    p.drawImage(target, picture);
}

} // namespace pitchlore
