#pragma once

#include "animation/frames.h"
#include "store/settings.h"

class QGroupBox;
class QSpinBox;
class QWidget;

namespace pitchlore {

// The four frame delays of an animation tab (first, normal, sketch, last
// frame; 1 to 1000 in 1/100 s), each kept under a setting key of its tab.
struct FrameDelayKeys
{
    SettingKey first, normal, sketch, last;
};

// The "Frame delay (1/100 sec)" group with its four boxes, set to the defaults.
QGroupBox *makeFrameDelayBox(QWidget *parent, QSpinBox *(&boxes)[4]);
// The boxes from the settings (the default for a number never stored) and back.
void readFrameDelays(const ParamDataSet &params, const FrameDelayKeys &stored, QSpinBox *const (&boxes)[4]);
void writeFrameDelays(ParamDataSet &params, const FrameDelayKeys &stored, QSpinBox *const (&boxes)[4]);

// The delays as the boxes stand.
FrameDelays frameDelaysOf(QSpinBox *const (&boxes)[4]);

// A stored number of 0 or less stands for the default.
int storedNumber(const ParamDataSet &params, SettingKey key, int fallback);

} // namespace pitchlore
