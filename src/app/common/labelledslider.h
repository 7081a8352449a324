#pragma once

#include <QString>

class QGridLayout;
class QSlider;
class QWidget;

namespace pitchlore {

// A slider under its caption with "Low" and "High" at its two ends, as the
// image quality sliders of the print and export dialogs show it.
QGridLayout *lowHighSlider(QSlider *slider, const QString &caption, QWidget *parent);

} // namespace pitchlore
