#pragma once

#include <QImage>
#include <QWidget>

namespace pitchlore {

// Shows a sketch picture at a fixed size (the picture is stretched to it).
class SketchView : public QWidget
{
    Q_OBJECT

public:
    explicit SketchView(QSize size, QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return mImage; }
    QSize sizeHint() const override { return mSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize mSize;
    QImage mImage;
};

} // namespace pitchlore
