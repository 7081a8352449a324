/*
 * Runs the import command on an exchange file, a backup and unusable input, and compares exit
 * codes and output with what a scan of the target folder then finds. A play's output line is an
 * outcome word (imported, skipped or replaced) followed by the three parts of its key, separated
 * by tabs. Backups are built in the test itself through PlayDatabase, so the expected keys can be
 * read off the storePlay calls. Skipped plays still end in exit code 0, unusable files in 1 and
 * wrong arguments in 2.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "store/backupfile.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::runCli;
using pitchlore::test::writeAll;

namespace {

// DBUpdate receives just the key, so the play's content has to be in the tables the database was
// constructed with: pass the same t to both. Clearing first keeps sequences of the play stored
// before out of this one.
void storePlay(PlayDatabase &db, Tables &t, const PlayKey &key, int sequences = 1)
{
    ClearPlayTables(t);
    for (int s = 1; s <= sequences; ++s)
        AddSequence(t.SequenceDataSet, s, s, false);
    ASSERT_TRUE(db.DBUpdate(key).isOk());
}

} // namespace

TEST(CliImport, ExchangeFileThenTheSameAgainSkippedOrReplaced)
{
    QTemporaryDir dir;
    const QString kvt = dataPath("playfiles/v03.kvt");
    const auto first = runCli({"import", kvt, "--into", dir.path()});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("imported\tUnknown\tThree\tThree\n"));

    const auto skipped = runCli({"import", kvt, "--into", dir.path()});
    EXPECT_EQ(skipped.out, QStringLiteral("skipped\tUnknown\tThree\tThree\n"));
    const auto replaced = runCli({"import", kvt, "--into", dir.path(), "--on-conflict", "replace"});
    EXPECT_EQ(replaced.out, QStringLiteral("replaced\tUnknown\tThree\tThree\n"));
    // One line after three imports: replacing leaves a single copy under the key.
    EXPECT_EQ(runCli({"scan", dir.path()}).out, QStringLiteral("Unknown\tThree\tThree\n"));
}

TEST(CliImport, BackupWithExistingPlaysAndACorruptBackup)
{
    QTemporaryDir source, target;
    Tables t;
    PlayDatabase from(t, source.path());
    storePlay(from, t, {"Drill", "Passing", "Alpha"});
    storePlay(from, t, {"Drill", "Passing", "Beta"}, 2);
    storePlay(from, t, {"Play", "Attack", "Gamma"});
    const QString bak = source.filePath("plays.bak");
    ASSERT_TRUE(writeBackup(from, t, bak).ok());

    Tables u;
    PlayDatabase to(u, target.path());
    // Stored in lower case on purpose. The backup's "Beta" must still count as the same play and
    // be skipped, and the output spells it as the backup does.
    storePlay(to, u, {"Drill", "Passing", "beta"});
    const auto r = runCli({"import", bak, "--into", target.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("imported\tDrill\tPassing\tAlpha\n"
                                    "skipped\tDrill\tPassing\tBeta\n"
                                    "imported\tPlay\tAttack\tGamma\n"));

    // Cut inside the second play: the first stays stored, exit 1 naming the file.
    QTemporaryDir fresh;
    const QByteArray bytes = readAll(bak);
    const QString cut = source.filePath("cut.bak");
    // Keeps the bytes up to Beta's name plus 150 more, so Alpha is complete and Beta has begun but
    // is not finished.
    writeAll(cut, bytes.left(bytes.indexOf("Playname = Beta") + 150));
    const auto broken = runCli({"import", cut, "--into", fresh.path()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains("pitchlore-cli: " + cut + " is corrupt: ")) << broken.err.toStdString();
    EXPECT_EQ(broken.out, QStringLiteral("imported\tDrill\tPassing\tAlpha\n"));
    EXPECT_EQ(runCli({"scan", fresh.path()}).out, QStringLiteral("Drill\tPassing\tAlpha\n"));
}

TEST(CliImport, UsageAndUnsupportedFiles)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.txt");
    writeAll(text, "hello\r\n");
    const auto notPlay = runCli({"import", text, "--into", dir.path()});
    EXPECT_EQ(notPlay.exitCode, 1);
    EXPECT_TRUE(notPlay.err.contains("Importfile " + text + " is not supported"));

    // Missing target, missing file and an unknown conflict word are usage errors (2). The last
    // call is well formed but names a file that does not exist, which gives 1.
    EXPECT_EQ(runCli({"import", text}).exitCode, 2);
    EXPECT_EQ(runCli({"import", "--into", dir.path()}).exitCode, 2);
    EXPECT_EQ(runCli({"import", text, "--into", dir.path(), "--on-conflict", "merge"}).exitCode, 2);
    EXPECT_EQ(runCli({"import", dir.filePath("none.kvt"), "--into", dir.path()}).exitCode, 1);
}
