// pitchlore-cli info: the folders and the start counter as the program would
// see them, found without creating or changing anything.
#include "cli/command.h"
#include "cli/folderoption.h"

#include "store/identity.h"
#include "store/settings.h"
#include "store/startup.h"

#include <QFileInfo>

namespace pitchlore::cli {

namespace {

int runInfo(const QStringList &args)
{
    if (const auto problem = checkFolderOption(args))
        return usageError(*problem);

    FolderSetup setup = resolveFolders(DiskAccess::ReadOnly);
    if (!setup.ok())
        return fail(setup.status.message());
    Folders &folders = setup.folders;
    const SettingsFiles files(folders.data, folders.control);

    Tables tables;
    if (QFileInfo::exists(files.path(SettingsKind::Param))) {
        if (const Result<QStringList> r = files.FillParamDataset(tables.ParamDataSet); !r)
            return fail(r.status().message());
    }
    if (QFileInfo::exists(files.path(SettingsKind::Control))) {
        if (const Result<QStringList> r = files.FillControlDataset(tables.ControlDataSet); !r)
            return fail(r.status().message());
    }
    // The stored folder is written back only into this run's table, which is
    // never saved.
    folders.play = choosePlayFolder(tables.ControlDataSet, folders.data, args, loginNameKey(), computerNameKey(),
                                    DiskAccess::ReadOnly);

    out("program folder: " + folders.program);
    out("temporary folder: " + folders.temporary);
    out("documents folder: " + folders.documents);
    out("default data folder: " + folders.data);
    out("control folder: " + folders.control);
    out("play folder: " + folders.play);
    out("start counter: " + QString::number(ReadParam(tables.ParamDataSet, keys::Counter).number));
    return Ok;
}

const bool registered = registerCommand({
    "info",
    "info [-d FOLDER]",
    "Print the program, temporary, documents, data, control and play folders and the start counter "
    "(-d FOLDER: the play folder for this run, used when writable). Writes nothing.",
    runInfo,
});

} // namespace

} // namespace pitchlore::cli
