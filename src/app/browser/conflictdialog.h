#pragma once

#include "app/window/helpdialog.h"
#include "store/conflictresolver.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace pitchlore {

// The question asked when an imported or restored play is already in the
// database: a new name (when allowed), skip, skip all, replace, replace all
// or cancel. It is the program's ConflictResolver.
class ConflictDialog : public HelpDialog, public ConflictResolver
{
    Q_OBJECT

public:
    ConflictDialog(const Tables &tables, QWidget *parent = nullptr);

    // Shows the question for `existing` and returns the answer.
    ConflictAnswer resolve(const PlayKey &existing, bool allowNewName) override;

    // The answer text of the last question ("CANCEL", "SKIP", ..., a name or empty).
    QString answer() const { return mAnswer; }

    QLabel *questionLabel() const { return mQuestion; }
    QLineEdit *nameEdit() const { return mName; }
    QListWidget *existingPlays() const { return mExisting; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *skipButton() const { return mSkip; }
    QPushButton *skipAllButton() const { return mSkipAll; }
    QPushButton *replaceButton() const { return mReplace; }
    QPushButton *replaceAllButton() const { return mReplaceAll; }

    static QString questionText(const PlayKey &existing, bool allowNewName);

public slots:
    void reject() override;

private:
    void prepare(const PlayKey &existing, bool allowNewName);
    void answerWith(const QString &answer);
    void okClicked();

    const Tables &mTables;
    QString mAnswer;
    QLabel *mQuestion;
    QLineEdit *mName;
    QListWidget *mExisting;
    QPushButton *mOk, *mCancel, *mSkip, *mSkipAll, *mReplace, *mReplaceAll, *mHelp;
};

} // namespace pitchlore
