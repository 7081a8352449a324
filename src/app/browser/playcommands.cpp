/*
 * Carries out the play commands of the File menu by passing control between the window (Host), the
 * session, the tables and the dialogs. Most commands first commit pending text and store the
 * current play, then run a dialog or a store function, and finish in landOn(), which makes the
 * window show the resulting play. Before landing, adopt() is used when the tables already hold
 * that play, and forget() when it has to be read again. Opening and restoring files meet in
 * importFile(), which tells play files, backups and text apart.
 */
#include "app/browser/playcommands.h"

#include "app/browser/backupdialog.h"
#include "app/browser/conflictdialog.h"
#include "app/browser/copyplaydialog.h"
#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "app/browser/playinfodialog.h"
#include "app/text/sequencetexteditor.h"
#include "app/window/helpdialog.h"
#include "playlist/playlistmodel.h"
#include "store/names.h"
#include "store/playimport.h"
#include "store/playmanagement.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>

#include <memory>

namespace pitchlore {

namespace {

const QString kSampleFile = QStringLiteral("initsplays.bak");

} // namespace

// Keeps references and plain pointers and owns none of them, so the host, session, tables,
// folders, play list and dialogs must outlive this object. The commands use the dialog pointers
// without a null test, so the ones they need must be set.
PlayCommands::PlayCommands(Host &host, PlaySession &session, Tables &tables, const Folders &folders,
                           PlayListModel &playList, Dialogs dialogs)
    : mHost(host), mSession(session), mTables(tables), mFolders(folders), mPlayList(playList), mDialogs(dialogs)
{
}

PlayCommands::MenuActions PlayCommands::addToMenu(QMenu *fileMenu)
{
    // fileMenu is the context object of the connections, also for entries of the submenu, so they
    // end when it is destroyed. The lambda captures this, so the PlayCommands object has to live
    // as long as the menu can trigger it.
    const auto add = [&](QMenu *menu, const QString &text, void (PlayCommands::*command)()) {
        return menu->addAction(text, fileMenu, [this, command] { (this->*command)(); });
    };
    MenuActions actions;
    actions.templateAction = add(fileMenu, QStringLiteral("New Play From &Template..."), &PlayCommands::templatePlay);
    actions.templateAction->setVisible(false);
    fileMenu->addSeparator();
    QAction *open = add(fileMenu, QStringLiteral("&Open..."), &PlayCommands::openFile);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction *save = add(fileMenu, QStringLiteral("&Save..."), &PlayCommands::savePlay);
    fileMenu->addSeparator();
    QAction *info = add(fileMenu, QStringLiteral("Play &Info..."), &PlayCommands::playInfo);
    QAction *copy = add(fileMenu, QStringLiteral("&Copy Play..."), &PlayCommands::copyPlay);
    QAction *remove = add(fileMenu, QStringLiteral("&Delete Play"), &PlayCommands::deletePlay);
    QAction *rename = add(fileMenu, QStringLiteral("&Rename Play..."), &PlayCommands::renamePlay);
    fileMenu->addSeparator();
    QMenu *backup = fileMenu->addMenu(QStringLiteral("&Backup"));
    add(backup, QStringLiteral("&Pitchlore..."), &PlayCommands::backupDatabase);
    add(backup, QStringLiteral("&Category..."), &PlayCommands::backupCategory);
    // The list variants of "&Open..." and "&Save..." come with the play
    // list; until then the play commands are simply hidden on its tab.
    actions.playCommands = {open, save, info, copy, remove, rename, backup->menuAction()};
    // The separators are not in playCommands, and the Backup submenu is represented by its menu
    // action, so hiding that one action hides both backup entries.
    return actions;
}

// Common last step of the commands. The wanted key has to be set before showWantedPlay(), which
// shows what the session wants. The modified flag is cleared here, so edits that should survive
// must be stored before calling this.
void PlayCommands::landOn(const PlayKey &key)
{
    mSession.want(key);
    mSession.setModified(false);
    mHost.clearSelection();
    mHost.showWantedPlay();
}

// An open session alone is not enough: with an empty Drillname there is no current play for a
// command to work on.
bool PlayCommands::hasPlay() const
{
    return mSession.isOpen() && !mSession.current().Drillname.isEmpty();
}

// ---------------------------------------------------------------------------
// Copy, rename, template

void PlayCommands::copyPlay()
{
    mHost.commitText();
    mHost.storeCurrentPlay();
    runCopyDialog(int(CopyMode::Copy));
}

void PlayCommands::renamePlay()
{
    mHost.commitText();
    runCopyDialog(int(CopyMode::Rename));
}

void PlayCommands::templatePlay()
{
    mHost.commitText();
    mHost.storeCurrentPlay();
    runCopyDialog(int(CopyMode::Template));
}

// Shared by copy, rename and template; mode is a CopyMode passed as an int. The dialog does the
// store itself, so what remains here is to bring the session, the play list and the window in line
// with the outcome.
void PlayCommands::runCopyDialog(int mode)
{
    if (!hasPlay())
        return;
    mSession.database()->FillPlayDataset();
    // Taken as a copy because the session's current play changes below, while the play list and
    // the failure path still need the old key.
    const PlayKey source = mSession.current();
    mDialogs.copy->prepare(CopyMode(mode), source, mSession.database());
    if (runDialog(*mDialogs.copy) != QDialog::Accepted)
        return;
    // Has to come before the changed() test: a failed store also leaves changed() false, and the
    // error would otherwise be passed over in silence.
    if (!mDialogs.copy->storeError().isEmpty()) {
        mHost.message(QMessageBox::Critical, mDialogs.copy->storeError());
        mSession.forget(); // the tables may hold the copy: read the play again
        landOn(source);
        return;
    }
    if (!mDialogs.copy->changed())
        return;
    const PlayKey target = mDialogs.copy->target();
    // Only a rename makes the old key invalid for play list entries; after a copy or a template
    // the source play still exists.
    if (CopyMode(mode) == CopyMode::Rename)
        mPlayList.renamePlay(source, target);
    // The tables hold the new play.
    mSession.adopt(target);
    landOn(target);
}

// ---------------------------------------------------------------------------
// Delete

void PlayCommands::deletePlay()
{
    if (!hasPlay())
        return;
    mHost.commitText();
    mHost.storeCurrentPlay();
    if (showMessage(mHost.dialogParent(), QMessageBox::Warning,
                    QStringLiteral("Delete Play\r\rNo restore possible, continue ?"),
                    QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        mHost.clearSelection();
        return;
    }
    mHost.clearSelection();
    // Done before deleteCurrent(), while current() still names the play that is to go.
    mPlayList.removePlay(mSession.current());
    // True means the last play is gone, so there is nothing to land on and the host takes over.
    // Otherwise the session's wanted play is shown.
    if (mSession.deleteCurrent()) {
        mHost.replaceLastPlay();
        return;
    }
    landOn(mSession.wanted());
}

// ---------------------------------------------------------------------------
// Play information

void PlayCommands::playInfo()
{
    if (!hasPlay())
        return;
    mSession.setModified();
    mDialogs.info->prepare(mSession.current());
    if (runDialog(*mDialogs.info) != QDialog::Accepted)
        return;
    // Stored now: a rescan of the catalogue (any change of the type or
    // category selector) would otherwise drop the new values before the
    // play is next written.
    mHost.commitText();
    mHost.storeCurrentPlay();
}

// ---------------------------------------------------------------------------
// Exchange files

bool PlayCommands::SaveKvtFile(const QString &path)
{
    bool lossless = true;
    const QByteArray bytes = exchangeFileBytes(mTables, mHost.selectorKey(), &lossless);
    const Status written = writeFileSafely(path, bytes);
    if (!written)
        mHost.message(QMessageBox::Critical, written.message());
    return written.isOk();
}

void PlayCommands::savePlay()
{
    if (!hasPlay())
        return;
    mHost.commitText();
    FileRequest request;
    request.caption = QStringLiteral("Save play");
    request.fileName = removechars(mHost.selectorKey().Drillname);
    request.filter = QStringLiteral("Soccer Pitchlore (*.kvt);;Any file (*)");
    request.defaultSuffix = QStringLiteral("kvt");
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, keys::Saveinit).text, mFolders.documents);
    // Folder and name are joined without a separator, which is why the folder goes through
    // withSlash() first.
    if (!request.folder.isEmpty())
        request.fileName = withSlash(request.folder) + request.fileName;
    const QString path = checkedSaveFile(mHost.dialogParent(), request, mFolders.documents, true);
    if (path.isEmpty())
        return;
    // Remembered before the file is written, so the next save starts in this folder even if this
    // write fails. Cancelling returned above and leaves the old folder.
    WriteParam(mTables.ParamDataSet, keys::Saveinit, withSlash(QFileInfo(path).absolutePath()), true, 0);
    SaveKvtFile(path);
}

void PlayCommands::openFile()
{
    if (!mSession.isOpen())
        return;
    // Read once, so that the filter offered in the dialog and the kind of import at the end rest
    // on the same answer.
    const bool onText = mHost.onTextTab();
    if (onText)
        mHost.commitText();
    mHost.storeCurrentPlay();

    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = onText ? QStringLiteral("Soccer Pitchlore (*.kvt);;Soccer Pitchlore Backup (*.bak);;"
                                             "Text Files (*.txt);;Rich Text Format (*.rtf);;Any File (*)")
                            : QStringLiteral("Soccer Pitchlore (*.kvt);;Soccer Pitchlore Backup (*.bak);;Any File (*)");
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, keys::Openinit).text, mFolders.documents);
    const QString path = chooseFile(mHost.dialogParent(), request);
    if (path.isEmpty())
        return;
    WriteParam(mTables.ParamDataSet, keys::Openinit, withSlash(QFileInfo(path).absolutePath()), true, 0);
    // Lets pending events, such as repaints after the file dialog closes, run before the import
    // occupies the thread.
    QApplication::processEvents();
    mSession.landed();
    importFile(path, onText ? ImportKind::AnyOrText : ImportKind::Any);
}

int PlayCommands::openPath(const QString &path)
{
    if (!mSession.isOpen())
        return 0;
    if (mHost.onTextTab())
        mHost.commitText();
    mHost.storeCurrentPlay();
    mSession.landed();
    // Uses Any even on the text tab, so a file that is no play file gives a message here, where
    // openFile() would add its text to the sequence.
    return importFile(path, ImportKind::Any);
}

void PlayCommands::loadTextFile(const QString &path)
{
    const Result<TextFileContent> read = readTextFile(path);
    if (!read) {
        mHost.message(QMessageBox::Critical, read.status().message());
        return;
    }
    mHost.appendText(*read);
    mSession.setModified();
}

// ---------------------------------------------------------------------------
// Backup and restore

void PlayCommands::backupDatabase()
{
    runBackupDialog(BackupDialog::Database);
}

void PlayCommands::backupCategory()
{
    runBackupDialog(BackupDialog::Category);
}

// mode is a BackupDialog::Mode passed as an int, since the header only forward declares
// BackupDialog and cannot name its nested type.
void PlayCommands::runBackupDialog(int mode)
{
    if (!mSession.isOpen())
        return;
    mHost.commitText();
    mHost.storeCurrentPlay();
    // Noted before the dialog runs, so the same play can be shown again afterwards, also when
    // nothing was written.
    const PlayKey selected = mHost.selectorKey();
    mDialogs.backup->prepare(BackupDialog::Mode(mode), mSession.database(), mFolders, mHost.selectedCategory(),
                             mHost.startCounter());
    runDialog(*mDialogs.backup);
    // Writing loaded every play in turn: read the selected one again.
    if (mDialogs.backup->backupResult().written > 0 || !mDialogs.backup->backupResult().ok())
        mSession.forget();
    landOn(selected);
}

void PlayCommands::backupReminder()
{
    if (!mSession.backupReminderDue(mHost.startCounter()))
        return;
    mDialogs.backup->prepare(BackupDialog::Reminder, mSession.database(), mFolders, {}, mHost.startCounter());
    runDialog(*mDialogs.backup);
    if (mDialogs.backup->backupResult().written > 0)
        ClearPlayTables(mTables); // the start-up selects a play afterwards
}

// empty is both input and result: it takes part in deciding whether to ask, and is updated after a
// restore. Because of the && the question appears only when samplePlaysOffered() agrees.
void PlayCommands::offerSamplePlays(bool &empty, int createdFiles)
{
    const QString samples = mFolders.program + kSampleFile;
    if (PlaySession::samplePlaysOffered(mHost.startCounter(), createdFiles, empty, samples)
        && showMessage(mHost.dialogParent(), QMessageBox::Question,
                       QStringLiteral("Do you want to load the sample plays?"), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        restoreFile(samples);
        // Asked of the database again, not simply set to false, because the restore may have
        // failed or been cancelled before a play was stored.
        empty = mSession.database()->nodrill();
    }
}

int PlayCommands::restoreFile(const QString &path)
{
    return importFile(path, ImportKind::Backup);
}

// Returns the number of plays stored, and 0 when the session is closed or the file was taken as
// text. It does not save pending edits itself: landOn() clears the modified flag, so openFile()
// and openPath() commit and store before calling this.
int PlayCommands::importFile(const QString &path, ImportKind kind)
{
    if (!mSession.isOpen())
        return 0;
    mSession.database()->FillPlayDataset();

    // A restore shows the names of the plays it reads in the overview's text
    // box, under a progress dialog that can stop it.
    std::unique_ptr<QProgressDialog> progress;
    // The callbacks below capture this flag, progress and other locals by reference, so the
    // options must not be used after this function returns.
    bool restoring = false;
    ImportOptions options;
    const EditorFont font = mHost.textFont();
    options.fonts = {font.name, font.size};
    // Called with true for a backup, which is the only case that creates the progress dialog. A
    // single play file leaves progress null, and the reading and cancel callbacks then do nothing.
    options.opening = [&](bool backup) {
        restoring = backup;
        if (!backup)
            return;
        mHost.restoreStarted(kind != ImportKind::Backup);
        // The range 0 to 0 shows a busy indicator until the first reading call supplies the real
        // count.
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Restoring plays..."), QStringLiteral("Cancel"), 0,
                                                     0, mHost.dialogParent());
        progress->setWindowTitle(QStringLiteral("Restore"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    };
    options.reading = [&](const QString &name, int index, int count) {
        if (!progress)
            return;
        mHost.restoreReading(name);
        progress->setMaximum(count);
        // The play being read is not counted as done: index 3 of 10 shows 2 of 10. This also keeps
        // the last play below the maximum, where QProgressDialog would by default reset and hide
        // itself.
        progress->setValue(index - 1);
        // Gives a click on Cancel the chance to arrive, so that cancelRequested can see it.
        QApplication::processEvents();
    };
    options.cancelRequested = [&] { return progress && progress->wasCanceled(); };

    const PlayKey before = mSession.current();
    ImportResult r;
    if (kind == ImportKind::Backup) {
        // The caller already knows that this is a backup, so the progress display is started by
        // hand before the restore begins.
        options.opening(true);
        r = restoreBackup(*mSession.database(), mTables, path, *mDialogs.conflict, options);
    } else {
        r = openPlayFile(*mSession.database(), mTables, path, *mDialogs.conflict, options);
    }
    // Closed before any message box or the change of play below, so the window-modal progress
    // dialog does not stay over them.
    progress.reset();

    // An unsupported file that is not a backup. With AnyOrText it gets a second chance as text;
    // with the other kinds it ends in a message.
    const bool notPlayFile = r.status.is(Status::Code::Unsupported) && !r.backup;
    if (notPlayFile && kind == ImportKind::AnyOrText) {
        loadTextFile(path);
        return 0;
    }
    if (r.status.is(Status::Code::Corrupt) || notPlayFile)
        mHost.message(QMessageBox::Information, r.status.message());
    else if (r.status.is(Status::Code::Failed))
        mHost.message(QMessageBox::Critical, r.status.message());
    if (restoring)
        mHost.resetTextFont();
    // Tests the count and not the status, so plays stored before an error or a cancel are still
    // shown and counted.
    if (r.stored > 0) {
        // The tables hold the (last) play read: it is shown without reading it back.
        mSession.adopt(r.last);
        landOn(r.last);
    } else if (restoring) {
        // Nothing was stored, but the restore used the overview's text box for its names, so the
        // earlier play is shown again. A play file that stored nothing leaves the window as it
        // was.
        landOn(before);
    }
    return r.stored;
}

} // namespace pitchlore
