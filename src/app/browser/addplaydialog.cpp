/*
 * Asks for the type, category, name and field of a new play and creates it in the shared tables.
 * prepare() has to run before each showing: it clears the last result and fills the lists.
 * Choosing a type refills the categories, and type and category together decide which existing
 * names are listed. OK changes the tables only after the check has passed, then keeps the new key
 * for the caller. When there is no play yet, Abort takes the place of Cancel and leaving has to be
 * confirmed.
 */
#include "app/browser/addplaydialog.h"

#include "app/common/dialogfont.h"
#include "app/window/help.h"
#include "app/common/messenger.h"
#include "app/common/sketchimage.h"
#include "render/sketch.h"
#include "app/common/sketchview.h"
#include "store/browse.h"
#include "store/newplay.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// Used for both the size of the view and the preview drawn into it, so the two have to share it.
constexpr double kFieldScale = 0.585;

QToolButton *navigationButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    b->setMinimumWidth(36);
    return b;
}

} // namespace

// Builds and connects the controls; fields, categories and names come later from prepare(). The
// types are added before the signals are connected, so filling them does not call typeChanged().
AddPlayDialog::AddPlayDialog(Tables &tables, RenderState &state, QWidget *parent)
    : QDialog(parent)
    , mTables(tables)
    , mState(state)
{
    setWindowTitle(QStringLiteral("Add play"));

    mType = new QComboBox(this);
    mType->addItems(offeredPlayTypes());
    mCategory = new QComboBox(this);
    mCategory->setEditable(true);
    // Keeps a category typed and confirmed with Enter out of the drop-down list, which shows those
    // browserCategories() returns.
    mCategory->setInsertPolicy(QComboBox::NoInsert);
    mCategory->lineEdit()->setMaxLength(25);
    mName = new QLineEdit(this);
    mName->setMaxLength(50);
    mExisting = new QListWidget(this);
    // The list is there to read: with no selection and no focus, the Tab key passes it by.
    mExisting->setSelectionMode(QAbstractItemView::NoSelection);
    mExisting->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Type:"), mType);
    form->addRow(QStringLiteral("Category:"), mCategory);
    form->addRow(QStringLiteral("New Play Name:"), mName);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(new QLabel(QStringLiteral("Existing Plays:"), this));
    left->addWidget(mExisting, 1);

    auto *fieldBox = new QGroupBox(QStringLiteral("Field layout"), this);
    auto *fieldLayout = new QVBoxLayout(fieldBox);
    mFieldView = new SketchView(sketchImageSize(kFieldScale), fieldBox);
    fieldLayout->addWidget(mFieldView, 0, Qt::AlignHCenter);
    auto *nav = new QHBoxLayout;
    mFirst = navigationButton(QStringLiteral("|<"), QStringLiteral("First field"), fieldBox);
    mPrevious = navigationButton(QStringLiteral("<"), QStringLiteral("Previous field"), fieldBox);
    mNext = navigationButton(QStringLiteral(">"), QStringLiteral("Next field"), fieldBox);
    mLast = navigationButton(QStringLiteral(">|"), QStringLiteral("Last field"), fieldBox);
    nav->addStretch();
    for (QToolButton *b : {mFirst, mPrevious, mNext, mLast})
        nav->addWidget(b);
    nav->addStretch();
    fieldLayout->addLayout(nav);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fieldBox);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mAbort = new QPushButton(QStringLiteral("Abort"), this);
    mHelp = new QPushButton(QStringLiteral("&Help"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mHelp);
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    buttons->addWidget(mAbort);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(mType, &QComboBox::currentIndexChanged, this, &AddPlayDialog::typeChanged);
    // This signal comes for typed text as well as for a picked entry, so the list of existing
    // plays follows each keystroke.
    connect(mCategory, &QComboBox::currentTextChanged, this, &AddPlayDialog::categoryTextChanged);
    // The text is normalised when editing ends, not while typing, as replacing it in between would
    // move the cursor.
    connect(mCategory->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString normal = normalizeCategory(mCategory->currentText());
        if (normal != mCategory->currentText())
            mCategory->setEditText(normal);
    });
    connect(mFirst, &QToolButton::clicked, this, [this] { setFieldIndex(0); });
    // Stepping beyond either end is harmless, because setFieldIndex() limits the index.
    connect(mPrevious, &QToolButton::clicked, this, [this] { setFieldIndex(mFieldIndex - 1); });
    connect(mNext, &QToolButton::clicked, this, [this] { setFieldIndex(mFieldIndex + 1); });
    connect(mLast, &QToolButton::clicked, this, [this] { setFieldIndex(int(mFields.size()) - 1); });
    connect(mOk, &QPushButton::clicked, this, &AddPlayDialog::okClicked);
    // reject() is virtual, so this reaches the override below, with its question when there is no
    // play yet.
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mAbort, &QPushButton::clicked, this, &AddPlayDialog::abortClicked);
    connect(mHelp, &QPushButton::clicked, this, [] { openHelpTopic(QStringLiteral("addplay")); });

    adaptDialogFont(this);
}

// Resets the dialog for another use. The field index is kept from the last time, as far as the
// fields loaded now allow it.
void AddPlayDialog::prepare(bool emptyCatalogue)
{
    mEmptyCatalogue = emptyCatalogue;
    mCreated = false;
    mCreatedKey = {};
    loadFields();
    // With the signal blocked, the explicit typeChanged() below fills the lists exactly once, even
    // when the type was "Drill" already and no change would be signalled.
    const QSignalBlocker blockType(mType);
    mType->setCurrentIndex(mType->findText(QStringLiteral("Drill")));
    mName->clear();
    mCancel->setVisible(!emptyCatalogue);
    mAbort->setVisible(emptyCatalogue);
    typeChanged();
    mName->setFocus();
}

// Offers the categories of the chosen type and preselects the first; with none, the category field
// is left empty.
void AddPlayDialog::typeChanged()
{
    // Clearing and filling the box would otherwise refill the existing plays at each change of
    // text; the call at the end does it once.
    const QSignalBlocker block(mCategory);
    mCategory->clear();
    if (!mEmptyCatalogue) {
        const QStringList categories = browserCategories(mTables.PlayDataSet, mType->currentText());
        mCategory->addItems(categories);
        mCategory->setCurrentIndex(categories.isEmpty() ? -1 : 0);
    }
    mCategory->setEditText(mCategory->count() > 0 ? mCategory->itemText(0) : QString());
    refillExisting();
}

void AddPlayDialog::categoryTextChanged()
{
    refillExisting();
}

// Looks up the names under the normalised category without touching the field, so half-typed text
// is matched in the form it will take when editing ends.
void AddPlayDialog::refillExisting()
{
    mExisting->clear();
    if (mEmptyCatalogue)
        return;
    mExisting->addItems(
        browserNames(mTables.PlayDataSet, mType->currentText(), normalizeCategory(mCategory->currentText())));
}

// Lists the "Court" rows in table order, or fields 0 to 13 when there are none. The list is
// therefore not empty afterwards.
void AddPlayDialog::loadFields()
{
    mFields.clear();
    for (const GraphRow &row : mTables.GraphDataSet) {
        if (row.Type == QLatin1String("Court"))
            mFields.append({row.Type, row.Graphicnr});
    }
    // Without field bitmaps in the symbol table the field templates still exist.
    if (mFields.isEmpty()) {
        for (int f = 0; f <= 13; ++f)
            mFields.append({QStringLiteral("Court"), f});
    }
    // Keeps the earlier choice where possible: index 9 with 5 fields becomes 4. The clamp needs an
    // upper limit of at least 0, which the fallback above ensures.
    setFieldIndex(std::clamp(mFieldIndex, 0, int(mFields.size()) - 1));
}

// Moves to a field and redraws. An index outside the list goes to the nearest end, so -1 shows the
// first field; with no fields nothing changes.
void AddPlayDialog::setFieldIndex(int index)
{
    if (mFields.isEmpty())
        return;
    mFieldIndex = std::clamp(index, 0, int(mFields.size()) - 1);
    showField();
}

// Draws the current field and disables the buttons that would lead nowhere; with a single field
// all four are disabled.
void AddPlayDialog::showField()
{
    const bool atFirst = mFieldIndex <= 0;
    const bool atLast = mFieldIndex >= mFields.size() - 1;
    mFirst->setEnabled(!atFirst);
    mPrevious->setEnabled(!atFirst);
    mNext->setEnabled(!atLast);
    mLast->setEnabled(!atLast);
    mFieldView->setImage(fieldPreview(mState, mFields.at(mFieldIndex).graphicnr, kFieldScale));
}

// A refused entry leaves the dialog open and the tables as they were, with the focus on the field
// to correct.
void AddPlayDialog::okClicked()
{
    const NewPlayCheck check = checkNewPlay(mTables.PlayDataSet, mType->currentText(), mCategory->currentText(),
                                            mName->text(), mFileExists);
    if (!check.ok()) {
        showNameRefusal(this, check.status.message(), check.severity, check.field, mName, mCategory);
        return;
    }
    // The fields take over the key as the check returned it, which may differ from what was typed.
    mName->setText(check.key.Drillname);
    mCategory->setEditText(check.key.Category);
    const FieldChoice field = mFields.value(mFieldIndex, FieldChoice{QStringLiteral("Court"), 0});
    // Name and category are not passed on here; they are kept in mCreatedKey.
    createNewPlay(mTables, field.type, field.graphicnr, activeFieldSet(mTables.ParamDataSet));
    // The result has to be set before accept(), which ends the dialog and lets the caller read it.
    mCreated = true;
    mCreatedKey = check.key;
    accept();
}

// Shows why a name was refused, then moves the focus once the message is closed. Any field other
// than Category sends it to the name.
void showNameRefusal(QWidget *parent, const QString &message, NewPlayCheck::Severity severity,
                     NewPlayCheck::Field field, QWidget *nameField, QWidget *categoryField)
{
    showMessage(parent, severity == NewPlayCheck::Severity::Warning ? QMessageBox::Warning : QMessageBox::Information,
                message);
    (field == NewPlayCheck::Field::Category ? categoryField : nameField)->setFocus();
}

// Calls the base class directly: this class's own reject() would come back here and ask again
// without end.
void AddPlayDialog::abortClicked()
{
    if (showMessage(this, QMessageBox::Warning, QStringLiteral("This will end the Program!"),
                    QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok)
        QDialog::reject();
}

void AddPlayDialog::reject()
{
    // With no play to go back to, leaving the dialog ends the program: Escape
    // and the close button ask first, as Abort does.
    if (mEmptyCatalogue)
        abortClicked();
    else
        QDialog::reject();
}

// Keys other than F1 have to go on to QDialog, which handles Enter and Escape.
void AddPlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(QStringLiteral("addplay"));
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pitchlore
