#include "app/drawing/drawingtab.h"

#include "app/drawing/editsurface.h"
#include "app/common/messenger.h"
#include "app/drawing/paletteview.h"
#include "app/text/textpartdialog.h"
#include "app/drawing/undohistorydialog.h"
#include "store/settings.h"

#include <QApplication>
#include <QCheckBox>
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

struct ToolButtonInfo
{
    const char *caption;
    const char *tip;
};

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

} // namespace

DrawingTabPage::DrawingTabPage(Tables &tables, RenderState &render, QWidget *parent)
    : QWidget(parent), mTables(tables), mRender(render), mEditor(tables)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    mSurface = new EditSurface(tables, render, mEditor, this);
    mSurface->setResponseHandler([this](const EditorResponse &r) { respond(r); });
    layout->addWidget(mSurface, 0, Qt::AlignTop);

    mSide = new QVBoxLayout;
    mSide->setSpacing(4);
    mPanel = new QTabWidget(this);
    mPanel->addTab(buildPlayersPanel(), QStringLiteral("Players"));
    mSide->addWidget(mPanel);
    layout->addLayout(mSide, 1);

    // The tab sees its keys before its controls do (and before the browser
    // below it), wherever the focus is in the window.
    qApp->installEventFilter(this);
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
        connect(b, &QToolButton::clicked, this, [this, tool] { respond(mEditor.clickToolButton(tool)); });
        // Fast and back runs are kept for plays that hold such lines, not offered.
        if (tool == Tool::FastRun || tool == Tool::BackRun)
            b->hide();
        tools->addWidget(b, i / 6, i % 6);
        ++i;
        mToolButtons.append({tool, b});
    }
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
    mSnap->setChecked(mEditor.snap());
    mGrid->setValue(mEditor.grid());
    connect(mSnap, &QCheckBox::toggled, this, [this](bool on) { respond(mEditor.setSnap(on, mGrid->value())); });
    connect(mGrid, &QSpinBox::valueChanged, this,
            [this](int grid) { respond(mEditor.setSnap(mSnap->isChecked(), grid)); });
    options->addWidget(mSnap);
    options->addWidget(mGrid);
    options->addStretch(1);
    pl->addLayout(options);

    auto *symbols = new QGroupBox(QStringLiteral("Symbols"), page);
    auto *sl = new QGridLayout(symbols);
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

    auto *buttons = new QHBoxLayout;
    mDelete = new QPushButton(QStringLiteral("Delete"), page);
    mDelete->setToolTip(QStringLiteral("Delete the selected elements"));
    connect(mDelete, &QPushButton::clicked, this, &DrawingTabPage::deleteSelection);
    buttons->addWidget(mDelete);
    buttons->addStretch(1);
    pl->addLayout(buttons);
    pl->addStretch(1);
    return page;
}

void DrawingTabPage::addSideWidget(QWidget *widget)
{
    mSide->addWidget(widget);
}

QToolButton *DrawingTabPage::toolButton(Tool tool) const
{
    for (const auto &[t, b] : mToolButtons)
        if (t == tool)
            return b;
    return nullptr;
}

void DrawingTabPage::loadSettings()
{
    mPalettes.setup(mTables.GraphDataSet, mTables.ParamDataSet);
    for (PaletteView *view : mPaletteViews)
        view->refresh();
    const ParamValue snap = ReadParam(mTables.ParamDataSet, keys::Snap);
    const QSignalBlocker blockSnap(mSnap);
    const QSignalBlocker blockGrid(mGrid);
    mSnap->setChecked(snap.flag);
    mGrid->setValue(snap.number >= 5 ? snap.number : 20);
    mEditor.setSnap(mSnap->isChecked(), mGrid->value());
}

void DrawingTabPage::setPlay(const PlayKey &play, int sequence)
{
    const PlayKey &shown = mEditor.play();
    if (shown.Playtype != play.Playtype || shown.Category != play.Category || shown.Drillname != play.Drillname
        || mEditor.sequence() != sequence)
        respond(mEditor.setPlay(play, sequence));
    mSurface->renderSketch();
}

void DrawingTabPage::renderSketch()
{
    mSurface->renderSketch();
}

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

void DrawingTabPage::freeSelected()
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

void DrawingTabPage::dropFromPalette(QPoint global, int graphicnr, const QString &type)
{
    const QPoint at = mSurface->mapFromGlobal(global);
    // Released anywhere but on the sketch: the symbol is put back.
    if (!mSurface->rect().contains(at))
        return;
    respond(mEditor.dropSymbol(at, graphicnr, type));
}

bool DrawingTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible() || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != window())
        return QWidget::eventFilter(watched, event);
    static const std::pair<int, EditorKey> keys[] = {{Qt::Key_Delete, EditorKey::Delete},
                                                      {Qt::Key_Left, EditorKey::Left},
                                                      {Qt::Key_Right, EditorKey::Right},
                                                      {Qt::Key_Up, EditorKey::Up},
                                                      {Qt::Key_Down, EditorKey::Down}};
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QWidget::eventFilter(watched, event);
    for (const auto &[qtKey, editorKey] : keys) {
        if (key->key() != qtKey)
            continue;
        // An arrow without a selection is left to the control with the
        // focus; Delete always acts as the "Delete" button.
        const EditorResponse r = mEditor.keyPress(editorKey);
        respond(r);
        return r.consumed;
    }
    return QWidget::eventFilter(watched, event);
}

void DrawingTabPage::respond(const EditorResponse &r)
{
    if (r.sketchChanged) {
        mSurface->renderSketch();
        emit sketchChanged();
    } else {
        mSurface->update();
    }
    if (r.paletteAdvance != PaletteAdvance::None) {
        mPalettes.advance(r.paletteAdvance);
        mPaletteViews[r.paletteAdvance == PaletteAdvance::Offense ? 0 : 1]->refresh();
    }
    syncControls();
    if (r.playChanged)
        emit playModified();
    emit editStateChanged();
    if (r.message)
        showMessage(this, QMessageBox::Information, r.message->text);
    if (r.textRequest) {
        const QPoint at = *r.textRequest;
        TextPartDialog dialog(SketchEditor::textDialogDefaults(), this);
        const bool confirmed = mRunText ? mRunText(dialog) : dialog.exec() == QDialog::Accepted;
        respond(mEditor.finishText(at, confirmed ? std::optional<PartRow>(dialog.result()) : std::nullopt));
    }
}

void DrawingTabPage::syncControls()
{
    const std::optional<Tool> down = mEditor.downButton();
    for (const auto &[tool, b] : mToolButtons)
        b->setChecked(tool == down);
    const QSignalBlocker block(mCurved);
    mCurved->setChecked(mEditor.curvedLines());
    mCurved->setEnabled(mEditor.curvedLinesEnabled());
}

} // namespace pitchlore
