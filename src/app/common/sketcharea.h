#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>

namespace pitchlore {

// A widget that shows a sketch picture. At its classic size it shows the
// picture as it always was; in a larger window it grows with its height (its
// width follows, so the field keeps its shape) and the picture is drawn
// larger, anchored at the top left. Subclasses render at `renderScale()` so
// the picture stays sharp, also on a screen with more device pixels.
class SketchArea : public QWidget
{
    Q_OBJECT

public:
    // classic: the size of the picture at its classic scale.
    explicit SketchArea(QSize classic, QWidget *parent = nullptr);

    QSize sizeHint() const override { return mClassic; }
    QSize minimumSizeHint() const override { return mClassic; }

    // How much larger than at the classic size the picture is shown: 1 at the
    // classic size, else in steps of an eighth.
    double fitScale() const;
    // fitScale() in device pixels.
    double renderScale() const { return fitScale() * devicePixelRatioF(); }
    // Where the picture is drawn, in widget coordinates.
    QRect pictureRect() const;
    // A widget point in the coordinates of the classic picture.
    QPoint toClassic(QPointF widgetPoint) const;
    // A point of the classic picture in widget coordinates.
    QPoint fromClassic(QPoint classicPoint) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The scale changed: a picture rendered for the old one is out of date.
    virtual void scaleChanged() {}

private:
    QSize mClassic;
    double mLastScale = 0;
};

} // namespace pitchlore
