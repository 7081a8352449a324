/*
 * Arranges a caption, a slider and its end labels in two columns, where the caption and slider
 * span both.
 */
#include "app/common/labelledslider.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace pitchlore {

QGridLayout *lowHighSlider(QSlider *slider, const QString &caption, QWidget *parent)
{
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksBelow);
    // The grid has no parent yet; the caller must put it into a layout.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(caption, parent), 0, 0, 1, 2);
    grid->addWidget(slider, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Low"), parent), 2, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("High"), parent), 2, 1, Qt::AlignRight);
    return grid;
}

} // namespace pitchlore
