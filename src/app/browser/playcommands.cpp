// The play commands of the main window's "&File" menu: copy, rename,
// template, delete, play information, exchange files, backup and restore,
// and the two start-up steps that belong to them (backup reminder, sample plays).
#include "app/window/mainwindow.h"

#include "app/browser/backupdialog.h"
#include "app/browser/conflictdialog.h"
#include "app/browser/copyplaydialog.h"
#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "app/browser/playinfodialog.h"
#include "app/text/sequencetexteditor.h"
#include "playlist/playlistmodel.h"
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
#include <QTextEdit>

#include <memory>

namespace pitchlore {

namespace {

const QString kSampleFile = QStringLiteral("initsplays.bak");

} // namespace

void MainWindow::buildPlayCommands()
{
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
    QMenu *backup = mFileMenu->addMenu(QStringLiteral("&Backup"));
    backup->addAction(QStringLiteral("&Pitchlore..."), this, &MainWindow::backupDatabase);
    backup->addAction(QStringLiteral("&Category..."), this, &MainWindow::backupCategory);
    // The list variants of "&Open..." and "&Save..." come with the play
    // list; until then the play commands are simply hidden on its tab.
    mPlayCommands = {open, save, info, copy, remove, rename, backup->menuAction()};
}

void MainWindow::landOn(const PlayKey &key)
{
    mSession.want(key);
    mSession.setModified(false);
    mSomethingSelected = false;
    typebox();
}

// ---------------------------------------------------------------------------
// Copy, rename, template

void MainWindow::copyPlay()
{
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

void MainWindow::runCopyDialog(int mode)
{
    if (!mSession.isOpen() || mSession.current().Drillname.isEmpty())
        return;
    mSession.database()->FillPlayDataset();
    const PlayKey source = mSession.current();
    mCopyPlay->prepare(CopyMode(mode), source, mSession.database());
    if (runDialog(*mCopyPlay) != QDialog::Accepted)
        return;
    if (!mCopyPlay->storeError().isEmpty()) {
        message(QMessageBox::Critical, mCopyPlay->storeError());
        mSession.forget(); // the tables may hold the copy: read the play again
        landOn(source);
        return;
    }
    if (!mCopyPlay->changed())
        return;
    const PlayKey target = mCopyPlay->target();
    if (CopyMode(mode) == CopyMode::Rename)
        renameQuickList(source, target);
    // The tables hold the new play.
    mSession.adopt(target);
    landOn(target);
}

// ---------------------------------------------------------------------------
// Delete

void MainWindow::deletePlay()
{
    if (!mSession.isOpen() || mSession.current().Drillname.isEmpty())
        return;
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
    removeFromQuickList(mSession.current());
    if (mSession.deleteCurrent()) {
        // The last play went: a new one is made now, or the run ends.
        mReady = false;
        if (!runAddPlay(true)) {
            close();
            return;
        }
        mSession.storeNewPlay(mSession.wanted());
        typebox();
        mReady = true;
        return;
    }
    landOn(mSession.wanted());
}

// ---------------------------------------------------------------------------
// Play information

void MainWindow::playInfo()
{
    if (!mSession.isOpen() || mSession.current().Drillname.isEmpty())
        return;
    mSession.setModified();
    mPlayInfo->prepare(mSession.current());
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
    const QByteArray bytes = exchangeFileBytes(mTables, selectorKey(), &lossless);
    const Status written = writeFileSafely(path, bytes);
    if (!written)
        message(QMessageBox::Critical, written.message());
    return written.isOk();
}

void MainWindow::savePlay()
{
    if (!mSession.isOpen() || mSession.current().Drillname.isEmpty())
        return;
    Updatetext();
    FileRequest request;
    request.caption = QStringLiteral("Save play");
    request.fileName = removechars(mNameBox->currentText());
    request.filter = QStringLiteral("Soccer Pitchlore (*.kvt);;Any file (*)");
    request.defaultSuffix = QStringLiteral("kvt");
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, QStringLiteral("Saveinit")).text, mFolders.documents);
    if (!request.folder.isEmpty())
        request.fileName = withSlash(request.folder) + request.fileName;
    const QString path = checkedSaveFile(this, request, mFolders.documents, true);
    if (path.isEmpty())
        return;
    WriteParam(mTables.ParamDataSet, QStringLiteral("Saveinit"), withSlash(QFileInfo(path).absolutePath()), true, 0);
    SaveKvtFile(path);
}

void MainWindow::openFile()
{
    if (!mSession.isOpen())
        return;
    const bool onText = mTabs->currentIndex() == TextTab;
    if (onText)
        Updatetext();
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
    QApplication::processEvents();
    mSession.landed();
    importFile(path, onText ? ImportKind::AnyOrText : ImportKind::Any);
}

void MainWindow::loadTextFile(const QString &path)
{
    const Result<TextFileContent> read = readTextFile(path);
    if (!read) {
        message(QMessageBox::Critical, read.status().message());
        return;
    }
    for (const QString &line : read->lines)
        mEditor->append(line);
    if (!read->richText.isEmpty())
        mTextEditor->showText(read->richText);
    // Loaded from a file: an edit of the text like any other.
    mTextEditor->markEdited();
    mSession.setModified();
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

void MainWindow::runBackupDialog(int mode)
{
    if (!mSession.isOpen())
        return;
    Updatetext();
    storeCurrentPlay();
    const PlayKey selected = selectorKey();
    mBackup->prepare(BackupDialog::Mode(mode), mSession.database(), mFolders, mCategoryBox->currentText(),
                     mStartCounter);
    runDialog(*mBackup);
    // Writing loaded every play in turn: read the selected one again.
    if (mBackup->backupResult().written > 0 || !mBackup->backupResult().ok())
        mSession.forget();
    landOn(selected);
}

void MainWindow::backupReminder()
{
    if (!mSession.backupReminderDue(mStartCounter))
        return;
    mBackup->prepare(BackupDialog::Reminder, mSession.database(), mFolders, {}, mStartCounter);
    runDialog(*mBackup);
    if (mBackup->backupResult().written > 0)
        ClearPlayTables(mTables); // the start-up selects a play afterwards
}

void MainWindow::offerSamplePlays(bool &empty)
{
    const QString samples = mFolders.program + kSampleFile;
    if (PlaySession::samplePlaysOffered(mStartCounter, mCreatedFiles, empty, samples)
        && showMessage(this, QMessageBox::Question, QStringLiteral("Do you want to load the sample plays?"),
                       QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        restoreFile(samples);
        empty = mSession.database()->nodrill();
    }
    mCreatedFiles = 0;
}

int MainWindow::restoreFile(const QString &path)
{
    return importFile(path, ImportKind::Backup);
}

int MainWindow::importFile(const QString &path, ImportKind kind)
{
    if (!mSession.isOpen())
        return 0;
    mSession.database()->FillPlayDataset();

    // A restore shows the names of the plays it reads in the overview's text
    // box, under a progress dialog that can stop it.
    std::unique_ptr<QProgressDialog> progress;
    bool restoring = false;
    ImportOptions options;
    options.fonts = {mTextEditor->defaultFont().name, mTextEditor->defaultFont().size};
    options.opening = [&](bool backup) {
        restoring = backup;
        if (!backup)
            return;
        if (kind != ImportKind::Backup)
            mTabs->setCurrentIndex(OverviewTab);
        mOverviewText->setPlainText(QStringLiteral("Loading plays:"));
        mOverviewText->repaint();
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Restoring plays..."), QStringLiteral("Cancel"), 0,
                                                     0, this);
        progress->setWindowTitle(QStringLiteral("Restore"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    };
    options.reading = [&](const QString &name, int index, int count) {
        if (!progress)
            return;
        mOverviewText->append(name);
        mOverviewText->verticalScrollBar()->setValue(mOverviewText->verticalScrollBar()->maximum());
        mOverviewText->repaint();
        progress->setMaximum(count);
        progress->setValue(index - 1);
        QApplication::processEvents();
    };
    options.cancelRequested = [&] { return progress && progress->wasCanceled(); };

    const PlayKey before = mSession.current();
    ImportResult r;
    if (kind == ImportKind::Backup) {
        options.opening(true);
        r = restoreBackup(*mSession.database(), mTables, path, *mConflict, options);
    } else {
        r = openPlayFile(*mSession.database(), mTables, path, *mConflict, options);
    }
    progress.reset();

    const bool notPlayFile = r.status.is(Status::Code::Unsupported) && !r.backup;
    if (notPlayFile && kind == ImportKind::AnyOrText) {
        loadTextFile(path);
        return 0;
    }
    if (r.status.is(Status::Code::Corrupt) || notPlayFile)
        message(QMessageBox::Information, r.status.message());
    else if (r.status.is(Status::Code::Failed))
        message(QMessageBox::Critical, r.status.message());
    if (restoring)
        mTextEditor->resetFont();
    if (r.stored > 0) {
        // The tables hold the (last) play read: it is shown without reading it back.
        mSession.adopt(r.last);
        landOn(r.last);
    } else if (restoring) {
        landOn(before);
    }
    return r.stored;
}

// ---------------------------------------------------------------------------
// The play list's share of renames and deletes

void MainWindow::renameQuickList(const PlayKey &from, const PlayKey &to)
{
    mPlayList->renamePlay(from, to);
}

void MainWindow::removeFromQuickList(const PlayKey &key)
{
    mPlayList->removePlay(key);
}

} // namespace pitchlore
