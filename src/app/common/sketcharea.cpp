#include "app/common/sketcharea.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace pitchlore {

namespace {

// Scales go in steps of an eighth: a window a few pixels over its classic
// size keeps the classic picture, and resizing renders only now and then.
double steppedScale(double scale)
{
    return std::max(1.0, std::floor(scale * 8.0 + 1e-9) / 8.0);
}

} // namespace

SketchArea::SketchArea(QSize classic, QWidget *parent)
    : QWidget(parent)
    , mClassic(classic)
{
    setMinimumSize(classic);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

double SketchArea::fitScale() const
{
    if (mClassic.isEmpty())
        return 1.0;
    return steppedScale(std::min(double(width()) / mClassic.width(), double(height()) / mClassic.height()));
}

QRect SketchArea::pictureRect() const
{
    const double s = fitScale();
    return QRect(0, 0, int(std::lround(mClassic.width() * s)), int(std::lround(mClassic.height() * s)));
}

QPoint SketchArea::toClassic(QPointF p) const
{
    const double s = fitScale();
    return QPoint(int(std::floor(p.x() / s)), int(std::floor(p.y() / s)));
}

QPoint SketchArea::fromClassic(QPoint p) const
{
    const double s = fitScale();
    return QPoint(int(std::lround((p.x() + 0.5) * s - 0.5)), int(std::lround((p.y() + 0.5) * s - 0.5)));
}

void SketchArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width follows the height, so a taller window gives a larger field
    // and the room beside it goes to the controls there.
    const int wanted = int(std::lround(mClassic.width() * steppedScale(double(height()) / mClassic.height())));
    if (maximumWidth() != wanted)
        setMaximumWidth(wanted);
    if (fitScale() != mLastScale) {
        mLastScale = fitScale();
        scaleChanged();
        update();
    }
}

} // namespace pitchlore
