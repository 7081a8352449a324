/*
 * Turns input on the drawing tab into SketchEditor calls and the editor's answers into visible
 * effects. Tool buttons, palettes, keys and menu commands call mEditor and hand the EditorResponse
 * to respond(), which redraws, updates the controls, emits the signals and may open a dialog. The
 * dialog's outcome goes back to the editor and its answer passes through respond() again. Mouse
 * input arrives the same way, with EditSurface calling respond() as its handler. The constructor
 * works with start values, which loadSettings() replaces from the tables.
 */
#include "app/drawing/drawingtab.h"

#include "app/drawing/editsurface.h"
#include "app/drawing/formationdialogs.h"
#include "app/common/sketchimage.h"
#include "app/common/sketchview.h"
#include "render/sketch.h"
#include "app/common/messenger.h"
#include "app/drawing/paletteview.h"
#include "app/text/textpartdialog.h"
#include "app/dialogs/linedialog.h"
#include "app/dialogs/playerdialog.h"
#include "app/dialogs/shapedialog.h"
#include "app/drawing/undohistorydialog.h"
#include "store/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// Sets both the size of the preview widget and the scale of the picture drawn into it, so the two
// stay matched.
constexpr double kFieldPreviewScale = 0.5;

struct ToolButtonInfo
{
    const char *caption;
    const char *tip;
};

// The switch has no default, so a compiler can warn when a new Tool lacks a case; such a tool
// would get an empty caption and tip.
ToolButtonInfo buttonInfo(Tool tool)
{
    switch (tool) {
    case Tool::Run: return {"Run", "Run line"};
    case Tool::Pass: return {"Pass", "Pass line"};
    case Tool::Dribble: return {"Dribble", "Dribble line"};
    case Tool::Screen: return {"Screen", "Screen line"};
    case Tool::Shot: return {"Shot", "Shot line"};
    case Tool::Text: return {"Text", "Text"};
    case Tool::Ellipse: return {"Ellipse", "Ellipse"};
    case Tool::Polygon: return {"Polygon", "Polygon"};
    case Tool::FastRun: return {"Fast", "Fast run line"};
    case Tool::BackRun: return {"Back", "Back run line"};
    }
    return {"", ""};
}

// Controls whose keys edit their own content.
bool editsText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

} // namespace

// The surface has to exist before the panels, because buildPlayersPanel() already calls
// setOverlays() on it. The event filter goes in last, when the controls it can lead to are built.
DrawingTabPage::DrawingTabPage(Tables &tables, RenderState &render, QWidget *parent)
    : QWidget(parent), mTables(tables), mRender(render), mEditor(tables)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    mSurface = new EditSurface(tables, render, mEditor, this);
    mSurface->setResponseHandler([this](const EditorResponse &r) { respond(r); });
    // The sketch takes what a larger window gives (as far as its shape
    // allows), the panel the rest.
    layout->addWidget(mSurface, 100);

    mSide = new QVBoxLayout;
    mSide->setSpacing(4);
    mPanel = new QTabWidget(this);
    mPanel->addTab(buildPlayersPanel(), QStringLiteral("Players"));
    mPanel->addTab(buildFieldPanel(), QStringLiteral("Field"));
    mSide->addWidget(mPanel);
    layout->addLayout(mSide, 1);

    // The tab sees its keys before its controls do (and before the browser
    // below it), wherever the focus is in the window.
    qApp->installEventFilter(this);
    // Gives the fresh controls the editor's starting state: which tool is down, and whether curved
    // lines are on and can be switched.
    syncControls();
}

DrawingTabPage::~DrawingTabPage() = default;

QWidget *DrawingTabPage::buildPlayersPanel()
{
    auto *page = new QWidget(mPanel);
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(6, 6, 6, 6);
    pl->setSpacing(6);

    auto *tools = new QGridLayout;
    tools->setSpacing(2);
    // Two rows in the editor's order of the tools.
    int i = 0;
    for (const Tool tool : allTools()) {
        auto *b = new QToolButton(page);
        const ToolButtonInfo info = buttonInfo(tool);
        b->setText(QString::fromLatin1(info.caption));
        b->setToolTip(QString::fromLatin1(info.tip));
        b->setCheckable(true);
        b->setFixedWidth(58);
        b->setObjectName(toolCode(tool));
        // Uses clicked, which setChecked() does not emit, so syncControls() can correct the
        // buttons without pressing a tool. A click toggles the button by itself first; the
        // respond() that follows puts it where the editor wants it.
        connect(b, &QToolButton::clicked, this, [this, tool] { respond(mEditor.clickToolButton(tool)); });
        // Fast and back runs are kept for plays that hold such lines, not offered.
        if (tool == Tool::FastRun || tool == Tool::BackRun)
            b->hide();
        // Six to a row: i = 5 lands in row 0, column 5 and i = 6 in row 1, column 0. Hidden tools
        // count too, so they keep their place in the numbering.
        tools->addWidget(b, i / 6, i % 6);
        ++i;
        mToolButtons.append({tool, b});
    }
    // The empty column after the six takes the spare width and keeps the buttons together at the
    // left.
    tools->setColumnStretch(6, 1);
    pl->addLayout(tools);

    auto *options = new QHBoxLayout;
    mCurved = new QCheckBox(QStringLiteral("Curved lines"), page);
    connect(mCurved, &QCheckBox::toggled, this, [this](bool on) { respond(mEditor.setCurvedLines(on)); });
    options->addWidget(mCurved);
    options->addSpacing(12);
    mSnap = new QCheckBox(QStringLiteral("Snap"), page);
    mGrid = new QSpinBox(page);
    mGrid->setRange(5, 100);
    mGrid->setSingleStep(5);
    // Set before the signals are connected, so the editor's own values are not sent back to it as
    // a change.
    mSnap->setChecked(mEditor.snap());
    mGrid->setValue(mEditor.grid());
    connect(mSnap, &QCheckBox::toggled, this, [this](bool on) { respond(mEditor.setSnap(on, mGrid->value())); });
    // The editor takes the switch and the grid size together, so each control's handler also reads
    // the other one.
    connect(mGrid, &QSpinBox::valueChanged, this,
            [this](int grid) { respond(mEditor.setSnap(mSnap->isChecked(), grid)); });
    options->addWidget(mSnap);
    options->addWidget(mGrid);
    options->addStretch(1);
    pl->addLayout(options);

    auto *symbols = new QGroupBox(QStringLiteral("Symbols"), page);
    auto *sl = new QGridLayout(symbols);
    // This order fixes the indexes of mPaletteViews: respond() refreshes view 0 after an offense
    // advance and view 1 otherwise.
    SymbolPalette *palettes[] = {&mPalettes.offense, &mPalettes.defense, &mPalettes.other};
    const char *captions[] = {"Offense", "Defense", "Other"};
    for (int i = 0; i < 3; ++i) {
        auto *view = new PaletteView(*palettes[i], mTables.GraphDataSet, symbols);
        view->setDragStarted([this] { respond(mEditor.startPaletteDrag()); });
        view->setDropped([this](QPoint global, int graphicnr, const QString &type) {
            dropFromPalette(global, graphicnr, type);
        });
        auto *label = new QLabel(QString::fromLatin1(captions[i]), symbols);
        sl->addWidget(label, 0, i, Qt::AlignHCenter);
        sl->addWidget(view, 1, i, Qt::AlignHCenter);
        mPaletteViews[i] = view;
    }
    pl->addWidget(symbols);

    auto *previous = new QHBoxLayout;
    mPrevPositions = new QCheckBox(QStringLiteral("Previous positions"), page);
    mPrevPositions->setChecked(true);
    mPrevLines = new QCheckBox(QStringLiteral("Previous lines"), page);
    for (QCheckBox *box : {mPrevPositions, mPrevLines}) {
        // Only a user's click reaches overlayBoxClicked(). When loadSettings() sets the boxes,
        // clicked stays silent and the settings just read are not written back.
        connect(box, &QCheckBox::clicked, this, &DrawingTabPage::overlayBoxClicked);
        previous->addWidget(box);
    }
    previous->addStretch(1);
    pl->addLayout(previous);
    mSurface->setOverlays(mPrevPositions->isChecked(), mPrevLines->isChecked());

    auto *buttons = new QHBoxLayout;
    mDelete = new QPushButton(QStringLiteral("Delete"), page);
    mDelete->setToolTip(QStringLiteral("Delete the selected elements"));
    connect(mDelete, &QPushButton::clicked, this, &DrawingTabPage::deleteSelection);
    buttons->addWidget(mDelete);
    mAddFormation = new QPushButton(QStringLiteral("Add Formation"), page);
    connect(mAddFormation, &QPushButton::clicked, this, &DrawingTabPage::addFormationRequested);
    buttons->addWidget(mAddFormation);
    buttons->addStretch(1);
    pl->addLayout(buttons);
    pl->addStretch(1);
    return page;
}

QWidget *DrawingTabPage::buildFieldPanel()
{
    auto *page = new QWidget(mPanel);
    auto *fl = new QVBoxLayout(page);
    fl->setContentsMargins(6, 6, 6, 6);
    mFieldPreview = new SketchView(sketchImageSize(kFieldPreviewScale), page);
    fl->addWidget(mFieldPreview, 0, Qt::AlignHCenter);
    auto *nav = new QHBoxLayout;
    static const char *const captions[] = {"|<", "<", ">", ">|"};
    static const char *const tips[] = {"First field", "Previous field", "Next field", "Last field"};
    for (int i = 0; i < 4; ++i) {
        mFieldNav[i] = new QPushButton(QString::fromLatin1(captions[i]), page);
        mFieldNav[i]->setToolTip(QString::fromLatin1(tips[i]));
        mFieldNav[i]->setFixedWidth(36);
        nav->addWidget(mFieldNav[i]);
    }
    connect(mFieldNav[0], &QPushButton::clicked, this, [this] { setFieldIndex(0); });
    // The steps may pass an index outside the list, such as -1; setFieldIndex() brings it back
    // into range.
    connect(mFieldNav[1], &QPushButton::clicked, this, [this] { setFieldIndex(mFieldIndex - 1); });
    connect(mFieldNav[2], &QPushButton::clicked, this, [this] { setFieldIndex(mFieldIndex + 1); });
    connect(mFieldNav[3], &QPushButton::clicked, this, [this] { setFieldIndex(int(mFieldPictures.size()) - 1); });
    nav->addStretch(1);
    mFieldOk = new QPushButton(QStringLiteral("OK"), page);
    // Browsing only changes the preview; the drawing gets the field here. The lambda reads mFieldX
    // and mFieldY, which are created further down, and can do so because it runs only on a click.
    connect(mFieldOk, &QPushButton::clicked, this, [this] {
        if (mFieldPictures.isEmpty())
            return;
        respond(mEditor.chooseField(mFieldPictures.at(mFieldIndex), mFieldX->isChecked(), mFieldY->isChecked()));
    });
    nav->addWidget(mFieldOk);
    fl->addLayout(nav);
    // Kept for plays that carry them; the field renderer does not use them.
    mFieldX = new QCheckBox(QStringLiteral("X"), page);
    mFieldY = new QCheckBox(QStringLiteral("Y"), page);
    for (QCheckBox *box : {mFieldX, mFieldY}) {
        box->hide();
        connect(box, &QCheckBox::clicked, this,
                [this] { respond(mEditor.setFieldOptions(mFieldX->isChecked(), mFieldY->isChecked())); });
    }
    fl->addStretch(1);
    // Has to follow the creation of the preview and the four buttons, since it ends in
    // setFieldIndex(), which uses them.
    loadFieldPictures();
    return page;
}

// Rebuilds the list of graphic numbers the navigator steps through. It runs once during
// construction and again from loadSettings(), when the symbol table may hold other rows. The
// fallback fills in 0 to 13, so the list is never empty afterwards.
void DrawingTabPage::loadFieldPictures()
{
    mFieldPictures.clear();
    for (const GraphRow &row : mTables.GraphDataSet)
        if (row.Type == QLatin1String("Court"))
            mFieldPictures.append(row.Graphicnr);
    // Without field bitmaps in the symbol table the field templates still exist.
    if (mFieldPictures.isEmpty())
        for (int f = 0; f <= 13; ++f)
            mFieldPictures.append(f);
    // Keeps the position where it can and redraws the preview. With index 10 and a new list of
    // three pictures, the clamp moves it to 2.
    setFieldIndex(mFieldIndex);
}

// Needs a filled mFieldPictures, because std::clamp is undefined when the upper bound is below the
// lower one; loadFieldPictures() sees to that. With the 14 fallback fields, index 14 becomes 13
// and the two forward buttons go grey.
void DrawingTabPage::setFieldIndex(int index)
{
    mFieldIndex = std::clamp(index, 0, int(mFieldPictures.size()) - 1);
    const bool atFirst = mFieldIndex <= 0;
    const bool atLast = mFieldIndex >= mFieldPictures.size() - 1;
    mFieldNav[0]->setEnabled(!atFirst);
    mFieldNav[1]->setEnabled(!atFirst);
    mFieldNav[2]->setEnabled(!atLast);
    mFieldNav[3]->setEnabled(!atLast);
    mFieldPreview->setImage(pitchlore::fieldPreview(mRender, mFieldPictures.value(mFieldIndex), kFieldPreviewScale));
}

void DrawingTabPage::syncFieldTab()
{
    // The navigator starts on the field of the drawing shown.
    const std::optional<PartRow> field = mEditor.field();
    if (!field)
        return;
    // The navigator works with list positions, the drawing with graphic numbers. A number that is
    // not in the list gives -1, and the navigator stays where it was. An unchanged position skips
    // drawing the preview again.
    const qsizetype i = mFieldPictures.indexOf(field->Graphicnr);
    if (i >= 0 && i != mFieldIndex)
        setFieldIndex(int(i));
    const QSignalBlocker bx(mFieldX);
    const QSignalBlocker by(mFieldY);
    mFieldX->setChecked(field->x2 == 1);
    mFieldY->setChecked(field->y2 == 1);
}

// Must be reached through a box's signal: sender() tells which of the two settings to store. In a
// direct call sender() is null, and the choice would fall to "Previous lines".
void DrawingTabPage::overlayBoxClicked()
{
    // This only stores the flags; they show in the next picture rendered.
    mSurface->setOverlays(mPrevPositions->isChecked(), mPrevLines->isChecked());
    respond(mEditor.freeselected());
    const bool positions = sender() == mPrevPositions;
    QCheckBox *box = positions ? mPrevPositions : mPrevLines;
    const SettingKey key = positions ? keys::Prevpos : keys::Prevline;
    // One parameter holds a text, a flag and a number. The old text and number are read first and
    // written back, so only the flag changes.
    const ParamValue old = ReadParam(mTables.ParamDataSet, key);
    WriteParam(mTables.ParamDataSet, key, old.text, box->isChecked(), old.number);
}

void DrawingTabPage::addSideWidget(QWidget *widget)
{
    mSide->addWidget(widget);
}

// Hidden tools have a button here as well; null comes back only for a tool that allTools() does
// not list.
QToolButton *DrawingTabPage::toolButton(Tool tool) const
{
    for (const auto &[t, b] : mToolButtons)
        if (t == tool)
            return b;
    return nullptr;
}

// Has to run after the tables are filled. The palettes are set up before their views refresh, so
// the views draw the new entries.
void DrawingTabPage::loadSettings()
{
    mPalettes.setup(mTables.GraphDataSet, mTables.ParamDataSet);
    loadFieldPictures();
    mPrevPositions->setChecked(ReadParam(mTables.ParamDataSet, keys::Prevpos).flag);
    mPrevLines->setChecked(ReadParam(mTables.ParamDataSet, keys::Prevline).flag);
    mSurface->setOverlays(mPrevPositions->isChecked(), mPrevLines->isChecked());
    for (PaletteView *view : mPaletteViews)
        view->refresh();
    const ParamValue snap = ReadParam(mTables.ParamDataSet, keys::Snap);
    // Both boxes are connected to the editor. Without the blockers the first change would send the
    // new flag with the old grid and go through respond(); the single setSnap() call below passes
    // both values at once.
    const QSignalBlocker blockSnap(mSnap);
    const QSignalBlocker blockGrid(mGrid);
    mSnap->setChecked(snap.flag);
    // A number below 5 counts as not set: 0 gives 20, where the spin box alone would make it 5.
    // Numbers above 100 are cut to 100 by the box's range, which is why the editor is given the
    // box's value and not the stored one.
    mGrid->setValue(snap.number >= 5 ? snap.number : 20);
    mEditor.setSnap(mSnap->isChecked(), mGrid->value());
}

void DrawingTabPage::setPlay(const PlayKey &play, int sequence)
{
    // Any other drawing shown (also the same sequence number after a
    // deletion) puts the tools and the selection away first.
    if (!mEditor.shows(play, sequence))
        respond(mEditor.setPlay(play, sequence));
    // Done even when the editor already shows this play and sequence, so changes made to the
    // tables elsewhere appear.
    mSurface->renderSketch();
    syncFieldTab();
}

void DrawingTabPage::renderSketch()
{
    mSurface->renderSketch();
}

// Resetting the palettes does not repaint anything here, so the views are refreshed in a second
// step.
void DrawingTabPage::firstPalettes()
{
    for (SymbolPalette *p : {&mPalettes.offense, &mPalettes.defense, &mPalettes.other})
        p->first();
    for (PaletteView *view : mPaletteViews)
        view->refresh();
}

void DrawingTabPage::releaseTool()
{
    respond(mEditor.releaseTool());
}

void DrawingTabPage::releaseSelection()
{
    respond(mEditor.freeselected());
}

void DrawingTabPage::undo()
{
    respond(mEditor.undo());
}

void DrawingTabPage::redo()
{
    respond(mEditor.redo());
}

void DrawingTabPage::showHistory()
{
    // The dialog works on the play and sequence shown when it opened.
    UndoHistoryDialog dialog(mEditor.history(QDateTime::currentDateTime()), this);
    // Cancelling still goes to the editor, as a release of the selection, so both outcomes end in
    // respond().
    const bool confirmed = mRunHistory ? mRunHistory(dialog) : dialog.exec() == QDialog::Accepted;
    respond(confirmed ? mEditor.applyHistory(dialog.history()) : mEditor.freeselected());
}

void DrawingTabPage::selectAll()
{
    respond(mEditor.selectAll());
}

void DrawingTabPage::flip(const QString &command)
{
    respond(mEditor.flipIt(command));
}

void DrawingTabPage::deleteSelection()
{
    respond(mEditor.deleteSelection());
}

// The release point comes in screen coordinates. It is mapped to the surface for the hit test, and
// only then to the sketch coordinates the editor works in.
void DrawingTabPage::dropFromPalette(QPoint global, int graphicnr, const QString &type)
{
    const QPoint at = mSurface->mapFromGlobal(global);
    // Released anywhere but on the sketch: the symbol is put back.
    if (!mSurface->pictureRect().contains(at))
        return;
    respond(mEditor.dropSymbol(mSurface->toClassic(at), graphicnr, type));
}

// Sees the events of the whole application, so the first test narrows them to key presses for
// widgets in this window while the tab is visible. Returning true ends the event here; anything
// else goes on to its receiver.
bool DrawingTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible() || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != window())
        return QWidget::eventFilter(watched, event);
    static const std::pair<int, EditorKey> keys[] = {{Qt::Key_Delete, EditorKey::Delete},
                                                      {Qt::Key_Left, EditorKey::Left},
                                                      {Qt::Key_Right, EditorKey::Right},
                                                      {Qt::Key_Up, EditorKey::Up},
                                                      {Qt::Key_Down, EditorKey::Down},
                                                      {Qt::Key_Escape, EditorKey::Escape}};
    const auto *key = static_cast<QKeyEvent *>(event);
    // Combinations with Ctrl or Alt are left to shortcuts and controls. Shift is not tested, so
    // Shift with an arrow still reaches the editor.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QWidget::eventFilter(watched, event);
    // Keys typed into a field belong to that field: Delete in the sequence
    // box must never wipe the sketch.
    if (editsText(QApplication::focusWidget()))
        return QWidget::eventFilter(watched, event);
    for (const auto &[qtKey, editorKey] : keys) {
        if (key->key() != qtKey)
            continue;
        // An arrow without a selection is left to the control with the
        // focus; Delete always acts as the "Delete" button.
        const EditorResponse r = mEditor.keyPress(editorKey);
        respond(r);
        // A key the editor did not use travels on to the control it was sent to.
        return r.consumed;
    }
    return QWidget::eventFilter(watched, event);
}

// Carries out one editor answer. The order matters: picture, controls and signals are finished
// before a message or dialog opens, because those run their own event loop and the window behind
// them is painted and used by listeners meanwhile. The dialog branches call respond() again with
// the editor's next answer, so this method is re-entered.
void DrawingTabPage::respond(const EditorResponse &r)
{
    if (r.sketchChanged) {
        mSurface->renderSketch();
        emit sketchChanged();
    } else {
        // Feedback such as a selection mark can change while the sketch does not; a repaint is
        // enough and the rendered picture is kept.
        mSurface->update();
    }
    if (r.paletteAdvance != PaletteAdvance::None) {
        mPalettes.advance(r.paletteAdvance);
        mPaletteViews[r.paletteAdvance == PaletteAdvance::Offense ? 0 : 1]->refresh();
    }
    syncControls();
    // The field can only differ when the sketch changed, so the navigator is left alone otherwise
    // and the user's browsing is not undone.
    if (r.sketchChanged)
        syncFieldTab();
    if (r.playChanged)
        emit playModified();
    // Sent after every answer, even one that changed nothing, so listeners must cope with repeated
    // calls.
    emit editStateChanged();
    if (r.message)
        showMessage(this, QMessageBox::Information, r.message->text);
    if (r.propertyRequest)
        editProperties(*r.propertyRequest);
    if (r.textRequest) {
        const QPoint at = *r.textRequest;
        const PartRow defaults = SketchEditor::textDialogDefaults();
        TextPartDialog dialog(defaults, ColourPalette(ColourPalette::paletteList(mRender, mTables.PartsDataSet, defaults)),
                              mTables.ParamDataSet, this);
        const bool confirmed = mRunText ? mRunText(dialog) : dialog.exec() == QDialog::Accepted;
        // The editor is told about a cancelled dialog too, with an empty optional, so it can end
        // the text it was waiting for.
        respond(mEditor.finishText(at, confirmed ? std::optional<PartRow>(dialog.result()) : std::nullopt));
    }
}

// Runs one property edit from start to end: the editor prepares a PropertyEdit, the dialog changes
// its own row, and finishPropertyEdit() gets the same PropertyEdit back with the result. The table
// is not written here directly.
void DrawingTabPage::editProperties(const PartRow &element)
{
    // No value means there is nothing to edit for this element, and no dialog opens.
    const std::optional<PropertyEdit> edit = mEditor.beginPropertyEdit(element, mRender);
    if (!edit)
        return;
    mSurface->renderSketch(); // the released selection goes, the element's marks show
    const ColourPalette palette(ColourPalette::paletteList(mRender, mTables.PartsDataSet, edit->edited));
    // Held through the base class, so running the dialog and reading edited() are the same for all
    // four kinds.
    std::unique_ptr<PropertyDialogBase> dialog;
    switch (edit->dialog) {
    case PropertyDialog::Player:
        dialog = std::make_unique<PlayerDialog>(edit->edited, palette, mRender, this);
        break;
    case PropertyDialog::Line:
        dialog = std::make_unique<LineDialog>(edit->edited, palette, mRender, this);
        break;
    case PropertyDialog::Shape:
        dialog = std::make_unique<ShapeDialog>(edit->edited, palette, mRender, this);
        break;
    case PropertyDialog::Text:
        dialog = std::make_unique<TextPartDialog>(edit->edited, palette, mTables.ParamDataSet, this);
        break;
    case PropertyDialog::None:
        return;
    }
    const bool confirmed = mRunProperty ? mRunProperty(*dialog) : dialog->exec() == QDialog::Accepted;
    // The row is read while the dialog still exists. After a cancel the editor gets nullopt
    // instead, and respond() clears up the display in both cases.
    respond(mEditor.finishPropertyEdit(*edit, confirmed ? std::optional<PartRow>(dialog->edited()) : std::nullopt));
}

// A formation needs at least two selected players: one gives false, two give true.
bool DrawingTabPage::canSaveFormation() const
{
    return CountSelected(mTables.PartsDataSet, mEditor.drawing(), SelectionKind::Players) > 1;
}

// Returns true only if something was stored under a name. The condition is checked here again, so
// a caller need not ask canSaveFormation() first.
bool DrawingTabPage::saveSelectionAsFormation(const QString &playFolder)
{
    if (!canSaveFormation())
        return false;
    const int drawing = mEditor.drawing();
    // The callback captures the drawing number and folder by reference. That holds because the
    // dialog is local and gone before they are.
    SaveFormationDialog dialog(mTables, mRender, drawing, [&](const PlayKey &key) {
        return saveFormation(mTables, drawing, key, playFolder);
    }, this);
    const bool saved = mRunSaveFormation ? mRunSaveFormation(dialog) : dialog.exec() == QDialog::Accepted;
    return saved && !dialog.savedKey().Drillname.isEmpty();
}

// The selection is released before the dialog opens, and stays released when the user cancels. The
// callback reads a chosen play into the dialog's own tables; the drawing shown changes only after
// confirmation, through mEditor.addFormation().
void DrawingTabPage::addFormation(const QString &playFolder)
{
    respond(mEditor.freeselected());
    AddFormationDialog dialog(mTables.PlayDataSet, mRender, [&](Tables &formation, const PlayKey &key) {
        return loadFormation(formation, key, playFolder);
    }, this);
    const bool confirmed = mRunAddFormation ? mRunAddFormation(dialog) : dialog.exec() == QDialog::Accepted;
    if (confirmed)
        respond(mEditor.addFormation(dialog.formation()));
}

// Copies the editor's state into the controls, never the other way round, and runs after each
// answer.
void DrawingTabPage::syncControls()
{
    const std::optional<Tool> down = mEditor.downButton();
    // With no tool down the optional is empty and compares unequal to each tool, so all the
    // buttons come up.
    for (const auto &[tool, b] : mToolButtons)
        b->setChecked(tool == down);
    // The box reports through toggled, which setChecked() also emits. Unblocked, that would call
    // the editor and respond() again from within respond().
    const QSignalBlocker block(mCurved);
    mCurved->setChecked(mEditor.curvedLines());
    mCurved->setEnabled(mEditor.curvedLinesEnabled());
}

} // namespace pitchlore
