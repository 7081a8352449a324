/*
 * Checks how plays are kept as files, in a scratch folder made anew for each fixture test. A test
 * fills the play tables with setPlay, stores them under a key with DBUpdate, and then looks at the
 * files, at the catalogue which FillPlayDataset scans from them, or at a play read back. A play
 * lies in data/Type_Category/Name.dat, with its previous contents beside it as ".~at". The
 * catalogue takes the key from the file's header, so a key may hold characters which its file name
 * has lost. Database and fixture share one set of tables, so a load replaces what setPlay built.
 */
#include "store/playdatabase.h"

#include "common/testsupport.h"
#include "store/names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

// A play folder in a scratch directory with the tables of one run.
class PlayDatabaseTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Tables tables;
    // Declared after dir and tables because its initialiser uses both. Members are destroyed in
    // reverse order, so the database goes before its folder is removed.
    PlayDatabase db{tables, dir.path()};

    // Makes the current play a small one whose text says `marker`.
    void setPlay(const QString &marker, int sequences = 1)
    {
        // The catalogue rows survive this call, so a test may add its row with catalogueRow first
        // and call setPlay afterwards.
        ClearPlayTables(tables);
        for (int s = 1; s <= sequences; ++s) {
            SequenceRow seq;
            seq.Sequence = s;
            // The number is asked for while the earlier sequences are already in the set, so each
            // sequence gets a drawing of its own. The court record below must carry the same
            // number to belong to it.
            seq.Drawingnr = NextDrawingnr(tables.SequenceDataSet);
            seq.Text = marker;
            tables.SequenceDataSet.insert(seq);
            PartRow court;
            court.Drawingnr = seq.Drawingnr;
            court.Partnr = 1;
            court.Type = "Court";
            court.tagnr = 1;
            tables.PartsDataSet.insert(court);
        }
    }

    QString storedText(const QString &path)
    {
        // Reading into separate tables leaves the play in the fixture's tables as it was.
        Tables t;
        const Result<PlayRow> r = readPlayDataFile(path, t, "x");
        // The ASSERT macros return without a value and do not compile in a function that returns a
        // string, so a failed read is noted here and the function goes on.
        EXPECT_TRUE(r.isOk()) << path.toStdString() << ": " << r.status().detail().toStdString();
        return t.SequenceDataSet.isEmpty() ? QString() : t.SequenceDataSet.at(0).Text;
    }

    QStringList catalogue()
    {
        // Each call scans the folders again, so the list shows what lies on disk and not what a
        // store left in memory.
        db.FillPlayDataset();
        QStringList out;
        // The rows come sorted by key, not by folder: in ScanRules "Moved" lies in Other_Folder
        // and still stands between ".hidden" and "Own".
        for (const PlayRow &r : tables.PlayDataSet)
            out << r.Playtype + "/" + r.Category + "/" + r.Drillname;
        return out;
    }

    QString data(const QString &relative) { return dir.path() + "/data/" + relative; }

    // Puts a catalogue row for key with the given quality.
    void catalogueRow(const PlayKey &key, int quality)
    {
        // A store writes the information lines from the catalogue row of its key, so a row put
        // here beforehand decides the quality in the file.
        PlayRow row = PlayRow::withKey(key);
        row.Quality = quality;
        tables.PlayDataSet.insert(row);
    }
};

} // namespace

TEST(PlayNames, RemoveAndReplaceChars)
{
    // The two functions cover different characters. removechars drops the star and keeps quotes
    // and question mark; replacechars turns quotes, backquote and bar into underscores and keeps
    // the star.
    EXPECT_EQ(removechars(u"a*b|c\\d:e<f>g/h?\"'"), QStringLiteral("abcdefgh?\"'"));
    EXPECT_EQ(replacechars(u"a`b\"c'd|e*"), QStringLiteral("a_b_c_d_e*"));
    // U+0141 occurs twice in the input and once in the answer. U+1F600 takes two UTF-16 units and
    // must come back as a whole pair; U+00F3 exists in Windows-1252 and is not listed.
    EXPECT_EQ(unstorableCharacters(u"\u0141\u00f3d\u017a \u0141 \U0001F600"),
              QStringLiteral("\u0141\u017a\U0001F600"));
    EXPECT_EQ(unstorableCharacters(u"Caf\u00e9 \u20ac"), QString());
}

// The scan's check that a header names its file: the same as removechars,
// ".dat" and a comparison without regard to case, for every pairing of names
// (plain, with removed characters, with letters outside ASCII that fold to
// ASCII ones, cut short or running on).
TEST(PlayNames, AFileNameIsThePlaysWhateverTheCase)
{
    // U+212A folds to k and U+017F to s, so a comparison that folds ASCII letters alone would miss
    // them. The sharp s does not match "SS", because QString folds one character at a time.
    const QString kNames[] = {u"Play 1"_s, u"PLAY 1"_s, u"play 1"_s, u"Pla:y 1"_s, u"P*l|a\\y</> 1"_s, u"Play"_s,
                              u"Play 12"_s, u""_s, u"\u212Aick"_s, u"Kick"_s, u"kick"_s, u"\u017Fet"_s, u"Set"_s,
                              u"Stra\u00DFe"_s, u"STRASSE"_s, u"Caf\u00E9"_s, u"CAF\u00C9"_s, u"\U0001F600x"_s};
    // The last ending holds a Greek capital alpha, which looks like an A but must not match one.
    const QString kEnds[] = {u".dat"_s, u".DAT"_s, u".Dat"_s, u".da"_s, u".dat "_s, u""_s, u".d\u0391t"_s};
    for (const QString &drill : kNames) {
        for (const QString &stem : kNames) {
            for (const QString &end : kEnds) {
                const QString file = removechars(stem) + end;
                const bool expected = (removechars(drill) + u".dat"_s).compare(file, Qt::CaseInsensitive) == 0;
                EXPECT_EQ(isFileNameOf(drill, file), expected) << drill.toStdString() << " / " << file.toStdString();
                // A folder listing gives its names as Latin-1 bytes.
                if (std::all_of(file.begin(), file.end(), [](QChar c) { return c.unicode() <= 0xff; })) {
                    // The view only points at the bytes, so the array needs a name and must live
                    // until the call is over. Names beyond 0xFF are kept out above because
                    // toLatin1 cannot represent them.
                    const QByteArray latin1 = file.toLatin1();
                    EXPECT_EQ(isFileNameOf(drill, QLatin1StringView(latin1)), expected)
                        << drill.toStdString() << " / " << file.toStdString() << " (Latin-1)";
                }
            }
        }
    }
    EXPECT_TRUE(isFileNameOf(u"Pla:y 1", u"PLAY 1.Dat"));
    EXPECT_TRUE(isFileNameOf(u"kick", u"\u212Aick.dat"));
}

TEST_F(PlayDatabaseTest, PathsLeaveOutTheCharactersFileNamesCannotHold)
{
    const PlayKey key{"Drill", "Pass:ing", "a/b:c<d"};
    // Each part of the key loses these characters before the path is put together; otherwise the
    // slash in the name would open another folder.
    EXPECT_EQ(db.playFilePath(key), dir.path() + "/data/Drill_Passing/abcd.dat");
    EXPECT_EQ(db.playBackupPath(key), dir.path() + "/data/Drill_Passing/abcd.~at");
    setPlay("one");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    EXPECT_TRUE(QFile::exists(data("Drill_Passing/abcd.dat")));
    // The header keeps the real name; the scan accepts it for this file.
    EXPECT_EQ(catalogue(), QStringList{"Drill/Pass:ing/a/b:c<d"});
}

TEST_F(PlayDatabaseTest, EachStoreKeepsThePreviousFileAsBackup)
{
    const PlayKey key{"Drill", "C", "Play"};
    setPlay("first");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    // The first store has nothing to replace and so makes no backup.
    EXPECT_FALSE(QFile::exists(db.playBackupPath(key)));
    setPlay("second");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    EXPECT_EQ(storedText(db.playBackupPath(key)), "first");
    setPlay("third");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    EXPECT_EQ(storedText(db.playFilePath(key)), "third");
    // One generation is kept: with the third store "second" becomes the backup and "first" is
    // gone.
    EXPECT_EQ(storedText(db.playBackupPath(key)), "second");
}

TEST_F(PlayDatabaseTest, ABatchWritesNewPlaysWholeAndStillRetiresReplacedOnes)
{
    const PlayKey fresh{"Drill", "C", "Fresh"};
    const PlayKey existing{"Drill", "C", "Existing"};
    setPlay("old");
    ASSERT_TRUE(db.DBUpdate(existing).isOk());
    {
        // The braces end the batch before the files are checked, so whatever a batch puts off has
        // to be done by its destructor.
        PlayDatabase::Batch batch(db);
        setPlay("new play", 2);
        ASSERT_TRUE(db.DBUpdate(fresh).isOk());
        setPlay("replacement");
        ASSERT_TRUE(db.DBUpdate(existing).isOk());
    }
    EXPECT_EQ(storedText(db.playFilePath(fresh)), "new play");
    EXPECT_FALSE(QFile::exists(db.playBackupPath(fresh)));
    EXPECT_EQ(storedText(db.playFilePath(existing)), "replacement");
    EXPECT_EQ(storedText(db.playBackupPath(existing)), "old");
    const QStringList left = QDir(db.dataFolder() + PlayDatabase::pairName(fresh)).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({"Existing.dat", "Existing.~at", "Fresh.dat"})) << "no temporary file is left";
}

TEST_F(PlayDatabaseTest, StoreAndLoadThroughTheDatabase)
{
    const PlayKey key{"Drill", "C", "Play"};
    catalogueRow(key, 4);
    setPlay("loaded", 3);
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    // With the tables emptied, the three sequences found below can come only from the file.
    ClearPlayTables(tables);
    const Result<PlayRow> r = db.FillSequenceDataset(key);
    ASSERT_TRUE(r.isOk());
    EXPECT_EQ(tables.SequenceDataSet.size(), 3);
    EXPECT_EQ(r->Quality, 4);
    db.FillPlayDataset();
    ASSERT_EQ(tables.PlayDataSet.size(), 1);
    EXPECT_EQ(tables.PlayDataSet.at(0).Quality, 4);
}

TEST_F(PlayDatabaseTest, CheckdirReportsTheFolderItCannotCreate)
{
    // A plain file in the way makes the creation fail even when the tests run as root, whom
    // missing write permission would not stop.
    writeAll(dir.path() + "/data", "a file where the folder belongs");
    const Status r = db.checkdir("Drill_C");
    EXPECT_FALSE(r.isOk());
    EXPECT_EQ(r.message(), "Cannot create " + dir.path() + "/data");

    // The first obstacle has to go, so that the store gets past the data folder and fails at the
    // pair folder.
    QFile::remove(dir.path() + "/data");
    writeAll(data("Drill_C"), "a file where the pair folder belongs");
    setPlay("x");
    const Status s = db.DBUpdate({"Drill", "C", "P"}).status();
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), "Cannot create " + data("Drill_C"));
}

TEST_F(PlayDatabaseTest, AFailedWriteLeavesTheCurrentFileAndItsBackupIntact)
{
    const PlayKey key{"Drill", "C", "Play"};
    setPlay("first");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    setPlay("second");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    const QByteArray dat = readAll(db.playFilePath(key));
    const QByteArray backup = readAll(db.playBackupPath(key));

    // A file size limit makes the write fail part-way, like a full disk.
    setPlay(QString(20000, u'x'), 5);
    // Five texts of 20000 characters go far beyond the limit of 4096 bytes set below, so the write
    // breaks off in the middle.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored, the write call returns an error which DBUpdate can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard limit again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const Status r = db.DBUpdate(key).status();
    // The limit holds for the whole process, so it is put back before the checks and before
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.isOk());
    EXPECT_TRUE(r.message().startsWith("Cannot write " + db.playFilePath(key))) << r.message().toStdString();
    EXPECT_EQ(readAll(db.playFilePath(key)), dat);
    EXPECT_EQ(readAll(db.playBackupPath(key)), backup);
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    EXPECT_EQ(QDir(data("Drill_C")).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary left";
}

TEST_F(PlayDatabaseTest, ABackupThatCannotBeReplacedStopsTheStoreBeforeAnythingChanges)
{
    const PlayKey key{"Drill", "C", "Play"};
    setPlay("first");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    const QByteArray dat = readAll(db.playFilePath(key));
    // A folder in the backup's place cannot be removed.
    QDir().mkpath(db.playBackupPath(key) + "/blocker");
    setPlay("second");
    // Going on at this point would replace "first" while no backup of it could be made.
    EXPECT_FALSE(db.DBUpdate(key).isOk());
    EXPECT_EQ(readAll(db.playFilePath(key)), dat);
}

TEST_F(PlayDatabaseTest, UpdateNameMovesThePlayAndKeepsTheOldFileAsBackup)
{
    const PlayKey oldKey{"Drill", "C", "Old"};
    const PlayKey newKey{"Game", "D", "New"};
    setPlay("content");
    ASSERT_TRUE(db.DBUpdate(oldKey).isOk());
    // The new file is written from the tables, not moved from the old one; the second rename below
    // shows this, as its file holds "renamed".
    ASSERT_TRUE(db.updateName(oldKey, newKey).isOk());
    EXPECT_FALSE(QFile::exists(db.playFilePath(oldKey)));
    EXPECT_EQ(storedText(db.playBackupPath(oldKey)), "content");
    EXPECT_EQ(storedText(db.playFilePath(newKey)), "content");
    EXPECT_EQ(catalogue(), QStringList{"Game/D/New"});

    // A rename onto the same file (names that differ only in removed
    // characters) is a store of that file.
    const PlayKey starred{"Game", "D", "New*"};
    setPlay("renamed");
    // "New" and "New*" both lead to New.dat. Handled as a move, the last step would retire the
    // file just written; as a store, "content" becomes the backup and "renamed" stays current.
    ASSERT_TRUE(db.updateName(newKey, starred).isOk());
    EXPECT_EQ(storedText(db.playFilePath(starred)), "renamed");
    EXPECT_EQ(storedText(db.playBackupPath(starred)), "content");
    EXPECT_EQ(catalogue(), QStringList{"Game/D/New*"});
}

TEST_F(PlayDatabaseTest, DeleteLeavesOnlyTheBackupAndRefreshRescans)
{
    const PlayKey key{"Drill", "C", "Gone"};
    setPlay("a");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    setPlay("b");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    EXPECT_EQ(catalogue().size(), 1);
    ASSERT_TRUE(db.refreshdb(key).isOk());
    EXPECT_FALSE(QFile::exists(db.playFilePath(key)));
    // Deleting turns the current file into the backup, so "b" takes the place of "a".
    EXPECT_EQ(storedText(db.playBackupPath(key)), "b");
    EXPECT_TRUE(tables.PlayDataSet.isEmpty()); // ".~at" files are never catalogued
    EXPECT_TRUE(db.DeletePlay(key).isOk());       // nothing left to delete
    // Deleting once more must leave the backup alone, as it is the one copy left.
    EXPECT_EQ(storedText(db.playBackupPath(key)), "b");
}

TEST_F(PlayDatabaseTest, NamesThatDifferOnlyInRemovedCharactersShareAFile)
{
    setPlay("star");
    ASSERT_TRUE(db.DBUpdate({"Drill", "C", "A*"}).isOk());
    setPlay("plain");
    ASSERT_TRUE(db.DBUpdate({"Drill", "C", "A"}).isOk());
    // Both keys lead to A.dat, so the second store replaces the first, and the scan finds a single
    // header, that of the last store.
    EXPECT_EQ(catalogue(), QStringList{"Drill/C/A"});
    EXPECT_EQ(storedText(data("Drill_C/A.~at")), "star");

    setPlay("star again");
    ASSERT_TRUE(db.DBUpdate({"Drill", "C", "A*"}).isOk());
    EXPECT_EQ(catalogue(), QStringList{"Drill/C/A*"});
}

TEST_F(PlayDatabaseTest, ScanRules)
{
    setPlay("x");
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Own"}).isOk());
    // Placed by hand into a folder of another pair: catalogued under its own
    // header, but its derived path is elsewhere.
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Moved"}).isOk());
    QDir().mkpath(data("Other_Folder"));
    // QFile::rename does not create folders, which is why the target folder is made first.
    ASSERT_TRUE(QFile::rename(data("Drill_Passing/Moved.dat"), data("Other_Folder/Moved.dat")));
    // A copy under another file name is not a play of the database.
    QFile::copy(data("Drill_Passing/Own.dat"), data("Drill_Passing/Copy of Own.dat"));
    // Garbage and other extensions are passed over.
    writeAll(data("Drill_Passing/junk.dat"), "not a play");
    QFile::copy(data("Drill_Passing/Own.dat"), data("Drill_Passing/Own.txt"));
    // A name starting with a dot is still a play.
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", ".hidden"}).isOk());

    EXPECT_EQ(catalogue(), (QStringList{"Drill/Passing/.hidden", "Drill/Passing/Moved", "Drill/Passing/Own"}));
    // Loading goes by the path made from the key and not by the place where the scan found the
    // file, so a catalogued play can still be reported as not found.
    const Result<PlayRow> r = db.FillSequenceDataset({"Drill", "Passing", "Moved"});
    EXPECT_EQ(r.status().code(), Status::Code::NotFound);
    EXPECT_EQ(r.status().message(), "Play path = " + data("Drill_Passing/Moved.dat")
                             + "\rPlay not found, play list will be refreshed");
}

TEST_F(PlayDatabaseTest, OfTwoFilesWithOneKeyTheFolderListedLastWins)
{
    const PlayKey key{"Drill", "C", "Twin"};
    catalogueRow(key, 1);
    setPlay("x");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    // The same header key in folder "Z_Z" (listed after "Drill_C").
    QDir().mkpath(data("Z_Z"));
    // The quality is the line after "Nr_seq" in the header. With one sequence and quality 1 both
    // lines end in 1; the copy gets 5 there, so the quality tells which file won.
    QByteArray bytes = readAll(db.playFilePath(key));
    bytes.replace("\r\nNr_seq   = 1\r\n1\r\n", "\r\nNr_seq   = 1\r\n5\r\n");
    // The copy's name differs from the key in case alone, which the scan accepts.
    writeAll(data("Z_Z/twin.DAT"), bytes);

    db.FillPlayDataset();
    ASSERT_EQ(tables.PlayDataSet.size(), 1);
    EXPECT_EQ(tables.PlayDataSet.at(0).Quality, 5);
}

TEST_F(PlayDatabaseTest, NodrillOnAnEmptyOrMissingDataFolder)
{
    EXPECT_TRUE(db.nodrill());
    QDir().mkpath(data(""));
    EXPECT_TRUE(db.nodrill());
    setPlay("x");
    ASSERT_TRUE(db.DBUpdate({"Drill", "C", "P"}).isOk());
    EXPECT_FALSE(db.nodrill());
}

TEST_F(PlayDatabaseTest, NamesOutsideWindows1252StayReachableUnderTheirStoredForm)
{
    setPlay("x");
    const Result<Written> r = db.DBUpdate({"Drill", "C", "\u0141\u00f3d\u017a"});
    ASSERT_TRUE(r.isOk());
    EXPECT_FALSE(r->lossless);
    EXPECT_EQ(catalogue(), QStringList{"Drill/C/?\u00f3d?"});
    // The scanned key has question marks for the first and last letter. This load works only if
    // the store also named the file by that form, so that the path made from the scanned key leads
    // to it.
    EXPECT_TRUE(db.FillSequenceDataset(tables.PlayDataSet.at(0).key()).isOk());
}

// The play's file is read under the name its key spells, and when a copy from
// another system left the folder or the file in another case, under that one.
TEST_F(PlayDatabaseTest, APlayFileIsReadWhateverTheCaseOfItsFolderAndName)
{
    const PlayKey key{"Drill", "Passing", "Give and Go"};
    setPlay("x");
    ASSERT_TRUE(db.DBUpdate(key).isOk());
    const QByteArray stored = readAll(data("Drill_Passing/Give and Go.dat"));
    ASSERT_FALSE(stored.isEmpty());
    QFile::remove(data("Drill_Passing/Give and Go.~at"));
    const struct
    {
        const char *folder;
        const char *file;
    } cases[] = {
        {"Drill_Passing", "Give and Go.dat"},
        {"Drill_Passing", "GIVE AND GO.DAT"},
        {"DRILL_passing", "Give and Go.dat"},
        {"drill_PASSING", "give AND go.Dat"},
    };
    // These follow the file from case to case, because each case renames it from where the
    // previous one left it.
    QString folder = "Drill_Passing", file = "Give and Go.dat";
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.file);
        // The first case renames onto the same path; rename() counts that as a success, while
        // QFile::rename refuses a target that exists.
        const auto move = [](const QString &from, const QString &to) {
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        // The file is renamed first, while its folder still has the old name, and then the folder.
        ASSERT_TRUE(move(data(folder + "/" + file), data(folder + "/" + c.file)));
        ASSERT_TRUE(move(data(folder), data(c.folder)));
        folder = c.folder;
        file = c.file;
        Tables t;
        // A new database for each case keeps anything remembered from an earlier lookup out of the
        // result.
        PlayDatabase fresh(t, dir.path());
        const Result<QByteArray> bytes = fresh.readPlayFile(key);
        ASSERT_TRUE(bytes.isOk()) << bytes.status().message().toStdString();
        EXPECT_EQ(*bytes, stored);
    }
    QFile::remove(data(folder + "/" + file));
    const Result<QByteArray> gone = db.readPlayFile(key);
    ASSERT_FALSE(gone.isOk());
    EXPECT_EQ(gone.status().code(), Status::Code::NotFound);
}
