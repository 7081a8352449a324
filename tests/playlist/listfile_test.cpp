/*
 * Saves lists of plays to files and opens them again, possibly in another play folder. A short
 * list holds just the keys of its plays, while a complete list, chosen by the extension clt, also
 * carries the plays themselves after the count line. Opening checks the file as a whole, restores
 * carried plays, asks about conflicts and missing plays, and returns the title and the rows. Each
 * Folder is a separate database on disk, and the words "home" and "away" in the texts show whose
 * copy of a play ended up there.
 */
#include "playlist/listfile.h"

#include "common/testsupport.h"
#include "richtext/plaintextrtf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

// A play folder in a temporary folder, seeded with small plays whose text
// says which copy of a play it is.
struct Folder
{
    // The order of these members matters: db is built from the tables and the folder's path, so
    // both must exist before it.
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db{t, dir.path()};

    // The tables are cleared first so that nothing of the play stored before is saved under the
    // new key. A play gets one sequence and one part, both tied to drawing 1.
    void store(const PlayKey &key, const QString &text)
    {
        ClearPlayTables(t);
        AddSequence(t.SequenceDataSet, 1, 1, false);
        t.SequenceDataSet.modify(t.SequenceDataSet.find(1), [&](SequenceRow &r) {
            r.Text = plainTextToRtf(text, QStringLiteral("Arial"), 10);
        });
        PartRow court;
        court.Drawingnr = 1;
        court.Partnr = 1;
        court.Type = QStringLiteral("Court");
        court.color2 = -1;
        t.PartsDataSet.insert(court);
        // A failure here leaves store but not the test that called it, which goes on with the play
        // missing.
        ASSERT_TRUE(db.DBUpdate(key).isOk());
        // Brings the list of plays in t up to date with what was just written to disk.
        db.FillPlayDataset();
    }
    // Reads from disk into tables of its own, so t is left alone and the answer reflects what was
    // really stored. Empty text means that the play could not be read.
    QString textOf(const PlayKey &key)
    {
        Tables other;
        PlayDatabase reader(other, dir.path());
        if (!reader.FillSequenceDataset(key).isOk())
            return {};
        // Which copy: the marker word inside the sequence's rich text.
        const QString text = SequenceText(other.SequenceDataSet, 1);
        for (const char *marker : {"home", "away"}) {
            if (text.contains(QLatin1StringView(marker)))
                return QString::fromLatin1(marker);
        }
        return text;
    }
    QString file(const QString &name) const { return dir.filePath(name); }
};

const PlayKey kA{"Drill", "Passing", "Alpha"};
const PlayKey kB{"Drill", "Passing", "Beta"};
const PlayKey kC{"Play", "Corners", "Gamma"};

// The answers are fixed in advance. The lambda copies the pointer and not the list, so asked must
// live as long as the returned questions. The conflict resolver is left for the caller to set.
ListOpenQuestions answering(bool continueWithout, QList<PlayKey> *asked = nullptr)
{
    ListOpenQuestions q;
    q.continueWithoutPlay = [=](const PlayKey &k) {
        if (asked)
            asked->append(k);
        return continueWithout;
    };
    return q;
}

} // namespace

// The expected bytes fix the format: three header lines, one row per play with tabs between type,
// category and name, and the number of rows last, each line ended by CR and LF.
TEST(ListFile, ShortListIsWrittenLineByLineAndReadBackByteForByte)
{
    Folder f;
    f.store(kA, "a");
    f.store(kC, "c");
    const QString path = f.file("week 1.lst");
    ASSERT_TRUE(saveListFile(path, "Week 1", {kA, kC}, &f.db, f.t).isOk());
    const QByteArray written = readAll(path);
    EXPECT_EQ(written, QByteArray("Version  = Soccer Pitchlore 0.7\r\n"
                                  "Type     = Short\r\n"
                                  "List name= Week 1\r\n"
                                  "Drill\tPassing\tAlpha\r\n"
                                  "Play\tCorners\tGamma\r\n"
                                  "Nr plays = 2\r\n"));

    const ListOpenResult opened = openListFile(path, f.db, f.t, answering(false));
    ASSERT_TRUE(opened.ok()) << opened.status.message().toStdString();
    EXPECT_EQ(opened.title, "Week 1");
    EXPECT_EQ(opened.rows, (QList<PlayKey>{kA, kC}));
    const QString again = f.file("again.lst");
    ASSERT_TRUE(saveListFile(again, opened.title, opened.rows, &f.db, f.t).isOk());
    EXPECT_EQ(readAll(again), written);

    // Any other extension is a short list too; an empty list is one empty row.
    ASSERT_TRUE(saveListFile(f.file("empty.txt"), "Play List", {}, &f.db, f.t).isOk());
    EXPECT_TRUE(readAll(f.file("empty.txt")).endsWith("List name= Play List\r\n\t\t\r\nNr plays = 1\r\n"));
}

// The rows are saved in the order Gamma, Alpha, Beta, which is not the order of storing, so that a
// sorted result would be noticed.
TEST(ListFile, CompleteListCarriesItsPlaysToAnotherFolder)
{
    Folder home;
    home.store(kA, "home A");
    home.store(kB, "home B");
    home.store(kC, "home C");
    const QString path = home.file("trip.clt");
    ASSERT_TRUE(saveListFile(path, "Trip", {kC, kA, kB}, &home.db, home.t).isOk());
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.startsWith("Version  = Soccer Pitchlore 0.7\r\nType     = Long\r\nList name= Trip\r\n"));

    // Moved to another folder that already holds Beta, in its own version.
    Folder away;
    away.store(kB, "away B");
    const QString moved = away.file("trip.clt");
    writeAll(moved, written);
    // One scripted answer is enough, because Beta is the only play that exists in both folders.
    ScriptedConflictResolver resolver({"SKIP"});
    ListOpenQuestions q = answering(true);
    q.conflicts = &resolver;
    const ListOpenResult opened = openListFile(moved, away.db, away.t, q);
    ASSERT_TRUE(opened.ok()) << opened.status.message().toStdString();
    EXPECT_EQ(resolver.asked, QList<PlayKey>{kB}) << "only the play that exists is asked about";
    // Gamma and Alpha are stored and Beta is skipped. The row for Beta still stays in the list
    // below, since the folder has a play with that key.
    EXPECT_EQ(opened.restored.stored, 2);
    EXPECT_EQ(opened.title, "Trip");
    EXPECT_EQ(opened.rows, (QList<PlayKey>{kC, kA, kB}));
    EXPECT_EQ(away.textOf(kA), "home");
    EXPECT_EQ(away.textOf(kB), "away") << "skipped: the folder's own play stays";

    // Read into an empty folder and written again, the list comes back byte
    // for byte. (The first generation may differ in the rich text: reading a
    // play drops the paragraph mark after its last line.)
    const auto throughEmptyFolder = [](const QByteArray &bytes) {
        Folder f;
        writeAll(f.file("in.clt"), bytes);
        const ListOpenResult r = openListFile(f.file("in.clt"), f.db, f.t, answering(true));
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.restored.stored, 3);
        EXPECT_TRUE(saveListFile(f.file("out.clt"), r.title, r.rows, &f.db, f.t).isOk());
        return readAll(f.file("out.clt"));
    };
    const QByteArray second = throughEmptyFolder(written);
    // Only the part before the count line is compared, as the play blocks with their rich text
    // come after it.
    EXPECT_EQ(second.left(second.indexOf("Nr plays")), written.left(written.indexOf("Nr plays")));
    // The second generation went through the reader once, so a further trip must not change
    // anything.
    EXPECT_EQ(throughEmptyFolder(second), second);
}

TEST(ListFile, ConflictDialogOffersNoNewNameAndReplaceWorks)
{
    Folder home;
    home.store(kA, "home A");
    ASSERT_TRUE(saveListFile(home.file("a.clt"), "A", {kA}, &home.db, home.t).isOk());
    Folder away;
    away.store(kA, "away A");
    writeAll(away.file("a.clt"), readAll(home.file("a.clt")));

    struct Recorder : ConflictResolver
    {
        // Starts as true so that the check for false below also proves that resolve was called.
        bool newNameOffered = true;
        ConflictAnswer resolve(const PlayKey &, bool allowNewName) override
        {
            newNameOffered = allowNewName;
            return ConflictAnswer::fromText("REPLACE");
        }
    } resolver;
    ListOpenQuestions q = answering(true);
    q.conflicts = &resolver;
    const ListOpenResult opened = openListFile(away.file("a.clt"), away.db, away.t, q);
    ASSERT_TRUE(opened.ok());
    EXPECT_FALSE(resolver.newNameOffered);
    EXPECT_EQ(away.textOf(kA), "home");
    EXPECT_EQ(opened.rows, QList<PlayKey>{kA});
}

// Each damaged file gets a fresh folder, so a play found there afterwards could only have come
// from that file.
TEST(ListFile, DamagedFilesAreCorruptAndRestoreNothing)
{
    const QByteArray head = "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name= L\r\n";
    // Four rows with three different plays, as Alpha is repeated. The count line counts rows, so 3
    // is wrong and 4 would be right.
    const QByteArray rows = "Drill\tPassing\tAlpha\r\nDrill\tPassing\tBeta\r\nPlay\tCorners\tGamma\r\n"
                            "Drill\tPassing\tAlpha\r\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"Nr plays says 3 for 4 rows", head + rows + "Nr plays = 3\r\n"},
        {"Nr plays is 0", head + "Nr plays = 0\r\n"},
        {"no Nr plays line", head + rows},
        {"another version", "Version  = Soccer Pitchlore 0.6\r\nType     = Short\r\nList name= L\r\n" + rows
                                + "Nr plays = 4\r\n"},
        {"no Type line", "Version  = Soccer Pitchlore 0.7\r\nList name= L\r\n" + rows + "Nr plays = 4\r\n"},
        {"no List name line", "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\n" + rows + "Nr plays = 4\r\n"},
        {"empty file", ""},
        {"a complete list whose count is wrong",
         "Version  = Soccer Pitchlore 0.7\r\nType     = Long\r\nList name= L\r\nDrill\tPassing\tAlpha\r\n"
         "Nr plays = 2\r\nType     = Drill\r\n"},
    };
    for (const auto &c : cases) {
        Folder f;
        const QString path = f.file("bad.lst");
        writeAll(path, c.bytes);
        QList<PlayKey> asked;
        // The prepared answer is to continue, so no refusal by the user can be the reason for the
        // empty result.
        const ListOpenResult r = openListFile(path, f.db, f.t, answering(true, &asked));
        EXPECT_TRUE(r.status.is(Status::Code::Corrupt)) << c.what;
        EXPECT_EQ(r.status.message(), "Importfile " + path + " is corrupt") << c.what;
        EXPECT_TRUE(r.rows.isEmpty()) << c.what;
        EXPECT_TRUE(asked.isEmpty()) << c.what << ": nothing asked before the file is known to be whole";
        f.db.FillPlayDataset();
        EXPECT_TRUE(f.t.PlayDataSet.isEmpty()) << c.what;
    }
    // A complete list whose play block is damaged restores nothing more and
    // lists nothing.
    Folder home;
    home.store(kA, "home A");
    ASSERT_TRUE(saveListFile(home.file("a.clt"), "A", {kA}, &home.db, home.t).isOk());
    Folder away;
    QByteArray damaged = readAll(home.file("a.clt"));
    // 14 is the length of the count line including CR and LF. The cut therefore keeps the whole
    // list part and the first 20 bytes of the play block, so the damage shows only when the block
    // is read.
    damaged.truncate(damaged.indexOf("Nr plays = 1\r\n") + 14 + 20);
    writeAll(away.file("a.clt"), damaged);
    const ListOpenResult r = openListFile(away.file("a.clt"), away.db, away.t, answering(true));
    EXPECT_TRUE(r.status.is(Status::Code::Corrupt));
    EXPECT_TRUE(r.rows.isEmpty());
}

// The file has five rows but just two usable plays. The same file is opened twice, first with the
// answer no and then with yes.
TEST(ListFile, MissingPlaysOfAShortListAreConfirmed)
{
    Folder f;
    f.store(kA, "a");
    f.store(kC, "c");
    const QString path = f.file("list.lst");
    // Beta is gone; Alpha appears twice; a row lacks its name.
    writeAll(path, "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name=   Spaced title  \r\n"
                   " Drill \tPassing\t Alpha \r\nDrill\tPassing\tBeta\r\nDrill\tPassing\tAlpha\r\n"
                   "Play\tCorners\t\r\nPlay\tCorners\tGamma\r\nNr plays = 5\r\n");
    QList<PlayKey> asked;
    const ListOpenResult no = openListFile(path, f.db, f.t, answering(false, &asked));
    EXPECT_TRUE(no.status.is(Status::Code::Cancelled));
    EXPECT_TRUE(no.rows.isEmpty());
    // Only Beta is asked about. The row without a name is no full key and is passed over without a
    // question.
    EXPECT_EQ(asked, QList<PlayKey>{kB});

    // The lambda appends, so the first round's question has to be removed before counting again.
    asked.clear();
    const ListOpenResult yes = openListFile(path, f.db, f.t, answering(true, &asked));
    ASSERT_TRUE(yes.ok());
    EXPECT_EQ(asked, QList<PlayKey>{kB});
    EXPECT_EQ(yes.title, "Spaced title");
    EXPECT_EQ(yes.rows, (QList<PlayKey>{kA, kC})) << "the missing play, the repeat and the half row are left out";
}

// The extension clt matters here: a complete list needs the play itself and not just its key.
TEST(ListFile, FailedSaveKeepsTheOldFile)
{
    Folder f;
    f.store(kA, "a");
    const QString path = f.file("keep.clt");
    ASSERT_TRUE(saveListFile(path, "Keep", {kA}, &f.db, f.t).isOk());
    const QByteArray before = readAll(path);
    // A row whose play is gone cannot be written as a block.
    const Status s = saveListFile(path, "Keep", {kA, kB}, &f.db, f.t);
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), "The play Passing - Beta is not part of your database.");
    // Alpha could have been written before Beta failed, so equal bytes show that a save replaces
    // the old file only when it is complete.
    EXPECT_EQ(readAll(path), before);
    // A folder that does not exist: the error says so, nothing is written.
    const QString nowhere = f.file("no/such/folder/x.lst");
    EXPECT_FALSE(saveListFile(nowhere, "X", {kA}, &f.db, f.t).isOk());
    EXPECT_FALSE(QFile::exists(nowhere));
}
