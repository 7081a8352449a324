#pragma once

#include "render/renderstate.h"
#include "store/newplay.h"
#include "store/tables.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace pitchlore {

class SketchView;

// Shows why a typed play or category name was refused (information or
// warning icon) and gives the focus to the field concerned.
void showNameRefusal(QWidget *parent, const QString &message, NewPlayCheck::Severity severity,
                     NewPlayCheck::Field field, QWidget *nameField, QWidget *categoryField);

// "Add play": type, category and name of a new play and the field its first
// sequence starts with. On OK the play tables hold the new play and
// createdKey() names it; nothing is written to disk here.
class AddPlayDialog : public QDialog
{
    Q_OBJECT

public:
    AddPlayDialog(Tables &tables, RenderState &state, QWidget *parent = nullptr);

    // Tells whether a play file already exists under the path of a key.
    void setFileExists(std::function<bool(const PlayKey &)> fileExists) { mFileExists = std::move(fileExists); }

    // Sets the dialog up for showing; `emptyCatalogue` offers Abort instead of
    // Cancel (there is no play to go back to).
    void prepare(bool emptyCatalogue);

    bool created() const { return mCreated; }
    PlayKey createdKey() const { return mCreatedKey; }

    // The fields of the chooser: (type, field number) of every field row of
    // the symbol table.
    struct FieldChoice
    {
        QString type;
        int graphicnr = 0;
    };
    QList<FieldChoice> fieldChoices() const { return mFields; }
    int fieldIndex() const { return mFieldIndex; }
    void setFieldIndex(int index);

    // The controls, for the keyboard and for tests.
    QComboBox *typeBox() const { return mType; }
    QComboBox *categoryBox() const { return mCategory; }
    QLineEdit *nameEdit() const { return mName; }
    QListWidget *existingPlays() const { return mExisting; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *abortButton() const { return mAbort; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typeChanged();
    void categoryTextChanged();
    void refillExisting();
    void loadFields();
    void showField();
    void okClicked();
    void abortClicked();

    Tables &mTables;
    RenderState &mState;
    std::function<bool(const PlayKey &)> mFileExists;
    bool mEmptyCatalogue = false;
    bool mCreated = false;
    PlayKey mCreatedKey;
    QList<FieldChoice> mFields;
    int mFieldIndex = 0;

    QComboBox *mType;
    QComboBox *mCategory;
    QLineEdit *mName;
    QListWidget *mExisting;
    SketchView *mFieldView;
    QToolButton *mFirst, *mPrevious, *mNext, *mLast;
    QPushButton *mOk, *mCancel, *mAbort, *mHelp;
};

} // namespace pitchlore
