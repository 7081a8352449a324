#pragma once

#include "app/window/helpdialog.h"
#include "store/playmanagement.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace pitchlore {

// "Copy play", "Rename play" and "Create a new play from template": the
// current play ("From :") to a new type, category and name ("To :"). On OK
// the play is copied or moved on disk and target() names it.
class CopyPlayDialog : public HelpDialog
{
    Q_OBJECT

public:
    CopyPlayDialog(Tables &tables, QWidget *parent = nullptr);

    // Sets the dialog up for a mode and the current play. `database` does
    // the copy; `existingFile` tells whether a file is stored under a key's path.
    void prepare(CopyMode mode, const PlayKey &source, PlayDatabase *database);

    // True after OK when something was written (false for "not changed").
    bool changed() const { return mChanged; }
    PlayKey target() const { return mTarget; }
    // The message of a store that failed (the dialog then closed anyway).
    QString storeError() const { return mStoreError; }

    QComboBox *typeBox() const { return mType; }
    QComboBox *categoryBox() const { return mCategory; }
    QLineEdit *nameEdit() const { return mName; }
    QListWidget *existingPlays() const { return mExisting; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

private:
    void typeChanged();
    void refillExisting();
    void okClicked();

    Tables &mTables;
    PlayDatabase *mDatabase = nullptr;
    CopyMode mMode = CopyMode::Copy;
    PlayKey mSource;
    PlayKey mTarget;
    bool mChanged = false;
    QString mStoreError;

    QLabel *mFromType, *mFromCategory, *mFromName;
    QComboBox *mType;
    QComboBox *mCategory;
    QLineEdit *mName;
    QListWidget *mExisting;
    QProgressBar *mProgress;
    QPushButton *mOk, *mCancel;
};

} // namespace pitchlore
