/*
 * Gathers what a printout takes from storage: the rows of the chosen plays, in the order asked
 * for, and the path of the logo image. Plays are read one by one through a single set of local
 * tables, and the first failed read ends the load with its status.
 */
#include "export/reportplays.h"

#include "store/playdatabase.h"
#include "store/settingkeys.h"

#include <QDir>
#include <QFileInfo>

namespace pitchlore {

Result<QList<LoadedPlay>> loadReportPlays(const ReportPlays &source)
{
    QList<LoadedPlay> loaded;
    Tables tables;
    PlayDatabase db(tables, source.playFolder);
    for (const PlayKey &key : source.plays) {
        const Result<PlayRow> read = db.FillSequenceDataset(key);
        if (!read)
            return read.status();
        LoadedPlay play;
        play.key = read->key();
        // A row read without a Drillname falls back to the key it was requested by.
        if (play.key.Drillname.isEmpty())
            play.key = key;
        // Copied out now, because the next key is read through the same tables.
        play.sequences = tables.SequenceDataSet;
        play.parts = tables.PartsDataSet;
        for (const SequenceRow &row : tables.SequenceDataSet)
            if (!row.Animationonly)
                play.printable.append(row);
        loaded.append(std::move(play));
    }
    return loaded;
}

QString findLogo(const ParamDataSet &params, const QString &programFolder, const QString &currentFolder)
{
    // An empty folder stays empty, so the name is then looked up relative to the working directory
    // and not in the root.
    const auto withSlash = [](QString folder) {
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        return folder;
    };
    const QString logoName = QStringLiteral("logo.bmp");
    QString logo;
    const QString chosen = ReadParam(params, keys::Logopath).text;
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        logo = chosen;
    else if (QFileInfo(withSlash(programFolder) + logoName).isFile())
        logo = withSlash(programFolder) + logoName;
    else if (QFileInfo(withSlash(currentFolder) + logoName).isFile())
        logo = withSlash(currentFolder) + logoName;
    const PluginParam plugin = ReadPluginParam(params);
    if (!plugin.text.isEmpty()) {
        // Tested last so that it replaces an earlier hit; text "abc" with number 2 gives
        // abc2/logo.bmp.
        const QString own = withSlash(programFolder) + plugin.text + QString::number(plugin.number) + u'/' + logoName;
        if (QFileInfo(own).isFile())
            logo = own;
    }
    return logo;
}

} // namespace pitchlore
