// pitchlore-cli frames FILE -o DIR [--scale S] [--delays F,N,S,L]: every
// picture of a play's animation as PNG, with the frame list.
#include "cli/animationoptions.h"
#include "cli/command.h"
#include "cli/storedappearance.h"

#include "animation/animation.h"
#include "animation/frames.h"
#include "store/playfile.h"

#include <QDir>
#include <QLocale>

#include <vector>

namespace pitchlore::cli {
namespace {

// Frames beyond this scale run into gigabytes.
constexpr double MaxScale = 10;

// Works in two passes. Pictures are saved while they are produced, and each name is kept with its
// FrameInfo; the delays are worked out afterwards, because frameDelay needs the number of
// pictures, which is known only at the end. If a picture cannot be saved, those before it stay in
// the folder and the frame list is not written.
int runFrames(const QStringList &args)
{
    QString file, folder;
    double scale = 1;
    FrameDelays delays;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"-o" || a == u"--scale" || a == u"--delays") {
            // The three options share this test, so a missing value gets the same message for
            // each.
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("frames: %1 needs a value").arg(a));
            const QString v = args[++i];
            if (a == u"-o") {
                folder = v;
            } else if (a == u"--scale") {
                bool ok = false;
                scale = QLocale::c().toDouble(v, &ok);
                // The test is !(scale > 0) and not scale <= 0 because a NaN fails every
                // comparison; written this way it is refused as well.
                if (!ok || !(scale > 0) || scale > MaxScale)
                    return usageError(
                        QStringLiteral("frames: --scale takes a number above 0 and up to %1, not '%2'").arg(MaxScale).arg(v));
            } else if (const auto problem = parseDelays(v, delays)) {
                return usageError(QStringLiteral("frames: ") + *problem);
            }
        } else if (a.startsWith(u'-') || !file.isEmpty()) {
            // Catches unknown options as well as a second file name.
            return usageError(QStringLiteral("frames: unexpected argument '%1'").arg(a));
        } else {
            file = a;
        }
    }
    if (file.isEmpty() || folder.isEmpty())
        return usageError(QStringLiteral("frames takes FILE -o DIR"));

    Tables tables;
    const Result<PlayRow> play = readPlayFile(file, tables);
    if (!play)
        return fail(play.status().message());
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create %1").arg(folder));

    const RenderState state = storedAppearance();
    Animation animation(tables.SequenceDataSet, tables.PartsDataSet, state);
    // Must come before produceFrames, which works on the prepared animation.
    prepareAnimation(animation);

    const QDir dir(folder);
    std::vector<std::pair<QString, FrameInfo>> written;
    QString failure;
    produceFrames(animation, scale, [&](const FrameInfo &info, const QImage &image) {
        // The number is taken before the picture is added, so names start at frame0001.png and the
        // tenth is frame0010.png. Four digits are a minimum: picture 10000 gets five.
        const QString name = QStringLiteral("frame%1.png").arg(written.size() + 1, 4, 10, QLatin1Char('0'));
        if (!image.save(dir.filePath(name), "PNG")) {
            // The reason is kept outside the callback, because the callback can only return false;
            // the text is tested after the run.
            failure = QStringLiteral("cannot write %1").arg(dir.filePath(name));
            return false;
        }
        written.emplace_back(name, info);
        return true;
    });
    if (!failure.isEmpty())
        return fail(failure);

    QByteArray list = "# file sequence frame delay (frame 0: the still of the sequence; delay in 1/100 s)\n";
    const int count = int(written.size());
    for (int r = 0; r < count; ++r) {
        // r is the position in the whole run, from 0 to count - 1, while info.frame is the number
        // listed for the sequence. frameDelay gets r and count, and so can tell the first and the
        // last picture.
        const auto &[name, info] = written[std::size_t(r)];
        list += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(name)
                    .arg(info.sequence)
                    .arg(info.frame)
                    .arg(frameDelay(delays, info, r, count))
                    .toUtf8();
    }
    // Inside this statement written is the Status and hides the vector of the same name, whose
    // size was taken into count before.
    if (const Status written = writeFileSafely(dir.filePath(QStringLiteral("frames.txt")), list); !written)
        return fail(written.message());
    out(QStringLiteral("%1 frames").arg(count));
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("frames"),
    QStringLiteral("frames FILE -o DIR [--scale S] [--delays FIRST,NORMAL,SKETCH,LAST]"),
    QStringLiteral("Write every picture of a play file's animation at scale S (default 1) into DIR as "
                   "frame0001.png, frame0002.png ... with frames.txt listing file, sequence, frame (0 for a "
                   "still) and delay in 1/100 s (default delays 500,10,300,500)"),
    runFrames,
});

} // namespace
} // namespace pitchlore::cli
