/*
 * Connects the play list model and its page with the play session and the window that hosts them.
 * Adding, selecting and opening end in rowChosen(), which stores the current play and then makes
 * the chosen row's play current through landOn(). List files are read and written through the same
 * tables that hold the current play, so edits are stored before such work and the selected play is
 * read again afterwards. The model's file name and modified flag change only after a file
 * operation has succeeded. The session must be open for anything that touches a file.
 */
#include "app/playlist/playlistcommands.h"

#include "app/browser/conflictdialog.h"
#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "app/playlist/playlistpage.h"
#include "editor/playsession.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"
#include "store/folders.h"
#include "store/settings.h"
#include "store/startup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace pitchlore {

// Apart from the window description, which is moved in, the objects are kept by reference or
// pointer and must outlive this one. In the description, host and categoryNames are used without a
// check and have to be set; listTabActive, showListTab and notice may be empty.
PlayListCommands::PlayListCommands(Window window, PlaySession &session, Tables &tables, const Folders &folders,
                                   PlayListModel &model, PlayListPage &page, ConflictDialog *conflict)
    : mWindow(std::move(window)), mSession(session), mTables(tables), mFolders(folders), mModel(model),
      mPage(page), mConflict(conflict)
{
}

QWidget *PlayListCommands::parent() const
{
    return mWindow.host->dialogParent();
}

QString PlayListCommands::lastListPath(const QString &playFolder)
{
    return withSlash(playFolder) + QStringLiteral("lastlst.lst");
}

// The wanted key is set before the window is told to show it. Callers use mSession.forget() first,
// so that the play is read again rather than taken from the tables.
void PlayListCommands::landOn(const PlayKey &key)
{
    mSession.want(key);
    mWindow.host->clearSelection();
    mWindow.host->showWantedPlay();
}

void PlayListCommands::addCurrentPlay()
{
    const PlayKey key = mWindow.host->selectorKey();
    if (key.Drillname.isEmpty())
        return;
    if (mModel.contains(key)) {
        showMessage(parent(), QMessageBox::Information, QStringLiteral("Play is already in the play list"));
        return;
    }
    const int row = mModel.addToGrid(key);
    mPage.grid()->selectRow(row);
    // Adding to the list goes through the same rule as a choice by the user, so the play is loaded
    // only if the list tab is active.
    rowChosen(row);
    if (mWindow.notice)
        mWindow.notice(QStringLiteral("Play: ") + key.Drillname, QStringLiteral("Added to play list"));
}

// Adds the plays of the selected category in the order of the name selector. A play already listed
// gets its own message and is skipped; the others are still added.
void PlayListCommands::addCategory()
{
    const PlayKey selected = mWindow.host->selectorKey();
    if (selected.Category.isEmpty())
        return;
    bool added = false;
    for (const QString &name : mWindow.categoryNames()) {
        const PlayKey key{selected.Playtype, selected.Category, name};
        if (mModel.contains(key)) {
            showMessage(parent(), QMessageBox::Information,
                        QStringLiteral("The play ") + name + QStringLiteral(" is already in the play list"));
            continue;
        }
        mPage.grid()->selectRow(mModel.addToGrid(key));
        added = true;
    }
    if (!added)
        return;
    // Called once after the loop, so only the row selected last is loaded and not every play on
    // the way.
    rowChosen(mPage.grid()->selectedRow());
    if (mWindow.notice)
        mWindow.notice(QStringLiteral("Category: ") + selected.Category, QStringLiteral("Added to play list"));
}

void PlayListCommands::rowChosen(int row)
{
    // A window without a listTabActive function counts as not showing the list, and the choice
    // then has no effect on the current play.
    if (!mWindow.listTabActive || !mWindow.listTabActive() || !mSession.isOpen())
        return;
    const PlayKey key = mModel.playAt(row);
    // A row without category or name holds no play that could be shown.
    if (key.Category.trimmed().isEmpty() || key.Drillname.trimmed().isEmpty())
        return;
    // Stored before the comparison, so choosing the row of the current play again still saves its
    // edits.
    mWindow.host->storeCurrentPlay();
    if (key == mSession.current())
        return;
    mSession.forget();
    landOn(key);
}

// True means that the caller may replace the list: the user answered No or the list was saved.
// Cancel, a cancelled save dialog and a failed save all return false, so the list is not lost.
bool PlayListCommands::askToSave()
{
    const QMessageBox::StandardButton answer =
        showMessage(parent(), QMessageBox::Information,
                    QStringLiteral("The play list \"") + mModel.title()
                        + QStringLiteral("\" has been modified\rDo you want to save your changes?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        if (mModel.listFile().isEmpty())
            return saveDialog();
        return saveTo(mModel.listFile());
    }
    return true;
}

bool PlayListCommands::clearList()
{
    // Nothing to lose and nothing to ask: an empty list counts as cleared.
    if (!mModel.hasPlays())
        return true;
    if (!askToSave())
        return false;
    mModel.clear();
    mPage.showTitle();
    mPage.grid()->selectRow(0);
    return true;
}

// Writes the list to the path. A complete list contains the plays themselves, so the current play
// is stored beforehand and has to be read again afterwards; a short list leaves the tables alone.
bool PlayListCommands::saveTo(const QString &path)
{
    if (!mSession.isOpen())
        return false;
    const bool complete = isCompleteListPath(path);
    PlayKey selected;
    if (complete) {
        // Writing loads every play of the list into the tables.
        mWindow.host->commitText();
        mWindow.host->storeCurrentPlay();
        selected = mWindow.host->selectorKey();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status saved = saveListFile(path, mModel.title(), mModel.plays(), mSession.database(), mTables);
    // The normal cursor is back before a message can open.
    QApplication::restoreOverrideCursor();
    // Done before the result is examined, because a write that failed halfway has also replaced
    // the contents of the tables.
    if (complete) {
        mSession.forget();
        landOn(selected);
    }
    if (!saved) {
        QString text = saved.message();
        if (!saved.detail().isEmpty())
            text += u'\r' + saved.detail();
        showMessage(parent(), QMessageBox::Critical, text);
        return false;
    }
    // Reached only on success. After a failure the list keeps its former file name and stays
    // marked as modified.
    mModel.setListFile(path);
    mModel.setModified(false);
    return true;
}

bool PlayListCommands::saveDialog()
{
    FileRequest request;
    request.kind = FileRequest::Save;
    request.caption = QStringLiteral("Save play list");
    request.filter =
        QStringLiteral("Soccer Pitchlore Short List (*.lst);;Soccer Pitchlore Complete list (*.clt)");
    request.defaultSuffix = QStringLiteral("lst");
    request.fileName = proposedListFileName(mModel.title());
    const QString remembered = ReadParam(mTables.ParamDataSet, keys::Savelist).text;
    request.folder = startFolder(remembered, mFolders.documents);
    if (!request.folder.isEmpty())
        request.fileName = withSlash(request.folder) + request.fileName;
    const QString path = checkedSaveFile(parent(), request, mFolders.documents, true);
    if (path.isEmpty())
        return false;
    // The folder is remembered even if the writing that follows fails.
    WriteParam(mTables.ParamDataSet, keys::Savelist, withSlash(QFileInfo(path).absolutePath()), true, 0);
    return saveTo(path);
}

void PlayListCommands::openDialog()
{
    // The question comes only for a modified list that holds plays; otherwise the file dialog
    // opens at once.
    if (mModel.isModified() && mModel.hasPlays() && !askToSave())
        return;
    FileRequest request;
    request.caption = QStringLiteral("Open play list");
    request.filter = QStringLiteral(
        "Soccer Pitchlore Short List (*.lst);;Soccer Pitchlore Complete list (*.clt);;Any File (*)");
    request.folder = startFolder(ReadParam(mTables.ParamDataSet, keys::Openlist).text, mFolders.documents);
    const QString path = chooseFile(parent(), request);
    if (path.isEmpty())
        return;
    WriteParam(mTables.ParamDataSet, keys::Openlist, withSlash(QFileInfo(path).absolutePath()), true, 0);
    openFile(path);
}

void PlayListCommands::openFile(const QString &path)
{
    if (!mSession.isOpen())
        return;
    mWindow.host->commitText();
    mWindow.host->storeCurrentPlay();
    PlayDatabase &db = *mSession.database();
    db.FillPlayDataset();
    // Taken before the file is read, as a restore replaces the play in the tables and this key
    // leads back to it.
    const PlayKey selected = mWindow.host->selectorKey();

    // Stays null until the first play is restored, so a list file that brings no plays never shows
    // a progress dialog.
    std::unique_ptr<QProgressDialog> progress;
    ListOpenQuestions questions;
    questions.continueWithoutPlay = [this](const PlayKey &missing) {
        return showMessage(parent(), QMessageBox::Question,
                           QStringLiteral("The play ") + missing.Category + QStringLiteral(" - ")
                               + missing.Drillname
                               + QStringLiteral(" is not part of your database.\rContinue anyway?"),
                           QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    questions.conflicts = mConflict;
    questions.restore.reading = [&](const QString &name, int index, int count) {
        if (!progress) {
            mWindow.host->restoreStarted(false);
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Restoring plays..."),
                                                         QStringLiteral("Cancel"), 0, count, parent());
            progress->setWindowTitle(QStringLiteral("Restore"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
        }
        mWindow.host->restoreReading(name);
        progress->setValue(index - 1);
        QApplication::processEvents();
    };
    // May be asked before the first play was read, when there is no dialog yet; that counts as not
    // cancelled.
    questions.restore.cancelRequested = [&] { return progress && progress->wasCanceled(); };

    const ListOpenResult opened = openListFile(path, db, mTables, questions);
    // Destroys the dialog before any message appears.
    progress.reset();
    if (opened.restored.stored > 0 || !opened.restored.ok()) {
        // The restore went through the tables: read the selected play again
        // and show the plays it brought.
        mSession.forget();
        landOn(selected);
    }
    // The model has not been touched yet, so after an error or a cancel the former list is still
    // there. A cancel is not reported, as the user caused it.
    if (!opened.ok()) {
        if (!opened.status.is(Status::Code::Cancelled))
            showMessage(parent(), QMessageBox::Information, opened.status.message());
        return;
    }
    mModel.load(opened.title, opened.rows);
    mModel.setListFile(path);
    // Set after load(), so that the list just read counts as unchanged.
    mModel.setModified(false);
    mPage.showTitle();
    mPage.grid()->selectRow(0);
    if (mWindow.showListTab)
        mWindow.showListTab();
    rowChosen(0);
}

bool PlayListCommands::loadLastList()
{
    if (!mSession.isOpen())
        return false;
    const QString path = lastListPath(mSession.database()->playFolder());
    // The Loadlist flag works in reverse: when it is set, the last list is not loaded.
    if (!QFileInfo::exists(path) || ReadParam(mTables.ParamDataSet, keys::Loadlist).flag)
        return false;
    openFile(path);
    // openFile() returns nothing. It sets the list file only at its end, so a different path here
    // means that the list was not loaded.
    if (mModel.listFile() != path)
        return false;
    // Overrides the unmodified state left by openFile(), so that openDialog() asks about saving
    // before this list is replaced.
    mModel.setModified(true);
    mModel.setStartupReload(true);
    return true;
}

// Shows no message itself but returns the failure to the caller. Without an open session there is
// no play folder, and nothing is done.
Status PlayListCommands::storeLastList()
{
    if (!mSession.isOpen())
        return {};
    const QString path = lastListPath(mSession.database()->playFolder());
    // An empty list removes the old file; otherwise the next start would bring back plays the user
    // had cleared.
    if (!mModel.hasPlays()) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot remove ") + path);
        return {};
    }
    return saveListFile(path, mModel.title(), mModel.plays(), mSession.database(), mTables);
}

} // namespace pitchlore
