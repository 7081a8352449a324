// Keys that cannot be stored, keys that meet another play's file on disk,
// and what a store keeps of a play's dates.
#include "store/backupfile.h"
#include "store/playdatabase.h"
#include "store/playimport.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

// One database in its own temporary folder. The order of the members matters: db is built from t
// and dir, so both must be declared before it, and they outlive it because members are destroyed
// in reverse order.
struct Folder
{
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db{t, dir.path()};

    // Puts a small play into the tables in memory; nothing reaches the disk until a test calls
    // DBUpdate with a key. Each sequence s gets the given text and one Court part, tied to it by
    // Drawingnr = s.
    void setPlay(const QString &text, int sequences = 1)
    {
        ClearPlayTables(t);
        for (int s = 1; s <= sequences; ++s) {
            AddSequence(t.SequenceDataSet, s, s, false);
            t.SequenceDataSet.modify(t.SequenceDataSet.find(s), [&](SequenceRow &r) { r.Text = text; });
            PartRow court;
            court.Drawingnr = s;
            court.Partnr = 1;
            court.Type = QStringLiteral("Court");
            t.PartsDataSet.insert(court);
        }
    }
    // Every file below data/, relative to it.
    QStringList files() const
    {
        QStringList out;
        // Hidden files are listed too, so a leftover with a leading dot would also break the exact
        // lists the tests compare with.
        QDirIterator it(db.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(db.dataFolder().size());
        // QDirIterator promises no order, so the list is sorted to be comparable: "Victim.dat"
        // comes before "Victim.~at" because 'd' sorts before '~'.
        out.sort();
        return out;
    }
    QString textOf(const PlayKey &key)
    {
        // A second database over its own tables reads the play back from disk, so the answer
        // cannot come from what setPlay left in t, and t stays as it was. The result is the text
        // of the first sequence; a failed read and a play without sequences both give an empty
        // string.
        Tables other;
        PlayDatabase reader(other, dir.path());
        if (!reader.FillSequenceDataset(key).isOk())
            return {};
        return other.SequenceDataSet.isEmpty() ? QString() : other.SequenceDataSet.at(0).Text;
    }
    QStringList catalogue()
    {
        // Refills t.PlayDataSet as a side effect, so the list shows the plays as stored rather
        // than rows a test inserted by hand.
        db.FillPlayDataset();
        QStringList out;
        for (const PlayRow &r : t.PlayDataSet)
            out << r.Playtype + u'/' + r.Category + u'/' + r.Drillname;
        return out;
    }
};

// The v07 exchange fixture with its key lines replaced.
QByteArray exchangeWithKey(const QByteArray &type, const QByteArray &category, const QByteArray &name)
{
    // The replacements match whole lines, padding and CR LF included. A fixture line spelled
    // differently would be left alone without an error, and the play would keep its old key. The
    // lengths of the QByteArrays are used, so a NUL inside a new value survives the joining.
    QByteArray bytes = readAll(dataPath("playfiles/v07.kvt"));
    bytes.replace("Type     = Drill\r\n", "Type     = " + type + "\r\n");
    bytes.replace("Category = Passing\r\n", "Category = " + category + "\r\n");
    bytes.replace("Playname = Triangle \xe9\r\n", "Playname = " + name + "\r\n");
    return bytes;
}

} // namespace

TEST(PlayKeys, KeysThatCannotBeStoredAreRefusedWithTheirReasonAndWriteNothing)
{
    struct Case
    {
        const char *what;
        PlayKey key;
        const char *reason;
    };
    // Each reason is a part of the message that must appear. The length cases are one over the
    // limits of 25, 25 and 50 characters, and "*:/" counts as an empty name because nothing is
    // left once its characters are removed.
    const Case cases[] = {
        {"NUL in the name", {"Drill", "Cat", QStringLiteral("Victim.dat") + QChar(0) + "x"}, "control character"},
        {"line feed in the type", {"Dr\nill", "Cat", "Play"}, "control character"},
        {"carriage return in the category", {"Drill", "C\rat", "Play"}, "control character"},
        {"tab in the name", {"Drill", "Cat", "Pl\tay"}, "control character"},
        {"DEL in the name", {"Drill", "Cat", QStringLiteral("Pl") + QChar(0x7f)}, "control character"},
        {"empty category", {"Drill", "", "EC"}, "its category is empty"},
        {"blank name", {"Drill", "Cat", "   "}, "its name is empty"},
        {"name of removed characters only", {"Drill", "Cat", "*:/"}, "its name is empty"},
        {"empty type", {"", "Cat", "Play"}, "its type is empty"},
        {"type of 26", {QString(26, u't'), "Cat", "Play"}, "longer than 25"},
        {"category of 26", {"Drill", QString(26, u'c'), "Play"}, "longer than 25"},
        {"name of 51", {"Drill", "Cat", QString(51, u'n')}, "longer than 50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the empty file list below speaks for this key alone.
        Folder f;
        f.setPlay("x");
        const Status r = f.db.DBUpdate(c.key).status();
        EXPECT_FALSE(r.isOk());
        EXPECT_TRUE(r.message().contains("cannot be stored")) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(c.reason)) << r.message().toStdString();
        EXPECT_FALSE(r.message().contains(QChar(0))) << "the message shows no control character";
        EXPECT_EQ(f.files(), QStringList());
        // The static check must give the same verdict as the store, without needing a database.
        EXPECT_FALSE(PlayDatabase::checkKey(c.key));
    }

    // The widest key that fits is stored and found again under itself.
    Folder f;
    f.setPlay("widest");
    // Exactly at all three limits at once, one character below each overlong case above.
    const PlayKey widest{QString(25, u't'), QString(25, u'c'), QString(50, u'n')};
    ASSERT_TRUE(f.db.DBUpdate(widest).isOk());
    EXPECT_EQ(f.catalogue(), QStringList{widest.Playtype + u'/' + widest.Category + u'/' + widest.Drillname});
    EXPECT_EQ(f.textOf(widest), "widest");
}

TEST(PlayKeys, AKeyDifferingOnlyInCaseStoresIntoThePlaysOwnFile)
{
    Folder f;
    f.setPlay("old");
    ASSERT_TRUE(f.db.DBUpdate({"Drill", "Cat", "Victim"}).isOk());
    f.setPlay("new");
    const PlayKey other{"drill", "cat", "VICTIM"};
    // Both spellings lead to one path, so the second store meets the first play's file instead of
    // making a second one.
    EXPECT_EQ(f.db.playFilePath(other), f.db.playFilePath({"Drill", "Cat", "Victim"}));
    ASSERT_TRUE(f.db.DBUpdate(other).isOk());
    // The file keeps the spelling of the first store, and storing over it adds Victim.~at; a
    // single store leaves just the .dat file.
    EXPECT_EQ(f.files(), (QStringList{"Drill_Cat/Victim.dat", "Drill_Cat/Victim.~at"}));
    // The catalogue shows the new spelling although the file name still has the old one, so the
    // key comes from what is in the file and not from its name.
    EXPECT_EQ(f.catalogue(), QStringList{"drill/cat/VICTIM"});
    EXPECT_EQ(f.textOf({"Drill", "Cat", "Victim"}), "new");
    EXPECT_EQ(f.textOf(other), "new");
}

TEST(PlayKeys, HostileImportKeysAreRefusedAndTouchNoOtherPlay)
{
    Folder f;
    f.setPlay("victim");
    ASSERT_TRUE(f.db.DBUpdate({"Drill", "Passing", "Victim"}).isOk());
    f.db.FillPlayDataset();
    // The bytes of the stored play, compared after each attempt to show that it was not rewritten.
    const QByteArray victim = readAll(f.db.playFilePath({"Drill", "Passing", "Victim"}));

    struct Case
    {
        const char *what;
        QByteArray type, category, name;
    };
    // The explicit lengths carry the NULs, since a QByteArray made from a plain literal stops at
    // the first one. "Victim.dat", the NUL and "x" make 10 + 1 + 1 = 12 bytes; cut at the NUL,
    // that name would be the victim's own file name.
    const Case cases[] = {
        {"NUL after a file name", "Drill", "Passing", QByteArray("Victim.dat\0x", 12)},
        {"NUL inside the name", "Drill", "Passing", QByteArray("Na\0me", 5)},
        {"empty category", "Drill", "", "EC"},
        {"blank name", "Drill", "Passing", "  "},
        {"overlong name", "Drill", "Passing", QByteArray(51, 'n')},
        {"overlong category", "Drill", QByteArray(26, 'c'), "Play"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = f.dir.filePath("hostile.kvt");
        writeAll(path, exchangeWithKey(c.type, c.category, c.name));
        // The resolver agrees to every replacement, so the conflict question cannot be what
        // protects the victim: the refusal has to come from the key.
        ScriptedConflictResolver replace({"REPLACEALL"});
        const ImportResult r = importExchangeFile(f.db, f.t, path, replace);
        EXPECT_EQ(r.status.code(), Status::Code::Failed);
        EXPECT_EQ(r.stored, 0);
        EXPECT_TRUE(r.status.message().contains("cannot be stored")) << r.status.message().toStdString();
        // No Victim.~at either, which a store over the victim would have left behind.
        EXPECT_EQ(f.files(), QStringList{"Drill_Passing/Victim.dat"});
        EXPECT_EQ(readAll(f.db.playFilePath({"Drill", "Passing", "Victim"})), victim);
    }

    // The same name through a backup: the restore stops at it.
    Folder source;
    // The store refuses such a name itself, so a valid play is backed up from another folder and
    // its name is then changed in the bytes of the backup.
    source.setPlay("hostile");
    ASSERT_TRUE(source.db.DBUpdate({"Drill", "Passing", "Hostile"}).isOk());
    const QString bak = f.dir.filePath("hostile.bak");
    ASSERT_TRUE(writeBackup(source.db, source.t, bak).ok());
    QByteArray bytes = readAll(bak);
    // The length again keeps the NUL: 11 bytes for "Playname = ", 10 for "Victim.dat", 1 for the
    // NUL and 2 for CR LF make 24.
    bytes.replace("Playname = Hostile\r\n", QByteArray("Playname = Victim.dat\0\r\n", 24));
    writeAll(bak, bytes);
    ScriptedConflictResolver replace({"REPLACEALL"});
    const ImportResult r = restoreBackup(f.db, f.t, bak, replace);
    EXPECT_EQ(r.status.code(), Status::Code::Failed);
    EXPECT_EQ(f.files(), QStringList{"Drill_Passing/Victim.dat"});
    EXPECT_EQ(readAll(f.db.playFilePath({"Drill", "Passing", "Victim"})), victim);
}

TEST(PlayKeys, ReplaceOfAKeyInAnotherCaseReplacesThatPlay)
{
    Folder f;
    f.setPlay("old");
    ASSERT_TRUE(f.db.DBUpdate({"Drill", "Cat", "Name"}).isOk());
    f.db.FillPlayDataset();
    const QString path = f.dir.filePath("lower.kvt");
    writeAll(path, exchangeWithKey("drill", "cat", "name"));
    ScriptedConflictResolver replace({"REPLACEALL"});
    // Starts as Skipped, so Replaced can only have come from the callback.
    PlayOutcome outcome = PlayOutcome::Skipped;
    ImportOptions options;
    options.done = [&](const PlayKey &, PlayOutcome o) { outcome = o; };
    const ImportResult r = importExchangeFile(f.db, f.t, path, replace, options);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
    EXPECT_EQ(outcome, PlayOutcome::Replaced);
    EXPECT_EQ(f.files(), (QStringList{"Drill_Cat/Name.dat", "Drill_Cat/Name.~at"}));
    EXPECT_EQ(f.catalogue(), QStringList{"drill/cat/name"});
    // Read under the old spelling, the play has the text of the imported fixture in place of
    // "old".
    EXPECT_TRUE(f.textOf({"Drill", "Cat", "Name"}).contains("Pass and move"));
}

TEST(PlayKeys, ImportOfADataFileReadsItAsADataFile)
{
    Folder f;
    // It is given no answers, as the folder is empty and no conflict can come up.
    ScriptedConflictResolver none;
    const ImportResult r = importExchangeFile(f.db, f.t, dataPath("playfiles/v07.dat"), none);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString() << r.status.detail().toStdString();
    ASSERT_EQ(r.stored, 1);

    // Two separate ways to the same play: expected is read straight from the fixture, stored comes
    // back from the database folder after the import.
    Tables expected;
    ASSERT_TRUE(readPlayDataFile(dataPath("playfiles/v07.dat"), expected, "x").isOk());
    Tables stored;
    PlayDatabase reader(stored, f.dir.path());
    reader.FillPlayDataset();
    ASSERT_EQ(stored.PlayDataSet.size(), 1);
    const PlayRow row = stored.PlayDataSet.at(0);
    EXPECT_EQ(row.Drillname, QStringLiteral("Triangle \u00e9"));
    EXPECT_EQ(row.Createdby, "Coach K");
    EXPECT_EQ(row.Credate, "2026-12-13 08:00:00");
    EXPECT_EQ(row.Moddate, "2026-12-13 09:00:00") << "an import changes nothing of the play";
    ASSERT_TRUE(reader.FillSequenceDataset(row.key()).isOk());
    // Fatal on a difference, because the loop below uses one index for both tables. Comparing by
    // position also checks that the parts keep their order.
    ASSERT_EQ(stored.PartsDataSet.size(), expected.PartsDataSet.size());
    for (qsizetype i = 0; i < expected.PartsDataSet.size(); ++i) {
        const PartRow &a = expected.PartsDataSet.at(i);
        const PartRow &b = stored.PartsDataSet.at(i);
        EXPECT_EQ(b.Type, a.Type);
        EXPECT_EQ(QList<int>({b.x1, b.y1, b.x2, b.y2}), QList<int>({a.x1, a.y1, a.x2, a.y2}));
    }
    // Shows that the fixture has parts with a type; otherwise the loop could pass by comparing
    // nothing, or empty with empty.
    EXPECT_FALSE(expected.PartsDataSet.rows().front().Type.isEmpty());
}

TEST(PlayDates, AStoreKeepsTheCreationDateAndOnlyAChangeMovesModdate)
{
    Folder f;
    f.setPlay("dated");
    PlayRow row;
    row.Playtype = "Drill";
    row.Category = "Cat";
    row.Drillname = "Old";
    row.Credate = "2001-05-06 07:08:09";
    row.Moddate = "2002-01-01 00:00:00";
    row.Createdby = "Coach";
    // playDataBytes looks the play up by its key among these rows and takes Credate, Moddate and
    // Createdby from there.
    f.t.PlayDataSet.insert(row);
    const PlayKey key = row.key();

    // Kept: converted or imported, the play is as it was.
    const QByteArray kept = playDataBytes(f.t, key, QDateTime::currentDateTime(), nullptr, PlayDates::Kept);
    // Credate and Moddate are neighbouring lines in the data file, and the line ends around them
    // make sure whole lines match.
    EXPECT_TRUE(kept.contains("\r\n2001-05-06 07:08:09\r\n2002-01-01 00:00:00\r\n"));
    EXPECT_EQ(playDataBytes(f.t, key, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), nullptr, PlayDates::Kept), kept)
        << "an unchanged play gives the same bytes whenever it is written";

    // Changed: a new Moddate, the same Credate.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 11, 12));
    const QByteArray changed = playDataBytes(f.t, key, now, nullptr, PlayDates::Changed);
    EXPECT_TRUE(changed.contains("\r\n2001-05-06 07:08:09\r\n2026-12-13 10:11:12\r\n"));

    // As read: exactly the play's dates, none where it has none.
    PlayRow undated = row;
    // Another name gives this row its own key, so it stands beside the dated play.
    undated.Drillname = "Undated";
    undated.Credate.clear();
    undated.Moddate.clear();
    f.t.PlayDataSet.insert(undated);
    // Createdby comes right before the two dates, so two empty lines after "Coach" are an empty
    // Credate and an empty Moddate.
    EXPECT_TRUE(playDataBytes(f.t, undated.key(), now, nullptr, PlayDates::AsRead).contains("\r\nCoach\r\n\r\n\r\n"));
    EXPECT_TRUE(playDataBytes(f.t, key, now, nullptr, PlayDates::AsRead).contains("\r\n2001-05-06 07:08:09\r\n2002-01-01 00:00:00\r\n"));

    // A new play gets now for both.
    const QByteArray fresh = playDataBytes(f.t, {"Drill", "Cat", "New"}, now, nullptr, PlayDates::Changed);
    // No row has this key, so there is no creation date to keep.
    EXPECT_TRUE(fresh.contains("\r\n2026-12-13 10:11:12\r\n2026-12-13 10:11:12\r\n"));

    // From the clock: a change made now is dated between the local times read
    // around it, the first store of a second and the ones after it alike.
    const auto clock = [] { return QLocale::c().toString(QDateTime::currentDateTime(), "yyyy-MM-dd HH:mm:ss"); };
    const QByteArray credate = "\r\n2001-05-06 07:08:09\r\n";
    for (int i = 0; i < 3; ++i) {
        const QString before = clock();
        const QByteArray stamped = playDataBytesNow(f.t, key, nullptr, PlayDates::Changed);
        const QString after = clock();
        const qsizetype at = stamped.indexOf(credate);
        // indexOf gives -1 when the Credate line is missing, and the offset below would then point
        // at unrelated bytes.
        ASSERT_GE(at, 0);
        // The match is 2 + 19 + 2 = 23 bytes long and ends with the line end, so Moddate starts
        // right behind it and takes 19 characters in the form yyyy-MM-dd HH:mm:ss.
        const QString moddate = QString::fromLatin1(stamped.mid(at + credate.size(), 19));
        // Comparing as text orders the times correctly, since the fields have fixed widths and run
        // from year to second.
        EXPECT_LE(before, moddate) << i;
        EXPECT_LE(moddate, after) << i;
    }

    // The exchange dialect carries the play's dates.
    const QByteArray kvt = exchangeFileBytes(f.t, key);
    EXPECT_TRUE(kvt.contains("Credate  = 2001-05-06 07:08:09\r\nModdate  = 2002-01-01 00:00:00\r\n"));
}

TEST(Backup, CategoryMatchesWithoutCaseAndAnEmptyCategoryIsAnError)
{
    Folder f;
    f.setPlay("a");
    ASSERT_TRUE(f.db.DBUpdate({"Drill", "Defending", "One"}).isOk());
    const QString path = f.dir.filePath("cat.bak");
    BackupOptions options;
    // The play was stored under "Defending"; the one written play below shows that the filter
    // ignores case.
    options.category = QStringLiteral("defending");
    const BackupResult r = writeBackup(f.db, f.t, path, options);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.written, 1);

    // Stands in for an earlier backup at the same path: a backup that finds no plays must fail
    // without truncating or replacing it.
    writeAll(path, "older");
    options.category = QStringLiteral("Nope");
    const BackupResult none = writeBackup(f.db, f.t, path, options);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.status.message(), "no plays in category Nope");
    EXPECT_EQ(readAll(path), "older");
}
