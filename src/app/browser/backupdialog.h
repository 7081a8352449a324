#pragma once

#include "app/window/helpdialog.h"
#include "store/backupfile.h"
#include "store/startup.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace pitchlore {

// "Backup progress": writes a backup of the whole database or of one
// category, and serves as the reminder to make one.
class BackupDialog : public HelpDialog
{
    Q_OBJECT

public:
    enum Mode { Database, Reminder, Category };

    BackupDialog(Tables &tables, QWidget *parent = nullptr);

    // Sets the dialog up; `category` for the category mode, `startCounter`
    // for the reminder's first line.
    void prepare(Mode mode, PlayDatabase *database, const Folders &folders, const QString &category = {},
                 int startCounter = 0);

    // After the dialog: what was written (ok and written > 0 when a file was made).
    const BackupResult &backupResult() const { return mResult; }
    bool wrote() const { return mWrote; }

    QLabel *firstLine() const { return mLines[0]; }
    QLabel *secondLine() const { return mLines[1]; }
    QProgressBar *progressBar() const { return mProgress; }
    QCheckBox *dontShowBox() const { return mDontShow; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

public slots:
    void reject() override;

private:
    void okClicked();
    void setBusy(bool busy);

    Tables &mTables;
    PlayDatabase *mDatabase = nullptr;
    Folders mFolders;
    Mode mMode = Database;
    QString mCategory;
    BackupResult mResult;
    bool mWrote = false;
    bool mWriting = false;
    bool mCancelRequested = false;

    QLabel *mLines[2];
    QProgressBar *mProgress;
    QCheckBox *mDontShow;
    QPushButton *mOk, *mCancel, *mHelp;
};

} // namespace pitchlore
