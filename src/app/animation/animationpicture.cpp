/*
 * Keeps the shown frame in mImage and draws pen strokes straight into it. An allowed left press
 * sets mDrawing and mLast, each move adds a line from mLast, and the release ends the stroke.
 * Mouse events outside a stroke are ignored, so Qt offers them to the parent window.
 */
#include "app/animation/animationpicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace pitchlore {

AnimationPicture::AnimationPicture(QWidget *parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent() has to cover the whole exposed area
    // itself, with or without an image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnimationPicture::setImage(const QImage &image)
{
    mImage = image;
    mDrawing = false;
    if (size() != image.size())
        resize(image.size());
    update();
}

void AnimationPicture::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (mImage.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.drawImage(event->rect(), mImage, event->rect());
}

void AnimationPicture::mousePressEvent(QMouseEvent *event)
{
    // Anything but a stroke belongs to the window (the right button moves
    // the control panel there).
    if (event->button() != Qt::LeftButton || mImage.isNull() || !(mAllowed && mAllowed())) {
        event->ignore();
        return;
    }
    mDrawing = true;
    mLast = event->position().toPoint();
    strokeTo(mLast);
}

void AnimationPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDrawing) {
        event->ignore();
        return;
    }
    strokeTo(event->position().toPoint());
}

void AnimationPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mDrawing) {
        event->ignore();
        return;
    }
    mDrawing = false;
}

void AnimationPicture::strokeTo(QPoint to)
{
    QPainter p(&mImage);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mPenColour, PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (to == mLast)
        p.drawPoint(to);
    else
        p.drawLine(mLast, to);
    p.end();
    // The pen reaches half its width beyond the line, 2 of 4 pixels; a full width also covers the
    // antialiased edge.
    const int margin = PenWidth;
    update(QRect(mLast, to).normalized().adjusted(-margin, -margin, margin, margin));
    mLast = to;
}

} // namespace pitchlore
