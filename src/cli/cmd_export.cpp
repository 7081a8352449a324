// pitchlore-cli export FOLDER TYPE CATEGORY NAME -o FILE.kvt: the exchange
// file of one play of a play folder; -o FILE.gif writes its animation.
#include "cli/animationoptions.h"
#include "cli/command.h"
#include "cli/storedappearance.h"

#include "animation/animation.h"
#include "animation/gifexport.h"
#include "store/playdatabase.h"
#include "store/playfile.h"

#include <QFileInfo>
#include <QLocale>

namespace pitchlore::cli {
namespace {

int writeGif(const Tables &tables, const QString &output, const GifOptions &options)
{
    const RenderState state = storedAppearance();
    Animation animation(tables.SequenceDataSet, tables.PartsDataSet, state);
    prepareAnimation(animation);
    const Status written = exportGif(animation, output, options);
    return written ? Ok : fail(written.fullText());
}

int runExport(const QStringList &args)
{
    QStringList positional;
    QString output;
    GifOptions gif;
    bool gifOptions = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == u"-o" && i + 1 < args.size()) {
            output = args.at(++i);
        } else if (args.at(i) == u"--delays" && i + 1 < args.size()) {
            if (const auto problem = parseDelays(args.at(++i), gif.delays))
                return usageError(QStringLiteral("export: ") + *problem);
            gifOptions = true;
        } else if (args.at(i) == u"--times" && i + 1 < args.size()) {
            bool ok = false;
            gif.times = QLocale::c().toInt(args.at(++i), &ok);
            if (!ok || gif.times < 0 || gif.times > 32767)
                return usageError(QStringLiteral("export: --times takes 0 (for ever) to 32767, not '%1'").arg(args.at(i)));
            gifOptions = true;
        } else if (args.at(i) == u"--no-transparent") {
            gif.transparent = false;
            gifOptions = true;
        } else if (args.at(i).startsWith(u'-') && args.at(i).size() > 1)
            return usageError(QStringLiteral("unexpected argument '%1'").arg(args.at(i)));
        else
            positional.append(args.at(i));
    }
    if (positional.size() != 4 || output.isEmpty())
        return usageError(QStringLiteral("export takes FOLDER TYPE CATEGORY NAME -o FILE.kvt"));
    const bool animated = QFileInfo(output).suffix().compare(u"gif", Qt::CaseInsensitive) == 0;
    if (gifOptions && !animated)
        return usageError(QStringLiteral("export: --delays, --times and --no-transparent need -o FILE.gif"));
    const QString folder = positional.at(0);
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));

    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    const qsizetype i = tables.PlayDataSet.find({positional.at(1), positional.at(2), positional.at(3)});
    if (i < 0)
        return fail(QStringLiteral("no play %1 / %2 / %3 in %4")
                        .arg(positional.at(1), positional.at(2), positional.at(3), folder));
    const PlayKey key = tables.PlayDataSet.at(i).key();
    const Result<PlayRow> read = db.FillSequenceDataset(key);
    if (!read)
        return fail(read.status().fullText());
    if (animated)
        return writeGif(tables, output, gif);
    if (const Status written = writeFileSafely(output, exchangeFileBytes(tables, key)); !written)
        return fail(written.message());
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("export"),
    QStringLiteral("export FOLDER TYPE CATEGORY NAME -o FILE.kvt|FILE.gif [--delays FIRST,NORMAL,SKETCH,LAST] "
                   "[--times T] [--no-transparent]"),
    QStringLiteral("Write the exchange file of one play of a play folder, or with -o FILE.gif its animated GIF "
                   "(delays in 1/100 s, default 500,10,300,500; T plays, 0 = loop for ever, the default; "
                   "--no-transparent stores every frame whole)"),
    runExport,
});

} // namespace
} // namespace pitchlore::cli
