// pitchlore-cli settings: the stored parameter settings, one row a line.
#include "cli/command.h"
#include "cli/folderoption.h"

#include "store/folders.h"
#include "store/settingsfiles.h"
#include "store/startup.h"

#include <QFileInfo>

namespace pitchlore::cli {

namespace {

// One row a line: tabs, line breaks and backslashes in a text are escaped.
QString escaped(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            s += QLatin1String("\\\\");
            break;
        case u'\t':
            s += QLatin1String("\\t");
            break;
        case u'\n':
            s += QLatin1String("\\n");
            break;
        case u'\r':
            s += QLatin1String("\\r");
            break;
        default:
            s += c;
        }
    }
    return s;
}

int runSettings(const QStringList &args)
{
    if (const auto problem = checkFolderOption(args))
        return usageError(*problem);

    QString dataFolder;
    if (const std::optional<QString> given = playFolderArgument(args)) {
        if (!QFileInfo(*given).isDir())
            return fail(QStringLiteral("%1 is not a folder").arg(*given));
        dataFolder = withSlash(*given);
    } else {
        const FolderSetup setup = resolveFolders(DiskAccess::ReadOnly);
        if (!setup.ok())
            return fail(setup.status.message());
        dataFolder = setup.folders.data;
    }
    const SettingsFiles files(dataFolder, dataFolder);
    if (!QFileInfo::exists(files.path(SettingsKind::Param)))
        return Ok; // never started: nothing stored yet

    ParamDataSet params;
    if (const Result<QStringList> r = files.FillParamDataset(params); !r)
        return fail(r.status().message());
    // The table keeps its rows in key order, case ignored.
    for (const ParamRow &row : params) {
        out(QStringLiteral("%1\t%2\t%3\t%4")
                .arg(escaped(row.Type), row.Filled ? QStringLiteral("1") : QStringLiteral("0"),
                     QString::number(row.Color), escaped(row.Htext)));
    }
    return Ok;
}

const bool registered = registerCommand({
    "settings",
    "settings [-d FOLDER]",
    "Print every parameter setting as KEY<TAB>FLAG(0/1)<TAB>NUMBER<TAB>TEXT, sorted by key, from the data "
    "folder or from FOLDER/sparam.xml (\\t, \\n, \\r and \\\\ stand for a tab, line breaks and a backslash). "
    "Writes nothing.",
    runSettings,
});

} // namespace

} // namespace pitchlore::cli
