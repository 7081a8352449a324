// The play commands of the main window's "&File" menu: copy, rename,
// template, delete, play information, exchange files, backup and restore,
// and the two start-up steps that belong to them (backup reminder, sample plays).
#include "app/mainwindow.h"

#include "app/backupdialog.h"
#include "app/conflictdialog.h"
#include "app/copyplaydialog.h"
#include "app/filechooser.h"
#include "app/messenger.h"
#include "app/playinfodialog.h"
#include "app/sequencetexteditor.h"
#include "richtext/cp1252.h"
#include "store/names.h"
#include "store/playimport.h"
#include "store/playmanagement.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace pitchlore {

namespace {

// Appended straight to mFolders.program in offerSamplePlays(), so that folder string has to end
// with its separator.
const QString kSampleFile = QStringLiteral("initsplays.bak");
// Counted in program starts: with 25, backupReminder() asks at starts 25, 50, 75 and so on.
constexpr int kReminderInterval = 25;

} // namespace

void MainWindow::buildPlayCommands()
{
    // Created hidden and left out of mPlayCommands at the end of this method, so code that shows
    // or hides that group as a whole does not reveal it.
    mTemplateAction =
        mFileMenu->addAction(QStringLiteral("New Play From &Template..."), this, &MainWindow::templatePlay);
    mTemplateAction->setVisible(false);
    mFileMenu->addSeparator();
    QAction *open = mFileMenu->addAction(QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                                         &MainWindow::openFile);
    QAction *save = mFileMenu->addAction(QStringLiteral("&Save..."), this, &MainWindow::savePlay);
    mFileMenu->addSeparator();
    QAction *info = mFileMenu->addAction(QStringLiteral("Play &Info..."), this, &MainWindow::playInfo);
    QAction *copy = mFileMenu->addAction(QStringLiteral("&Copy Play..."), this, &MainWindow::copyPlay);
    QAction *remove = mFileMenu->addAction(QStringLiteral("&Delete Play"), this, &MainWindow::deletePlay);
    QAction *rename = mFileMenu->addAction(QStringLiteral("&Rename Play..."), this, &MainWindow::renamePlay);
    mFileMenu->addSeparator();
    // A submenu has no entry of its own in a list of actions; it is represented there by
    // menuAction(), and hiding that action hides the whole submenu.
    QMenu *backup = mFileMenu->addMenu(QStringLiteral("&Backup"));
    backup->addAction(QStringLiteral("&Pitchlore..."), this, &MainWindow::backupDatabase);
    backup->addAction(QStringLiteral("&Category..."), this, &MainWindow::backupCategory);
    // The list variants of "&Open..." and "&Save..." come with the play
    // list; until then the play commands are simply hidden on its tab.
    mPlayCommands = {open, save, info, copy, remove, rename, backup->menuAction()};
}

// Common last step of the commands that change which play is shown. It drops the modified mark, so
// edits worth keeping must be stored before the call. The caller decides through mCurrent whether
// the play is read again: it sets mCurrent to the same key when the tables already hold that play,
// and empties it when their contents can no longer be relied on.
void MainWindow::landOn(const PlayKey &key)
{
    mWanted = key;
    mSelectWanted = true;
    mModified = false;
    mSomethingSelected = false;
    typebox();
}

// ---------------------------------------------------------------------------
// Copy, rename, template

void MainWindow::copyPlay()
{
    // The editor text is taken over before the play is stored, so that the copy starts from the
    // play as it stands on the screen.
    Updatetext();
    storeCurrentPlay();
    runCopyDialog(int(CopyMode::Copy));
}

void MainWindow::renamePlay()
{
    Updatetext();
    runCopyDialog(int(CopyMode::Rename));
}

void MainWindow::templatePlay()
{
    Updatetext();
    storeCurrentPlay();
    runCopyDialog(int(CopyMode::Template));
}

// Shared by copy, rename and template, which differ only in the mode and in what they store
// beforehand. Without a database or a current play it does nothing.
void MainWindow::runCopyDialog(int mode)
{
    if (!mDatabase || mCurrent.Drillname.isEmpty())
        return;
    mDatabase->FillPlayDataset();
    // A copy of the key, not a reference: mCurrent is emptied or overwritten below while the old
    // key is still needed.
    const PlayKey source = mCurrent;
    mCopyPlay->prepare(CopyMode(mode), source, mDatabase.get());
    if (runDialog(*mCopyPlay) != QDialog::Accepted)
        return;
    // Accepted only means that the dialog was confirmed. A failure while storing is reported
    // through storeError() and has to be checked before the target is used.
    if (!mCopyPlay->storeError().isEmpty()) {
        message(QMessageBox::Critical, mCopyPlay->storeError());
        mCurrent = {}; // the tables may hold the copy: read the play again
        landOn(source);
        return;
    }
    // Confirmed without a change: the current play and its selection stay as they are.
    if (!mCopyPlay->changed())
        return;
    const PlayKey target = mCopyPlay->target();
    // Only a rename makes the old key disappear. After a copy or a template the source still
    // exists, so the rows that name it in the play list stay valid.
    if (CopyMode(mode) == CopyMode::Rename)
        renameQuickList(source, target);
    // The tables hold the new play.
    mCurrent = target;
    landOn(target);
}

// ---------------------------------------------------------------------------
// Delete

void MainWindow::deletePlay()
{
    if (!mDatabase || mCurrent.Drillname.isEmpty())
        return;
    // Stored before the question, so that answering Cancel leaves the play with its latest edits
    // in the database.
    Updatetext();
    storeCurrentPlay();
    if (showMessage(this, QMessageBox::Warning,
                    QStringLiteral("Delete Play\r\rNo restore possible, continue ?"),
                    QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        mSomethingSelected = false;
        return;
    }
    mSomethingSelected = false;
    // The key is saved before mCurrent is emptied; the steps below still need it to find the next
    // play, to clean the play list and to delete.
    const PlayKey doomed = mCurrent;
    mWanted = {};
    mCurrent = {};
    mDatabase->FillPlayDataset();
    // The play to show next is chosen while the doomed one is still in the freshly filled
    // PlayDataSet. After the delete there would be no position left to start from.
    const PlayKey next = playAfterDeleting(mTables.PlayDataSet, doomed);
    removeFromQuickList(doomed);
    if (const StoreResult r = mDatabase->DeletePlay(doomed); !r.ok)
        message(QMessageBox::Critical, r.message);
    // The tables still hold the deleted play. Emptying them and dropping the modified mark keeps
    // it from being written back by a later store.
    ClearPlayTables(mTables);
    mModified = false;

    // The window does not go on without a play: when the last one is gone, the user must add a new
    // one, and declining closes the window. mReady is down until the new play is stored and the
    // selectors are filled again.
    if (mDatabase->nodrill()) {
        mReady = false;
        if (!runAddPlay(true)) {
            close();
            return;
        }
        // mWanted was emptied above and now carries the key of the added play, which is written at
        // once and then becomes the current play.
        if (const StoreResult stored = mDatabase->DBUpdate(mWanted); !stored.ok)
            message(QMessageBox::Critical, stored.message);
        mCurrent = mWanted;
        typebox();
        mReady = true;
        return;
    }
    landOn(next);
}

// ---------------------------------------------------------------------------
// Play information

void MainWindow::playInfo()
{
    if (!mDatabase || mCurrent.Drillname.isEmpty())
        return;
    // The play counts as modified from here on, even when the dialog is cancelled.
    mModified = true;
    mPlayInfo->prepare(mCurrent);
    if (runDialog(*mPlayInfo) != QDialog::Accepted)
        return;
    // Stored now: a rescan of the catalogue (any change of the type or
    // category selector) would otherwise drop the new values before the
    // play is next written.
    Updatetext();
    storeCurrentPlay();
}

// ---------------------------------------------------------------------------
// Exchange files

bool MainWindow::SaveKvtFile(const QString &path)
{
    bool lossless = true;
    // The complete file content is built in memory before the path is touched; writeFileSafely()
    // does the writing, and its result is what the caller gets.
    const QByteArray bytes = exchangeFileBytes(mTables, selectorKey(), &lossless);
    const WriteResult written = writeFileSafely(path, bytes);
    if (!written.ok)
        message(QMessageBox::Critical, written.message);
    return written.ok;
}

void MainWindow::savePlay()
{
    if (!mDatabase || mCurrent.Drillname.isEmpty())
        return;
    Updatetext();
    FileRequest request;
    request.caption = QStringLiteral("Save play");
    request.fileName = removechars(mNameBox->currentText());
    request.filter = QStringLiteral("Soccer Pitchlore (*.kvt);;Any file (*)");
    request.defaultSuffix = QStringLiteral("kvt");
    // The folder of the last save is proposed, with the documents folder handed to startFolder()
    // as the alternative. With the folder "C:/Plays" and the name "Corner", the dialog starts with
    // "C:/Plays/Corner".
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, QStringLiteral("Saveinit")).text, mFolders.documents);
    if (!request.folder.isEmpty())
        request.fileName = withSlash(request.folder) + request.fileName;
    const QString path = checkedSaveFile(this, request, mFolders.documents, true);
    if (path.isEmpty())
        return;
    // Remembered before writing, so the folder is kept for the next save even if this one fails.
    WriteParam(mTables.ParamDataSet, QStringLiteral("Saveinit"), withSlash(QFileInfo(path).absolutePath()), true, 0);
    SaveKvtFile(path);
}

// Opens an exchange file, a backup or, on the text tab only, a plain or rich text file. The
// content decides which of them it is, not the filter chosen in the dialog.
void MainWindow::openFile()
{
    if (!mDatabase)
        return;
    const bool onText = mTabs->currentIndex() == TextTab;
    if (onText)
        Updatetext();
    // An import puts other plays into the tables, so the current one has to be stored before that.
    storeCurrentPlay();

    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = onText ? QStringLiteral("Soccer Pitchlore (*.kvt);;Soccer Pitchlore Backup (*.bak);;"
                                             "Text Files (*.txt);;Rich Text Format (*.rtf);;Any File (*)")
                            : QStringLiteral("Soccer Pitchlore (*.kvt);;Soccer Pitchlore Backup (*.bak);;Any File (*)");
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, QStringLiteral("Openinit")).text, mFolders.documents);
    const QString path = chooseFile(this, request);
    if (path.isEmpty())
        return;
    WriteParam(mTables.ParamDataSet, QStringLiteral("Openinit"), withSlash(QFileInfo(path).absolutePath()), true, 0);
    // Lets the window repaint where the file dialog was before the reading starts.
    QApplication::processEvents();
    mSelectWanted = false;

    bool backup = false;
    QString error;
    const int version = playFileKind(path, &backup, &error);
    // A file that cannot be examined is reported here, apart from one that was read but is no play
    // file, which shows as a negative version below.
    if (!error.isEmpty()) {
        message(QMessageBox::Critical, error);
        return;
    }
    if (version < 0) {
        if (onText)
            loadTextFile(path);
        else
            message(QMessageBox::Information,
                    QStringLiteral("Importfile ") + path + QStringLiteral(" is not supported"));
        return;
    }
    if (backup) {
        // restoreFile() lists the plays it reads in the overview text, so that tab is brought to
        // the front first.
        mTabs->setCurrentIndex(OverviewTab);
        restoreFile(path);
        return;
    }

    mDatabase->FillPlayDataset();
    ImportOptions options;
    options.fonts = {mTextEditor->defaultFont().name, mTextEditor->defaultFont().size};
    const ImportResult r = importExchangeFile(*mDatabase, mTables, path, *mConflict, options);
    // A corrupt file is only an information, a failed import an error. Neither ends the method,
    // because plays may have been stored before the trouble and must then still be shown.
    if (r.status == ImportResult::Corrupt || r.status == ImportResult::Failed)
        message(r.status == ImportResult::Corrupt ? QMessageBox::Information : QMessageBox::Critical, r.message);
    if (r.stored > 0) {
        // The tables hold the imported play: it is shown without reading it back.
        mCurrent = r.last;
        landOn(r.last);
    }
}

void MainWindow::loadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message(QMessageBox::Critical, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        return;
    }
    // Splits at line feeds and drops a carriage return at the end of each line, so files with
    // either line ending work. "a\r\nb\r\n" gives "a", "b" and an empty last entry, which is
    // removed below.
    QStringList lines = fromCp1252(file.readAll()).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // The first line that starts with "{\rtf" switches to collecting, and everything after it
    // belongs to the rich text. Lines before it go to mEditor one by one: of "Note", "{\rtf1" and
    // "}", the first is appended there and the other two are shown as one text.
    QStringList collected;
    for (const QString &line : std::as_const(lines)) {
        if (!collected.isEmpty() || line.startsWith(u"{\\rtf"))
            collected.append(line);
        else
            mEditor->append(line);
    }
    if (!collected.isEmpty())
        mTextEditor->showText(collected.join(QStringLiteral("\r\n")));
    // Loaded from a file: an edit of the text like any other.
    mTextEditor->markEdited();
    mModified = true;
}

// ---------------------------------------------------------------------------
// Backup and restore

void MainWindow::backupDatabase()
{
    runBackupDialog(BackupDialog::Database);
}

void MainWindow::backupCategory()
{
    runBackupDialog(BackupDialog::Category);
}

// Stores the current play first so that the backup contains it, and returns to the selected play
// whatever the dialog did. The key is taken before the dialog runs, because writing a backup
// replaces the contents of the tables.
void MainWindow::runBackupDialog(int mode)
{
    if (!mDatabase)
        return;
    Updatetext();
    storeCurrentPlay();
    const PlayKey selected = selectorKey();
    mBackup->prepare(BackupDialog::Mode(mode), mDatabase.get(), mFolders, mCategoryBox->currentText(),
                     mStartCounter);
    runDialog(*mBackup);
    // Writing loaded every play in turn: read the selected one again.
    if (mBackup->backupResult().written > 0 || !mBackup->backupResult().ok)
        mCurrent = {};
    landOn(selected);
}

void MainWindow::backupReminder()
{
    const bool remind = ReadParam(mTables.ParamDataSet, QStringLiteral("Backup")).flag;
    // The test for a positive counter is needed because 0 % 25 is also 0. Start 50 brings the
    // reminder, start 51 leaves a remainder of 1 and does not.
    if (!remind || mStartCounter <= 0 || mStartCounter % kReminderInterval != 0)
        return;
    mBackup->prepare(BackupDialog::Reminder, mDatabase.get(), mFolders, {}, mStartCounter);
    runDialog(*mBackup);
    if (mBackup->backupResult().written > 0)
        ClearPlayTables(mTables); // the start-up selects a play afterwards
}

void MainWindow::offerSamplePlays(bool &empty)
{
    const QString samples = mFolders.program + kSampleFile;
    // The question stands last in the condition, so it appears only when the sample file exists,
    // the program has been started at most five times, and either three or more files were created
    // or there are no plays.
    if ((mCreatedFiles >= 3 || empty) && QFileInfo::exists(samples) && mStartCounter <= 5
        && showMessage(this, QMessageBox::Question, QStringLiteral("Do you want to load the sample plays?"),
                       QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        restoreFile(samples);
        // Asked of the database again, since a cancelled or failed restore may have brought no
        // play at all.
        empty = mDatabase->nodrill();
    }
    // Cleared whatever the answer was, so the created files count for this one offer only.
    mCreatedFiles = 0;
}

// Restores the plays of a backup and returns how many were stored, 0 without a database. The work
// runs inside this call, so the text and the progress are repainted by hand.
int MainWindow::restoreFile(const QString &path)
{
    if (!mDatabase)
        return 0;
    mOverviewText->setPlainText(QStringLiteral("Loading plays:"));
    mOverviewText->repaint();
    mDatabase->FillPlayDataset();

    // The range 0 to 0 stands for an unknown length until the first play read supplies the count.
    QProgressDialog progress(QStringLiteral("Restoring plays..."), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Restore"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ImportOptions options;
    options.fonts = {mTextEditor->defaultFont().name, mTextEditor->defaultFont().size};
    options.reading = [&](const QString &name, int index, int count) {
        mOverviewText->append(name);
        mOverviewText->verticalScrollBar()->setValue(mOverviewText->verticalScrollBar()->maximum());
        mOverviewText->repaint();
        progress.setMaximum(count);
        // One less than the index, as the play is only being read now: of 8 plays the last one
        // sets 7. A QProgressDialog resets itself on reaching its maximum, which would be too
        // early here.
        progress.setValue(index - 1);
        // Without this the click on Cancel would not be handled, and cancelRequested below would
        // never see it.
        QApplication::processEvents();
    };
    options.cancelRequested = [&] { return progress.wasCanceled(); };
    const PlayKey before = mCurrent;
    const ImportResult r = restoreBackup(*mDatabase, mTables, path, *mConflict, options);
    // Takes the progress dialog away before a message is shown.
    progress.reset();

    if (r.status == ImportResult::Corrupt)
        message(QMessageBox::Information, r.message);
    else if (r.status == ImportResult::Failed)
        message(QMessageBox::Critical, r.message);
    mTextEditor->resetFont();
    // A cancelled or failed restore may still have stored some plays; the last of them is then
    // shown. Only when there was none does the selection go back to the earlier play.
    if (r.stored > 0) {
        mCurrent = r.last; // the tables hold the last play restored
        landOn(r.last);
    } else {
        landOn(before);
    }
    return r.stored;
}

// ---------------------------------------------------------------------------
// The play list's share of renames and deletes

void MainWindow::renameQuickList(const PlayKey &from, const PlayKey &to)
{
    // Columns 1 to 3 hold type, category and name. The loop does not stop at the first match, so a
    // play listed several times is renamed in each row. A cell without an item reads as empty
    // text.
    for (int row = 0; row < mListGrid->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem *item = mListGrid->item(row, column);
            return item ? item->text() : QString();
        };
        if (text(1) == from.Playtype && text(2) == from.Category && text(3) == from.Drillname) {
            mListGrid->setItem(row, 1, new QTableWidgetItem(to.Playtype));
            mListGrid->setItem(row, 2, new QTableWidgetItem(to.Category));
            mListGrid->setItem(row, 3, new QTableWidgetItem(to.Drillname));
        }
    }
}

void MainWindow::removeFromQuickList(const PlayKey &key)
{
    // Runs from the bottom because removing a row moves the ones below it up. Going down with rows
    // 2 and 3 both matching, removing row 2 would put the other match in its place and the loop
    // would step past it.
    for (int row = mListGrid->rowCount() - 1; row >= 0; --row) {
        const auto text = [&](int column) {
            const QTableWidgetItem *item = mListGrid->item(row, column);
            return item ? item->text() : QString();
        };
        if (text(1) == key.Playtype && text(2) == key.Category && text(3) == key.Drillname)
            mListGrid->removeRow(row);
    }
    // Column 0 is the running number: after the second of three rows is removed, "1, 3" becomes
    // "1, 2" again.
    for (int row = 0; row < mListGrid->rowCount(); ++row)
        mListGrid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
}

} // namespace pitchlore
