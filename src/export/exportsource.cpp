#include "export/exportsource.h"

#include "store/playdatabase.h"

namespace pitchlore {

Status loadSourcePlay(const ExportSource &source, const QString &name, Tables &t)
{
    PlayDatabase db(t, source.folder);
    const Result<PlayRow> read = db.FillSequenceDataset({source.type, source.category, name});
    return read ? Status::ok() : read.status();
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
