/*
 * Asks for a new type, category and name for a play and runs the copy, rename or template store
 * from its OK handler. The dialog object can be reused: prepare() resets the outcome fields and
 * fills the form, the selectors then keep the list of plays in the target category current, and
 * okClicked() checks the entry before it touches the store. A refused entry leaves the dialog
 * open, while an unchanged one, a success and a failed store all close it as accepted, so the
 * caller has to tell them apart by storeError() and changed().
 */
#include "app/browser/copyplaydialog.h"

#include "app/browser/addplaydialog.h"
#include "app/common/dialogfont.h"
#include "app/common/messenger.h"
#include "store/browse.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {

CopyPlayDialog::CopyPlayDialog(Tables &tables, QWidget *parent)
    : HelpDialog(parent)
    , mTables(tables)
{
    auto *from = new QGroupBox(QStringLiteral("From :"), this);
    auto *fromForm = new QFormLayout(from);
    mFromType = new QLabel(from);
    mFromCategory = new QLabel(from);
    mFromName = new QLabel(from);
    fromForm->addRow(QStringLiteral("Type:"), mFromType);
    fromForm->addRow(QStringLiteral("Category:"), mFromCategory);
    fromForm->addRow(QStringLiteral("Play name:"), mFromName);

    auto *to = new QGroupBox(QStringLiteral("To :"), this);
    auto *toForm = new QFormLayout(to);
    mType = new QComboBox(to);
    mType->addItems(offeredPlayTypes());
    mCategory = new QComboBox(to);
    mCategory->setEditable(true);
    // Pressing Enter in an editable combo box would otherwise add the typed text to the list,
    // which is meant to hold what browserCategories() returned.
    mCategory->setInsertPolicy(QComboBox::NoInsert);
    // The line edit exists only once the box is editable, so this has to follow setEditable().
    mCategory->lineEdit()->setMaxLength(25);
    mName = new QLineEdit(to);
    mName->setMaxLength(50);
    toForm->addRow(QStringLiteral("Type:"), mType);
    toForm->addRow(QStringLiteral("Category:"), mCategory);
    toForm->addRow(QStringLiteral("Play name:"), mName);

    mExisting = new QListWidget(this);
    mExisting->setSelectionMode(QAbstractItemView::NoSelection);
    mExisting->setFocusPolicy(Qt::NoFocus);
    mProgress = new QProgressBar(this);
    mProgress->setTextVisible(false);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    QHBoxLayout *buttons = buttonRow({mOk, mCancel});

    auto *left = new QVBoxLayout;
    left->addWidget(from);
    left->addWidget(to);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Plays in to category:"), this));
    right->addWidget(mExisting, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(mProgress);
    layout->addLayout(buttons);

    // Connected only after the box is filled: addItems() on an empty combo box changes the index,
    // and typeChanged() would then use mCategory and mExisting before they are created.
    connect(mType, &QComboBox::currentIndexChanged, this, &CopyPlayDialog::typeChanged);
    connect(mCategory, &QComboBox::currentTextChanged, this, &CopyPlayDialog::refillExisting);
    connect(mOk, &QPushButton::clicked, this, &CopyPlayDialog::okClicked);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    adaptDialogFont(this);
}

void CopyPlayDialog::prepare(CopyMode mode, const PlayKey &source, PlayDatabase *database)
{
    mMode = mode;
    mSource = source;
    mDatabase = database;
    mChanged = false;
    mTarget = {};
    mStoreError.clear();
    switch (mode) {
    case CopyMode::Copy:
        setWindowTitle(QStringLiteral("Copy play"));
        setHelpTopic(QStringLiteral("copyplay"));
        break;
    case CopyMode::Rename:
        setWindowTitle(QStringLiteral("Rename play"));
        setHelpTopic(QStringLiteral("renameplay"));
        break;
    case CopyMode::Template:
        setWindowTitle(QStringLiteral("Create a new play from template"));
        setHelpTopic(QStringLiteral("templateplay"));
        break;
    }
    mFromType->setText(source.Playtype);
    mFromCategory->setText(source.Category);
    mFromName->setText(source.Drillname);
    {
        // The index may or may not change here, so the signal is blocked and typeChanged() is
        // called exactly once below. A type that is not in the box leaves the previous selection.
        const QSignalBlocker block(mType);
        const int i = mType->findText(source.Playtype);
        if (i >= 0)
            mType->setCurrentIndex(i);
    }
    typeChanged();
    // typeChanged() carried over the category text of the last run. This replaces it, and a
    // differing text refills the list of plays through currentTextChanged.
    mCategory->setEditText(source.Category);
    mName->setText(source.Drillname);
    mProgress->setValue(0);
    mName->setFocus();
}

// The typed category survives a change of type: it is saved, the list is replaced and the text is
// put back, even when the new type has no such category.
void CopyPlayDialog::typeChanged()
{
    const QString text = mCategory->currentText();
    {
        // Clearing and filling the box would emit currentTextChanged on the way and refill the
        // plays for a passing text. Blocked, they are refilled once at the end.
        const QSignalBlocker block(mCategory);
        mCategory->clear();
        mCategory->addItems(browserCategories(mTables.PlayDataSet, mType->currentText()));
        mCategory->setEditText(text);
    }
    refillExisting();
}

void CopyPlayDialog::refillExisting()
{
    mExisting->clear();
    mExisting->addItems(
        browserNames(mTables.PlayDataSet, mType->currentText(), normalizeCategory(mCategory->currentText())));
}

void CopyPlayDialog::okClicked()
{
    PlayDatabase *db = mDatabase;
    const CopyCheck check =
        checkCopyTarget(mTables.PlayDataSet, mSource, mType->currentText(), mCategory->currentText(),
                        mName->text(), [db](const PlayKey &key) { return db && QFile::exists(db->playFilePath(key)); });
    // Tested before ok(), so an unchanged key gets a plain message and closes the dialog, with
    // changed() still false from prepare().
    if (check.unchanged) {
        showMessage(this, QMessageBox::Information, check.status.message());
        accept();
        return;
    }
    if (!check.ok()) {
        showNameRefusal(this, check.status.message(), check.severity, check.field, mName, mCategory);
        return;
    }
    mName->setText(check.key.Drillname);
    mCategory->setEditText(check.key.Category);
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty SequenceDataSet
    // still gets a maximum of 1.
    mProgress->setMaximum(std::max(1, int(mTables.SequenceDataSet.size())));
    if (mDatabase) {
        const Result<Written> stored = copyPlay(*mDatabase, mTables, mMode, mSource, check.key,
                                                [this](int done, int) { mProgress->setValue(done); });
        if (!stored)
            mStoreError = stored.status().message();
    }
    // After a failed store changed() stays false although the dialog is accepted, and target()
    // names the key that was attempted.
    mChanged = mStoreError.isEmpty();
    mTarget = check.key;
    accept();
}

} // namespace pitchlore
