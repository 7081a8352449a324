/*
 * Loads the plays an export works on. A play is read by its key from the source's folder into the
 * caller's Tables, and loadAnimation goes on to build the Animation from the sequence and parts
 * tables that this has just filled. A failed read stops the export, while a failed prepare only
 * adds a warning.
 */
#include "export/exportsource.h"

#include "store/playdatabase.h"

namespace pitchlore {

Status loadSourcePlay(const ExportSource &source, const QString &name, Tables &t)
{
    return loadSourcePlay(source, PlayKey{source.type, source.category, name}, t);
}

Status loadSourcePlay(const ExportSource &source, const PlayKey &key, Tables &t)
{
    PlayDatabase db(t, source.folder);
    const Result<PlayRow> read = db.FillSequenceDataset(key);
    return read ? Status::ok() : read.status();
}

Status loadAnimation(const ExportSource &source, const QString &what, ExportOptions &options, Tables &t,
                     std::unique_ptr<Animation> &animation)
{
    if (source.categoryMode || source.listMode || source.plays.size() != 1)
        return Status::error(Status::Code::Invalid, what + QStringLiteral(" takes one play, not a category"));
    if (const Status loaded = loadSourcePlay(source, source.plays.first(), t); !loaded)
        return loaded;
    animation = std::make_unique<Animation>(t.SequenceDataSet, t.PartsDataSet, source.appearance);
    // Not fatal: the animation is still handed to the caller and the export goes on.
    if (const Status prepared = animation->prepare(); !prepared)
        options.warnings.append(prepared.message());
    return Status::ok();
}

QList<PlayKey> ExportSource::keys() const
{
    if (listMode)
        return listPlays;
    QList<PlayKey> out;
    for (const QString &play : plays)
        out.append({type, category, play});
    return out;
}

QList<const SequenceRow *> publishedSequences(const SequenceDataSet &sequences)
{
    // The pointers lead into `sequences`, so they must not be used once that dataset is reloaded
    // or destroyed.
    QList<const SequenceRow *> shown;
    for (const SequenceRow &row : sequences)
        if (!row.Animationonly)
            shown.append(&row);
    return shown;
}

} // namespace pitchlore
