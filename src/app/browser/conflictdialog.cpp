/*
 * Asks what to do with an incoming play whose name is already taken, and turns the reply into a
 * ConflictAnswer. resolve() is the way in: it sets the dialog up, runs it modally and converts the
 * text left in mAnswer. The buttons and the close path each leave their reply in that string, so
 * the dialog's own result code is not looked at.
 */
#include "app/browser/conflictdialog.h"

#include "app/common/dialogfont.h"
#include "app/common/messenger.h"
#include "store/browse.h"
#include "store/newplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {

ConflictDialog::ConflictDialog(const Tables &tables, QWidget *parent)
    : HelpDialog(parent)
    , mTables(tables)
{
    mQuestion = new QLabel(this);
    mQuestion->setWordWrap(true);
    mQuestion->setMinimumWidth(380);
    mName = new QLineEdit(this);
    // QLineEdit applies this limit to setText() as well, so an existing name of 60 characters is
    // filled in as its first 50.
    mName->setMaxLength(50);
    mExisting = new QListWidget(this);
    // The list is for reference only: nothing in it can be selected, and Tab passes it by.
    mExisting->setSelectionMode(QAbstractItemView::NoSelection);
    mExisting->setFocusPolicy(Qt::NoFocus);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mSkip = new QPushButton(QStringLiteral("Skip"), this);
    mSkipAll = new QPushButton(QStringLiteral("Skip all"), this);
    mReplace = new QPushButton(QStringLiteral("Replace"), this);
    mReplaceAll = new QPushButton(QStringLiteral("Replace all"), this);
    QHBoxLayout *buttons = buttonRow({mOk, mSkip, mSkipAll, mReplace, mReplaceAll, mCancel}, &mHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mQuestion);
    layout->addWidget(mName);
    layout->addWidget(new QLabel(QStringLiteral("Plays in this category:"), this));
    layout->addWidget(mExisting, 1);
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, &ConflictDialog::okClicked);
    connect(mCancel, &QPushButton::clicked, this, &ConflictDialog::reject);
    connect(mSkip, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("SKIP")); });
    connect(mSkipAll, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("SKIPALL")); });
    connect(mReplace, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("REPLACE")); });
    connect(mReplaceAll, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("REPLACEALL")); });
    adaptDialogFont(this);
}

QString ConflictDialog::questionText(const PlayKey &existing, bool allowNewName)
{
    QString text = QStringLiteral("The play: \"") + existing.Drillname + QStringLiteral("\" of type \"")
                   + existing.Playtype + QStringLiteral("\" in category: \"") + existing.Category
                   + QStringLiteral("\" is already part of your pitchlore.");
    text += u'\n';
    text += allowNewName ? QStringLiteral("Please enter a new name or Cancel the import of this play.")
                         : QStringLiteral("Please skip loading or replace the current play or drill.");
    return text;
}

void ConflictDialog::prepare(const PlayKey &existing, bool allowNewName)
{
    // Drops the reply to the previous conflict, as the same dialog may be asked to resolve
    // several.
    mAnswer.clear();
    setWindowTitle(allowNewName ? QStringLiteral("Please enter a new play name:")
                                : QStringLiteral("Skip replace play"));
    setHelpTopic(allowNewName ? QStringLiteral("newplayname") : QStringLiteral("skipreplaceplaywindow"));
    mQuestion->setText(questionText(existing, allowNewName));
    // Without a new name allowed, the field and OK are both hidden, which leaves skipping,
    // replacing or cancelling. Those buttons stay visible in either case.
    mName->setVisible(allowNewName);
    mName->setText(existing.Drillname);
    mOk->setVisible(allowNewName);
    // Enter confirms the typed name, but OK must not be the default button while it is hidden.
    mOk->setDefault(allowNewName);
    mExisting->clear();
    mExisting->addItems(browserNames(mTables.PlayDataSet, existing.Playtype, existing.Category));
    if (allowNewName) {
        mName->setFocus();
        // With the old name selected, typing replaces it at once, while an arrow key keeps it for
        // a small change.
        mName->selectAll();
    }
}

ConflictAnswer ConflictDialog::resolve(const PlayKey &existing, bool allowNewName)
{
    prepare(existing, allowNewName);
    runDialog(*this);
    // An empty mAnswer gets here only when OK was pressed without a usable name.
    return ConflictAnswer::fromText(mAnswer);
}

void ConflictDialog::answerWith(const QString &answer)
{
    mAnswer = answer;
    accept();
}

void ConflictDialog::okClicked()
{
    // The test for empty comes after normalizing, so input that normalizeName() reduces to nothing
    // counts as no name.
    const QString name = normalizeName(mName->text());
    if (name.isEmpty()) {
        showMessage(this, QMessageBox::Information, QStringLiteral("Please fill in a new Playname"));
        mAnswer.clear();
        accept(); // the caller asks again for the same play
        return;
    }
    answerWith(name);
}

void ConflictDialog::reject()
{
    // Escape and the window's close button also end up here, so leaving the dialog in those ways
    // counts as Cancel rather than as an empty answer.
    mAnswer = QStringLiteral("CANCEL");
    QDialog::reject();
}

} // namespace pitchlore
