#pragma once

#include "animation/gifexport.h"

#include <QStringList>

namespace pitchlore::test {

// Records what an export reports: the stages in the order first met, whether
// `done` never went back nor past `total`, and the last done / total.
struct ProgressLog
{
    QStringList stages;
    int lastDone = -1;
    int lastTotal = 0;
    bool forward = true;

    ExportProgress recorder()
    {
        return [this](const QString &stage, int done, int total) {
            if (stages.isEmpty() || stages.last() != stage)
                stages << stage;
            forward = forward && done >= lastDone && done <= total;
            lastDone = done;
            lastTotal = total;
            return true;
        };
    }
};

} // namespace pitchlore::test
