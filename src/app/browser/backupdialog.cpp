/*
 * Saves the play database, or one category of it, to a backup file the user picks, and shows
 * progress meanwhile. A caller sets the dialog up with prepare() before each showing, since that
 * selects the mode and clears the previous outcome. OK then asks for a path, remembers its folder
 * in the parameter table and runs writeBackup() on the same thread, with a callback that moves the
 * bar and lets a Cancel click through. The outcome stays in mResult and mWrote for the caller to
 * read after the dialog closes.
 */
#include "app/browser/backupdialog.h"

#include "app/common/dialogfont.h"
#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "store/names.h"
#include "store/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {

BackupDialog::BackupDialog(Tables &tables, QWidget *parent)
    : HelpDialog(parent)
    , mTables(tables)
{
    setMinimumSize(320, 132);
    auto *layout = new QVBoxLayout(this);
    for (QLabel *&line : mLines) {
        line = new QLabel(this);
        layout->addWidget(line);
    }
    mProgress = new QProgressBar(this);
    mProgress->setTextVisible(false);
    layout->addWidget(mProgress);
    mDontShow = new QCheckBox(QStringLiteral("Don't show this message again, I will make my own backups"), this);
    layout->addWidget(mDontShow);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // buttonRow() is handed the address of mHelp, which setBusy() uses later.
    layout->addLayout(buttonRow({mOk, mCancel}, &mHelp));

    connect(mOk, &QPushButton::clicked, this, &BackupDialog::okClicked);
    connect(mCancel, &QPushButton::clicked, this, &BackupDialog::reject);
    // The reminder stops once the box is ticked.
    connect(mDontShow, &QCheckBox::toggled, this, [this](bool ticked) {
        // Text and number are read first and written back unchanged, so that only the flag
        // changes: ticked stores false, unticked stores true.
        const ParamValue old = ReadParam(mTables.ParamDataSet, keys::Backup);
        WriteParam(mTables.ParamDataSet, keys::Backup, old.text, !ticked, old.number);
    });
    adaptDialogFont(this);
}

void BackupDialog::prepare(Mode mode, PlayDatabase *database, const Folders &folders, const QString &category,
                           int startCounter)
{
    mMode = mode;
    mDatabase = database;
    mFolders = folders;
    mCategory = category;
    mResult = {};
    mWrote = false;
    mCancelRequested = false;
    if (mode == Category) {
        setWindowTitle(QStringLiteral("Category backup progress"));
        setHelpTopic(QStringLiteral("Backupcategory"));
        mLines[0]->setText(QStringLiteral("This will backup all the plays/drills in the"));
        mLines[1]->setText(category + QStringLiteral(" category."));
    } else {
        setWindowTitle(QStringLiteral("Backup progress"));
        setHelpTopic(QStringLiteral("Backupdatabase"));
        mLines[0]->setText(mode == Reminder
                               ? QStringLiteral("You have used this program ") + QString::number(startCounter)
                                     + QStringLiteral(" times.")
                               : QString());
        mLines[1]->setText(QStringLiteral("Making regular backups is highly recommended."));
    }
    {
        // Without the blocker, clearing a box left ticked from an earlier showing would fire the
        // toggled handler and store the reminder flag as true again.
        const QSignalBlocker block(mDontShow);
        mDontShow->setChecked(false);
    }
    mDontShow->setVisible(mode == Reminder);
    mProgress->setValue(0);
    mProgress->setVisible(true);
    setBusy(false);
    mOk->setFocus();
}

void BackupDialog::setBusy(bool busy)
{
    mWriting = busy;
    mOk->setEnabled(!busy);
    mHelp->setEnabled(!busy);
    mDontShow->setEnabled(!busy);
    // Cancel stays available while writing: it stops the backup and leaves
    // any earlier file as it was.
    mCancel->setEnabled(true);
}

void BackupDialog::reject()
{
    // The click arrives from processEvents() inside the progress callback, while okClicked() is
    // still running. So the request is only noted here; okClicked() closes the dialog once
    // writeBackup() has returned.
    if (mWriting) {
        mCancelRequested = true;
        return;
    }
    mProgress->setVisible(false);
    mDontShow->setVisible(false);
    QDialog::reject();
}

void BackupDialog::okClicked()
{
    if (!mDatabase)
        return;
    const bool category = mMode == Category;
    setBusy(true);
    mOk->setEnabled(false);
    // Cancel is off while the file chooser is up. It comes back through setBusy(false) when no
    // path is chosen, or just before writing starts.
    mCancel->setEnabled(false);

    // Category and whole-database backups remember their folders under separate keys.
    const QString remembered =
        ReadParam(mTables.ParamDataSet, category ? keys::Cabkinit : keys::Backinit).text;
    FileRequest request;
    request.caption = windowTitle();
    request.folder = startFolder(remembered, mFolders.documents);
    request.fileName = category ? removechars(mCategory) + QStringLiteral(".bak") : QStringLiteral("plays.bak");
    request.filter = category ? QStringLiteral("Soccer Pitchlore Category Backup (*.bak)")
                              : QStringLiteral("Soccer Pitchlore Backup (*.bak)");
    request.defaultSuffix = QStringLiteral("bak");
    const QString path = checkedSaveFile(this, request, mFolders.documents, false);
    if (path.isEmpty()) {
        setBusy(false);
        return;
    }
    // Stored before the write, so the folder is remembered even when the backup then fails or is
    // cancelled.
    WriteParam(mTables.ParamDataSet, category ? keys::Cabkinit : keys::Backinit,
               withSlash(QFileInfo(path).absolutePath()), true, 0);

    BackupOptions options;
    if (category)
        options.category = mCategory;
    options.progress = [this](int written, int total) {
        // At least 1, because a QProgressBar whose minimum and maximum are both 0 turns into a
        // busy indicator.
        mProgress->setMaximum(std::max(1, total));
        mProgress->setValue(written);
        // Events are handled at counts 0, 15, 30 and so on. A Cancel click made at count 16 is
        // therefore noticed at 30, and that same call already returns true to stop the backup.
        if (written % 15 == 0)
            QApplication::processEvents();
        return mCancelRequested;
    };
    mCancel->setEnabled(true);
    mResult = writeBackup(*mDatabase, mTables, path, options);
    setBusy(false);
    // A cancelled backup closes without a message, as the user asked for it.
    if (!mResult.ok() && !mResult.status.is(Status::Code::Cancelled))
        showMessage(this, QMessageBox::Critical, mResult.status.message());
    if (mResult.ok() && !mResult.unreadable.isEmpty())
        showMessage(this, QMessageBox::Warning,
                    QStringLiteral("These plays could not be read and were saved without sequences:\r")
                        + mResult.unreadable.join(u'\r'));
    mWrote = mResult.ok();
    mProgress->setVisible(false);
    mDontShow->setVisible(false);
    // Accepts after a failure or a cancel too, so callers tell success by wrote(), not by the
    // dialog's result code.
    accept();
}

} // namespace pitchlore
