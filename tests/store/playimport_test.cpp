/*
 * Runs backup, restore and exchange-file import against real play databases, each living in its
 * own temporary folder. A test seeds plays whose text marks the copy they belong to, writes or
 * loads a file, then reads the folder back to see which copy survived. Conflict questions are
 * answered from a list prepared by the test, and the number of questions asked is often checked as
 * well as the result. The tables are shared between a database and the calls made on it, so
 * storing, importing or listing plays changes what they hold. Progress and cancel callbacks stop
 * work at a chosen play, and the last tests compare stored rows and whole data files.
 */
#include "store/backupfile.h"
#include "store/playimport.h"

#include "common/testsupport.h"
#include "richtext/plaintextrtf.h"
#include "store/linefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

// A database in a temporary folder with helpers to seed plays whose text
// tells which copy of a play it is.
struct Db
{
    // Declaration order matters here: db is built from t and the folder's path, so both must exist
    // first. Destruction runs the other way, which removes the folder only after the database and
    // its tables are gone.
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db{t, dir.path()};

    // Builds the play in the shared tables and then saves them under the key, so after the call t
    // still holds this play. Tests that write an exchange file straight from the tables rely on
    // that.
    void store(const PlayKey &key, const QString &text, int sequences = 1)
    {
        // Without clearing, the sequences and parts of the play stored before would be saved again
        // under the new key.
        ClearPlayTables(t);
        for (int s = 1; s <= sequences; ++s) {
            AddSequence(t.SequenceDataSet, s, s, false);
            t.SequenceDataSet.modify(t.SequenceDataSet.find(s), [&](SequenceRow &r) {
                r.Text = plainTextToRtf(text, QStringLiteral("Arial"), 10);
            });
            // Each sequence gets one element, so a stored play has rows in the parts table as well
            // as in the sequence table.
            PartRow court;
            court.Drawingnr = s;
            court.Partnr = 1;
            court.Type = QStringLiteral("Court");
            court.color2 = -1;
            t.PartsDataSet.insert(court);
        }
        // A fatal assertion returns from this helper only; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(db.DBUpdate(key).isOk());
        db.FillPlayDataset();
    }
    // The text of sequence 1 of a stored play, or "" when it is missing.
    QString textOf(const PlayKey &key)
    {
        // Reading goes through separate tables and a second database on the same folder. The
        // answer therefore comes from what was stored on disk, and the tables of the database
        // under test keep their contents.
        Tables other;
        PlayDatabase reader(other, dir.path());
        if (!reader.FillSequenceDataset(key).isOk())
            return {};
        return SequenceText(other.SequenceDataSet, 1);
    }
    QStringList names()
    {
        // The catalogue is refreshed first, so plays added by a restore or import since the last
        // call are listed. The order is kept as the catalogue gives it, and the tests compare it
        // as part of the result.
        db.FillPlayDataset();
        QStringList out;
        for (const PlayRow &r : t.PlayDataSet)
            out << r.Playtype + u'/' + r.Category + u'/' + r.Drillname;
        return out;
    }
    QString file(const QString &name) const { return dir.filePath(name); }
};

// The three keys share one category but not one type, and they are named in catalogue order. Gamma
// is thus the last play of a backup holding all three, which is why tests expect it as the last
// play handled.
const PlayKey kA{"Drill", "Passing", "Alpha"};
const PlayKey kB{"Drill", "Passing", "Beta"};
const PlayKey kC{"Play", "Passing", "Gamma"};

// A backup of kA, kB, kC made in a second database, each play's text "new".
QString newerBackup(Db &target)
{
    // This database and its folder vanish when the function returns, so the backup is written into
    // the target's folder, where it lives as long as the caller's database.
    Db source;
    source.store(kA, "new A");
    source.store(kB, "new B");
    source.store(kC, "new C");
    const QString path = target.file("three.bak");
    // A non-fatal check is needed because the fatal assertions of the test library can only be
    // used in functions that return void.
    EXPECT_TRUE(writeBackup(source.db, source.t, path).ok());
    return path;
}

} // namespace

// The plays are stored as Gamma, Alpha, Beta with 2, 4 and 1 sequences. The file must list them as
// Alpha, Beta, Gamma, so the counts have to read 4, 1, 2; an order taken from storing would give
// 2, 4, 1.
TEST(Backup, WholeDatabaseFileHoldsEveryPlayInCatalogueOrder)
{
    Db d;
    d.store(kC, "c", 2);
    d.store(kA, "a", 4);
    d.store(kB, "b");
    const QString path = d.file("plays.bak");
    int lastProgress = 0;
    BackupOptions options;
    options.progress = [&](int done, int total) {
        EXPECT_EQ(total, 3);
        lastProgress = done;
        // Returning false lets the backup continue; returning true cancels it.
        return false;
    };
    const BackupResult r = writeBackup(d.db, d.t, path, options);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
    EXPECT_EQ(lastProgress, 3);
    EXPECT_TRUE(r.last.matches(kC));

    // Latin-1 maps each byte to one character, so decoding cannot fail or merge bytes. Splitting
    // at CR LF also checks the line ends, since the first two lines must match exactly.
    const QStringList lines = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(0), QStringLiteral("Version  = Soccer Pitchlore 0.7"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Backup   = 3"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Intro    = ")).size(), 3);
    EXPECT_EQ(lines.filter(QRegularExpression("^Playname = ")),
              (QStringList{"Playname = Alpha", "Playname = Beta", "Playname = Gamma"}));
    EXPECT_EQ(lines.filter(QRegularExpression("^Nr_seq   = ")),
              (QStringList{"Nr_seq   = 4", "Nr_seq   = 1", "Nr_seq   = 2"}));
}

// Both target files exist beforehand, so the test shows the current backup taking the place of an
// older .bk2: "older" is lost and "first" is kept. For a category backup the earlier file is
// simply replaced.
TEST(Backup, ExistingWholeDatabaseBackupIsKeptAsBk2AndCategoryBackupsAreNot)
{
    Db d;
    d.store(kA, "a");
    const QString path = d.file("plays.bak");
    writeAll(path, "first");
    writeAll(d.file("plays.bk2"), "older");
    ASSERT_TRUE(writeBackup(d.db, d.t, path).ok());
    EXPECT_EQ(readAll(d.file("plays.bk2")), QByteArray("first"));
    EXPECT_TRUE(readAll(path).startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 1\r\n"));

    const QString category = d.file("passing.bak");
    writeAll(category, "earlier category backup");
    BackupOptions options;
    options.category = QStringLiteral("Passing");
    ASSERT_TRUE(writeBackup(d.db, d.t, category, options).ok());
    EXPECT_FALSE(QFile::exists(d.file("passing.bk2")));
}

TEST(Backup, CancelledBackupLeavesTheExistingFileAsItWas)
{
    Db d;
    d.store(kA, "a");
    d.store(kB, "b");
    const QString path = d.file("plays.bak");
    writeAll(path, "first");
    BackupOptions options;
    // Cancels after the first of two plays, when part of the output has already been produced. The
    // old file must still say "first" and no .bk2 may appear, so the existing backup may be moved
    // aside only once the new one is complete.
    options.progress = [](int done, int) { return done == 1; };
    const BackupResult r = writeBackup(d.db, d.t, path, options);
    EXPECT_TRUE(r.status.is(Status::Code::Cancelled));
    EXPECT_EQ(readAll(path), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(d.file("plays.bk2")));
}

// Four plays are stored and three belong in the file. Delta is left out for its category, Gamma is
// taken although its type differs, and Lower is taken although its category is written in small
// letters. After the restore Lower still has its own spelling.
TEST(Backup, CategoryBackupTakesTheCategoryUnderEveryTypeAndRestoresIt)
{
    Db d;
    d.store(kA, "a");
    d.store(kC, "gamma text"); // "Passing" under the type "Play" too
    d.store({"Drill", "Shooting", "Delta"}, "d");
    d.store({"Drill", "passing", "Lower"}, "l"); // the same category: keys ignore case
    const QString path = d.file("passing.bak");
    BackupOptions options;
    options.category = QStringLiteral("Passing");
    ASSERT_TRUE(writeBackup(d.db, d.t, path, options).ok());

    Db e;
    // The restore goes into an empty database, so no key can clash and the resolver needs no
    // answers. The check on its asked list confirms that no question came up.
    ScriptedConflictResolver never;
    const ImportResult r = restoreBackup(e.db, e.t, path, never);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
    EXPECT_EQ(e.names(), (QStringList{"Drill/Passing/Alpha", "Drill/passing/Lower", "Play/Passing/Gamma"}));
    EXPECT_TRUE(never.asked.isEmpty());
    EXPECT_TRUE(e.textOf(kC).contains("gamma text"));
}

// The target holds old copies of Alpha and Beta but no Gamma, so only the first two plays can
// raise a question. Gamma must arrive as "new C" whatever was answered before, which shows that an
// answer for a clash does not affect plays without one.
TEST(Restore, ConflictAnswersSkipSkipAllReplaceAllAndNewName)
{
    struct Case
    {
        const char *name;
        std::deque<QString> answers;
        int asked;
        QStringList plays;        // the catalogue afterwards
        QStringList texts;        // what the texts of Alpha and Beta say afterwards
    };
    // An answer for one play costs one question per clash, while an answer for all of them settles
    // the second clash too. So SKIP needs two questions and SKIPALL one, with the same result.
    const QList<Case> cases = {
        {"skip", {"SKIP", "SKIP"}, 2,
         {"Drill/Passing/Alpha", "Drill/Passing/Beta", "Play/Passing/Gamma"}, {"old A", "old B"}},
        {"skip all", {"SKIPALL"}, 1,
         {"Drill/Passing/Alpha", "Drill/Passing/Beta", "Play/Passing/Gamma"}, {"old A", "old B"}},
        {"replace all", {"REPLACEALL"}, 1,
         {"Drill/Passing/Alpha", "Drill/Passing/Beta", "Play/Passing/Gamma"}, {"new A", "new B"}},
        {"replace then skip", {"REPLACE", "SKIP"}, 2,
         {"Drill/Passing/Alpha", "Drill/Passing/Beta", "Play/Passing/Gamma"}, {"new A", "old B"}},
        // An empty answer asks again; a new name is normalised by the dialog
        // and its forbidden characters replaced.
        {"new name", {"", "Alpha's copy", "Beta"}, 4,
         {"Drill/Passing/Alpha", "Drill/Passing/Alpha_s copy", "Drill/Passing/Beta", "Play/Passing/Gamma"},
         {"old A", "old B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Db d;
        d.store(kA, "old A");
        d.store(kB, "old B");
        const QString path = newerBackup(d);
        // "Beta" as a new name for Beta clashes again: asked once more, and
        // the list is then used up, which cancels.
        std::deque<QString> answers = c.answers;
        // With this extra answer the four questions divide evenly: the empty answer and "Alpha's
        // copy" are used up on Alpha, "Beta" and SKIP on Beta. The copy is stored beside the old
        // Alpha, and the old Beta stays.
        if (QString(c.name) == u"new name")
            answers.push_back("SKIP");
        ScriptedConflictResolver resolver(answers);
        QStringList outcomes;
        ImportOptions options;
        options.done = [&](const PlayKey &k, PlayOutcome o) {
            outcomes << QString::number(int(o)) + k.Drillname;
        };
        const ImportResult r = restoreBackup(d.db, d.t, path, resolver, options);
        ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
        EXPECT_EQ(resolver.asked.size(), QString(c.name) == u"new name" ? 4 : c.asked);
        EXPECT_EQ(d.names(), c.plays);
        EXPECT_TRUE(d.textOf(kA).contains(c.texts.at(0)));
        EXPECT_TRUE(d.textOf(kB).contains(c.texts.at(1)));
        EXPECT_TRUE(d.textOf(kC).contains("new C"));
        EXPECT_TRUE(r.last.matches(kC));
    }
}

// Only Beta exists beforehand. Alpha is stored without a question, Beta raises one and is answered
// with CANCEL, and Gamma is not reached. That gives one stored play, and the old Beta is left
// untouched.
TEST(Restore, CancelAnswerStopsButKeepsWhatWasStored)
{
    Db d;
    d.store(kB, "old B");
    const QString path = newerBackup(d);
    ScriptedConflictResolver resolver({"CANCEL"});
    const ImportResult r = restoreBackup(d.db, d.t, path, resolver);
    EXPECT_EQ(r.status.code(), Status::Code::Cancelled);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(d.names(), (QStringList{"Drill/Passing/Alpha", "Drill/Passing/Beta"}));
    EXPECT_TRUE(d.textOf(kB).contains("old B"));
}

TEST(Restore, ProgressCancelHalfWayKeepsEveryPlayStoredSoFar)
{
    Db d;
    const QString path = newerBackup(d);
    int read = 0;
    ImportOptions options;
    options.reading = [&](const QString &, int, int count) {
        EXPECT_EQ(count, 3);
        ++read;
    };
    // The request turns true as soon as the second play is announced, yet two stored plays are
    // expected. A play already begun is therefore finished before the cancel takes effect, and no
    // half-stored play is left behind.
    options.cancelRequested = [&] { return read == 2; };
    ScriptedConflictResolver resolver;
    const ImportResult r = restoreBackup(d.db, d.t, path, resolver, options);
    EXPECT_EQ(r.status.code(), Status::Code::Cancelled);
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(d.names(), (QStringList{"Drill/Passing/Alpha", "Drill/Passing/Beta"}));
    EXPECT_TRUE(d.textOf(kB).contains("new B"));
}

TEST(Restore, CorruptBlocksStopWithTheirMessagesAndKeepEarlierPlays)
{
    Db source;
    source.store(kA, "alpha text");
    // Beta gets two sequences and Alpha one, so the text "Nr_seq   = 2" occurs in Beta's block and
    // can be used below to find it.
    source.store(kB, "beta text", 2);
    const QString good = source.file("two.bak");
    ASSERT_TRUE(writeBackup(source.db, source.t, good).ok());
    const QByteArray bytes = readAll(good);
    // A block starts with its Intro line, before its Playname. The first Intro after Alpha's name
    // is therefore the start of Beta's block, and searching from there leaves Alpha's lines alone.
    const qsizetype second = bytes.indexOf("Intro    = ", bytes.indexOf("Playname = Alpha"));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString marker;
        int stored;
    };
    // The replacement labels are 11 characters long, like the ones they overwrite, so the value
    // behind each label stays and only the label becomes unknown.
    QByteArray noCategory = bytes;
    noCategory.replace(bytes.indexOf("Category = ", second), 11, "Kategory = ");
    QByteArray noPlayname = bytes;
    noPlayname.replace(bytes.indexOf("Playname = Beta"), 11, "Name     = ");
    QByteArray noNrSeq = bytes;
    noNrSeq.replace(bytes.indexOf("Nr_seq   = 2"), 11, "Sequences= ");
    const QByteArray cut = bytes.left(bytes.size() - 40); // ends inside the last part
    QByteArray counted = bytes;
    counted.replace("Backup   = 2", "Backup   = 3"); // a block fewer than it says
    // Damage inside Beta's block leaves one stored play. With the count raised to 3 both real
    // blocks are sound, so two are stored before the missing third is noticed.
    const QList<Case> cases = {
        {"no category", noCategory, "7", 1}, {"no playname", noPlayname, "", 1},
        {"no nr_seq", noNrSeq, "9", 1},      {"cut short", cut, "", 1},
        {"count too high", counted, "7", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Db d;
        const QString path = d.file("broken.bak");
        writeAll(path, c.bytes);
        ScriptedConflictResolver resolver;
        const ImportResult r = restoreBackup(d.db, d.t, path, resolver);
        EXPECT_EQ(r.status.code(), Status::Code::Corrupt);
        // The marker stands directly before the path with no space between them, and it is empty
        // in some cases. The exact text is compared, so a change of wording or spacing fails here.
        EXPECT_EQ(r.status.message(), "Importfile " + c.marker + path + " is corrupt");
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_TRUE(d.textOf(kA).contains("alpha text"));
    }
}

// The two refusals differ. A known version line followed by something other than a backup count is
// corrupt, while a file without a version line is unsupported.
TEST(Restore, SecondLineMustStartABackup)
{
    Db d;
    const QString path = d.file("notabackup.bak");
    writeAll(path, "Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n");
    ScriptedConflictResolver resolver;
    const ImportResult r = restoreBackup(d.db, d.t, path, resolver);
    EXPECT_EQ(r.status.code(), Status::Code::Corrupt);
    EXPECT_EQ(r.status.message(), "Importfile " + path + " is corrupt");

    writeAll(path, "just some text\r\n");
    EXPECT_EQ(restoreBackup(d.db, d.t, path, resolver).status.code(), Status::Code::Unsupported);
}

TEST(Restore, Version02BackupConvertsTextsAndMarksAnimationSteps)
{
    Db d;
    ScriptedConflictResolver resolver;
    ImportOptions options;
    // The old texts are expected to come back as RTF, and the font given here must appear in them,
    // so the caller's choice has to reach the conversion.
    options.fonts = {QStringLiteral("Times New Roman"), 12};
    const ImportResult r = restoreBackup(d.db, d.t, dataPath("backups/v02.bak"), resolver, options);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString() << r.status.detail().toStdString();
    EXPECT_EQ(d.names(), (QStringList{"Drill/Warm up/Jog", "Drill/Warm up/Stretch"}));

    // Fresh tables on the same folder show what was saved, not what the restore happened to leave
    // in the tables of d.
    Tables t;
    PlayDatabase reader(t, d.dir.path());
    ASSERT_TRUE(reader.FillSequenceDataset({"Drill", "Warm up", "Jog"}).isOk());
    ASSERT_EQ(t.SequenceDataSet.size(), 2);
    EXPECT_FALSE(IsAnimationOnly(t.SequenceDataSet, 1));
    EXPECT_TRUE(IsAnimationOnly(t.SequenceDataSet, 2));
    const QString text = SequenceText(t.SequenceDataSet, 1);
    EXPECT_TRUE(text.startsWith(u"{\\rtf")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Jog around the field"));
    EXPECT_TRUE(text.contains(u"Times New Roman"));
}

TEST(Import, ExchangeFilesOfEveryVersionAndTheConflictAnswers)
{
    Db d;
    ScriptedConflictResolver none;
    // 0.3 has no type line: the play lands under "Unknown".
    const ImportResult v03 = importExchangeFile(d.db, d.t, dataPath("playfiles/v03.kvt"), none);
    ASSERT_TRUE(v03.ok());
    EXPECT_EQ(d.names(), (QStringList{"Unknown/Three/Three"}));
    EXPECT_TRUE(v03.last.matches({"Unknown", "Three", "Three"}));
    EXPECT_FALSE(d.t.SequenceDataSet.isEmpty()); // the tables hold the imported play

    for (const char *f : {"v02.kvt", "v04.kvt", "v05.kvt", "v07.kvt"}) {
        SCOPED_TRACE(f);
        // The resolver has no answers to give, so a stored count of 1 also means that the file's
        // key did not clash with a play imported earlier. With the 0.3 play this makes five
        // different keys.
        EXPECT_EQ(importExchangeFile(d.db, d.t, dataPath(QStringLiteral("playfiles/") + f), none).stored, 1);
    }
    const QStringList before = d.names();
    EXPECT_EQ(before.size(), 5);

    // The same file again: skip imports nothing, a new name imports a copy,
    // replace overwrites (the old file stays as the ".~at").
    ScriptedConflictResolver skip({"SKIPALL"});
    EXPECT_EQ(importExchangeFile(d.db, d.t, dataPath("playfiles/v03.kvt"), skip).stored, 0);
    EXPECT_EQ(d.names(), before);
    ScriptedConflictResolver rename({"Three again"});
    EXPECT_EQ(importExchangeFile(d.db, d.t, dataPath("playfiles/v03.kvt"), rename).stored, 1);
    EXPECT_TRUE(d.names().contains("Unknown/Three/Three again"));
    ScriptedConflictResolver replace({"REPLACE"});
    // Starts at a value other than the expected one, so the check below fails if the callback is
    // not called.
    PlayOutcome outcome = PlayOutcome::Skipped;
    ImportOptions options;
    options.done = [&](const PlayKey &, PlayOutcome o) { outcome = o; };
    EXPECT_EQ(importExchangeFile(d.db, d.t, dataPath("playfiles/v03.kvt"), replace, options).stored, 1);
    EXPECT_EQ(outcome, PlayOutcome::Replaced);
    EXPECT_TRUE(QFile::exists(d.db.playBackupPath({"Unknown", "Three", "Three"})));
}

// "A:B" and "AB" are different keys, but they lead to the same data file. Comparing keys alone
// would miss the clash and overwrite the old play, so the import has to ask.
TEST(Import, KeysThatShareOneFileAreAConflict)
{
    Db d;
    d.store({"Drill", "Passing", "AB"}, "old");
    const QString path = d.file("colon.kvt");
    Db source;
    source.store({"Drill", "Passing", "A:B"}, "new");
    // The bytes are made from the tables, which still hold the play just stored in source; another
    // store in between would export the wrong contents under this key.
    writeAll(path, exchangeFileBytes(source.t, {"Drill", "Passing", "A:B"}));
    ScriptedConflictResolver skip({"SKIP"});
    EXPECT_EQ(importExchangeFile(d.db, d.t, path, skip).stored, 0);
    EXPECT_EQ(skip.asked.size(), 1);
    EXPECT_TRUE(d.textOf({"Drill", "Passing", "AB"}).contains("old"));
}

// One entry point takes three kinds of file: plain text is refused as unsupported, a backup is
// restored whole, and half an exchange file is corrupt. The final count of two plays shows that
// neither refused file left anything behind.
TEST(Import, OpenDecidesByTheFirstTwoLines)
{
    Db d;
    const QString text = d.file("notes.txt");
    writeAll(text, "some notes\r\n");
    ScriptedConflictResolver resolver;
    const ImportResult notPlay = openPlayFile(d.db, d.t, text, resolver);
    EXPECT_EQ(notPlay.status.code(), Status::Code::Unsupported);
    EXPECT_EQ(notPlay.status.message(), "Importfile " + text + " is not supported");

    const ImportResult backup = openPlayFile(d.db, d.t, dataPath("backups/v02.bak"), resolver);
    EXPECT_TRUE(backup.backup);
    EXPECT_EQ(backup.stored, 2); // every play, not just the first

    const QString cut = d.file("cut.kvt");
    const QByteArray bytes = readAll(dataPath("playfiles/v07.kvt"));
    writeAll(cut, bytes.left(bytes.size() / 2));
    const ImportResult corrupt = openPlayFile(d.db, d.t, cut, resolver);
    EXPECT_EQ(corrupt.status.code(), Status::Code::Corrupt);
    EXPECT_EQ(corrupt.status.message(), "Importfile " + cut + " is corrupt");
    EXPECT_EQ(d.names().size(), 2);
}

TEST(Restore, ShippedSamplePlaysRestoreWhole)
{
    const QString samples = QStringLiteral(PITCHLORE_SOURCE_DIR "/data/initsplays.bak");
    // The sample file may be absent from a source tree, and the test is then reported as skipped,
    // not failed.
    if (!QFile::exists(samples))
        GTEST_SKIP() << "no sample plays in this tree";
    Db d;
    ScriptedConflictResolver none;
    int announced = 0;
    ImportOptions options;
    options.reading = [&](const QString &, int, int count) {
        // Keeps the total named by the file itself, so the test needs no fixed number of plays and
        // still holds when the samples change.
        announced = count;
    };
    const ImportResult r = restoreBackup(d.db, d.t, samples, none, options);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString() << " " << r.status.detail().toStdString();
    EXPECT_EQ(r.stored, announced);
    EXPECT_EQ(d.names().size(), announced);
    EXPECT_TRUE(none.asked.isEmpty());
}

// Stores plays "Play 0", "Play 1" ... under Drill/category in source, each
// of `sequences` sequences (sequence 3 marked as a step of the animation
// when `step3`) of `records` elements made by element(play, sequence,
// record); returns their keys.
QList<PlayKey> storeMadePlays(Db &source, const QString &category, int plays, int sequences, int records, bool step3,
                              const std::function<PartRow(int, int, int)> &element)
{
    QList<PlayKey> keys;
    for (int i = 0; i < plays; ++i) {
        ClearPlayTables(source.t);
        for (int s = 1; s <= sequences; ++s) {
            AddSequence(source.t.SequenceDataSet, s, s, step3 && s == 3);
            for (int r = 1; r <= records; ++r) {
                PartRow p = element(i, s, r);
                // The numbers are set after the element was made, so each row belongs to the right
                // sequence and whatever the callback put there is overwritten.
                p.Drawingnr = s;
                p.Partnr = r;
                source.t.PartsDataSet.insert(p);
            }
        }
        keys.append({QStringLiteral("Drill"), category, QStringLiteral("Play %1").arg(i)});
        EXPECT_TRUE(source.db.DBUpdate(keys.last()).isOk());
    }
    return keys;
}

TEST(Restore, LargeBackupReadInPiecesRestoresEveryPlayWhole)
{
    // Large enough for the restore to read the file in several pieces, so
    // element records straddle the pieces' ends.
    Db source;
    const QList<PlayKey> keys = storeMadePlays(source, QStringLiteral("Big"), 24, 4, 60, true, [](int i, int s, int r) {
        // Values depend on play, sequence and record, so swapped or shifted rows show up. Record 6
        // of sequence 3 in play 2, for example, is a text at x1 20 and y1 45 with x2 -6. Every
        // third element carries text with a line break, which must survive the trip.
        PartRow p;
        p.Type = r % 3 ? QStringLiteral("Circle") : QStringLiteral("Text");
        p.Graphicnr = r % 11;
        p.x1 = std::int16_t(i * 7 + r);
        p.y1 = std::int16_t(s * 13 + r);
        p.x2 = std::int16_t(-r);
        p.y2 = std::int16_t(r * 2);
        p.color = 0x123456 + r;
        p.color2 = -1;
        p.tekst = r % 3 ? QString() : QStringLiteral("Play %1 element %2\r\nsecond line").arg(i).arg(r);
        p.fontname = QStringLiteral("Arial");
        p.tagnr = r;
        p.level = r % 5;
        return p;
    });
    const QString path = source.file("big.bak");
    ASSERT_TRUE(writeBackup(source.db, source.t, path).ok());
    // Guards the purpose of the test: a file that became too small could be read in one piece and
    // would prove nothing about the joins. With 24 * 4 * 60 = 5760 records, about 182 bytes per
    // record are enough.
    ASSERT_GT(QFileInfo(path).size(), 1024 * 1024);

    Db target;
    ScriptedConflictResolver never;
    const ImportResult r = restoreBackup(target.db, target.t, path, never);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.stored, keys.size());
    for (const PlayKey &key : keys) {
        // Both sides are read from their folders into fresh tables for each key. The sizes are
        // compared first, because the loops below index both tables by the same row number.
        Tables before, after;
        ASSERT_TRUE(PlayDatabase(before, source.dir.path()).FillSequenceDataset(key).isOk());
        ASSERT_TRUE(PlayDatabase(after, target.dir.path()).FillSequenceDataset(key).isOk()) << key.Drillname.toStdString();
        ASSERT_EQ(after.PartsDataSet.size(), before.PartsDataSet.size());
        for (qsizetype k = 0; k < before.PartsDataSet.size(); ++k)
            ASSERT_EQ(after.PartsDataSet.at(k), before.PartsDataSet.at(k)) << key.Drillname.toStdString() << " row " << k;
        ASSERT_EQ(after.SequenceDataSet.size(), before.SequenceDataSet.size());
        for (qsizetype k = 0; k < before.SequenceDataSet.size(); ++k)
            EXPECT_EQ(after.SequenceDataSet.at(k).Animationonly, before.SequenceDataSet.at(k).Animationonly);
    }
}

// A restore writes the element records of a block in the writer's own form
// straight into the play's data file, and everything else through the
// tables. Whatever the values, each play's file must be the one an import of
// the same block through the tables writes, byte for byte: checked with one
// value of one line changed per record, into forms the reader accepts but
// reads differently (blanks, leading zeros, unreadable or open numbers,
// coordinates out of range, texts outside ASCII, "|" line ends).
TEST(Restore, RecordsCarriedAsTheyAreGiveTheFilesTheTablesWould)
{
    Db source;
    // Three plays of two sequences with 12 records give 72 records, more than enough for the 27
    // changes below. Records 4, 8 and 12 of each sequence are texts.
    const QList<PlayKey> keys = storeMadePlays(source, QStringLiteral("Odd"), 3, 2, 12, false, [](int, int s, int r) {
        PartRow p;
        p.Type = r % 4 ? QStringLiteral("Player") : QStringLiteral("Text");
        p.Graphicnr = r % 3;
        p.x1 = std::int16_t(10 * r);
        p.y1 = std::int16_t(20 + s);
        p.x2 = std::int16_t(-r);
        p.y2 = 0;
        p.thickness = 2;
        p.color = 255 + r;
        p.color2 = -1;
        p.tekst = r % 4 ? QString() : QStringLiteral("note %1").arg(r);
        p.fontname = QStringLiteral("Arial");
        p.tagnr = r;
        p.level = 3;
        return p;
    });
    const QString path = source.file("odd.bak");
    ASSERT_TRUE(writeBackup(source.db, source.t, path).ok());
    QByteArray backup = readAll(path);

    // Each change goes to the next record that has the line, in file order.
    const struct
    {
        const char *line;
        const char *value;
    } changes[] = {
        {"Graphicnr= ", "007"},      {"Graphicnr= ", "two"},     {"Graphicnr= ", ""},
        {"type     = ", " Player"},  {"type     = ", "Jou\xe9"}, {"x1       = ", "40000"},
        {"x1       = ", "-0"},       {"y1       = ", "+12"},     {"thickness = ", "3"},
        {"thickness = ", "  4"},     {"rotation  = ", "x"},      {"color    = ", "0012"},
        {"playtext = ", "one|two"},  {"playtext = ", "caf\xe9"}, {"playtext = ", " padded "},
        {"fontname = ", "Arial "},   {"tagnr    = ", ""},        {"tagnr    = ", "-9999"},
        {"tagnr    = ", "abc"},      {"level    = ", ""},        {"level    = ", "-9999"},
        {"transpar = ", "yes"},      {"extra3   = ", " 1 "},     {"extra3   = ", "\t"},
        {"extra4   = ", "x y"},      {"tagnr    = ", ""},        {"tagnr    = ", ""},
    };
    qsizetype from = backup.indexOf("Graphicnr= ");
    for (const auto &change : changes) {
        const qsizetype at = backup.indexOf(change.line, from);
        ASSERT_GE(at, 0) << change.line;
        const qsizetype valueAt = at + qsizetype(std::strlen(change.line));
        // The old value ends at the line break, so the replacement may have any length, even none.
        // Lengths change from one edit to the next, which is why each position is searched for
        // anew in the edited bytes.
        const qsizetype end = backup.indexOf("\r\n", valueAt);
        backup.replace(valueAt, end - valueAt, change.value);
        // On to the next record.
        from = backup.indexOf("Graphicnr= ", end);
        // Running out of records would leave later changes untried, so it stops the test.
        ASSERT_GE(from, 0);
    }
    writeAll(path, backup);

    Db restored;
    ScriptedConflictResolver never;
    const ImportResult r = restoreBackup(restored.db, restored.t, path, never);
    ASSERT_TRUE(r.ok()) << r.status.message().toStdString() << " " << r.status.detail().toStdString();
    ASSERT_EQ(r.stored, keys.size());

    // The same blocks, each as an exchange file, imported through the tables.
    Db imported;
    QList<qsizetype> starts;
    for (qsizetype at = backup.indexOf("Intro    = "); at >= 0; at = backup.indexOf("Intro    = ", at + 1))
        starts.append(at);
    ASSERT_EQ(starts.size(), keys.size());
    for (qsizetype k = 0; k < starts.size(); ++k) {
        // A block reaches to the next Intro line, and the last one to the end of the file. Putting
        // a version line in front turns it into an exchange file with exactly the same record
        // bytes as in the backup.
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : backup.size();
        const QString kvt = imported.file(QStringLiteral("play%1.kvt").arg(k));
        writeAll(kvt, "Version  = Soccer Pitchlore 0.7\r\n" + backup.mid(starts[k], end - starts[k]));
        const ImportResult one = importExchangeFile(imported.db, imported.t, kvt, never);
        ASSERT_TRUE(one.ok()) << one.status.message().toStdString();
    }
    for (const PlayKey &key : keys) {
        SCOPED_TRACE(key.Drillname.toStdString());
        const QByteArray carried = readAll(restored.db.playFilePath(key));
        // Two empty results would compare equal below, so an empty data file must fail first.
        ASSERT_FALSE(carried.isEmpty());
        EXPECT_EQ(carried, readAll(imported.db.playFilePath(key)));
    }
    // The last play stored is in the tables, as after a read into them.
    ASSERT_EQ(restored.t.PartsDataSet.size(), imported.t.PartsDataSet.size());
    for (qsizetype k = 0; k < imported.t.PartsDataSet.size(); ++k)
        EXPECT_EQ(restored.t.PartsDataSet.at(k), imported.t.PartsDataSet.at(k)) << "row " << k;
}
