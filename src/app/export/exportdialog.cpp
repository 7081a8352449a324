/*
 * Takes an export from the choice of format to the written file. The tabs are added once; each
 * execFor puts those that fit the source into the tab widget, loads their settings and shows the
 * dialog. OK asks for a path and lets the current tab write it while the progress bar moves.
 * Events are handled during the writing, so mRunning blocks a second start and turns Cancel into a
 * request to stop. Settings and folder are stored only after a successful export.
 */
#include "app/export/exportdialog.h"

#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "app/window/help.h"
#include "app/window/helpdialog.h"
#include "store/folders.h"
#include "store/settings.h"

#include <QDir>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace pitchlore {
ExportDialog::ExportDialog(Tables &tables, QString documents, QWidget *parent)
    : QDialog(parent)
    , mTables(tables)
    , mDocuments(std::move(documents))
    , mTabs(new QTabWidget(this))
    , mProgress(new QProgressBar(this))
    , mOk(new QPushButton(QStringLiteral("OK"), this))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , mHelp(new QPushButton(QStringLiteral("Help"), this))
{
    mProgress->setTextVisible(false);
    mProgress->setValue(0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mProgress, 1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    buttons->addWidget(mHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addLayout(buttons);
    mOk->setDefault(true);

    connect(mOk, &QPushButton::clicked, this, &ExportDialog::runExport);
    connect(mCancel, &QPushButton::clicked, this, [this] {
        // While an export runs, Cancel only sets a flag; the export learns of it at its next
        // progress call. Otherwise it closes the dialog.
        if (mRunning)
            mCancelled = true;
        else
            reject();
    });
    connect(mHelp, &QPushButton::clicked, this, &ExportDialog::showHelp);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &ExportDialog::showHelp);
}

// The tab is kept in mAllTabs and not yet shown, because which tabs appear depends on the source
// given to execFor.
void ExportDialog::addTab(ExportTab *tab, const QString &title)
{
    tab->setParent(this);
    mAllTabs.append({tab, title});
}

// The cast holds because execFor adds nothing but ExportTab pages. Without a page the result is
// null, which callers have to test.
ExportTab *ExportDialog::currentTab() const
{
    return static_cast<ExportTab *>(mTabs->currentWidget());
}

int ExportDialog::execFor(const ExportSource &source, const QString &name)
{
    mSource = source;
    mName = name;
    const bool list = source.listMode;
    // A play list counts as a category too, so the title below must ask for the list first.
    const bool category = source.categoryMode || list;
    setWindowTitle(list       ? QStringLiteral("Export Play List")
                   : category ? QStringLiteral("Export Category")
                              : QStringLiteral("Export Play"));
    // QTabWidget::clear takes the pages out without deleting them, so the same tabs can be added
    // again.
    mTabs->clear();
    for (const auto &[tab, title] : std::as_const(mAllTabs)) {
        if (category && !tab->exportsCategory()) {
            // A tab left out is still a child widget and could otherwise show up loose on the
            // dialog.
            tab->hide();
            continue;
        }
        tab->setCategoryMode(category);
        tab->setListMode(list);
        // Read again at each showing, so the tabs start from the stored settings and not from
        // edits that were cancelled.
        tab->readSettings(mTables.ParamDataSet);
        mTabs->addTab(tab, title);
    }
    mProgress->setValue(0);
    setRunning(false);
    mOk->setFocus();
    return runDialog(*this);
}

void ExportDialog::showHelp()
{
    if (ExportTab *tab = currentTab())
        openHelpTopic(tab->helpTopic(mSource.categoryMode || mSource.listMode));
}

void ExportDialog::setRunning(bool running)
{
    mRunning = running;
    mOk->setEnabled(!running);
    mHelp->setEnabled(!running);
    mTabs->setEnabled(!running);
    // Cancel stays: while running it stops the export.
}

// An empty result has two meanings, told apart by closeDialog: leaving the file chooser closes the
// export dialog as well, while declining to overwrite returns to it. The loop asks again only when
// the chosen file cannot be created.
QString ExportDialog::chooseTarget(ExportTab *tab, bool &closeDialog)
{
    closeDialog = false;
    FileRequest request;
    request.kind = FileRequest::Save;
    request.caption = windowTitle();
    request.folder = startFolder(tab->savedFolder(mTables.ParamDataSet), mDocuments);
    request.fileName = tab->proposedName(mName) + u'.' + tab->extension();
    request.filter = tab->fileFilter();
    request.defaultSuffix = tab->extension();
    for (;;) {
        const QString path = chooseFile(this, request);
        if (path.isEmpty()) {
            closeDialog = true;
            return {};
        }
        const QFileInfo info(path);
        const QString name = info.fileName();
        // The folder is remembered so that another round opens where the user last was.
        request.folder = info.absolutePath();
        if (info.exists()
            && showMessage(this, QMessageBox::Question, QStringLiteral("OK to overwrite ") + name + u'?',
                           QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return {};
        if (canCreate(path))
            return path;
        const QString why = name + QStringLiteral("\rYou do not have permission to save in this directory.\r");
        if (!mDocuments.isEmpty()) {
            const auto answer = showMessage(this, QMessageBox::Warning,
                                            why + QStringLiteral("See the administrator to obtain permission\r\r"
                                                                 "Or the file is in use by another process\r\r"
                                                                 "Would you like to save in the My Documents "
                                                                 "folder instead?"),
                                            QMessageBox::Yes | QMessageBox::No);
            // Yes only proposes the documents folder: the chooser opens again, and the new choice
            // passes the same checks. After No it opens in the refused folder with the same name.
            if (answer == QMessageBox::Yes) {
                request.folder = mDocuments;
                request.fileName = withSlash(mDocuments) + name;
            } else {
                request.fileName = name;
            }
        } else {
            showMessage(this, QMessageBox::Warning,
                        why + QStringLiteral("Or the file is in use by another process\rPlease change to another "
                                             "folder or see the administrator to obtain permission"));
            request.fileName = name;
        }
    }
}

void ExportDialog::runExport()
{
    ExportTab *tab = currentTab();
    if (!tab || mRunning)
        return;
    // Set before the file chooser opens, so the controls stay off from the question to the end of
    // the writing. Each way out below has to reset it.
    setRunning(true);
    bool closeDialog = false;
    const QString path = chooseTarget(tab, closeDialog);
    if (path.isEmpty()) {
        setRunning(false);
        if (closeDialog)
            reject();
        return;
    }
    // Clears a Cancel left from an earlier run, which would stop this one at its first progress
    // call.
    mCancelled = false;
    mProgress->setValue(0);
    const Status written = tab->run(mSource, mTables.ParamDataSet, path, [this](const QString &, int done, int total) {
        // A maximum of 0 would turn the bar into a busy indicator, so an empty total counts as 1.
        mProgress->setMaximum(qMax(1, total));
        mProgress->setValue(done);
        // The export occupies this thread, so a click on Cancel arrives only through this call;
        // returning false then tells the tab to stop.
        QCoreApplication::processEvents();
        return !mCancelled;
    });
    setRunning(false);
    // Tested before the general failure, so stopping on purpose brings no warning. The dialog
    // stays open for another try.
    if (written.is(Status::Code::Cancelled)) {
        mProgress->setValue(0);
        return;
    }
    if (!written) {
        showMessage(this, QMessageBox::Warning, written.fullText());
        return;
    }
    // Reached only after success, so a failed or cancelled export leaves the stored settings as
    // they were. The folder kept here is where chooseTarget starts next time.
    tab->writeSettings(mTables.ParamDataSet);
    tab->storeFolder(mTables.ParamDataSet, withSlash(QFileInfo(path).absolutePath()));
    if (tab->opensResult())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path)); // a failure to open is not reported
    accept();
}

} // namespace pitchlore
