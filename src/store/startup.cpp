/*
 * Brings the settings up at start and writes them back at shutdown. `startSettings` runs the
 * chain: resolve the folders, let `firststart` repair the files and load parameters and control
 * rows, choose the play folder, load the symbols, copy out the main window's values. Later steps
 * use what earlier ones left, and a failed status ends the chain. The helpers for window position
 * and last play change only the table in memory; `saveSettingsAtShutdown` takes it to disk.
 * `readStoredParams` is a separate path that writes nothing.
 */
#include "store/startup.h"

#include "store/identity.h"

#include <QFile>
#include <QFileInfo>

namespace pitchlore {

namespace {

constexpr char kDamagedSuffix[] = ".damaged";

// A settings file that cannot be read may still hold the user's data (the
// address book lives in the control file): it is set aside, one generation.
// A readable file without rows holds nothing and is simply removed, so an
// earlier damaged copy is not overwritten by an empty one.
bool setAside(const QString &path, bool unreadable)
{
    if (unreadable) {
        const QString damaged = path + QLatin1String(kDamagedSuffix);
        // `QFile::rename` does not overwrite an existing file, so the earlier damaged copy has to
        // go first.
        QFile::remove(damaged);
        if (QFile::rename(path, damaged))
            return true;
    }
    return QFile::remove(path);
}

} // namespace

FolderSetup resolveFolders(DiskAccess access)
{
    FolderSetup setup;
    Folders &f = setup.folders;
    // These three are filled in before anything can fail, so they are present even in a result
    // with a bad status; `readStoredParams` relies on that for the program folder.
    f.program = programFolder();
    f.temporary = temporaryFolder();
    f.documents = documentsFolder();
    const Result<QString> data = resolveDataFolder(access);
    if (!data) {
        setup.status = data.status();
        return setup;
    }
    f.data = *data;
    const Result<QString> control = resolveControlFolder(access);
    if (!control) {
        setup.status = control.status();
        return setup;
    }
    f.control = *control;
    f.play = f.data;
    return setup;
}

FirstStartResult firststart(Tables &tables, const SettingsFiles &files, const FirstStartHooks &hooks)
{
    FirstStartResult result;
    for (const SettingsKind kind : {SettingsKind::Graphic, SettingsKind::Param, SettingsKind::Control}) {
        const QString path = files.path(kind);
        if (QFileInfo::exists(path)) {
            const Result<qsizetype> rows = countSettingsRows(path, kind);
            // An empty file made by an earlier start and not filled since also ends up here and
            // switches `repair` on. A file that is merely missing does not.
            if (!rows || *rows == 0) {
                setAside(path, !rows);
                result.repair = true;
                result.createdFiles -= 1;
            }
        }
        // Tested again because the file may just have been set aside. The count then nets out: a
        // damaged parameter file gives -1 + 1 = 0, a damaged symbol file -1 + 2 = 1, and a start
        // without any files 2 + 1 + 1 = 4.
        if (!QFileInfo::exists(path)) {
            if (Status s = writeEmptySettingsFile(path, kind); !s) {
                result.status = s;
                return result;
            }
            result.createdFiles += kind == SettingsKind::Graphic ? 2 : 1;
        }
    }

    if (const Result<QStringList> params = files.FillParamDataset(tables.ParamDataSet); !params) {
        result.status = params.status();
        return result;
    }
    const Result<QStringList> control = files.FillControlDataset(tables.ControlDataSet);
    if (!control) {
        result.status = control.status();
        return result;
    }
    result.messages += *control;

    result.counter = paramupdate(tables.ParamDataSet, result.repair, hooks.defaultPrinter);

    if (result.repair && hooks.checkplayers) {
        // Works on a local table and not on `tables.GraphDataSet`. The additions reach the working
        // table through the file, which `startSettings` loads later, so a failed save becomes the
        // status and stops the start.
        Result<std::vector<GraphRow>> rows = readGraphicFile(files.path(SettingsKind::Graphic));
        if (!rows) {
            result.status = rows.status();
            return result;
        }
        GraphDataSet symbols;
        for (GraphRow &row : *rows)
            symbols.set(std::move(row));
        hooks.checkplayers(symbols);
        result.status = files.SaveGraphDataset(symbols);
    }
    return result;
}

std::optional<QString> playFolderArgument(const QStringList &arguments)
{
    // Only the first "-d" counts. For "-d", "x" the index is 0 and 0 + 1 is below the size 2, so
    // "x" is returned; for "-d" alone 0 + 1 reaches the size 1 and the result is empty.
    const qsizetype i = arguments.indexOf(QStringLiteral("-d"));
    if (i < 0 || i + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(i + 1);
}

QString choosePlayFolder(ControlDataSet &control, const QString &dataFolder, const QStringList &arguments,
                         const QString &login, const QString &computer, DiskAccess access)
{
    QString play = dataFolder;
    // Folder values end with "/"; a stored or given folder without it would
    // glue the file names onto the folder name.
    const QString stored = withSlash(ReadControlString(control, controlKeys::DatabasePath, login, computer));
    if (!stored.isEmpty() && isFolderWritable(stored, access))
        play = stored;
    // Has to come before the command line is looked at, or a folder given for one run would be
    // stored. A stored folder that was not writable is replaced by `dataFolder` here.
    WriteControl(control, controlKeys::DatabasePath, login, computer, 0, play);
    if (const std::optional<QString> given = playFolderArgument(arguments)) {
        const QString folder = withSlash(*given);
        // A given folder that fails one of these tests is passed over without a message, and the
        // choice above stands.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && isFolderWritable(folder, access))
            play = folder;
    }
    return play;
}

MainWindowSettings readMainWindowSettings(const ParamDataSet &params)
{
    MainWindowSettings s;
    s.Counter = ReadParam(params, keys::Counter).number;
    s.Prevpos = ReadParam(params, keys::Prevpos).flag;
    s.Prevline = ReadParam(params, keys::Prevline).flag;
    s.Showall = ReadParam(params, keys::Showall).flag;
    s.Automove = ReadParam(params, keys::Automove).flag;
    s.Keepdown = ReadParam(params, keys::Keepdown).flag;
    s.Antiexp = ReadParam(params, keys::Antiexp).flag;
    s.Antiexp2 = ReadParam(params, keys::Antiexp2);
    s.Antiexp3 = ReadParam(params, keys::Antiexp3);
    s.Showhis = ReadParam(params, keys::Showhis).flag;
    const ParamValue snap = ReadParam(params, keys::Snap);
    s.Snap = snap.flag;
    s.SnapGrid = snap.number;
    s.Zfactor = ReadParam(params, keys::Zfactor).number;
    return s;
}

// The flag says whether to restore. A top of 12 is stored with true and comes back as 12; -8 is
// stored unchanged and comes back as 0; 350 is stored as false with 200, for which
// `restoredWindowTop` returns nothing.
void storeWindowTop(ParamDataSet &params, int top)
{
    if (top >= 20)
        WriteParam(params, keys::Formtop, QString(), false, 200);
    else
        WriteParam(params, keys::Formtop, QString(), true, top);
}

std::optional<int> restoredWindowTop(const ParamDataSet &params)
{
    const ParamValue top = ReadParam(params, keys::Formtop);
    if (!top.flag || top.number >= 20)
        return std::nullopt;
    return std::max(top.number, 0);
}

StartedSettings startSettings(Tables &tables, const QStringList &arguments, const FirstStartHooks &hooks)
{
    StartedSettings started;
    const FolderSetup setup = resolveFolders(DiskAccess::ReadWrite);
    if (!setup.ok()) {
        started.status = setup.status;
        return started;
    }
    started.folders = setup.folders;
    started.files = SettingsFiles(started.folders.data, started.folders.control);
    started.firstStart = firststart(tables, started.files, hooks);
    if (!started.firstStart.ok()) {
        started.status = started.firstStart.status;
        return started;
    }
    // Needs the control table that `firststart` has just loaded; until here the play folder is the
    // data folder.
    started.folders.play = choosePlayFolder(tables.ControlDataSet, started.folders.data, arguments, loginNameKey(),
                                            computerNameKey());
    // Must follow `firststart`, which may have rewritten the symbol file during a repair.
    if (const Result<QStringList> symbols = started.files.FillGraphDataset(tables.GraphDataSet); !symbols) {
        started.status = symbols.status();
        return started;
    }
    started.mirrored = readMainWindowSettings(tables.ParamDataSet);
    return started;
}

Status saveSettingsAtShutdown(const Tables &tables, const SettingsFiles &files)
{
    QStringList errors;
    // Both saves are tried even when the first fails, so trouble with one file does not cost the
    // changes meant for the other.
    if (const Status s = files.SaveParamDataset(tables.ParamDataSet); !s)
        errors.append(s.message());
    if (const Status s = files.SaveControlDataset(tables.ControlDataSet); !s)
        errors.append(s.message());
    if (errors.isEmpty())
        return Status::ok();
    return Status::error(Status::Code::WriteFailed, errors.join('\n'));
}

StoredParams readStoredParams()
{
    StoredParams stored;
    const FolderSetup setup = resolveFolders(DiskAccess::ReadOnly);
    stored.programFolder = setup.folders.program;
    // An empty data folder has to be caught here, since `SettingsFiles` would take it for the
    // program folder and look for the file there.
    if (setup.ok() && !setup.folders.data.isEmpty()) {
        const SettingsFiles files(setup.folders.data, setup.folders.control);
        if (QFileInfo::exists(files.path(SettingsKind::Param))) {
            if (const Result<QStringList> r = files.FillParamDataset(stored.params); !r) {
                stored.params.clear();
                stored.warning = Status::error(Status::Code::ReadFailed, r.status().message());
            }
        }
    }
    // Comes after the load, so that stored values are already in place and the defaults fill only
    // the gaps.
    for (const DefaultSetting &d : defaultSettings())
        DefaultParam(stored.params, d.key, QString::fromLatin1(d.text), d.flag, d.number);
    return stored;
}

void storeLastShown(ParamDataSet &params, const LastShown &shown)
{
    // Play keys hold no control characters, so a tab parts them safely.
    const QString key = shown.play.Playtype + u'\t' + shown.play.Category + u'\t' + shown.play.Drillname;
    WriteParam(params, keys::Lastplay, key, true, shown.sequence);
    WriteParam(params, keys::Lasttab, QString(), true, shown.tab);
}

std::optional<LastShown> lastShownToOpen(const ParamDataSet &params)
{
    if (!ReadParam(params, keys::Lastopen).flag)
        return std::nullopt;
    const ParamValue play = ReadParam(params, keys::Lastplay);
    // The split keeps empty parts, so a play with an empty category still gives three. An empty
    // text gives one part and is refused, like any other text without exactly two tabs.
    const QStringList parts = play.text.split(u'\t');
    if (!play.flag || parts.size() != 3)
        return std::nullopt;
    LastShown shown;
    shown.play = {parts[0], parts[1], parts[2]};
    shown.sequence = play.number;
    shown.tab = ReadParam(params, keys::Lasttab).number;
    return shown;
}

} // namespace pitchlore
