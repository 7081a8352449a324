#pragma once

#include "store/folders.h"
#include "store/settings.h"
#include "store/settingsfiles.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pitchlore {

// The folders of one run, each ending with "/" (the data, control and play
// folders are empty when no writable folder was found).
struct Folders
{
    QString program;
    QString temporary;
    QString documents;
    QString data;
    QString control;
    QString play; // starts as the data folder; see choosePlayFolder
};

// Program, temporary and documents folders, then the data and control
// folders. `status` says "Cannot create " + path when a folder could not be made.
struct FolderSetup
{
    Folders folders;
    Status status;
    bool ok() const { return status.isOk(); }
};
FolderSetup resolveFolders(DiskAccess access = DiskAccess::ReadWrite);

// What the first start needs from the parts of the program that draw and print.
struct FirstStartHooks
{
    DefaultPrinterHook defaultPrinter;
    // Adds the symbol bitmaps the table does not hold yet; called on a repair,
    // after which the table is saved to "sgraphic.xml".
    std::function<void(GraphDataSet &)> checkplayers;
};

struct FirstStartResult
{
    int createdFiles = 0; // 2 for the symbol file, 1 for each other, -1 per damaged file
    bool repair = false;
    int counter = 0;      // the start counter after this start's increment
    Status status;        // a settings file could not be made or read: start-up cannot go on
    QStringList messages; // for the UI to show, e.g. "Something went wrong CDS"
    bool ok() const { return status.isOk(); }
};

// Checks the three settings files in the order symbol graphics, parameters,
// control: a missing one is created empty, one that cannot be read or holds
// no rows is replaced (an unreadable one is kept as "<name>.damaged"). Then
// loads parameters and control rows into the working tables and counts the
// start (`paramupdate`). The symbol table is loaded later (FillGraphDataset).
FirstStartResult firststart(Tables &tables, const SettingsFiles &files, const FirstStartHooks &hooks = {});

// The folder after "-d" when it is followed by a further argument; otherwise nothing.
std::optional<QString> playFolderArgument(const QStringList &arguments);

// The play folder of this run: the stored `DatabasePath` of this login and
// computer when it is a writable folder, else `dataFolder`; that choice is
// stored back (in the working table). Then a writable folder after "-d" wins
// for this run only.
QString choosePlayFolder(ControlDataSet &control, const QString &dataFolder, const QStringList &arguments,
                         const QString &login, const QString &computer, DiskAccess access = DiskAccess::ReadWrite);

// The settings the main window mirrors at start.
struct MainWindowSettings
{
    int Counter = 0;
    bool Prevpos = false;
    bool Prevline = false;
    bool Showall = false;
    bool Automove = false;
    bool Keepdown = false;
    bool Antiexp = false;
    ParamValue Antiexp2;
    ParamValue Antiexp3;
    bool Showhis = false;
    bool Snap = false; // the "Snap" check box
    int SnapGrid = 0;  // the grid spin control
    int Zfactor = 0;
};
MainWindowSettings readMainWindowSettings(const ParamDataSet &params);

// Window top edge kept between runs: a top edge below 20 is restored at the
// next start (negative ones as 0); any other position is not.
void storeWindowTop(ParamDataSet &params, int top);
std::optional<int> restoredWindowTop(const ParamDataSet &params);

// Where the coach left off: the play, sequence and tab shown at close.
struct LastShown
{
    PlayKey play;
    int sequence = 1;
    int tab = 0;
};
void storeLastShown(ParamDataSet &params, const LastShown &shown);
// What to start on: nothing when the option is off or nothing was stored.
std::optional<LastShown> lastShownToOpen(const ParamDataSet &params);

// The settings work of the first activation of the main window, in order:
// folders resolved, first start, play folder chosen (from `arguments`, the
// command line without the program name), symbol bitmaps loaded, the
// settings the main window mirrors read. A failed `status` stops the start.
struct StartedSettings
{
    Folders folders;
    SettingsFiles files;
    FirstStartResult firstStart;
    MainWindowSettings mirrored;
    Status status;
    bool ok() const { return status.isOk(); }
};
StartedSettings startSettings(Tables &tables, const QStringList &arguments, const FirstStartHooks &hooks = {});

// The shutdown writer: the parameter and control tables back to their files
// (the symbol file is not written here). A failure's message holds every
// error, one a line.
Status saveSettingsAtShutdown(const Tables &tables, const SettingsFiles &files);

// The parameter settings as a tool that only reads sees them: those stored in
// the default data folder when there are any, each missing one from the
// default table. Never writes. A stored file that cannot be read is passed
// over for the defaults, and `warning` says why.
struct StoredParams
{
    ParamDataSet params;
    QString programFolder;
    Status warning;
};
StoredParams readStoredParams();

} // namespace pitchlore
