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
    QList<const SequenceRow *> shown;
    for (const SequenceRow &row : sequences)
        if (!row.Animationonly)
            shown.append(&row);
    return shown;
}

} // namespace pitchlore
