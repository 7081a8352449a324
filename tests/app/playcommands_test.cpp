/*
 * Runs the commands that act on whole plays: copy, rename, new from template, delete, play info,
 * save, open and backup, along with the reminder and the sample plays at the start. A test hands
 * its Scripted object a callback that works the widgets of each dialog and returns its result, and
 * the paths a file chooser is to give back. Answers to message boxes go in run.answers. All of
 * these must be set before the command is called, because it runs to its end within that call. The
 * outcome is then read from the window, the files and run.messages.
 */
#include "apptestsupport.h"

#include "app/browser/addplaydialog.h"
#include "app/browser/backupdialog.h"
#include "app/browser/conflictdialog.h"
#include "app/browser/copyplaydialog.h"
#include "app/common/filechooser.h"
#include "app/window/helpdialog.h"
#include "app/browser/playinfodialog.h"
#include "store/backupfile.h"
#include "store/playimport.h"
#include "store/settings.h"
#include "store/settingsfiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Catalogue order matters to the delete test: Rondo and Wall pass lie in one category, and Corner
// comes after both because Play follows Drill.
const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kWall{"Drill", "Passing", "Wall pass"};
const PlayKey kCorner{"Play", "Set pieces", "Corner"};
const PlayKey kModel{"Template", "Attack", "Model"};


// Makes the settings file look as if the program had been started this many times; the next start
// counts one further. The file must exist already. A failed ASSERT leaves only this helper, not
// the test that called it.
void setStartCounter(const QString &paramFile, int counter)
{
    const Result<std::vector<ParamRow>> read = readParamFile(paramFile);
    ASSERT_TRUE(read.isOk()) << read.status().message().toStdString();
    const std::vector<ParamRow> &rows = *read;
    ParamDataSet params;
    for (const ParamRow &r : rows)
        params.set(r);
    WriteParam(params, keys::Counter, QString(), true, counter);
    ASSERT_TRUE(writeParamFile(paramFile, params.rows()).isOk());
}

} // namespace

TEST(PlayCommands, CopyChecksThenCopiesAndShowsTheCopy)
{
    ProgramRun run;
    // Two sequences, one of them animation-only, so the copy can be checked for having taken both.
    run.seedPlay(kRondo, {false, true});
    run.seedPlay(kWall);
    Scripted s;
    MainWindow &w = run.start();
    ASSERT_TRUE(w.currentPlay().matches(kRondo));

    int shown = 0;
    s.dialogs = [&](QDialog &d) {
        auto *c = qobject_cast<CopyPlayDialog *>(&d);
        EXPECT_NE(c, nullptr);
        ++shown;
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Copy play"));
        EXPECT_EQ(c->helpTopic(), QStringLiteral("copyplay"));
        EXPECT_EQ(c->nameEdit()->text(), QStringLiteral("Rondo"));
        // The dialog opens with the current play's names filled in, so OK right away is the
        // unchanged case. It must end in a message and no copy.
        c->okButton()->click(); // unchanged
        return c->result();
    };
    w.playCommands().copyPlay();
    EXPECT_EQ(run.messages.last(),
              QStringLiteral("The Category and Play name have not changed no modifications will be made"));

    s.dialogs = [&](QDialog &d) {
        auto *c = static_cast<CopyPlayDialog *>(&d);
        // Names are compared without regard to case: "WALL PASS" collides with the seeded "Wall
        // pass".
        c->nameEdit()->setText(QStringLiteral("WALL PASS"));
        c->okButton()->click();
        EXPECT_FALSE(c->isHidden() && c->result() == QDialog::Accepted && c->changed());
        c->categoryBox()->setEditText(QStringLiteral("possession"));
        // The entries are tidied before use: outer blanks and the final dot go, and the case is
        // evened out. " rondo 4V1. " becomes "Rondo 4v1", and "possession" becomes "Possession".
        c->nameEdit()->setText(QStringLiteral(" rondo 4V1. "));
        // The second OK is pressed in the same dialog, so a refused name can be corrected without
        // starting the command again.
        c->okButton()->click();
        return c->result();
    };
    w.playCommands().copyPlay();
    EXPECT_TRUE(run.messages.contains(QStringLiteral("Play name in this category already exists please modify")));
    const PlayKey copy{"Drill", "Possession", "Rondo 4v1"};
    EXPECT_TRUE(w.currentPlay().matches(copy));
    EXPECT_EQ(w.nameSelector()->currentText(), QStringLiteral("Rondo 4v1"));
    EXPECT_EQ(w.tables().SequenceDataSet.size(), 2);
    EXPECT_TRUE(hasPlay(w, kRondo));
    // The copy must exist as a file of its own, not just as an entry in the selectors.
    EXPECT_TRUE(QFile::exists(run.playFile(copy)));
}

TEST(PlayCommands, RenameMovesThePlayAndKeepsTheOldFileAsBackup)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    Scripted s;
    MainWindow &w = run.start();
    s.dialogs = [&](QDialog &d) {
        auto *c = static_cast<CopyPlayDialog *>(&d);
        // Rename uses the same dialog class as copy, so the title is what tells the user which of
        // the two is running.
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Rename play"));
        c->nameEdit()->setText(QStringLiteral("Rondo five"));
        c->okButton()->click();
        return c->result();
    };
    w.playCommands().renamePlay();
    EXPECT_TRUE(w.currentPlay().matches({"Drill", "Passing", "Rondo five"}));
    // The old file is gone under its own name but kept as a backup, so a rename does not destroy
    // the former play.
    EXPECT_FALSE(QFile::exists(run.playFile(kRondo)));
    EXPECT_TRUE(QFile::exists(run.backupFile(kRondo)));
    EXPECT_FALSE(hasPlay(w, kRondo));
}

TEST(PlayCommands, TemplateButtonShowsOnlyForTemplatesAndMakesANewPlay)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kModel, {false, false, false});
    Scripted s;
    MainWindow &w = run.start();
    // The first play shown is a drill, so the template button and its menu action must both be
    // hidden.
    EXPECT_FALSE(w.newPlayButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.templateAction()->isVisible());
    w.typeSelector()->setCurrentIndex(w.typeSelector()->findText(QStringLiteral("Template")));
    EXPECT_TRUE(w.newPlayButton()->isVisibleTo(&w));
    EXPECT_TRUE(w.templateAction()->isVisible());
    EXPECT_EQ(w.newPlayButton()->toolTip(), QStringLiteral("Create a new play from this template"));

    s.dialogs = [&](QDialog &d) {
        auto *c = static_cast<CopyPlayDialog *>(&d);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Create a new play from template"));
        EXPECT_EQ(c->typeBox()->currentText(), QStringLiteral("Template"));
        // Only type and name are changed. The category stays "Attack" from the template, which
        // gives the key Play, Attack, Overlap below.
        c->typeBox()->setCurrentIndex(c->typeBox()->findText(QStringLiteral("Play")));
        c->nameEdit()->setText(QStringLiteral("Overlap"));
        c->okButton()->click();
        return c->result();
    };
    w.newPlayButton()->click();
    const PlayKey made{"Play", "Attack", "Overlap"};
    EXPECT_TRUE(w.currentPlay().matches(made));
    // The three sequences come from the template, which itself stays in the catalogue.
    EXPECT_EQ(w.tables().SequenceDataSet.size(), 3);
    EXPECT_TRUE(hasPlay(w, kModel));
    EXPECT_FALSE(w.newPlayButton()->isVisibleTo(&w));

    w.tabs()->setCurrentIndex(MainWindow::ListTab);
    w.typeSelector()->setCurrentIndex(w.typeSelector()->findText(QStringLiteral("Template")));
    // The type is Template again, yet the button stays hidden: it needs a tab other than the play
    // list as well as a template.
    EXPECT_FALSE(w.newPlayButton()->isVisibleTo(&w));
}

TEST(PlayCommands, DeleteShowsTheNextPlayThenTheFirstThenAsksForANewOne)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kWall);
    Scripted s;
    MainWindow &w = run.start();

    // Refusing the question must leave the play alone, so this runs before the deletions that
    // really happen.
    run.answers = {QMessageBox::Cancel};
    w.playCommands().deletePlay();
    EXPECT_TRUE(hasPlay(w, kRondo));
    EXPECT_EQ(run.messages.last(), QStringLiteral("Delete Play\r\rNo restore possible, continue ?"));

    run.answers = {QMessageBox::Ok};
    w.playCommands().deletePlay(); // Rondo: Wall pass follows it
    EXPECT_TRUE(w.currentPlay().matches(kWall));
    EXPECT_TRUE(QFile::exists(run.backupFile(kRondo)));
    EXPECT_FALSE(hasPlay(w, kRondo));

    // Written to disk while the window is open. typebox() refills the type selector, and without
    // it findText() would have no "Play" entry to find.
    run.seedPlay(kCorner);
    w.typebox();
    w.typeSelector()->setCurrentIndex(w.typeSelector()->findText(QStringLiteral("Play")));
    ASSERT_TRUE(w.currentPlay().matches(kCorner));
    run.answers = {QMessageBox::Ok};
    w.playCommands().deletePlay(); // the last in catalogue order: back to the first
    EXPECT_TRUE(w.currentPlay().matches(kWall));

    // The only play: the add-play dialog; cancelling it ends the program.
    bool asked = false;
    // Returning false stands for a cancelled dialog.
    w.setAddPlayRunner([&](AddPlayDialog &d) {
        asked = true;
        // With no play left to go back to, the dialog must offer a way out of the program.
        EXPECT_TRUE(d.abortButton()->isVisibleTo(&d));
        return false;
    });
    run.answers = {QMessageBox::Ok};
    // The window has to be visible first, otherwise the check that it closed would prove nothing.
    w.show();
    w.playCommands().deletePlay();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(w.isVisible());
    // Cancelling the new play does not bring the deleted one back.
    EXPECT_FALSE(QFile::exists(run.playFile(kWall)));
}

TEST(PlayCommands, PlayInfoCorrectsNumbersAndStoresTheInformation)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    // A second category, so that the subcategory boxes have something to choose besides the play's
    // own category.
    run.seedPlay({"Drill", "Shooting", "Volley"});
    Scripted s;
    MainWindow &w = run.start();
    s.dialogs = [&](QDialog &d) {
        auto *p = qobject_cast<PlayInfoDialog *>(&d);
        EXPECT_NE(p, nullptr);
        EXPECT_EQ(p->subcategoryBox(0)->currentText(), QStringLiteral("None"));
        EXPECT_EQ(p->subcategoryBox(0)->count(), 3); // Passing, Shooting, None
        p->show();
        QLineEdit *age = p->ageEdit();
        age->setFocus();
        age->clear();
        // Typed key by key, so the field can refuse the letter: "1x50" arrives as "150".
        QTest::keyClicks(age, QStringLiteral("1x50"));
        EXPECT_EQ(age->text(), QStringLiteral("150"));
        // Sent straight to the field, so the test does not depend on the desktop really moving the
        // focus. sendEvent() does not take ownership, so an event on the stack is fine.
        QFocusEvent leave(QEvent::FocusOut); // leaving the field corrects it
        QApplication::sendEvent(age, &leave);
        // 150 is above the highest age group and is brought down to 100.
        EXPECT_EQ(age->text(), QStringLiteral("100"));
        p->playersEdit()->setText(QStringLiteral("8"));
        p->subcategoryBox(1)->setCurrentIndex(p->subcategoryBox(1)->findText(QStringLiteral("Shooting")));
        p->qualityButton(4)->setChecked(true);
        p->okButton()->click();
        return p->result();
    };
    w.playCommands().playInfo();
    // Stored at once, so switching type or category cannot lose it.
    PlayDataSet catalogue;
    // Reads the file's header instead of the window's tables, which shows that OK has already
    // written it.
    catalogue.insert(*readPlayHeaderFile(run.playFile(kRondo)));
    const PlayRow &row = catalogue.at(0);
    EXPECT_EQ(row.Agegroup, 100);
    EXPECT_EQ(row.Nrplayers, 8);
    EXPECT_EQ(row.Quality, 4);
    EXPECT_EQ(row.Subcat2, QStringLiteral("Shooting"));
    // The first subcategory was left alone and is stored as the word "None", not as an empty text.
    EXPECT_EQ(row.Subcat1, QStringLiteral("None"));
}

TEST(PlayCommands, SaveProposesTheNameWithoutForbiddenCharactersAndAsksBeforeOverwriting)
{
    ProgramRun run;
    // A colon is allowed in a play name but not in a proposed file name.
    const PlayKey colon{"Drill", "Passing", "Give: and go"};
    run.seedPlay(colon);
    Scripted s;
    MainWindow &w = run.start();
    const QString target = run.programFolder() + QStringLiteral("../give.kvt");
    s.files = {target};
    w.playCommands().savePlay();
    ASSERT_EQ(s.requests.size(), 1);
    // The proposal may have a folder in front, so only its end is compared.
    EXPECT_TRUE(s.requests.at(0).fileName.endsWith(QStringLiteral("Give and go")));
    EXPECT_EQ(s.requests.at(0).defaultSuffix, QStringLiteral("kvt"));
    const QByteArray bytes = readAll(target);
    // Only the file name loses the colon. Inside the file the play keeps its full name, and lines
    // end with CR LF.
    EXPECT_TRUE(bytes.contains("\r\nPlayname = Give: and go\r\n"));

    writeAll(target, "keep me");
    s.files = {target};
    run.answers = {QMessageBox::No};
    w.playCommands().savePlay();
    EXPECT_EQ(run.messages.last(), QStringLiteral("OK to overwrite give.kvt?"));
    // Answering No must leave the existing file as it was, byte for byte.
    EXPECT_EQ(readAll(target), QByteArray("keep me"));
}

TEST(PlayCommands, SaveIntoAFolderWithoutPermissionOffersTheDocumentsFolder)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    // The documents folder is a fallback only when it exists.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    Scripted s;
    MainWindow &w = run.start();
    // A "folder" that is a plain file: nobody, not even root, can save there.
    const QString locked = run.programFolder() + QStringLiteral("locked");
    writeAll(locked, "not a folder");
    const QString documents = w.folders().documents;
    ASSERT_FALSE(documents.isEmpty());
    // One path for each time the chooser opens: the first cannot be written, the second is picked
    // after the offer is accepted.
    s.files = {locked + QStringLiteral("/rondo.kvt"), documents + QStringLiteral("rondo.kvt")};
    run.answers = {QMessageBox::Yes};
    w.playCommands().savePlay();
    ASSERT_EQ(s.requests.size(), 2);
    EXPECT_TRUE(run.messages.last().startsWith(QStringLiteral("rondo.kvt\rYou do not have permission")));
    // The second chooser opens in the documents folder and keeps the file name, so the user need
    // not type it again.
    EXPECT_EQ(s.requests.at(1).fileName, documents + QStringLiteral("rondo.kvt"));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("rondo.kvt")));
}

TEST(PlayCommands, SaveWithoutADocumentsFolderProposesAbsolutePathsAndOffersNoFallback)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    // The test says nothing if the folder exists, so this is checked before the program starts.
    ASSERT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    Scripted s;
    MainWindow &w = run.start();
    EXPECT_TRUE(w.folders().documents.isEmpty());
    const QString locked = run.programFolder() + QStringLiteral("locked");
    writeAll(locked, "not a folder");
    const QString good = run.programFolder() + QStringLiteral("rondo.kvt");
    s.files = {locked + QStringLiteral("/rondo.kvt"), good};
    // No answer is scripted: without a documents folder there is nothing to offer, only a message,
    // and the chooser opens again.
    w.playCommands().savePlay();
    ASSERT_EQ(s.requests.size(), 2);
    // An unknown folder may be left empty, but a relative one would depend on the directory the
    // program was started from.
    for (const FileRequest &r : s.requests)
        EXPECT_TRUE(r.folder.isEmpty() || QDir::isAbsolutePath(r.folder)) << r.folder.toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(s.requests.at(1).folder)) << s.requests.at(1).folder.toStdString();
    ASSERT_FALSE(run.messages.isEmpty());
    EXPECT_TRUE(run.messages.last().endsWith(
        QStringLiteral("Please change to another folder or see the administrator to obtain permission")));
    EXPECT_TRUE(QFile::exists(good));
}

TEST(PlayCommands, APlayThatIsOnlyLookedAtIsNeverWritten)
{
    ProgramRun run;
    run.seedPlay(kRondo, {false, false});
    // Taken before the start, so a change made while merely loading the play would show up too.
    const QByteArray before = readAll(run.playFile(kRondo));
    bool addPlayShown = false;
    // The runner is given to start(), so it is in place for any add-play dialog, whether at the
    // start or from newPlay().
    MainWindow &w = run.start([&](AddPlayDialog &) {
        addPlayShown = true;
        return false; // cancelled
    });
    ASSERT_TRUE(w.currentPlay().matches(kRondo));
    // Its text shown on the text tab and left again, "New Play..." opened and
    // cancelled, then Exit: nothing of it was changed, so nothing is written.
    w.tabs()->setCurrentIndex(MainWindow::TextTab);
    w.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    w.newPlay();
    EXPECT_TRUE(addPlayShown);
    w.close();
    EXPECT_EQ(readAll(run.playFile(kRondo)), before);
    // Equal bytes alone would not reveal a rewrite with the same content; the missing backup does.
    EXPECT_FALSE(QFile::exists(run.backupFile(kRondo)));
}

TEST(PlayCommands, OpenImportsWithTheConflictDialogAndRefusesTextOutsideTheTextTab)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    Scripted s;
    MainWindow &w = run.start();
    const QString kvt = run.programFolder() + QStringLiteral("rondo.kvt");
    // Made from the loaded play, so the file carries the key of a play that is already there and
    // must lead to a conflict.
    writeAll(kvt, exchangeFileBytes(w.tables(), kRondo));

    // The play exists: first an empty name (asked again), then a new one.
    QStringList questions;
    int round = 0;
    s.dialogs = [&](QDialog &d) {
        auto *c = qobject_cast<ConflictDialog *>(&d);
        EXPECT_NE(c, nullptr);
        questions << c->questionLabel()->text();
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Please enter a new play name:"));
        // The first round clears the name and the second gives a new one, which is tidied to
        // "Rondo copy".
        c->nameEdit()->setText(round++ == 0 ? QString() : QStringLiteral("rondo COPY."));
        c->okButton()->click();
        return c->result();
    };
    s.files = {kvt};
    w.playCommands().openFile();
    // The empty name was refused and the question asked once more, but not a third time.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.at(0).startsWith(
        QStringLiteral("The play: \"Rondo\" of type \"Drill\" in category: \"Passing\" is already part of your pitchlore.")));
    EXPECT_TRUE(run.messages.contains(QStringLiteral("Please fill in a new Playname")));
    EXPECT_TRUE(w.currentPlay().matches({"Drill", "Passing", "Rondo copy"}));

    const QString txt = run.programFolder() + QStringLiteral("notes.txt");
    writeAll(txt, "First line\r\nSecond line\r\n");
    s.files = {txt};
    w.playCommands().openFile();
    // On the overview tab a text file has nowhere to go, so it is refused with its full path.
    EXPECT_EQ(run.messages.last(), "Importfile " + txt + " is not supported");

    w.tabs()->setCurrentIndex(MainWindow::TextTab);
    s.files = {txt};
    w.playCommands().openFile();
    // The same file is accepted once the text tab is showing, and the loaded play then counts as
    // modified.
    EXPECT_TRUE(w.textEditor()->toPlainText().contains(QStringLiteral("Second line")));
    EXPECT_TRUE(w.isModified());
}

// "&Open..." and the command-line import read files through the same store
// function, so the user reads the same words for a file that is not a play.
TEST(PlayCommands, OpenWordsItsRefusalsLikeTheStore)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    Scripted s;
    MainWindow &w = run.start();
    const QString text = run.programFolder() + QStringLiteral("notes.txt");
    writeAll(text, "Just words\r\n");
    // A version line, then no play: broken before any question of names.
    const QString cut = run.programFolder() + QStringLiteral("cut.kvt");
    writeAll(cut, "Version  = Soccer Pitchlore 0.7\r\nnot a play\r\n");
    const QString missing = run.programFolder() + QStringLiteral("gone.kvt");

    struct Case
    {
        const char *name;
        QString path;
        Status::Code status;
    };
    const Case cases[] = {
        {"text file", text, Status::Code::Unsupported},
        {"exchange file without a play", cut, Status::Code::Corrupt},
        {"file that is not there", missing, Status::Code::Failed},
    };
    for (const Case &c : cases) {
        // The expected wording comes from the store function itself, run on separate tables and a
        // separate database, so the window's state is not touched.
        Tables t;
        PlayDatabase db(t, run.playFolder());
        // Reads the catalogue first, so the import knows which plays already exist.
        db.FillPlayDataset();
        // The function needs a resolver. These files fail before any name can clash, so the answer
        // it holds plays no part.
        FixedConflictResolver resolver(ConflictAnswer{ConflictAnswer::Cancel, {}});
        const ImportResult expected = openPlayFile(db, t, c.path, resolver);
        // Makes sure the file really causes the failure the case is named for, before the wording
        // is compared.
        ASSERT_EQ(expected.status.code(), c.status) << c.name;
        ASSERT_FALSE(expected.status.message().isEmpty()) << c.name;

        const qsizetype before = run.messages.size();
        s.files = {c.path};
        w.playCommands().openFile();
        // One more message than before: each refusal is reported once, and last() below is the new
        // one.
        ASSERT_EQ(run.messages.size(), before + 1) << c.name;
        EXPECT_EQ(run.messages.last(), expected.status.message()) << c.name;
        // A refused file must not disturb the play on show.
        EXPECT_TRUE(w.currentPlay().matches(kRondo)) << c.name;
    }
}

TEST(PlayCommands, OpeningABackupRestoresEveryPlayWithSkipAll)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kWall);
    run.seedPlay(kCorner);
    const QString bak = run.programFolder() + QStringLiteral("all.bak");
    // The backup is written while all three plays exist. Removing Corner afterwards leaves one
    // play to restore and two that conflict.
    ASSERT_TRUE(run.writeBackupFile(bak));
    ASSERT_TRUE(QFile::remove(run.playFile(kCorner)));
    Scripted s;
    MainWindow &w = run.start();
    int asked = 0;
    s.dialogs = [&](QDialog &d) {
        ++asked;
        static_cast<ConflictDialog &>(d).skipAllButton()->click();
        return d.result();
    };
    s.files = {bak};
    w.playCommands().openFile();
    // Rondo and Wall pass both conflict, yet the dialog came up once: "skip all" in the first
    // answers for the second.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hasPlay(w, kCorner));
    // The restored play is shown, not the one selected before.
    EXPECT_TRUE(w.currentPlay().matches(kCorner));
    EXPECT_EQ(w.tabs()->currentIndex(), MainWindow::OverviewTab);
    EXPECT_FALSE(QFile::exists(run.backupFile(kWall))); // skipped, not rewritten
}

TEST(PlayCommands, BackupDialogWritesTheFileAndKeepsThePreviousAsBk2)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    run.seedPlay(kCorner);
    Scripted s;
    MainWindow &w = run.start();
    const QString bak = run.programFolder() + QStringLiteral("plays.bak");
    // An existing file brings up the overwrite question and gives the command something to keep as
    // plays.bk2.
    writeAll(bak, "previous");
    s.files = {bak};
    run.answers = {QMessageBox::Yes};
    s.dialogs = [&](QDialog &d) {
        auto *b = qobject_cast<BackupDialog *>(&d);
        EXPECT_NE(b, nullptr);
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Backup progress"));
        // The "don't show" box belongs to the reminder, so it is hidden when the user asks for a
        // backup.
        EXPECT_FALSE(b->dontShowBox()->isVisibleTo(b));
        EXPECT_EQ(b->secondLine()->text(), QStringLiteral("Making regular backups is highly recommended."));
        b->okButton()->click();
        return b->result();
    };
    w.playCommands().backupDatabase();
    ASSERT_EQ(s.requests.size(), 1);
    EXPECT_TRUE(s.requests.at(0).fileName.endsWith(QStringLiteral("plays.bak")));
    EXPECT_EQ(run.messages.last(), QStringLiteral("OK to overwrite plays.bak?"));
    // The former content is moved aside before the new backup takes its name.
    EXPECT_EQ(readAll(run.programFolder() + QStringLiteral("plays.bk2")), QByteArray("previous"));
    EXPECT_TRUE(readAll(bak).startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 2\r\n"));
    EXPECT_TRUE(w.currentPlay().matches(kRondo)); // the selected play is shown again
    // The current play's single sequence is back in the tables, with nothing left over from the
    // other play.
    EXPECT_EQ(w.tables().SequenceDataSet.size(), 1);

    // Category mode: the selected category.
    const QString cat = run.programFolder() + QStringLiteral("passing.bak");
    // This file does not exist yet, so no overwrite answer is needed.
    s.files = {cat};
    s.dialogs = [&](QDialog &d) {
        auto *b = static_cast<BackupDialog *>(&d);
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Category backup progress"));
        EXPECT_EQ(b->secondLine()->text(), QStringLiteral("Passing category."));
        b->okButton()->click();
        return b->result();
    };
    w.playCommands().backupCategory();
    // The proposed name comes from the selected category.
    EXPECT_TRUE(s.requests.last().fileName.endsWith(QStringLiteral("Passing.bak")));
    EXPECT_TRUE(readAll(cat).startsWith("Version  = Soccer Pitchlore 0.7\r\nBackup   = 1\r\n"));
}

TEST(PlayCommands, ReminderOnThe25thStartUntilTheBoxIsTicked)
{
    ProgramRun run;
    run.seedPlay(kRondo);
    Scripted s;
    QStringList reminders;
    // Captured by reference, so setting it between starts changes what the same callback does.
    bool tick = false;
    s.dialogs = [&](QDialog &d) {
        auto *b = qobject_cast<BackupDialog *>(&d);
        EXPECT_NE(b, nullptr);
        reminders << b->firstLine()->text();
        EXPECT_TRUE(b->dontShowBox()->isVisibleTo(b));
        if (tick)
            b->dontShowBox()->click();
        b->cancelButton()->click();
        return b->result();
    };
    run.start().close(); // creates the settings files
    const QString params = run.playFolder() + QStringLiteral("sparam.xml");
    // Sets the counter and starts once. The start adds one, so the argument is the number before
    // it: 24 leads to the 25th start.
    const auto startAt = [&](int counterBefore) {
        // Must come between two runs, since closing the window writes the counter again.
        setStartCounter(params, counterBefore);
        run.start().close();
    };
    startAt(23); // the 24th start
    EXPECT_TRUE(reminders.isEmpty());
    startAt(24);
    EXPECT_EQ(reminders, QStringList{QStringLiteral("You have used this program 25 times.")});
    tick = true;
    // The 50th start is due as well. The box is ticked and the dialog then cancelled, so the tick
    // must hold even without a backup.
    startAt(49);
    EXPECT_EQ(reminders.size(), 2);
    // The 75th start would be the next one due.
    startAt(74); // ticked: no more reminders
    EXPECT_EQ(reminders.size(), 2);
}

TEST(PlayCommands, FirstStartOffersTheSamplePlays)
{
    ProgramRun run;
    {
        // A sample backup in the program folder.
        ProgramRun other;
        // A second, separate set of plays that exists only to make the backup. The run under test
        // itself has no plays when it starts.
        other.seedPlay(kRondo);
        other.seedPlay(kCorner);
        Tables t;
        PlayDatabase db(t, other.playFolder());
        ASSERT_TRUE(writeBackup(db, t, run.programFolder() + QStringLiteral("initsplays.bak")).ok());
    }
    Scripted s;
    // Set before start(), because the question comes up during the start itself.
    run.answers = {QMessageBox::Yes};
    MainWindow &w = run.start();
    ASSERT_TRUE(run.started());
    // value(0) gives an empty text when there was no message, so a missing question fails here
    // without reading past the list.
    EXPECT_EQ(run.messages.value(0), QStringLiteral("Do you want to load the sample plays?"));
    EXPECT_TRUE(hasPlay(w, kRondo));
    EXPECT_TRUE(hasPlay(w, kCorner));
    // Loading the samples must also leave one of them selected.
    EXPECT_FALSE(w.nameSelector()->currentText().isEmpty());

    // Later starts do not ask again.
    w.close();
    // Emptied so that the check below sees only what the second start says.
    run.messages.clear();
    run.start();
    EXPECT_FALSE(run.messages.contains(QStringLiteral("Do you want to load the sample plays?")));
}
