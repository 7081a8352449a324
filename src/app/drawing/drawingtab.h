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
class PaletteView;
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
    // Clears the element selection and redraws (after a settings dialog).
    void freeSelected();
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

    // How the dialogs run (tests answer them without a modal loop).
    void setTextDialogRunner(std::function<bool(TextPartDialog &)> runner) { mRunText = std::move(runner); }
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

signals:
    // The tables of the play changed: the play must be stored.
    void playModified();
    // The sketch picture was drawn anew.
    void sketchChanged();
    // The editor's undo state may have changed.
    void editStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPlayersPanel();
    void respond(const EditorResponse &r);
    void syncControls();
    void dropFromPalette(QPoint global, int graphicnr, const QString &type);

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
    std::function<bool(TextPartDialog &)> mRunText;
    std::function<bool(UndoHistoryDialog &)> mRunHistory;
};

} // namespace pitchlore
