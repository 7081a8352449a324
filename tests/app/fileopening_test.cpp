/*
 * Checks which program arguments count as files and how the main window opens them: at start,
 * handed over by a second start, or while another import is still busy. Files given as arguments
 * are opened during start(), so arguments, message answers and the dialog runner have to be in
 * place before it. The outcome is read from the plays the window knows, the play it shows and the
 * messages it raised. The dialog runner is shared by the whole program and has to be reset after
 * use.
 */
#include "apptestsupport.h"

#include "app/browser/conflictdialog.h"
#include "app/window/fileopening.h"
#include "app/window/helpdialog.h"
#include "app/window/instanceguard.h"
#include "store/playfile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kWall{"Drill", "Passing", "Wall pass"};
const PlayKey kCorner{"Play", "Set pieces", "Corner"};

// The exchange file of one play, written by a run of its own so that the
// run under test does not know the play.
void writeExchangeFile(const PlayKey &key, const QString &target)
{
    ProgramRun source;
    source.seedPlay(key);
    MainWindow &w = source.start();
    // A failed ASSERT ends this helper but not the test that called it, which then goes on without
    // the exchange file.
    ASSERT_TRUE(w.currentPlay().matches(key));
    writeAll(target, exchangeFileBytes(w.tables(), key));
}

// Conflict dialogs answered with "skip all"; the default runner restored after.
struct SkipConflicts
{
    SkipConflicts()
    {
        // The runner takes the place of showing the dialog: it clicks the button directly and
        // hands back the result. Dialogs of another type keep the result they came with.
        dialogRunner() = [](QDialog &d) {
            if (auto *c = qobject_cast<ConflictDialog *>(&d))
                c->skipAllButton()->click();
            return d.result();
        };
    }
    // An empty function selects the default runner.
    ~SkipConflicts() { dialogRunner() = {}; }
};

} // namespace

TEST(CommandLineFiles, ArgumentsThatNameFilesAreMadeAbsolute)
{
    struct Case
    {
        QStringList arguments;
        QStringList files;
    };
    // Relative names are resolved against /work and tidied, so "../up/all.bak" becomes
    // "/up/all.bak", while absolute ones stay. An unknown option is dropped without taking the
    // next argument with it, a trailing "-d" without its folder is harmless, and a file URL is
    // turned into a path with %20 decoded to a blank.
    const Case cases[] = {
        {{}, {}},
        {{"play.kvt"}, {"/work/play.kvt"}},
        {{"../up/all.bak", "/abs/list.lst"}, {"/up/all.bak", "/abs/list.lst"}},
        // The play folder option and its folder name no file.
        {{"-d", "/plays/", "a.kvt"}, {"/work/a.kvt"}},
        {{"-d"}, {}},
        {{"--some-option", "b.clt"}, {"/work/b.clt"}},
        {{"file:///tmp/with%20blank.kvt"}, {"/tmp/with blank.kvt"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filesFromArguments(c.arguments, QStringLiteral("/work")), c.files) << c.arguments.join(' ').toStdString();
}

TEST(CommandLineFiles, AnExchangeFileGivenAtStartIsImportedAndShown)
{
    QTemporaryDir files;
    const QString kvt = files.filePath(QStringLiteral("wall pass.kvt"));
    writeExchangeFile(kWall, kvt);

    ProgramRun run;
    run.seedPlay(kRondo);
    run.arguments = {kvt};
    MainWindow &w = run.start();
    EXPECT_TRUE(hasPlay(w, kWall));
    // The imported play is also the one shown, although the run already had Rondo to show.
    EXPECT_TRUE(w.currentPlay().matches(kWall));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
}

TEST(CommandLineFiles, ABackupGivenAtStartIsRestoredOnlyAfterTheUserAgrees)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool restored;
    };
    for (const Case c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        ProgramRun run;
        run.seedPlay(kRondo);
        run.seedPlay(kCorner);
        // Named like a play file: the first lines say it is a backup.
        const QString bak = run.programFolder() + QStringLiteral("all.kvt");
        ASSERT_TRUE(run.writeBackupFile(bak));
        // Deleted after the backup was written, so Corner can come back only through a restore.
        ASSERT_TRUE(QFile::remove(run.playFile(kCorner)));
        // The backup also holds Rondo, which the run still has, so restoring can raise a conflict.
        // The object lives for one pass of the loop, and its destructor then resets the runner.
        SkipConflicts skip;
        run.arguments = {bak};
        run.answers = {c.answer};
        MainWindow &w = run.start();
        ASSERT_FALSE(run.messages.isEmpty());
        // Other messages may follow the question, so just the first one is compared.
        EXPECT_EQ(run.messages.first(), "Restore the plays of the backup file " + bak + "?");
        EXPECT_EQ(hasPlay(w, kCorner), c.restored);
        EXPECT_TRUE(hasPlay(w, kRondo));
    }
}

TEST(CommandLineFiles, FilesThatCannotBeOpenedAreReportedNotIgnored)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    const QString folder = run.programFolder();
    writeAll(folder + "monday.lst", "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name= Monday\r\n");
    writeAll(folder + "notes.txt", "Just words\r\n");
    writeAll(folder + "broken.kvt", "Version  = Soccer Pitchlore 0.7\r\nnot a play\r\n");

    struct Case
    {
        QString file;
        QString message;
    };
    const Case cases[] = {
        // A list without its "Nr plays" line is damaged.
        {folder + "monday.lst", "Importfile " + folder + "monday.lst is corrupt"},
        {folder + "gone.kvt", "Cannot open " + folder + "gone.kvt: no such file."},
        {folder + "notes.txt", folder + "notes.txt is not a Soccer Pitchlore file."},
        {folder + "broken.kvt", "Importfile " + folder + "broken.kvt is corrupt"},
    };
    // The four files go into one start, so a bad file must not keep the later ones from being
    // tried, and the messages have to come in the order of the arguments.
    for (const Case &c : cases)
        run.arguments.append(c.file);
    MainWindow &w = run.start();
    // Fatal, because the loop below uses the case number as an index into the messages.
    ASSERT_EQ(run.messages.size(), std::size(cases)) << run.messages.join('|').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(run.messages.at(qsizetype(i)).startsWith(cases[i].message)) << run.messages.at(qsizetype(i)).toStdString();
    // None of the failed files may take the place of the play that was shown.
    EXPECT_TRUE(w.currentPlay().matches(kRondo));
}

TEST(CommandLineFiles, ASecondStartHandsItsFileToTheRunningWindow)
{
    QTemporaryDir files;
    const QString kvt = files.filePath(QStringLiteral("wall.kvt"));
    writeExchangeFile(kWall, kvt);

    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();
    QTemporaryDir runtime;
    const QString name = QStringLiteral("Soccer Pitchlore 010");
    // Both guards get the same name and the same runtime folder, which is how the second one finds
    // the first. The temporary folder keeps the test apart from a program that is really running.
    InstanceGuard first(name, runtime.path());
    ASSERT_TRUE(first.acquire());
    QObject::connect(&first, &InstanceGuard::openRequested, &w, &MainWindow::openFiles);
    int raised = 0;
    QObject::connect(&first, &InstanceGuard::raiseRequested, [&] { ++raised; });

    InstanceGuard second(name, runtime.path());
    // The relative name is made absolute by the second start, against its own working folder,
    // before it is handed over; the running window may have another one. acquire() returns false
    // here because the first guard holds the name, and handedOver() tells that the file was passed
    // on.
    EXPECT_FALSE(second.acquire(filesFromArguments({QStringLiteral("wall.kvt")}, files.path())));
    EXPECT_TRUE(second.handedOver());
    // The request arrives through the event loop, so events are processed until it does. The file
    // has to be open by the time the window is asked to come to the front.
    EXPECT_TRUE(processUntil([&] { return raised == 1; }));
    EXPECT_TRUE(hasPlay(w, kWall));
    EXPECT_TRUE(w.currentPlay().matches(kWall));
}

// A file handed over while another is still being read (here: while the user
// answers its name conflict) is opened after it, not inside it.
TEST(CommandLineFiles, AFileArrivingDuringAnImportWaitsForIt)
{
    QTemporaryDir files;
    const QString rondo = files.filePath(QStringLiteral("rondo.kvt"));
    const QString wall = files.filePath(QStringLiteral("wall.kvt"));
    writeExchangeFile(kRondo, rondo);
    writeExchangeFile(kWall, wall);

    ProgramRun run;
    run.seedPlay(kRondo);
    MainWindow &w = run.start();
    // Starts as true, so the test fails if the conflict dialog never appears.
    bool wallDuringConflict = true;
    dialogRunner() = [&](QDialog &d) {
        // This call is made from inside openFiles({rondo}). It has to return with the file merely
        // waiting, which the next line checks by looking for the play.
        w.openFiles({wall});
        wallDuringConflict = hasPlay(w, kWall);
        if (auto *c = qobject_cast<ConflictDialog *>(&d))
            c->skipButton()->click();
        return d.result();
    };
    w.openFiles({rondo});
    // The runner holds references to locals of this test, so it is dropped before they go out of
    // scope.
    dialogRunner() = {};
    EXPECT_FALSE(wallDuringConflict);
    EXPECT_TRUE(hasPlay(w, kWall));
    EXPECT_TRUE(w.currentPlay().matches(kWall));
}
