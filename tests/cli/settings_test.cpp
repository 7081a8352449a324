/*
 * Checks the settings command, which lists the stored parameters and, with --set, changes one of
 * them. The tests prepare folders through the store's own functions, run the command, and then
 * read the result back through the store or compare snapshots of the home. A row is printed as
 * key, flag, number and text with tabs between them. Exit code 1 stands for a folder or file that
 * cannot be used, 2 for wrong arguments.
 */
#include "clirunner.h"

#include "store/settingsfiles.h"
#include "store/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace pitchlore;
using pitchlore::test::CliHome;
using pitchlore::test::runCli;

TEST(CliSettings, PrintsEveryParameterRowSortedByKey)
{
    CliHome home;
    {
        // A start and shutdown of the settings in a scope of its own, so these objects are gone
        // before the command looks at the files.
        Tables tables;
        const StartedSettings started = startSettings(tables, {});
        ASSERT_TRUE(started.ok());
        // The text holds a tab and a trailing backslash, the two characters that would spoil a
        // tab-separated line. They come out as \t and \\, so the row keeps its four fields.
        WriteParam(tables.ParamDataSet, keys::Saveinit, "/home/me/My\tPlays\\", true, 3);
        tables.ParamDataSet.set({"0aaa", "first", false, -1}); // a key of no setting: listed too
        ASSERT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
    }
    const QStringList before = home.snapshot();
    const auto r = runCli({"settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // Two rows beyond the defaults, one of them the made-up key 0aaa, which also sorts first.
    EXPECT_EQ(lines.size(), qsizetype(defaultSettings().size()) + 2);
    EXPECT_EQ(lines.first(), "0aaa\t0\t-1\tfirst");
    EXPECT_TRUE(lines.contains("Headtext\t1\t0\tPitchlore"));
    EXPECT_TRUE(lines.contains("Fheight\t0\t-13\t"));
    EXPECT_TRUE(lines.contains("Counter\t1\t0\t"));
    EXPECT_TRUE(lines.contains("Saveinit\t1\t3\t/home/me/My\\tPlays\\\\"));
    // Strictly less, ignoring case: this proves the order and also that no key appears twice.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString a = lines[i - 1].section('\t', 0, 0);
        const QString b = lines[i].section('\t', 0, 0);
        EXPECT_LT(a.compare(b, Qt::CaseInsensitive), 0) << a.toStdString() << " " << b.toStdString();
    }
    EXPECT_EQ(home.snapshot(), before);

    // Another data folder given with -d.
    const QString other = home.file("copy/");
    QDir().mkpath(other);
    ParamDataSet params;
    params.set({"Zfactor", "", false, 120});
    ASSERT_TRUE(writeParamFile(other + "sparam.xml", params.rows()).isOk());
    // The folder is given here without its closing slash, while the file was written with it; both
    // have to mean the same place.
    const auto copy = runCli({"settings", "-d", home.file("copy")});
    ASSERT_EQ(copy.exitCode, 0) << copy.err.toStdString();
    // Just the one stored row: a settings file that exists is listed as it is, not filled up with
    // defaults.
    EXPECT_EQ(copy.lines(), QStringList{"Zfactor\t0\t120\t"});
}

TEST(CliSettings, NeverStartedListsTheDefaultsAndWritesNothing)
{
    CliHome home;
    const QStringList before = home.snapshot();
    const auto r = runCli({"settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The remark goes to the error stream, so the standard output still holds nothing but rows.
    EXPECT_TRUE(r.err.contains("defaults")) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_EQ(lines.size(), qsizetype(defaultSettings().size()));
    EXPECT_GT(lines.size(), 90);
    for (const char *row : {"Speed\t1\t20\t", "Zfactor\t0\t100\t", "Border\t1\t1271084\t", "Fname1\t0\t0\tArial",
                            "Lastopen\t1\t0\t"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(row))) << row;
    EXPECT_EQ(home.snapshot(), before);
}

TEST(CliSettings, SetWritesOneKnownRowThroughTheStore)
{
    CliHome home;
    {
        Tables tables;
        const StartedSettings started = startSettings(tables, {});
        ASSERT_TRUE(started.ok());
        ASSERT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
    }
    const QString dataFolder = resolveFolders(DiskAccess::ReadOnly).folders.data;
    // Read before the change, so that the row count can be compared afterwards.
    const auto before = readParamFile(dataFolder + "sparam.xml");
    ASSERT_TRUE(before.isOk());

    // Any case of the key; the row keeps the program's spelling.
    const auto r = runCli({"settings", "--set", "zFACTOR", "1", "130", "a\tb"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ParamDataSet params;
    ASSERT_TRUE(SettingsFiles(dataFolder, dataFolder).FillParamDataset(params).isOk());
    EXPECT_EQ(ReadParam(params, keys::Zfactor), (ParamValue{"a\tb", true, 130}));
    // The same number of rows as before: the differently spelled key replaced its row and did not
    // add a second one.
    EXPECT_EQ(params.size(), qsizetype(before.value().size()));
    EXPECT_TRUE(runCli({"settings"}).lines().contains("Zfactor\t1\t130\ta\\tb"));
    // The lock taken for writing must be gone again, or the next start would find the folder
    // occupied.
    EXPECT_FALSE(QFile::exists(dataFolder + ".pitchlore-settings-lock"));

    // Into another folder never started: the defaults plus the change.
    const QString other = home.file("other/");
    QDir().mkpath(other);
    ASSERT_EQ(runCli({"settings", "--set", "Yournam", "1", "0", "Coach", "-d", other}).exitCode, 0);
    ParamDataSet fresh;
    ASSERT_TRUE(SettingsFiles(other, other).FillParamDataset(fresh).isOk());
    EXPECT_EQ(ReadParam(fresh, keys::Yournam), (ParamValue{"Coach", true, 0}));
    // Speed was not named in the command, so its value can only come from the defaults written
    // along with the change.
    EXPECT_EQ(ReadParam(fresh, keys::Speed), (ParamValue{"", true, 20}));
}

TEST(CliSettings, SetIsRefusedWhileTheProgramHoldsTheFolder)
{
    CliHome home;
    const QString folder = home.file("data/");
    QDir().mkpath(folder);
    // Holds the folder as a running program would, and has to stay alive until the command has
    // returned.
    SettingsClaim running(folder);
    ASSERT_TRUE(running.acquire().isOk());
    const auto r = runCli({"settings", "--set", "Speed", "1", "5", "", "-d", folder});
    // The arguments are valid, including the empty text, so the refusal is 1 and not a usage
    // error.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("running")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + "sparam.xml"));
}

TEST(CliSettings, SetRefusesBadArgumentsWithUsageExit)
{
    CliHome home;
    const QStringList before = home.snapshot();
    // Each case has one mistake. An empty text is allowed but must be given, which is why the
    // fourth case fails. The home was never started, so the unchanged snapshot also shows that no
    // defaults were written before the refusal.
    const QList<QStringList> cases = {
        {"settings", "--set", "Nosuchky", "1", "0", ""},     // unknown key
        {"settings", "--set", "Speed", "2", "0", ""},        // a flag is 0 or 1
        {"settings", "--set", "Speed", "1", "fast", ""},     // not a number
        {"settings", "--set", "Speed", "1", "20"},           // TEXT missing
        {"settings", "--set", "Speed", "1", "20", "", "x"},  // stray argument
    };
    for (const QStringList &args : cases) {
        const auto r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_EQ(home.snapshot(), before);
}

TEST(CliSettings, ErrorsHaveTheirExitCodes)
{
    CliHome home;
    EXPECT_EQ(runCli({"settings", "extra"}).exitCode, 2);
    // A folder named with -d has to exist; only the standard folder may be missing, and then the
    // defaults are listed with exit code 0.
    EXPECT_EQ(runCli({"settings", "-d", home.file("absent")}).exitCode, 1);

    QDir().mkpath(home.file("broken"));
    test::writeAll(home.file("broken/sparam.xml"), "not a settings file");
    const auto r = runCli({"settings", "-d", home.file("broken")});
    EXPECT_EQ(r.exitCode, 1);
    // The message has to name the damaged file as well as the reason, since -d can point anywhere.
    EXPECT_TRUE(r.err.contains(home.file("broken/sparam.xml"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("corrupt")) << r.err.toStdString();
}
