/*
 * Checks what the info command reports about folders and the start counter, and that reporting
 * leaves the home folder as it was. The helpers start and save the settings inside the test
 * process, and runCli then reads the same files through the CliHome that is in place. A test
 * therefore creates its CliHome first, prepares settings next and takes a snapshot last, just
 * before the runs that must not change anything.
 */
#include "clirunner.h"

#include "store/identity.h"
#include "store/startup.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace pitchlore;
using pitchlore::test::CliHome;
using pitchlore::test::runCli;

namespace {

// Starts and closes the program's settings side `starts` times.
void startProgram(int starts)
{
    // New tables in each round, so the counter can carry over from one start to the next through
    // the saved files alone.
    for (int i = 0; i < starts; ++i) {
        Tables tables;
        const StartedSettings started = startSettings(tables, {});
        ASSERT_TRUE(started.ok()) << started.status.message().toStdString();
        ASSERT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
    }
}

void storePlayFolder(const QString &folder)
{
    Tables tables;
    const StartedSettings started = startSettings(tables, {});
    ASSERT_TRUE(started.ok());
    // This changes the table in memory; the save on the next line is what lets a separate run of
    // the command see the folder.
    WriteControl(tables.ControlDataSet, controlKeys::DatabasePath, loginNameKey(), computerNameKey(), 0, folder);
    ASSERT_TRUE(saveSettingsAtShutdown(tables, started.files).isOk());
}

// Returns the text after "name: " on the first line that starts with it. The marker for an absent
// line differs from an empty string because an empty value is a valid result, as with the
// documents folder in a fresh home.
QString valueOf(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2);
    }
    return QStringLiteral("<missing>");
}

} // namespace

TEST(CliInfo, FreshHomeShowsTheFoldersAndWritesNothing)
{
    CliHome home;
    const QStringList before = home.snapshot();
    const auto r = runCli({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    const QStringList names = {"program folder", "temporary folder", "documents folder", "default data folder",
                               "control folder", "play folder", "start counter"};
    // Has to stop the test on a mismatch, since the loops below index lines by the positions in
    // names.
    ASSERT_EQ(lines.size(), names.size()) << r.out.toStdString();
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(names[i] + ": ")) << lines[i].toStdString();
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        // The documents folder is left out because it is empty here and so has no closing slash.
        if (names[i] != "documents folder")
            EXPECT_TRUE(lines[i].endsWith('/')) << lines[i].toStdString();
    }
    EXPECT_EQ(valueOf(lines, "program folder"), home.file("program/"));
    // A documents folder that does not exist is no folder to offer.
    EXPECT_EQ(valueOf(lines, "documents folder"), "");
    EXPECT_EQ(valueOf(lines, "default data folder"), home.dataFolder());
    EXPECT_EQ(valueOf(lines, "control folder"), home.dataFolder());
    EXPECT_EQ(valueOf(lines, "play folder"), home.dataFolder());
    EXPECT_EQ(valueOf(lines, "start counter"), "0");
    EXPECT_EQ(home.snapshot(), before);

    ASSERT_TRUE(QDir().mkpath(home.file("Documents")));
    EXPECT_EQ(valueOf(runCli({"info"}).lines(), "documents folder"), home.file("Documents/"));
}

TEST(CliInfo, ShowsTheStartCounterAndThePlayFolderTheProgramWouldUse)
{
    CliHome home;
    startProgram(3);
    const QString stored = home.file("plays/");
    const QString given = home.file("elsewhere/");
    QDir().mkpath(stored);
    QDir().mkpath(given);
    storePlayFolder(stored); // the fourth start

    const QStringList before = home.snapshot();
    // A folder given with -d wins over the stored one, and a missing closing slash is added. With
    // no value after -d, or with a folder that does not exist, the stored folder is shown.
    const struct
    {
        QStringList args;
        QString play;
    } cases[] = {
        {{"info"}, stored},
        {{"info", "-d", given}, given},
        {{"info", "-d", home.file("elsewhere")}, given},
        {{"info", "-d"}, stored},
        {{"info", "-d", home.file("absent/")}, stored},
    };
    for (const auto &c : cases) {
        const auto r = runCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(valueOf(r.lines(), "play folder"), c.play) << c.args.join(' ').toStdString();
        // Three starts in startProgram plus the one in storePlayFolder give 3, and the info runs
        // of this loop do not raise it.
        EXPECT_EQ(valueOf(r.lines(), "start counter"), "3");
    }
    EXPECT_EQ(home.snapshot(), before);
}

TEST(CliInfo, BadUsageAndCorruptSettings)
{
    CliHome home;
    auto r = runCli({"info", "--verbose"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--verbose")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // One complete start and save comes first, so that the next line spoils the settings of a home
    // already in use. The text written there breaks off inside a tag.
    startProgram(1);
    test::writeAll(home.dataFolder() + "sparam.xml", "<pitchlore-settings table=\"param\" version=\"1\"><row");
    r = runCli({"info"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(home.dataFolder() + "sparam.xml")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("corrupt")) << r.err.toStdString();
    // One line break means the whole error is a single line.
    EXPECT_EQ(r.err.count('\n'), 1);
}
