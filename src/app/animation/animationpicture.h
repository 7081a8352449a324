#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace pitchlore {

// The picture of the animation window: shows a drawn frame as it is (one
// image pixel per screen pixel, painted in one go, so nothing flickers) and
// takes free-hand strokes over it. Strokes live only on the shown image; the
// next picture set replaces them.
class AnimationPicture : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PenWidth = 4;

    explicit AnimationPicture(QWidget *parent = nullptr);

    // The picture to show; the widget takes its size.
    void setImage(const QImage &image);
    const QImage &image() const { return mImage; }

    // Whether a left press may start a stroke now, and its colour.
    void setPenAllowed(std::function<bool()> allowed) { mAllowed = std::move(allowed); }
    void setPenColour(const QColor &colour) { mPenColour = colour; }
    QColor penColour() const { return mPenColour; }
    bool isDrawing() const { return mDrawing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void strokeTo(QPoint to);

    QImage mImage;
    std::function<bool()> mAllowed;
    QColor mPenColour = Qt::blue;
    bool mDrawing = false;
    QPoint mLast;
};

} // namespace pitchlore
