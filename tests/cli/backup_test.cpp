/*
 * Runs the backup command of the command line program on small play databases and checks its exit
 * codes, the contents of the backup and the fate of a file already under that name. The plays are
 * first stored on disk through a PlayDatabase, because the command runs as a separate process and
 * sees only the folder it is given.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::runCli;
using pitchlore::test::storeOneSequencePlay;
using pitchlore::test::writeAll;


TEST(CliBackup, WholeDatabaseKeepsThePreviousFileAsBk2)
{
    QTemporaryDir dir, out;
    Tables t;
    PlayDatabase db(t, dir.path());
    storeOneSequencePlay(db, t, {"Drill", "Passing", "Alpha"});
    storeOneSequencePlay(db, t, {"Play", "Attack", "Beta"});
    const QString bak = out.filePath("plays.bak");
    writeAll(bak, "previous");
    const auto r = runCli({"backup", dir.path(), "-o", bak});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(out.filePath("plays.bk2")), QByteArray("previous"));
    const QByteArray bytes = readAll(bak);
    EXPECT_TRUE(bytes.startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 2\r\nIntro    = \r\n"));
    EXPECT_EQ(bytes.count("Intro    = "), 2);
}

TEST(CliBackup, CategoryUnderTwoTypesAndBadUsage)
{
    QTemporaryDir dir, out;
    Tables t;
    PlayDatabase db(t, dir.path());
    storeOneSequencePlay(db, t, {"Drill", "Passing", "Alpha"});
    // Passing now exists under both Drill and Play. The option names only the category, so Alpha
    // and Beta both belong in the backup, and Gamma does not.
    storeOneSequencePlay(db, t, {"Play", "Passing", "Beta"});
    storeOneSequencePlay(db, t, {"Play", "Attack", "Gamma"});
    const QString bak = out.filePath("passing.bak");
    writeAll(bak, "previous");
    const auto r = runCli({"backup", dir.path(), "--category", "Passing", "-o", bak});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray bytes = readAll(bak);
    EXPECT_TRUE(bytes.startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 2\r\n"));
    EXPECT_TRUE(bytes.contains("Type     = Drill\r\nCategory = Passing\r\nPlayname = Alpha\r\n"));
    EXPECT_TRUE(bytes.contains("Type     = Play\r\nCategory = Passing\r\nPlayname = Beta\r\n"));
    EXPECT_FALSE(bytes.contains("Gamma"));
    // Unlike a backup of the whole database, one of a category keeps no copy of the file it
    // replaces.
    EXPECT_FALSE(QFile::exists(out.filePath("passing.bk2")));

    // A missing output file or play folder argument is a usage error, 2; a folder that does not
    // exist is a failure of the run, 1.
    EXPECT_EQ(runCli({"backup", dir.path()}).exitCode, 2);
    EXPECT_EQ(runCli({"backup", "-o", bak}).exitCode, 2);
    EXPECT_EQ(runCli({"backup", dir.filePath("nowhere"), "-o", bak}).exitCode, 1);
}
