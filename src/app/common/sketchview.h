#pragma once

#include "app/common/sketcharea.h"

#include <QImage>

#include <functional>

namespace pitchlore {

// Shows a sketch picture. With a renderer the picture is drawn anew at the
// scale the view needs (sharp when the window grows or on a HiDPI screen);
// a plain image is stretched to the view.
class SketchView : public SketchArea
{
    Q_OBJECT

public:
    // classic: the view's size at the classic window size; growing: whether
    // the view grows with a larger window.
    explicit SketchView(QSize classic, QWidget *parent = nullptr, bool growing = false);

    // Picture at a scale relative to the classic picture (1 = classic size).
    using Renderer = std::function<QImage(double scale)>;
    // Shows what the renderer draws, from now on at every size.
    void setRenderer(Renderer renderer);
    // Shows a fixed picture (none: an empty frame).
    void setImage(const QImage &image);
    // The picture as last shown (the renderer's at the current scale).
    QImage image() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    const QImage &current() const;

    Renderer mRenderer;
    QImage mImage;
    mutable QImage mRendered;
    mutable double mRenderedScale = 0;
};

} // namespace pitchlore
