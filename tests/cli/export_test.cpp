#include "clirunner.h"

#include "common/testsupport.h"
#include "store/playdatabase.h"
#include "store/playfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::runCli;

TEST(CliExport, WritesTheExchangeFileOfOnePlayThatImportsBack)
{
    QTemporaryDir dir, other;
    Tables t;
    PlayDatabase db(t, dir.path());
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, true);
    PartRow player;
    player.Drawingnr = 2;
    player.Partnr = 1;
    player.Type = QStringLiteral("Circle");
    player.x1 = 120;
    t.PartsDataSet.insert(player);
    const PlayKey key{"Drill", "Passing", "Give: and go"};
    ASSERT_TRUE(db.DBUpdate(key).isOk());

    const QString kvt = other.filePath("give.kvt");
    // The key is looked up without regard to case.
    const auto r = runCli({"export", dir.path(), "drill", "PASSING", "give: AND go", "-o", kvt});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray bytes = readAll(kvt);
    EXPECT_TRUE(bytes.startsWith("Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPlayname = Give: and go\r\nNr_seq   = 2\r\n"));

    const auto back = runCli({"import", kvt, "--into", other.path()});
    EXPECT_EQ(back.out, QStringLiteral("imported\tDrill\tPassing\tGive: and go\n"));
    Tables u;
    PlayDatabase copy(u, other.path());
    ASSERT_TRUE(copy.FillSequenceDataset(key).isOk());
    EXPECT_EQ(u.SequenceDataSet.size(), 2);
    EXPECT_TRUE(IsAnimationOnly(u.SequenceDataSet, 2));
    ASSERT_EQ(u.PartsDataSet.size(), 1);
    EXPECT_EQ(u.PartsDataSet.at(0).x1, 120);
}

TEST(CliExport, MissingPlayAndBadUsage)
{
    QTemporaryDir dir;
    const auto missing = runCli({"export", dir.path(), "Drill", "A", "B", "-o", dir.filePath("x.kvt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "A", "B"}).exitCode, 2);
    EXPECT_EQ(runCli({"export", dir.path(), "Drill", "A", "-o", dir.filePath("x.kvt")}).exitCode, 2);
}
