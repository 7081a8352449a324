// pitchlore-cli settings: the stored parameter settings, one row a line.
#include "cli/command.h"
#include "cli/folderoption.h"

#include "store/folders.h"
#include "store/settings.h"
#include "store/settingsfiles.h"
#include "store/startup.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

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

void printRow(const ParamRow &row)
{
    out(QStringLiteral("%1\t%2\t%3\t%4")
            .arg(escaped(row.Type), row.Filled ? QStringLiteral("1") : QStringLiteral("0"), QString::number(row.Color),
                 escaped(row.Htext)));
}

// The data folder of "-d FOLDER", else the default one (made when `access`
// allows it). Empty with the exit code in `exitCode` on failure.
QString dataFolderOf(const QStringList &args, DiskAccess access, int &exitCode)
{
    exitCode = Ok;
    if (const std::optional<QString> given = playFolderArgument(args)) {
        if (!QFileInfo(*given).isDir()) {
            exitCode = fail(QStringLiteral("%1 is not a folder").arg(*given));
            return {};
        }
        return withSlash(*given);
    }
    const FolderSetup setup = resolveFolders(access);
    if (!setup.ok()) {
        exitCode = fail(setup.status.message());
        return {};
    }
    if (setup.folders.data.isEmpty()) {
        exitCode = fail(QStringLiteral("No writable data folder was found"));
        return {};
    }
    return setup.folders.data;
}

// settings --set KEY FLAG NUMBER TEXT [-d FOLDER]
int setOne(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--set"));
    if (args.size() < at + 5)
        return usageError(QStringLiteral("--set needs KEY FLAG NUMBER TEXT"));
    const QStringList value = args.mid(at + 1, 4);
    QStringList rest = args;
    rest.remove(at, 5);
    if (const auto problem = checkFolderOption(rest))
        return usageError(*problem);

    const std::optional<SettingKey> key = knownSettingKey(value[0]);
    if (!key)
        return usageError(QStringLiteral("%1 is not a setting of the program").arg(value[0]));
    if (value[1] != QLatin1String("0") && value[1] != QLatin1String("1"))
        return usageError(QStringLiteral("FLAG is 0 or 1, not %1").arg(value[1]));
    bool isNumber = false;
    const int number = value[2].toInt(&isNumber);
    if (!isNumber)
        return usageError(QStringLiteral("NUMBER is a whole number, not %1").arg(value[2]));

    int exitCode = Ok;
    const QString dataFolder = dataFolderOf(rest, DiskAccess::ReadWrite, exitCode);
    if (dataFolder.isEmpty())
        return exitCode;

    // The running program writes its own table back when it closes and would
    // undo the change.
    SettingsClaim claim(dataFolder);
    if (const Status s = claim.acquire(); !s)
        return fail(s.message());

    const SettingsFiles files(dataFolder, dataFolder);
    ParamDataSet params;
    if (QFileInfo::exists(files.path(SettingsKind::Param))) {
        if (const Result<QStringList> r = files.FillParamDataset(params); !r)
            return fail(r.status().message());
    } else {
        // Never started: the change goes on top of what the first start would write.
        params = defaultParamTable();
    }
    WriteParam(params, *key, value[3], value[1] == QLatin1String("1"), number);
    if (const Status s = files.SaveParamDataset(params); !s)
        return fail(s.message());
    return Ok;
}

int runSettings(const QStringList &args)
{
    if (args.contains(QStringLiteral("--set")))
        return setOne(args);
    if (const auto problem = checkFolderOption(args))
        return usageError(*problem);

    int exitCode = Ok;
    const QString dataFolder = dataFolderOf(args, DiskAccess::ReadOnly, exitCode);
    if (dataFolder.isEmpty())
        return exitCode;
    const SettingsFiles files(dataFolder, dataFolder);
    if (!QFileInfo::exists(files.path(SettingsKind::Param))) {
        // Never started: what the program would start with.
        std::fprintf(stderr, "pitchlore-cli: no settings stored in %s yet: these are the defaults\n",
                     qUtf8Printable(QDir::toNativeSeparators(dataFolder)));
        for (const ParamRow &row : defaultParamTable())
            printRow(row);
        return Ok;
    }

    ParamDataSet params;
    if (const Result<QStringList> r = files.FillParamDataset(params); !r)
        return fail(r.status().message());
    // The table keeps its rows in key order, case ignored.
    for (const ParamRow &row : params)
        printRow(row);
    return Ok;
}

const bool registered = registerCommand({
    "settings",
    "settings [-d FOLDER] | settings --set KEY FLAG NUMBER TEXT [-d FOLDER]",
    "Print every parameter setting as KEY<TAB>FLAG(0/1)<TAB>NUMBER<TAB>TEXT, sorted by key, from the data "
    "folder or from FOLDER/sparam.xml (\\t, \\n, \\r and \\\\ stand for a tab, line breaks and a backslash); "
    "before the first start, the defaults (said so on standard error) and nothing is written. "
    "--set changes one known setting, refused while the program runs with that data folder.",
    runSettings,
});

} // namespace

} // namespace pitchlore::cli
