#pragma once

#include "editor/sketcheditor.h"
#include "editor/symbolpalette.h"
#include "render/renderstate.h"
#include "store/tables.h"

#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace pitchlore {

class EditSurface;
class SketchView;
class PaletteView;
class AddFormationDialog;
class PropertyDialogBase;
class SaveFormationDialog;
class TextPartDialog;
class UndoHistoryDialog;

// The "Edit Drawing" tab: the editing surface and the "Players" tool panel
// (tool buttons, "Curved lines", "Snap", the symbol palettes, "Delete").
// The editing itself is the SketchEditor's; this class turns its responses
// into repaints, messages, dialogs and the modified mark.
class DrawingTabPage : public QWidget
{
    Q_OBJECT

public:
    DrawingTabPage(Tables &tables, RenderState &render, QWidget *parent = nullptr);
    ~DrawingTabPage() override;

    // Adds a widget below the tool panel.
    void addSideWidget(QWidget *widget);

    // Takes the settings once they are read: the palettes from the symbol
    // graphics and symbol codes, "Snap" and its grid.
    void loadSettings();
    // The play and sequence shown; a change releases the tool and the selection.
    void setPlay(const PlayKey &play, int sequence);
    // Draws the sketch anew from the tables.
    void renderSketch();
    // The tab is left or entered: no tool stays down, no line stays half-drawn.
    void releaseTool();
    // Releases the selection and redraws (its marks go).
    void releaseSelection();
    // Every symbol palette back to its first entry (a new sequence is shown).
    void firstPalettes();

    // Commands of the menus.
    void undo();
    void redo();
    void showHistory();
    void selectAll();
    void flip(const QString &command);
    void deleteSelection();
    UndoMenuState menuState() const { return mEditor.menuState(); }
    // "&Save Selection As Formation..." is offered for more than one
    // selected player or ball.
    bool canSaveFormation() const;
    // The formation dialogs on the play folder; the window stores the play
    // first. True when a formation was stored (the catalogue is then stale).
    bool saveSelectionAsFormation(const QString &playFolder);
    void addFormation(const QString &playFolder);

    // How the dialogs run (tests answer them without a modal loop).
    void setTextDialogRunner(std::function<bool(TextPartDialog &)> runner) { mRunText = std::move(runner); }
    void setPropertyDialogRunner(std::function<bool(PropertyDialogBase &)> runner)
    {
        mRunProperty = std::move(runner);
    }
    void setSaveFormationRunner(std::function<bool(SaveFormationDialog &)> runner)
    {
        mRunSaveFormation = std::move(runner);
    }
    void setAddFormationRunner(std::function<bool(AddFormationDialog &)> runner)
    {
        mRunAddFormation = std::move(runner);
    }
    void setHistoryDialogRunner(std::function<bool(UndoHistoryDialog &)> runner) { mRunHistory = std::move(runner); }

    SketchEditor &editor() { return mEditor; }
    const DrawingPalettes &palettes() const { return mPalettes; }
    EditSurface *surface() const { return mSurface; }
    QToolButton *toolButton(Tool tool) const;
    QCheckBox *curvedLinesBox() const { return mCurved; }
    QCheckBox *snapBox() const { return mSnap; }
    QSpinBox *gridBox() const { return mGrid; }
    PaletteView *paletteView(int i) const { return mPaletteViews[i]; } // offence, defence, other
    QPushButton *deleteButton() const { return mDelete; }
    QPushButton *addFormationButton() const { return mAddFormation; }
    QCheckBox *previousPositionsBox() const { return mPrevPositions; }
    QCheckBox *previousLinesBox() const { return mPrevLines; }
    QTabWidget *panel() const { return mPanel; }

    // The "Field" tab: the field pictures offered, the one shown, its preview.
    const QList<int> &fieldPictures() const { return mFieldPictures; }
    int fieldIndex() const { return mFieldIndex; }
    void setFieldIndex(int index);
    SketchView *fieldPreview() const { return mFieldPreview; }
    QPushButton *fieldOkButton() const { return mFieldOk; }

signals:
    // The tables of the play changed: the play must be stored.
    void playModified();
    // The sketch picture was drawn anew.
    void sketchChanged();
    // The editor's undo state may have changed.
    void editStateChanged();
    // "Add Formation" was clicked.
    void addFormationRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPlayersPanel();
    QWidget *buildFieldPanel();
    void overlayBoxClicked();
    void loadFieldPictures();
    void syncFieldTab();
    void respond(const EditorResponse &r);
    void syncControls();
    void dropFromPalette(QPoint global, int graphicnr, const QString &type);
    // The right-click editing of one element through its property dialog.
    void editProperties(const PartRow &element);

    Tables &mTables;
    RenderState &mRender;
    SketchEditor mEditor;
    DrawingPalettes mPalettes;
    EditSurface *mSurface = nullptr;
    QTabWidget *mPanel = nullptr;
    QVBoxLayout *mSide = nullptr;
    QList<std::pair<Tool, QToolButton *>> mToolButtons;
    QCheckBox *mCurved = nullptr;
    QCheckBox *mSnap = nullptr;
    QSpinBox *mGrid = nullptr;
    PaletteView *mPaletteViews[3] = {};
    QPushButton *mDelete = nullptr;
    QPushButton *mAddFormation = nullptr;
    QCheckBox *mPrevPositions = nullptr;
    QCheckBox *mPrevLines = nullptr;
    QList<int> mFieldPictures;
    int mFieldIndex = 0;
    SketchView *mFieldPreview = nullptr;
    QPushButton *mFieldNav[4] = {};
    QCheckBox *mFieldX = nullptr;
    QCheckBox *mFieldY = nullptr;
    QPushButton *mFieldOk = nullptr;
    std::function<bool(TextPartDialog &)> mRunText;
    std::function<bool(UndoHistoryDialog &)> mRunHistory;
    std::function<bool(PropertyDialogBase &)> mRunProperty;
    std::function<bool(SaveFormationDialog &)> mRunSaveFormation;
    std::function<bool(AddFormationDialog &)> mRunAddFormation;
};

} // namespace pitchlore
