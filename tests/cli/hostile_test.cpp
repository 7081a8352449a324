// The command-line tool against a full disk, two writers at once and
// hostile keys.
#include "clirunner.h"

#include "common/testsupport.h"
#include "store/backupfile.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::runCli;
using pitchlore::test::writeAll;

namespace {

// Runs a shell script with a tiny file system that is already full at $DISK:
// as root a tmpfs in a private mount namespace (nothing outside sees it), or
// else a file size limit of zero for the commands the script runs through
// "limited" (writes then fail as on a full disk). The script's output is
// returned; `why` tells when neither is possible.
struct FullDisk
{
    // Members are initialised in the order they are declared, so the folder has to come before the
    // path made from it. It also removes the files when the object goes.
    QTemporaryDir dir;
    QString disk = dir.filePath("disk");
    QString why;

    FullDisk()
    {
        // The folder serves both ways: as mount point for the tmpfs and as an ordinary folder
        // under the file size limit.
        QDir().mkpath(disk);
        if (geteuid() != 0)
            return; // the file size limit needs nothing
        if (QStandardPaths::findExecutable("unshare").isEmpty())
            why = "unshare is missing";
    }
    bool usesTmpfs() const { return geteuid() == 0; }

    // Runs `setup` while the disk still takes data, then fills it or sets the limit, then runs
    // `commands`. Both parts may use $DISK, and `commands` may also use $CLI and "limited". The
    // result is the text the script printed; its exit code is not looked at.
    QString run(const QString &setup, const QString &commands)
    {
        QString script = QStringLiteral("DISK='%1'\nCLI='%2'\n").arg(disk, QStringLiteral(PITCHLORE_CLI_PATH));
        // The spare page is written before the filling and removed after it, since otherwise
        // nothing would be left free. The filling ends when cat fails, and that error is meant to
        // go unseen. If the mount fails the script prints "nomount" and ends, so that the caller
        // can skip the test.
        if (usesTmpfs()) {
            // Full but for one page, so small files (a lock) still fit while
            // anything of a play's size does not.
            script += "mount -t tmpfs -o size=256k tmpfs \"$DISK\" || { echo nomount; exit 0; }\n" + setup
                      + "\nhead -c 4096 /dev/zero > \"$DISK/zz-spare\"\n"
                        "cat /dev/zero > \"$DISK/zz-fill\" 2>/dev/null\nrm \"$DISK/zz-spare\"\n"
                        "limited() { \"$@\"; }\n";
        } else {
            // Going over the limit normally kills a process with SIGXFSZ. With the signal ignored,
            // which exec passes on, the write returns an error that the tool can report. The inner
            // parentheses keep the limit to this one command; `setup` has already run without it.
            script += setup + "\nlimited() { ( trap '' XFSZ; ulimit -f 0; exec \"$@\" ); }\n";
        }
        script += commands;
        QProcess p;
        // The private namespace goes away with the shell, and the tmpfs with it, so nothing has to
        // be unmounted.
        if (usesTmpfs())
            p.start("unshare", {"-m", "--propagation", "private", "sh", "-c", script});
        else
            p.start("sh", {"-c", script});
        // The text returned after two minutes has no "rc=1" in it, so a hanging command fails the
        // caller's checks.
        if (!p.waitForFinished(120000)) {
            p.kill();
            return "did not finish";
        }
        // Standard error follows as one block after standard output, so the order of lines between
        // the two tells nothing.
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
};

// Puts a play of `sequences` sequences, all with the same text, into the tables and stores it
// under `key`. What the tables held before is lost. The length of the text is the means to make a
// play file large.
void storePlay(PlayDatabase &db, Tables &t, const PlayKey &key, const QString &text, int sequences = 1)
{
    ClearPlayTables(t);
    for (int s = 1; s <= sequences; ++s) {
        AddSequence(t.SequenceDataSet, s, s, false);
        t.SequenceDataSet.modify(t.SequenceDataSet.find(s), [&](SequenceRow &r) { r.Text = text; });
    }
    ASSERT_TRUE(db.DBUpdate(key).isOk());
}

} // namespace

TEST(CliFullDisk, EveryWriterFailsLoudlyAndKeepsThePreviousFile)
{
    FullDisk fd;
    if (!fd.why.isEmpty())
        GTEST_SKIP() << "no tiny file system: " << fd.why.toStdString();

    // A play folder with one play, and the files made from it on a good disk.
    QTemporaryDir good;
    const QString folder = good.filePath("plays");
    QDir().mkpath(folder);
    {
        Tables t;
        PlayDatabase db(t, folder);
        // Three texts of 3000 characters make a play well over the 4096 bytes that stay free on
        // the full disk, so it cannot slip through.
        storePlay(db, t, {"Drill", "Passing", "Rondo"}, QString(3000, u'r'), 3);
    }
    // The path follows from the key: play type and category make the folder, the name makes the
    // file.
    const QString dat = folder + "/data/Drill_Passing/Rondo.dat";
    const QString kvt = good.filePath("rondo.kvt");
    ASSERT_EQ(runCli({"export", folder, "Drill", "Passing", "Rondo", "-o", kvt}).exitCode, 0);
    const QString newer = good.filePath("newer.kvt");
    QByteArray newerBytes = readAll(kvt);
    // The replacement has the same length, so the newer play is as large as the stored one and
    // differs in its text only. A store that let the new play through would no longer match the
    // old file.
    newerBytes.replace("rrrr", "nnnn");
    writeAll(newer, newerBytes);

    struct Case
    {
        const char *what;
        QString target;  // on the full disk, holding `old` before the command
        QStringList args;
    };
    const QString d = fd.disk;
    // Each row writes over a target that already exists. The last one asks for a replace, because
    // an import leaves an existing play alone by default and would then have nothing to write.
    const Case cases[] = {
        {"convert to an exchange file", d + "/prev.kvt", {"convert", dat, d + "/prev.kvt"}},
        {"convert to a data file", d + "/out.dat", {"convert", kvt, d + "/out.dat"}},
        {"export", d + "/x.kvt", {"export", folder, "Drill", "Passing", "Rondo", "-o", d + "/x.kvt"}},
        {"backup", d + "/plays.bak", {"backup", folder, "-o", d + "/plays.bak"}},
        {"render a picture", d + "/pic.png", {"render", dat, "--seq", "1", "--scale", "2", "-o", d + "/pic.png"}},
        {"an animated GIF", d + "/anim.gif", {"export", folder, "Drill", "Passing", "Rondo", "-o", d + "/anim.gif"}},
        {"the play store (a replace)", d + "/plays/data/Drill_Passing/Rondo.dat",
         {"import", newer, "--into", d + "/plays", "--on-conflict", "replace"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The arguments become part of a shell script, and the single quotes keep each of them one
        // word.
        QString quoted;
        for (const QString &a : c.args)
            quoted += " '" + a + "'";
        // The old target: a copy of the play folder (for the store) or a
        // small file of its own.
        const QString setup = QStringLiteral("cp -r '%1' \"$DISK/plays\"\nprintf 'the old file' > \"$DISK/prev.kvt\"\n"
                                             "cp \"$DISK/prev.kvt\" \"$DISK/out.dat\"; cp \"$DISK/prev.kvt\" \"$DISK/x.kvt\"\n"
                                             "cp \"$DISK/prev.kvt\" \"$DISK/plays.bak\"; cp \"$DISK/prev.kvt\" \"$DISK/pic.png\"\n"
                                             "cp \"$DISK/prev.kvt\" \"$DISK/anim.gif\"\n"
                                             "cp '%2' \"$DISK/before\"\n")
                                  .arg(folder, c.target.startsWith(d + "/plays/") ? dat : good.filePath("none"));
        // The tool alone runs under "limited". Its exit code is printed before another command can
        // change $?. After that come a comparison with the copy kept of the stored play, the
        // content of the target, and a list of the files on the disk, which the checks below
        // search as text.
        const QString out = fd.run(setup, QStringLiteral("limited \"$CLI\"%1\necho \"rc=$?\"\n"
                                                         "cmp -s '%2' \"$DISK/before\" 2>/dev/null && echo intact-play\n"
                                                         "cat '%2'; echo\n"
                                                         "cd \"$DISK\" && find . -type f | sort\n")
                                              .arg(quoted, c.target));
        if (out.contains("nomount"))
            GTEST_SKIP() << "cannot mount a tmpfs here";
        EXPECT_TRUE(out.contains("rc=1")) << out.toStdString();
        // A full tmpfs gives the first message, the file size limit the second.
        const bool full = out.contains("No space left on device") || out.contains("File too large");
        EXPECT_TRUE(full) << "the message says why: " << out.toStdString();
        // The play is compared byte for byte with its copy, since its content is too long to look
        // for in the output. The other targets held one known line.
        if (c.target.startsWith(d + "/plays/"))
            EXPECT_TRUE(out.contains("intact-play")) << out.toStdString();
        else
            EXPECT_TRUE(out.contains("\nthe old file\n")) << out.toStdString();
        // No temporary or half-written file stays behind.
        EXPECT_FALSE(out.contains("bk2")) << out.toStdString();
        // Lines starting with "./" come from the file list. The filling file and the store are
        // left out, and what remains must be one of the files that `setup` made.
        for (const QString &line : out.split('\n')) {
            if (line.startsWith("./") && !line.startsWith("./plays/") && line != "./zz-fill")
                EXPECT_TRUE(QStringList({"./prev.kvt", "./out.dat", "./x.kvt", "./plays.bak", "./pic.png", "./anim.gif", "./before"})
                                .contains(line))
                    << line.toStdString();
            // Inside the store a lock or temporary file would show by its ending.
            if (line.startsWith("./plays/data/"))
                EXPECT_TRUE(line.endsWith(".dat")) << line.toStdString();
        }
    }
}

TEST(CliConcurrency, TwoRestoresIntoOneFolderNeverMixFilesAndKeepTheSkipRule)
{
    // Two backups with the same names; each play's text says which one it is.
    constexpr int kPlays = 300;
    QTemporaryDir work;
    QString baks[2];
    // Backup 0 gets plays of one sequence with 400 filling characters, backup 1 plays of two
    // sequences with 800. Text and number of sequences then both tell where a play came from, and
    // a file mixed from the two would contradict itself.
    for (int b = 0; b < 2; ++b) {
        QTemporaryDir source;
        Tables t;
        PlayDatabase db(t, source.path());
        {
            // The inner block ends the batch before the backup is made from the same database.
            PlayDatabase::Batch batch(db);
            for (int i = 0; i < kPlays; ++i) {
                // The numbers are padded to four digits, from Play 0000 to Play 0299, and both
                // backups use the same names, so the two imports compete for every one of them.
                storePlay(db, t, {"Drill", "Passing", QStringLiteral("Play %1").arg(i, 4, 10, QLatin1Char('0'))},
                          QStringLiteral("from backup %1 ").arg(b) + QString(400 * (b + 1), u'x'), b + 1);
            }
        }
        baks[b] = work.filePath(QStringLiteral("b%1.bak").arg(b));
        ASSERT_TRUE(writeBackup(db, t, baks[b]).ok());
    }
    const QString folder = work.filePath("target");
    QDir().mkpath(folder);

    // Both are started before either is waited for, so that their work overlaps. No conflict
    // option is given, which means that a name already there is skipped.
    QProcess runs[2];
    for (int b = 0; b < 2; ++b)
        runs[b].start(QStringLiteral(PITCHLORE_CLI_PATH), {"import", baks[b], "--into", folder});
    QStringList imported[2];
    for (int b = 0; b < 2; ++b) {
        ASSERT_TRUE(runs[b].waitForFinished(120000)) << "an import did not finish";
        EXPECT_EQ(runs[b].exitCode(), 0) << runs[b].readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(runs[b].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            // A line reads "imported", play type, category, name, with tabs between; section 3
            // counts from zero and so gives the name.
            if (line.startsWith("imported\t"))
                imported[b] << line.section('\t', 3);
        }
    }
    // Each name imported by exactly one of the two (the other skipped it).
    EXPECT_EQ(imported[0].size() + imported[1].size(), kPlays);
    Tables t;
    PlayDatabase db(t, folder);
    db.FillPlayDataset();
    // The sum alone could hide a name imported twice beside one that was lost. With 300 plays in
    // the folder as well, each name was imported exactly once.
    ASSERT_EQ(t.PlayDataSet.size(), kPlays);
    for (int b = 0; b < 2; ++b) {
        for (const QString &name : imported[b]) {
            SCOPED_TRACE(name.toStdString());
            // A fresh set of tables for each file, so that rows of an earlier play cannot add to
            // the count.
            Tables one;
            const Result<PlayRow> r = readPlayDataFile(db.playFilePath({"Drill", "Passing", name}), one, name);
            ASSERT_TRUE(r.isOk()) << r.status().detail().toStdString();
            // This has to hold before the first sequence is read below, hence ASSERT and not
            // EXPECT.
            ASSERT_EQ(one.SequenceDataSet.size(), b + 1) << "the whole play of the backup that imported it";
            EXPECT_TRUE(one.SequenceDataSet.at(0).Text.startsWith(QStringLiteral("from backup %1 ").arg(b)));
        }
    }
    // Nothing but the plays (no temporary, no backup copy, no lock left).
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The whole tree is searched, hidden files included, because a leftover lock or temporary file
    // may have a name that starts with a dot.
    while (it.hasNext()) {
        const QString f = it.next();
        EXPECT_TRUE(f.endsWith(".dat")) << f.toStdString();
    }
}

TEST(CliConcurrency, ABusyFolderIsReportedAfterTheBoundedWait)
{
    // A lock held by a live process (this test) makes an import wait, then
    // give up with a message instead of writing beside the other writer.
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db(t, dir.path());
    {
        // The lock lives as long as this block; the import after it runs without it.
        const PlayDatabase::WriteLock held(db, 0);
        ASSERT_TRUE(held.status());
        // The wait is cut to one second to keep the test short.
        const auto r = runCli({"import", dataPath("playfiles/v07.kvt"), "--into", dir.path(), "--wait", "1"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("is busy")) << r.err.toStdString();
        // Not even the data folder may have been made, so the tool has to get the lock before it
        // touches the store.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("data")));
    }
    // The same import now succeeds, which shows that the lock was the only thing in its way.
    const auto r = runCli({"import", dataPath("playfiles/v07.kvt"), "--into", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(CliHostile, KeysThatCannotBeStoredAreRefusedWithExitOne)
{
    QTemporaryDir dir;
    const QByteArray bytes = readAll(dataPath("playfiles/v07.kvt"));
    struct Case
    {
        const char *what;
        QByteArray from, to;
    };
    // The NUL row gives its length, 18, because a plain string would end at the zero byte and
    // become "Na" without a line end. The \xe9 is the Latin-1 byte for the accented letter, as it
    // stands in the file; the search text must match it or nothing would be replaced.
    const Case cases[] = {
        {"NUL in the name", "Playname = Triangle \xe9\r\n", QByteArray("Playname = Na\0me\r\n", 18)},
        {"empty category", "Category = Passing\r\n", "Category = \r\n"},
        {"blank name", "Playname = Triangle \xe9\r\n", "Playname =    \r\n"},
        {"name of 51", "Playname = Triangle \xe9\r\n", "Playname = " + QByteArray(51, 'n') + "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes, so there is one bad key line at a time and the
        // refusal can be put down to it.
        QByteArray hostile = bytes;
        hostile.replace(c.from, c.to);
        const QString path = dir.filePath("hostile.kvt");
        writeAll(path, hostile);
        // The folder is shared by the cases and stays empty as long as each import is refused
        // before it writes.
        const QString folder = dir.filePath("plays");
        QDir().mkpath(folder);
        const auto r = runCli({"import", path, "--into", folder});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("cannot be stored")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("imported")) << r.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + "/data")) << "nothing written";
    }
}

TEST(CliHostile, CaseOnlyReplaceAndDataFileImport)
{
    QTemporaryDir dir;
    Tables t;
    PlayDatabase db(t, dir.path());
    // The stored key differs from the one in the file by case only, and also in the accented
    // letter, so folding plain ASCII would not be enough to find the play.
    storePlay(db, t, {"drill", "passing", QStringLiteral("triangle \u00c9")}, "old");
    const auto r = runCli({"import", dataPath("playfiles/v07.kvt"), "--into", dir.path(), "--on-conflict", "replace"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // "Replaced" shows that the two keys were taken for one play. From here on the spelling of the
    // imported file counts.
    EXPECT_EQ(r.out, QStringLiteral("replaced\tDrill\tPassing\tTriangle \u00e9\n"));
    EXPECT_EQ(runCli({"scan", dir.path()}).out, QStringLiteral("Drill\tPassing\tTriangle \u00e9\n"));
    const QString kvt = dir.filePath("back.kvt");
    ASSERT_EQ(runCli({"export", dir.path(), "drill", "passing", QStringLiteral("TRIANGLE \u00c9"), "-o", kvt}).exitCode, 0);
    // This text comes from the imported file; the play stored first had only "old".
    EXPECT_TRUE(readAll(kvt).contains("Pass and move"));
    // The folder on disk keeps its first spelling, although the play is now listed as Drill and
    // Passing. A folder made for the new spelling would be a second one where file names are
    // case-sensitive.
    QDirIterator it(dir.path() + "/data", QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList folders;
    while (it.hasNext())
        folders << QFileInfo(it.next()).fileName();
    EXPECT_EQ(folders, QStringList{"drill_passing"}) << "no second folder beside the play's own";

    // A data file imports as the play it holds, not as garbage.
    QTemporaryDir fresh;
    const auto dat = runCli({"import", dataPath("playfiles/v07.dat"), "--into", fresh.path()});
    EXPECT_EQ(dat.exitCode, 0) << dat.err.toStdString();
    EXPECT_EQ(dat.out, QStringLiteral("imported\tDrill\tPassing\tTriangle \u00e9\n"));
    // Comparing the two dumps covers all members at once, without a list of them here that would
    // have to be kept up to date.
    const auto dumped = runCli({"dump", fresh.path() + QStringLiteral("/data/Drill_Passing/Triangle \u00e9.dat")});
    const auto original = runCli({"dump", dataPath("playfiles/v07.dat")});
    EXPECT_EQ(dumped.out, original.out) << "every field and element as in the file";
}

TEST(CliHostile, CategoryBackupAndScaleLimits)
{
    QTemporaryDir dir, out;
    Tables t;
    PlayDatabase db(t, dir.path());
    storePlay(db, t, {"Drill", "Defending", "One"}, "x");
    const QString bak = out.filePath("d.bak");
    // The category is found without regard to case, as the keys of the other commands are.
    const auto lower = runCli({"backup", dir.path(), "--category", "defending", "-o", bak});
    EXPECT_EQ(lower.exitCode, 0) << lower.err.toStdString();
    EXPECT_TRUE(readAll(bak).startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 1\r\n"));
    const auto none = runCli({"backup", dir.path(), "--category", "Nope", "-o", out.filePath("n.bak")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("no plays in category Nope")) << none.err.toStdString();
    // A category without plays must not leave an empty backup that looks like a good one.
    EXPECT_FALSE(QFileInfo::exists(out.filePath("n.bak")));

    const QString dat = dir.path() + "/data/Drill_Defending/One.dat";
    const auto tiny = runCli({"render", dat, "--seq", "1", "--scale", "0.001", "-o", out.filePath("t.png")});
    // The scale is refused as wrong usage, with the lower limit named, and not later as a picture
    // that could not be made.
    EXPECT_EQ(tiny.exitCode, 2);
    EXPECT_TRUE(tiny.err.contains("from 0.01")) << tiny.err.toStdString();
    EXPECT_FALSE(tiny.err.contains("memory")) << tiny.err.toStdString();

    // Smoothing at a large scale lowers its factor instead of taking gigabytes.
    const auto big = runCli({"render", dat, "--seq", "1", "--scale", "4", "--smooth", "8", "-o", out.filePath("b.png")});
    EXPECT_EQ(big.exitCode, 0) << big.err.toStdString();
    // The lowered factor is only a notice on the error stream; the command still succeeds. At
    // scale 4 and factor 8 the working picture would be 369 * 32 by 465 * 32 pixels, with factor 2
    // it is a sixteenth of that.
    EXPECT_TRUE(big.err.contains("smoothing by 2 instead of 8")) << big.err.toStdString();
    // Smoothing does not change the size of the result: 369 * 4 = 1476 and 465 * 4 = 1860.
    EXPECT_EQ(QImage(out.filePath("b.png")).size(), QSize(1476, 1860));
}

TEST(CliHostile, ImportAndDumpWordACorruptFileAlike)
{
    QTemporaryDir dir;
    const QByteArray bytes = readAll(dataPath("playfiles/v07.kvt"));
    // The first two files end too early, at different places. The third keeps its full length and
    // has one label misspelt, so only the missing line can be the reason.
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"cut in the middle", bytes.left(bytes.size() / 2)},
        {"cut in the information lines", bytes.left(bytes.indexOf("Subcat2"))},
        {"no Playname line", QByteArray(bytes).replace("Playname =", "Playnome =")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("broken.kvt");
        writeAll(path, c.content);
        const auto dumped = runCli({"dump", path});
        // A new folder for each case, so that no earlier import can influence the result.
        QTemporaryDir folder;
        const auto imported = runCli({"import", path, "--into", folder.path()});
        EXPECT_EQ(dumped.exitCode, 1);
        EXPECT_EQ(imported.exitCode, 1);
        // The output ends with a line break, so the last section is empty and the one before it,
        // -2, is the last full line.
        const QString line = dumped.err.section('\n', -2, -2);
        EXPECT_TRUE(line.startsWith("pitchlore-cli: " + path + " is corrupt")) << line.toStdString();
        // The import may print more around it, but the sentence about the file has to be the same
        // in both commands.
        EXPECT_TRUE(imported.err.contains(line)) << imported.err.toStdString() << " vs " << line.toStdString();
    }
}
