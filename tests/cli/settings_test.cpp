#include "clirunner.h"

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
        Tables tables;
        const StartedSettings started = startSettings(tables, {});
        ASSERT_TRUE(started.ok());
        WriteParam(tables.ParamDataSet, keys::Saveinit, "/home/me/My\tPlays\\", true, 3);
        tables.ParamDataSet.set({"0aaa", "first", false, -1}); // a key of no setting: listed too
        ASSERT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
    }
    const QStringList before = home.snapshot();
    const auto r = runCli({"settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_EQ(lines.size(), qsizetype(defaultSettings().size()) + 2);
    EXPECT_EQ(lines.first(), "0aaa\t0\t-1\tfirst");
    EXPECT_TRUE(lines.contains("Headtext\t1\t0\tPitchlore"));
    EXPECT_TRUE(lines.contains("Fheight\t0\t-13\t"));
    EXPECT_TRUE(lines.contains("Counter\t1\t0\t"));
    EXPECT_TRUE(lines.contains("Saveinit\t1\t3\t/home/me/My\\tPlays\\\\"));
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
    const auto copy = runCli({"settings", "-d", home.file("copy")});
    ASSERT_EQ(copy.exitCode, 0) << copy.err.toStdString();
    EXPECT_EQ(copy.lines(), QStringList{"Zfactor\t0\t120\t"});
}

TEST(CliSettings, NothingStoredYetPrintsNothing)
{
    CliHome home;
    const QStringList before = home.snapshot();
    const auto r = runCli({"settings"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(home.snapshot(), before);
}

TEST(CliSettings, ErrorsHaveTheirExitCodes)
{
    CliHome home;
    EXPECT_EQ(runCli({"settings", "extra"}).exitCode, 2);
    EXPECT_EQ(runCli({"settings", "-d", home.file("absent")}).exitCode, 1);

    QDir().mkpath(home.file("broken"));
    test::writeAll(home.file("broken/sparam.xml"), "not a settings file");
    const auto r = runCli({"settings", "-d", home.file("broken")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(home.file("broken/sparam.xml"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("corrupt")) << r.err.toStdString();
}
