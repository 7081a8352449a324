/*
 * Builds the group of four frame delay boxes and moves their values to and from the settings and
 * FrameDelays. The functions share no state but the caller's array, whose order is first, normal,
 * sketch, last; the captions, fallbacks and key lists here follow the same order and must change
 * together.
 */
#include "app/export/framedelaybox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace pitchlore {
namespace {

constexpr FrameDelays kDefaults;
const int kFallbacks[4] = {kDefaults.first, kDefaults.normal, kDefaults.sketch, kDefaults.last};
const char *const kCaptions[4] = {"First frame", "Normal frame", "Sketch frame", "Last frame"};

} // namespace

QGroupBox *makeFrameDelayBox(QWidget *parent, QSpinBox *(&boxes)[4])
{
    auto *group = new QGroupBox(QStringLiteral("Frame delay (1/100 sec)"), parent);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QSpinBox(group);
        // The range comes before the value because a new QSpinBox stops at 99 and would cut a
        // larger default. It also limits stored values: 5000 shows as 1000.
        boxes[i]->setRange(1, 1000);
        boxes[i]->setValue(kFallbacks[i]);
        grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), group), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    grid->setColumnStretch(2, 1);
    return group;
}

void readFrameDelays(const ParamDataSet &params, const FrameDelayKeys &stored, QSpinBox *const (&boxes)[4])
{
    const SettingKey order[4] = {stored.first, stored.normal, stored.sketch, stored.last};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setValue(storedNumber(params, order[i], kFallbacks[i]));
}

void writeFrameDelays(ParamDataSet &params, const FrameDelayKeys &stored, QSpinBox *const (&boxes)[4])
{
    const SettingKey order[4] = {stored.first, stored.normal, stored.sketch, stored.last};
    for (int i = 0; i < 4; ++i)
        WriteParam(params, order[i], {}, false, boxes[i]->value());
}

int storedNumber(const ParamDataSet &params, SettingKey key, int fallback)
{
    // The boxes can't go below 1, so writeFrameDelays never stores a number that would be read
    // back as the default.
    const int v = ReadParam(params, key).number;
    return v > 0 ? v : fallback;
}

FrameDelays frameDelaysOf(QSpinBox *const (&boxes)[4])
{
    return {boxes[0]->value(), boxes[1]->value(), boxes[2]->value(), boxes[3]->value()};
}

} // namespace pitchlore
