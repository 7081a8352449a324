/*
 * Checks what the scan command prints for a folder of plays: one line each with type, category and
 * name, separated by tabs. The folder is filled through PlayDatabase, as the command only reads
 * what is there.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::runCli;
using pitchlore::test::storeOneSequencePlay;


TEST(CliScan, PrintsTheCatalogueInCatalogueOrder)
{
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db(t, dir.path());
    // Stored deliberately out of order. The play saved twice must be listed once, and the deleted
    // one not at all; sorting goes by type, then category, then name.
    storeOneSequencePlay(db, t, {"Game", "Attack", "Zebra"});
    storeOneSequencePlay(db, t, {"Drill", "Passing", "b play"});
    storeOneSequencePlay(db, t, {"Drill", "Passing", "A play"});
    storeOneSequencePlay(db, t, {"Drill", "Passing", "A play"}); // leaves a ".~at"
    storeOneSequencePlay(db, t, {"Drill", "Caf\u00e9", "Deleted"});
    ASSERT_TRUE(db.DeletePlay({"Drill", "Caf\u00e9", "Deleted"}).isOk());
    storeOneSequencePlay(db, t, {"Drill", "Caf\u00e9", "Cr\u00e8me"});

    const auto r = runCli({"scan", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Drill\tCaf\u00e9\tCr\u00e8me\n"
                                                       "Drill\tPassing\tA play\n"
                                                       "Drill\tPassing\tb play\n"
                                                       "Game\tAttack\tZebra\n"));
}

TEST(CliScan, EmptyFolderAndBadArguments)
{
    QTemporaryDir dir;
    const auto empty = runCli({"scan", dir.path()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.out.isEmpty());

    EXPECT_EQ(runCli({"scan"}).exitCode, 2);
    EXPECT_EQ(runCli({"scan", dir.path(), dir.path()}).exitCode, 2);
    // A folder without plays is a valid, empty catalogue, but a folder that does not exist is an
    // error with a message.
    const auto missing = runCli({"scan", dir.path() + "/nowhere"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());
}
