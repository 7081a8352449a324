/*
 * Drives the settings start and shutdown of the program, along with the folder choices before
 * them, against real files below the home folder that StartHome provides. The fixture's run()
 * plays one whole program run: startSettings fills the tables and saveSettingsAtShutdown writes
 * them out, so successive runs share only what is on disk. Between runs the tests delete, empty or
 * cut short single files, then judge the next start by its FirstStartResult and by the files it
 * leaves. The remaining tests call the folder, play folder and window functions directly, without
 * a full run.
 */
#include "store/startup.h"

#include "common/starthome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

class StartupTest : public ::testing::Test
{
protected:
    QString home(const QString &relative) const { return mHome.file(relative); }
    QString dataFolder() const { return mHome.dataFolder(); }

    // Resolves the folders afresh, so it names the same files as an earlier run() as long as the
    // environment has not changed. A failed resolution is only recorded by EXPECT_TRUE; the paths
    // are still built.
    SettingsFiles settingsFiles()
    {
        const FolderSetup setup = resolveFolders();
        EXPECT_TRUE(setup.ok()) << setup.status.message().toStdString();
        return SettingsFiles(setup.folders.data, setup.folders.control);
    }

    // One run of the program as far as settings go: start, shutdown.
    FirstStartResult run(const FirstStartHooks &hooks = {}, Tables *keep = nullptr)
    {
        // Without keep, each run begins with empty tables and can know only what the files tell
        // it. With keep, the caller's tables still hold the rows after the shutdown save and can
        // be examined.
        Tables local;
        Tables &tables = keep ? *keep : local;
        const StartedSettings started = startSettings(tables, {}, hooks);
        EXPECT_TRUE(started.ok()) << started.status.message().toStdString();
        EXPECT_EQ(started.mirrored.Counter, started.firstStart.counter);
        // Saving belongs to the run: the next start reads what is written here, which is how the
        // start counter and changed settings carry over.
        EXPECT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
        return started.firstStart;
    }

    // GoogleTest builds a new fixture object for each test, so no test sees files that another one
    // left.
    test::StartHome mHome;
};

// A symbol drawer that records its calls and adds one bitmap.
struct FakeSymbols
{
    // Adds up over all runs that use this object, so a test can tell whether a later start drew
    // symbols again.
    int calls = 0;
    // The lambda captures this, so the FakeSymbols object must outlive every use of the returned
    // hooks.
    FirstStartHooks hooks()
    {
        FirstStartHooks h;
        h.checkplayers = [this](GraphDataSet &symbols) {
            ++calls;
            if (symbols.find(1, "Ball") < 0) {
                QImage ball(39, 33, QImage::Format_Mono);
                // QImage leaves the pixels of a newly made image uninitialised, so they are set
                // before the bitmap is stored.
                ball.fill(1);
                symbols.set({1, "Ball", ball});
            }
        };
        return h;
    }
};

} // namespace

TEST_F(StartupTest, FoldersEndWithSlashAndLiveUnderTheUsersDataFolder)
{
    const FolderSetup setup = resolveFolders();
    ASSERT_TRUE(setup.ok());
    const Folders &f = setup.folders;
    EXPECT_EQ(f.data, dataFolder());
    EXPECT_EQ(f.control, dataFolder());
    // With no play folder given or stored, plays go to the data folder.
    EXPECT_EQ(f.play, f.data);
    EXPECT_EQ(f.program, home("program/"));
    EXPECT_TRUE(f.temporary.endsWith('/'));
    EXPECT_TRUE(QFileInfo(f.data).isDir());
    // The writability probe leaves nothing behind.
    EXPECT_EQ(QDir(home(".local/share")).entryList(QDir::Files), QStringList());

    // The documents folder counts only when it exists.
    EXPECT_EQ(f.documents, QString());
    ASSERT_TRUE(QDir().mkpath(home("Documents")));
    // Resolving again finds the folder made a moment ago, so the answer follows the disk at the
    // time of each call.
    EXPECT_EQ(resolveFolders().folders.documents, home("Documents/"));
}

TEST_F(StartupTest, ReadOnlyResolutionCreatesNothing)
{
    // The share folder is removed first; its absence afterwards then shows that a read-only
    // resolution still names the data folder without making it.
    QDir(home(".local/share")).removeRecursively();
    const FolderSetup setup = resolveFolders(DiskAccess::ReadOnly);
    ASSERT_TRUE(setup.ok());
    EXPECT_EQ(setup.folders.data, dataFolder());
    EXPECT_FALSE(QFileInfo::exists(home(".local/share")));
}

TEST_F(StartupTest, WritableAllUsersFolderHoldsTheControlFile)
{
    QDir().mkpath(home("common"));
    EXPECT_EQ(resolveControlFolder().valueOr({}), home("common/Quorvane/Soccer Pitchlore 010/"));

    // A control file there that cannot be appended to hands the place on.
    QDir().mkpath(home("common/Quorvane/Soccer Pitchlore 010/scontrol.cds"));
    // A directory bears the control file's name here. It exists but cannot be opened for
    // appending, so the control folder falls back to the user's data folder.
    EXPECT_EQ(resolveControlFolder().valueOr({}), dataFolder());
}

TEST_F(StartupTest, UnusableUserFolderFallsBackToDocuments)
{
    // XDG_DATA_HOME below a plain file can never be made.
    writeAll(home("plainfile"), "x");
    mHome.setEnv("XDG_DATA_HOME", home("plainfile/share"));
    QDir().mkpath(home("Documents"));
    EXPECT_EQ(resolveDataFolder().valueOr({}), home("Documents/Plays and Drills/Soccer Pitchlore 010/"));
    // Without documents nothing is writable: the empty folder.
    QDir(home("Documents")).removeRecursively();
    const Result<QString> none = resolveDataFolder();
    // Having no writable place is an ok result with an empty string, not an error, so callers must
    // check the text as well as isOk().
    ASSERT_TRUE(none.isOk());
    EXPECT_EQ(*none, "");
}

TEST_F(StartupTest, FolderThatCannotBeMadeIsReported)
{
    // A plain file blocks the folder's path. This gives an error that names the folder, unlike the
    // ok empty string in the test above, and resolveFolders() passes the failure on.
    writeAll(home(".local/share/Quorvane"), "a file where the folder belongs");
    const Result<QString> r = resolveDataFolder();
    EXPECT_FALSE(r.isOk());
    EXPECT_EQ(r.status().message(), "Cannot create " + home(".local/share/Quorvane"));
    EXPECT_FALSE(resolveFolders().ok());
}

TEST_F(StartupTest, WritabilityProbe)
{
    const QString folder = home("probe/");
    EXPECT_FALSE(isFolderWritable(folder));
    QDir().mkpath(folder);
    // The first probe name is already taken, so the probe has to work without overwriting or
    // deleting this file, and must leave no pb2.tmp behind either.
    writeAll(folder + "pb1.tmp", "someone else's");
    EXPECT_TRUE(isFolderWritable(folder));
    EXPECT_TRUE(isFolderWritable(home("probe"))); // no trailing slash
    EXPECT_EQ(readAll(folder + "pb1.tmp"), "someone else's");
    EXPECT_FALSE(QFileInfo::exists(folder + "pb2.tmp"));

    // A parameter file below it that cannot be appended to makes it unusable.
    QDir().mkpath(folder + "Plays and Drills/Soccer Pitchlore 010/sparam.xml");
    // The folder itself still takes new files; the directory in place of sparam.xml alone turns
    // the answer to false, in read-only mode too.
    EXPECT_FALSE(isFolderWritable(folder));
    EXPECT_FALSE(isFolderWritable(folder, DiskAccess::ReadOnly));

    // Opening a missing file for appending would normally create it, so the check must answer
    // false and leave no file.
    EXPECT_FALSE(isFileAppendable(folder + "absent.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "absent.txt"));
    EXPECT_TRUE(isFileAppendable(folder + "pb1.tmp"));
}

TEST_F(StartupTest, CleanFirstStartCreatesAllFilesAndTheDefaults)
{
    FakeSymbols symbols;
    Tables tables;
    const FirstStartResult r = run(symbols.hooks(), &tables);
    // The value is a weighted count, not a number of files: a missing symbol file alone gives 2,
    // and all three files missing give 4.
    EXPECT_EQ(r.createdFiles, 4);
    EXPECT_TRUE(r.repair);
    EXPECT_EQ(r.counter, 0);
    EXPECT_EQ(symbols.calls, 1);
    EXPECT_EQ(tables.ParamDataSet.size(), qsizetype(defaultSettings().size()));
    for (const char *name : {"sgraphic.xml", "sparam.xml", "scontrol.cds"})
        EXPECT_TRUE(QFileInfo::exists(dataFolder() + name)) << name;
    // The symbol file was saved with what the drawer added, then loaded.
    EXPECT_GE(tables.GraphDataSet.find(1, "ball"), 0);
    // The fallback of -1 keeps a file that cannot be read apart from one that has 0 rows.
    EXPECT_EQ(countSettingsRows(dataFolder() + "sgraphic.xml", SettingsKind::Graphic).valueOr(-1), 1);
}

TEST_F(StartupTest, FifthStartReadsCounterFour)
{
    FakeSymbols symbols;
    FirstStartResult r;
    // Each pass has its own tables, so the counter survives only through the files. The first
    // start reports 0 and the fifth 4, the number of runs completed before it.
    for (int start = 1; start <= 5; ++start) {
        r = run(symbols.hooks());
        EXPECT_EQ(r.createdFiles, start == 1 ? 4 : 0);
    }
    EXPECT_EQ(r.counter, 4);
    EXPECT_FALSE(r.repair);
    EXPECT_EQ(symbols.calls, 1);
    Tables tables;
    // This acts as a sixth start without a shutdown, and finds 5 after the five completed runs.
    firststart(tables, settingsFiles());
    EXPECT_EQ(readMainWindowSettings(tables.ParamDataSet).Counter, 5);
}

TEST_F(StartupTest, DeletedParameterFileRestoresEveryDefault)
{
    FakeSymbols symbols;
    Tables tables;
    run(symbols.hooks(), &tables);
    // Two departures from the defaults are saved, a changed Snap and a missing Headtext, so that
    // the later checks can tell restored defaults from values that were merely kept.
    WriteParam(tables.ParamDataSet, keys::Snap, "", true, 8);
    DeleteParam(tables.ParamDataSet, keys::Headtext);
    ASSERT_TRUE(saveSettingsAtShutdown(tables, settingsFiles()).isOk());
    run(symbols.hooks());
    // The symbols lost meanwhile are drawn again.
    ASSERT_TRUE(writeEmptySettingsFile(dataFolder() + "sgraphic.xml", SettingsKind::Graphic).isOk());
    ASSERT_TRUE(QFile::remove(dataFolder() + "sparam.xml"));

    Tables after;
    const FirstStartResult r = run(symbols.hooks(), &after);
    EXPECT_EQ(r.createdFiles, 2); // an empty symbol file (-1 + 2) and the parameter file (+1)
    EXPECT_TRUE(r.repair);
    // The counter lives in the parameter table, so it starts again at 0 once that file is gone.
    EXPECT_EQ(r.counter, 0);
    // One call came from the first start and one from this one; the run in between found its
    // symbols and drew nothing.
    EXPECT_EQ(symbols.calls, 2);
    EXPECT_EQ(ReadParam(after.ParamDataSet, keys::Snap), (ParamValue{"", false, 20}));
    EXPECT_EQ(ReadParam(after.ParamDataSet, keys::Headtext).text, "Pitchlore");
    EXPECT_EQ(after.ParamDataSet.size(), qsizetype(defaultSettings().size()));
    EXPECT_EQ(countSettingsRows(dataFolder() + "sgraphic.xml", SettingsKind::Graphic).valueOr(-1), 1);
}

TEST_F(StartupTest, MissingSymbolFileNextToIntactParametersIsCreatedEmpty)
{
    FakeSymbols symbols;
    run(symbols.hooks());
    ASSERT_TRUE(QFile::remove(dataFolder() + "sgraphic.xml"));
    const FirstStartResult r = run(symbols.hooks());
    EXPECT_EQ(r.createdFiles, 2);
    // With the parameter file intact, a missing symbol file is no reason for a repair, so nothing
    // is drawn and the new file has 0 rows.
    EXPECT_FALSE(r.repair);
    EXPECT_EQ(symbols.calls, 1); // only the first start drew
    EXPECT_EQ(countSettingsRows(dataFolder() + "sgraphic.xml", SettingsKind::Graphic).valueOr(-1), 0);
}

TEST_F(StartupTest, DamagedFileIsReplacedAndKeptAsDamaged)
{
    // The expected counts fit -1 for the damaged file plus the value of making it anew: -1 + 2 = 1
    // for the symbol file, -1 + 1 = 0 for the other two.
    const struct
    {
        const char *name;
        SettingsKind kind;
        int createdFiles;
    } cases[] = {
        {"sgraphic.xml", SettingsKind::Graphic, 1},
        {"sparam.xml", SettingsKind::Param, 0},
        {"scontrol.cds", SettingsKind::Control, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSymbols symbols;
        run(symbols.hooks());
        const QString path = dataFolder() + c.name;
        // Forty bytes end in the middle of the file, so it no longer parses. The same bytes are
        // kept for comparison with the copy set aside.
        const QByteArray damaged = readAll(path).left(40);
        writeAll(path, damaged);

        Tables tables;
        const FirstStartResult r = run(symbols.hooks(), &tables);
        EXPECT_EQ(r.createdFiles, c.createdFiles);
        EXPECT_TRUE(r.repair);
        EXPECT_EQ(symbols.calls, 2);
        EXPECT_EQ(readAll(path + ".damaged"), damaged);
        EXPECT_GT(countSettingsRows(path, c.kind).valueOr(-1), 0);
        // Every default is back, whatever was lost.
        EXPECT_EQ(ReadParam(tables.ParamDataSet, keys::Speed).number, 20);

        // Removing all three files makes the next case begin with a clean first start. The
        // .damaged copies may stay, as each case has a different file name.
        for (const char *name : {"sgraphic.xml", "sparam.xml", "scontrol.cds"})
            QFile::remove(dataFolder() + name);
    }
}

TEST_F(StartupTest, SettingsFileWithoutRowsIsReplacedWithoutOverwritingAnEarlierDamagedCopy)
{
    FakeSymbols symbols;
    run(symbols.hooks());
    const QString path = dataFolder() + "scontrol.cds";
    writeAll(path + ".damaged", "the address book");
    ASSERT_TRUE(writeEmptySettingsFile(path, SettingsKind::Control).isOk());
    // A control file that is readable but has no rows counts as damaged, so it is replaced and a
    // repair follows. The .damaged name is already taken, and its content must survive.
    const FirstStartResult r = run(symbols.hooks());
    EXPECT_EQ(r.createdFiles, 0);
    EXPECT_TRUE(r.repair);
    EXPECT_EQ(readAll(path + ".damaged"), "the address book");
}

TEST_F(StartupTest, BadControlRowsAreDroppedWithTheMessageAndGoneAfterShutdown)
{
    FakeSymbols symbols;
    run(symbols.hooks());
    const QString path = dataFolder() + "scontrol.cds";
    ControlDataSet control;
    control.set({"DatabasePath", 1, "JDOE", "PC1", "/plays/", "0"});
    std::vector<ControlRow> rows = control.rows();
    // The bad row is added to the copied vector rather than to the ControlDataSet, so it reaches
    // the file without passing through the table.
    rows.push_back({"Data path", 1, "JDOE", "PC1", "bad", "0"});
    ASSERT_TRUE(writeControlFile(path, rows).isOk());

    const FirstStartResult r = run(symbols.hooks());
    EXPECT_EQ(r.messages, QStringList{"Something went wrong CDS"});
    EXPECT_FALSE(r.repair);
    // The file is read after the run's shutdown save, which has rewritten it from the tables
    // without the dropped row.
    const Result<std::vector<ControlRow>> read = readControlFile(path);
    ASSERT_TRUE(read.isOk()) << read.status().message().toStdString();
    const std::vector<ControlRow> &saved = *read;
    EXPECT_TRUE(std::none_of(saved.begin(), saved.end(), [](const ControlRow &c) { return c.Type == "Data path"; }));
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [](const ControlRow &c) { return c.LoginName == "JDOE"; }));
}

TEST_F(StartupTest, PlayFolderChoice)
{
    const QString data = home("data/");
    const QString stored = home("stored/");
    const QString given = home("given/");
    QDir().mkpath(stored);
    QDir().mkpath(given);
    const auto storedPath = [](const ControlDataSet &c) {
        return ReadControlString(c, controlKeys::DatabasePath, "ME", "PC");
    };

    // One control table serves the whole test, so each step depends on the path that the earlier
    // steps left stored.
    ControlDataSet control;
    // Nothing stored: the data folder, which is stored.
    EXPECT_EQ(choosePlayFolder(control, data, {}, "ME", "PC"), data);
    EXPECT_EQ(storedPath(control), data);

    // A stored writable folder wins; a given one wins for this run only.
    WriteControl(control, controlKeys::DatabasePath, "ME", "PC", 0, stored);
    EXPECT_EQ(choosePlayFolder(control, data, {"-d", given}, "ME", "PC"), given);
    EXPECT_EQ(storedPath(control), stored);
    // The folder is given without its final slash and comes back with one. The next two lines show
    // that a -d without a value, or with a folder that does not exist, falls back to the stored
    // path.
    EXPECT_EQ(choosePlayFolder(control, data, {"-d", home("given")}, "ME", "PC"), given);
    EXPECT_EQ(choosePlayFolder(control, data, {"-d"}, "ME", "PC"), stored);
    EXPECT_EQ(choosePlayFolder(control, data, {"-d", home("absent/")}, "ME", "PC"), stored);
    EXPECT_EQ(ReadControlValue(control, controlKeys::DatabasePath, "ME", "PC"), 0);

    // A stored folder that is gone is replaced by the data folder.
    QDir(stored).removeRecursively();
    EXPECT_EQ(choosePlayFolder(control, data, {}, "ME", "PC"), data);
    EXPECT_EQ(storedPath(control), data);
    EXPECT_EQ(playFolderArgument({"-x", "-d", "/p/"}), "/p/");
    // Only the argument after -d counts, so a path before it is not taken.
    EXPECT_EQ(playFolderArgument({"/p/", "-d"}), std::nullopt);
}

TEST_F(StartupTest, WindowTopIsRestoredOnlyNearTheTopOfTheScreen)
{
    ParamDataSet params;
    EXPECT_EQ(restoredWindowTop(params), std::nullopt);
    storeWindowTop(params, 19);
    EXPECT_EQ(restoredWindowTop(params), 19);
    storeWindowTop(params, -5);
    EXPECT_EQ(restoredWindowTop(params), 0);
    // The limit lies between 19 and 20: 19 is stored and restored as it is, while 20 is stored as
    // 200 and restores nothing. The negative value above comes back as 0.
    storeWindowTop(params, 20);
    EXPECT_EQ(ReadParam(params, keys::Formtop), (ParamValue{"", false, 200}));
    EXPECT_EQ(restoredWindowTop(params), std::nullopt);
}

TEST_F(StartupTest, MainWindowSettingsComeFromTheirKeys)
{
    ParamDataSet params;
    bool repair = false;
    paramupdate(params, repair);
    WriteParam(params, keys::Snap, "", true, 15);
    WriteParam(params, keys::Antiexp2, "", true, 8);
    const MainWindowSettings s = readMainWindowSettings(params);
    EXPECT_EQ(s.Counter, 0);
    // One Snap row feeds two fields: its flag gives Snap and its number 15 gives SnapGrid.
    // Antiexp2 carries the whole row value instead.
    EXPECT_TRUE(s.Snap);
    EXPECT_EQ(s.SnapGrid, 15);
    EXPECT_EQ(s.Antiexp2, (ParamValue{"", true, 8}));
    EXPECT_TRUE(s.Antiexp);
    EXPECT_TRUE(s.Showhis);
    EXPECT_FALSE(s.Prevpos);
    EXPECT_EQ(s.Zfactor, 100);
}
