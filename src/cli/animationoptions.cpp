/*
 * Helpers for the command line's animation options: one checks the frame delays, the other
 * prepares an animation and reports failure on stderr.
 */
#include "cli/animationoptions.h"


#include <QLocale>
#include <QStringList>

#include <cstdio>

namespace pitchlore::cli {

// Returns nullopt on success, otherwise the error text; delays is then left unchanged. "5,
// 10,10,100" passes because parts are trimmed, while "0,10,10,10" fails the range.
std::optional<QString> parseDelays(const QString &text, FrameDelays &delays)
{
    const QStringList parts = text.split(u',');
    int values[4] = {};
    bool good = parts.size() == 4;
    for (qsizetype i = 0; good && i < 4; ++i) {
        values[i] = QLocale::c().toInt(parts[i].trimmed(), &good);
        good = good && values[i] >= 1 && values[i] <= 1000;
    }
    if (!good)
        return QStringLiteral("--delays takes FIRST,NORMAL,SKETCH,LAST, each 1 to 1000 (1/100 s), not '%1'").arg(text);
    delays = {values[0], values[1], values[2], values[3]};
    return std::nullopt;
}

void prepareAnimation(Animation &animation)
{
    if (const Status s = animation.prepare(); !s)
        std::fprintf(stderr, "pitchlore-cli: %s\n", s.message().toUtf8().constData());
}

} // namespace pitchlore::cli
