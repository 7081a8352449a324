#pragma once

#include "editor/formations.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace pitchlore {

class SketchView;

// "Save as formation": the selected players and balls of the sketch under a
// category and name of the play type "Formation".
class SaveFormationDialog : public QDialog
{
    Q_OBJECT

public:
    // `save` stores the formation under the checked key.
    SaveFormationDialog(const Tables &tables, RenderState &render, int drawing,
                        std::function<Status(const PlayKey &)> save, QWidget *parent = nullptr);

    QComboBox *categoryBox() const { return mCategory; }
    QListWidget *nameList() const { return mNames; }
    QLineEdit *nameEdit() const { return mName; }
    SketchView *preview() const { return mPreview; }
    const PlayKey &savedKey() const { return mSaved; }
    void okClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refillNames();

    const Tables &mTables;
    std::function<Status(const PlayKey &)> mSave;
    QComboBox *mCategory = nullptr;
    QListWidget *mNames = nullptr;
    QLineEdit *mName = nullptr;
    SketchView *mPreview = nullptr;
    PlayKey mSaved;
};

// "Add formation to play": picks a stored formation and shows it.
class AddFormationDialog : public QDialog
{
    Q_OBJECT

public:
    // `load` reads a formation into the given tables.
    AddFormationDialog(const PlayDataSet &catalogue, RenderState &render,
                       std::function<Status(Tables &, const PlayKey &)> load, QWidget *parent = nullptr);

    QComboBox *categoryBox() const { return mCategory; }
    QListWidget *nameList() const { return mNames; }
    SketchView *preview() const { return mPreview; }
    // The formation chosen and read (empty tables when none).
    const Tables &formation() const { return mFormation; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refillNames();
    void showFormation();

    const PlayDataSet &mCatalogue;
    RenderState &mRender;
    std::function<Status(Tables &, const PlayKey &)> mLoad;
    QComboBox *mCategory = nullptr;
    QListWidget *mNames = nullptr;
    SketchView *mPreview = nullptr;
    Tables mFormation;
};

} // namespace pitchlore
