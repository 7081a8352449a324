/*
 * Builds the main window and ties the play browser, the drawing and text editors, the play list,
 * printing, export and settings to one session and one set of tables. A choice in the browser runs
 * down a chain from typebox through categorybox, namebox and sequencebox to seqtext and showplay.
 * Typed text stays in the editor until Updatetext copies it into the sequence's row, so commands
 * that store, print or move on call that first. The plays and settings are loaded by startUp once
 * the window is shown; until it sets mReady, Updatetext does nothing and given files are only
 * queued.
 */
#include "app/window/mainwindow.h"

#include "app/mail/sendmailwizard.h"
#include "app/print/classicprintdialog.h"
#include "app/print/printdialog.h"
#include "export/reportplays.h"

#include "app/window/aboutbox.h"
#include "app/animation/animationwindow.h"
#include "app/browser/addplaydialog.h"
#include "app/browser/backupdialog.h"
#include "app/browser/conflictdialog.h"
#include "app/browser/copyplaydialog.h"
#include "app/browser/playinfodialog.h"
#include "app/common/dialogfont.h"
#include "app/drawing/drawingtab.h"
#include "app/drawing/editsurface.h"
#include "app/export/exportdialog.h"
#include "app/export/htmlexporttab.h"
#include "app/export/pdfexporttab.h"
#include "app/export/flashexporttab.h"
#include "app/export/gifexporttab.h"
#include "app/export/videoexporttab.h"
#include "app/export/picturecommands.h"
#include "app/window/fileopening.h"
#include "app/options/defaultcoloursdialog.h"
#include "app/options/fieldcolourdialog.h"
#include "app/options/fieldsetdialog.h"
#include "app/options/preferencesdialog.h"
#include "app/options/symbolsdialog.h"
#include "app/window/help.h"
#include "render/field.h"
#include "store/fieldsets.h"
#include "store/identity.h"
#include "app/common/messenger.h"
#include "app/window/noticewindows.h"
#include "app/text/sequencetexteditor.h"
#include "app/common/sketchimage.h"
#include "render/sketch.h"
#include "app/common/sketchview.h"
#include "render/appearance.h"
#include "render/palettegraphics.h"
#include "editor/sequences.h"
#include "store/browse.h"
#include "playlist/playlistmodel.h"
#include "app/playlist/playlistcommands.h"
#include "app/playlist/playlistpage.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 538;
// The sketch beside the text editor is drawn at three quarters of the scale its view asks for: a
// view scale of 2 becomes 1.5.
constexpr double kTextSketchScale = 0.75;

// Waits in a nested event loop, so windows go on painting and timers go on firing. Other code of
// the window can therefore run during the wait. Zero or a negative time returns at once, which
// startUp relies on when the splash has already been up long enough.
void pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QWidget *page(QWidget *parent)
{
    auto *w = new QWidget(parent);
    return w;
}

} // namespace

// Makes the widgets, dialogs and menus only. The settings and the catalogue are read later, in
// startUp, so nothing here may count on a play being present.
MainWindow::MainWindow(StartOptions options, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
    , mOptions(std::move(options))
    , mSession(mTables)
{
    // The session reports through this callback instead of showing boxes itself; every notice that
    // is not critical is shown as information.
    mSession.setNotify([this](PlaySession::Notice notice, const QString &text) {
        message(notice == PlaySession::Notice::Critical ? QMessageBox::Critical : QMessageBox::Information, text);
    });
    setWindowTitle(QStringLiteral("Soccer Pitchlore"));
    // Dialogs and notices live for the whole run and keep their state.
    mCopyPlay = new CopyPlayDialog(mTables, this);
    mConflict = new ConflictDialog(mTables, this);
    mPlayInfo = new PlayInfoDialog(mTables, this);
    mBackup = new BackupDialog(mTables, this);
    mPrint = new PrintDialog(mTables.ParamDataSet, this);
    mClassicPrint = new ClassicPrintDialog(mTables.ParamDataSet, this);
    // The order of the steps matters from here on: buildMenus hands the dialogs made above to the
    // command objects, and connects its actions to the drawing tab, the text editor and the play
    // list that buildTabs makes.
    buildTabs();
    buildMenus();

    mAddPlay = new AddPlayDialog(mTables, mRenderState, this);
    // While no catalogue is open there is no folder to look in, so the answer is that the file
    // does not exist.
    mAddPlay->setFileExists([this](const PlayKey &key) {
        return mSession.isOpen() && QFile::exists(mSession.database()->playFilePath(key));
    });
    mAbout = new AboutBox(this);
    mTimedNotice = new TimedNotice(this);
    mLinesNotice = new LinesNotice(this);

    adaptDialogFont(this);
    // The tab signal was connected only after the pages had been added, so no tab change has set
    // the menus yet; this call gives them their first state.
    applyTabRules();
    // Opens at the classic size.
    resize(minimumSizeHint());
    // Centres the window on the part of the screen that panels leave free. For an area of 1920 by
    // 1080 at the origin and a window of 800 by 600, the centre is (959, 539) and the corner lands
    // at (559, 239). Without a primary screen the position is left to the desktop.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize hint = size();
        move(screen->availableGeometry().center() - QPoint(hint.width() / 2, hint.height() / 2));
    }
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------------------
// Layout

void MainWindow::buildTabs()
{
    auto *central = new QWidget(this);
    // The classic size is the smallest; a larger or maximised window gives
    // the sketches room to grow.
    central->setMinimumSize(kClientWidth, kClientHeight);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    mTabs = new QTabWidget(central);
    mTabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    mTabs->setDocumentMode(false);

    // Overview: the sketch and the text, read only.
    QWidget *overview = page(mTabs);
    auto *ol = new QHBoxLayout(overview);
    ol->setContentsMargins(2, 2, 2, 2);
    mOverviewSketch = new SketchView(sketchImageSize(1.0), overview, true);
    // The text editor owns the overview's read-only twin of its text.
    mTextEditor = new SequenceTextEditor;
    // The text editor is made before its own page because the overview needs its read-only twin.
    // It has no parent until setParent(text) further down.
    mEditor = mTextEditor->editor();
    mOverviewText = mTextEditor->overview();
    mOverviewText->setParent(overview);
    mOverviewText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The sketch is offered 100 parts of the spare width and the stretch at the end 1 part, so
    // practically all of it goes to the sketch while the text keeps its fixed width.
    ol->addWidget(mOverviewSketch, 100);
    // The text keeps its width (it wraps as on paper) and grows in height.
    mOverviewText->setMaximumHeight(QWIDGETSIZE_MAX);
    mOverviewText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ol->addWidget(mOverviewText, 0, Qt::AlignTop);
    ol->addStretch(1);
    mOverviewText->show(); // reparenting hides a widget
    mTabs->addTab(overview, QStringLiteral("Overview"));

    // Edit Drawing: the sketch at full size.
    QWidget *drawing = page(mTabs);
    auto *dl = new QHBoxLayout(drawing);
    dl->setContentsMargins(2, 2, 2, 2);
    mDrawingTab = new DrawingTabPage(mTables, mRenderState, drawing);
    dl->addWidget(mDrawingTab);
    auto *sequenceBox = new QGroupBox(QStringLiteral("Sequence"), drawing);
    auto *sl = new QVBoxLayout(sequenceBox);
    mDrawingAnimationOnly = new QCheckBox(QStringLiteral("Animation only"), sequenceBox);
    sl->addWidget(mDrawingAnimationOnly);
    // Index 0 of these two arrays is the drawing tab's button and index 1 the text tab's; the loop
    // at the end connects both to the same slots.
    mAddSequence[0] = new QPushButton(QStringLiteral("Add Sequence"), sequenceBox);
    mDeleteSequence[0] = new QPushButton(QStringLiteral("Delete Sequence"), sequenceBox);
    sl->addWidget(mAddSequence[0]);
    sl->addWidget(mDeleteSequence[0]);
    mDrawingTab->addSideWidget(sequenceBox);
    mTabs->addTab(drawing, QStringLiteral("Edit Drawing"));

    // Edit Text: the editor, with the sketch small beside it.
    QWidget *text = page(mTabs);
    auto *tl = new QHBoxLayout(text);
    tl->setContentsMargins(2, 2, 2, 2);
    mTextEditor->setParent(text);
    mTextEditor->show();
    // The tool bar is wider than the fixed text box: give the editor the room.
    tl->addWidget(mTextEditor, 1);
    auto *textSide = new QVBoxLayout;
    mTextSketch = new SketchView(sketchImageSize(kTextSketchScale), text);
    textSide->addWidget(mTextSketch);
    mTextAnimationOnly = new QCheckBox(QStringLiteral("Animation only"), text);
    textSide->addWidget(mTextAnimationOnly);
    mAddSequence[1] = new QPushButton(QStringLiteral("Add Sequence"), text);
    mDeleteSequence[1] = new QPushButton(QStringLiteral("Delete Sequence"), text);
    textSide->addWidget(mAddSequence[1]);
    textSide->addWidget(mDeleteSequence[1]);
    textSide->addStretch(1);
    tl->addLayout(textSide);
    mTabs->addTab(text, QStringLiteral("Edit Text"));

    // Play List: its title, buttons and the grid.
    mPlayList = new PlayListModel(this);
    mListPage = new PlayListPage(mPlayList, mTabs);
    mListTitle = mListPage->titleField();
    mListGrid = mListPage->grid();
    mTabs->addTab(mListPage, QStringLiteral("Play List"));

    layout->addWidget(mTabs, 1);
    // Appends its row to the layout of central, so it comes after the tabs to end up below them.
    buildBrowser(central);
    setCentralWidget(central);

    // Connected last on purpose: adding the first page makes it current and emits this signal, and
    // tabChanged needs all four pages and their widgets.
    connect(mTabs, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
    // clicked is emitted for the user's clicks but not for setChecked, so showing a sequence does
    // not count as editing it.
    connect(mDrawingAnimationOnly, &QCheckBox::clicked, this, &MainWindow::animationOnlyClick);
    connect(mTextAnimationOnly, &QCheckBox::clicked, this, &MainWindow::animationOnlyClick);
    for (int i = 0; i < 2; ++i) {
        connect(mAddSequence[i], &QPushButton::clicked, this, &MainWindow::addSequenceClick);
        connect(mDeleteSequence[i], &QPushButton::clicked, this, &MainWindow::deleteSequenceClick);
    }
    // Both editors report their changes here, and the session's modified mark is what eventFilter
    // tests before it commits the text.
    connect(mTextEditor, &SequenceTextEditor::modified, this, [this] { mSession.setModified(); });
    connect(mDrawingTab, &DrawingTabPage::playModified, this, [this] { mSession.setModified(); });
    connect(mDrawingTab, &DrawingTabPage::editStateChanged, this, &MainWindow::drawingEditRule);
}

void MainWindow::buildBrowser(QWidget *area)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto label = [area](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, area);
        l->setBuddy(buddy);
        return l;
    };
    mTypeBox = new QComboBox(area);
    mCategoryBox = new QComboBox(area);
    mNameBox = new QComboBox(area);
    mTypeBox->setMinimumContentsLength(10);
    mCategoryBox->setMinimumContentsLength(14);
    mNameBox->setMinimumContentsLength(22);
    // The event filter lets eventFilter take over the typed text as soon as one of the three boxes
    // gets the focus, before another play can be chosen.
    for (QComboBox *box : {mTypeBox, mCategoryBox, mNameBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->installEventFilter(this);
    }
    mSequenceDisplay = new QLineEdit(area);
    mSequenceDisplay->setReadOnly(true);
    mSequenceDisplay->setAlignment(Qt::AlignCenter);
    mSequenceDisplay->setFixedWidth(70);
    mSequenceDisplay->setFocusPolicy(Qt::NoFocus);
    mSequenceBack = new QToolButton(area);
    mSequenceBack->setArrowType(Qt::LeftArrow);
    mSequenceBack->setToolTip(QStringLiteral("Previous sequence"));
    mSequenceForward = new QToolButton(area);
    mSequenceForward->setArrowType(Qt::RightArrow);
    mSequenceForward->setToolTip(QStringLiteral("Next sequence"));

    row->addWidget(label(QStringLiteral("&Type:"), mTypeBox));
    row->addWidget(mTypeBox);
    row->addWidget(label(QStringLiteral("C&ategory:"), mCategoryBox));
    row->addWidget(mCategoryBox);
    row->addWidget(label(QStringLiteral("Pla&y:"), mNameBox));
    row->addWidget(mNameBox, 1);
    row->addSpacing(6);
    row->addWidget(label(QStringLiteral("Sequence:"), mSequenceDisplay));
    row->addWidget(mSequenceDisplay);
    auto *updown = new QHBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(mSequenceBack);
    updown->addWidget(mSequenceForward);
    row->addLayout(updown);
    mNewPlayButton = new QPushButton(QStringLiteral("New Play"), area);
    mNewPlayButton->setToolTip(QStringLiteral("Create a new play from this template"));
    mNewPlayButton->setFocusPolicy(Qt::NoFocus);
    mNewPlayButton->setVisible(false);
    // mCommands is made later, in buildMenus. The lambda reads the member at the click, so the
    // order does no harm.
    connect(mNewPlayButton, &QPushButton::clicked, this, [this] { mCommands->templatePlay(); });
    row->addWidget(mNewPlayButton);
    // The cast needs area to have a QVBoxLayout already; buildTabs gives central one before it
    // calls this method.
    static_cast<QVBoxLayout *>(area->layout())->addLayout(row);

    // The selectors are filled with their signals blocked, so these run for
    // the user's changes only.
    connect(mTypeBox, &QComboBox::currentIndexChanged, this, [this] {
        mSomethingSelected = false;
        newPlayButtonRule();
        categorybox();
    });
    connect(mCategoryBox, &QComboBox::currentIndexChanged, this, [this] {
        mSomethingSelected = false;
        namebox();
    });
    connect(mNameBox, &QComboBox::currentIndexChanged, this, [this] {
        mSomethingSelected = false;
        // A change of the name does not pass through namebox, which empties the journal for the
        // other two boxes. Without this line the undo steps of the previous play would still be
        // there for the new one.
        ClearUndoJournal(mTables);
        sequencebox(1);
    });
    connect(mSequenceBack, &QToolButton::clicked, this, [this] { stepSequence(false); });
    connect(mSequenceForward, &QToolButton::clicked, this, [this] { stepSequence(true); });
}

void MainWindow::buildMenus()
{
    mFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    mNewPlayAction = mFileMenu->addAction(QStringLiteral("&New Play..."), this, &MainWindow::newPlay);
    PlayCommands::Host &host = *this;
    mCommands = std::make_unique<PlayCommands>(host, mSession, mTables, mFolders, *mPlayList,
                                               PlayCommands::Dialogs{mCopyPlay, mPlayInfo, mBackup, mConflict});
    const PlayCommands::MenuActions commands = mCommands->addToMenu(mFileMenu);
    mTemplateAction = commands.templateAction;
    // These actions are kept as a group, because fileMenuAboutToShow hides all of them on the list
    // tab and shows the list's own commands instead.
    mPlayCommands = commands.playCommands;
    mExportHtmlAction = mFileMenu->addAction(QStringLiteral("E&xport html"), this, [this] {
        Updatetext();
        QDir::setCurrent(mFolders.program);
    });
    mExportHtmlAction->setVisible(false);
    mExportMenu = mFileMenu->addMenu(QStringLiteral("&Export"));
    mExportPlayAction = mExportMenu->addAction(QStringLiteral("&Play..."), this, [this] { exportPlay(false); });
    mExportCategoryAction =
        mExportMenu->addAction(QStringLiteral("&Category..."), this, [this] { exportPlay(true); });
    mExportMenu->addSeparator();
    mExportImageAction = mExportMenu->addAction(QStringLiteral("&Image..."), this, [this] { exportImage(1); });
    mExportImage2Action =
        mExportMenu->addAction(QStringLiteral("I&mage 200%..."), this, [this] { exportImage(2); });
    mSendPlayAction = mFileMenu->addAction(QStringLiteral("Sen&d Play..."), this, &MainWindow::sendPlay);
    buildListCommands();
    mFileMenu->addSeparator();
    mPrintAction = mFileMenu->addAction(QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), this,
                                        &MainWindow::printPlay);
    mFileMenu->addSeparator();
    mExitAction = mFileMenu->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    connect(mFileMenu, &QMenu::aboutToShow, this, &MainWindow::fileMenuAboutToShow);

    mEditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    // One action serves two editors: the drawing tab undoes drawing steps, and any other tab
    // passes the call to the text editor. applyTabRules disables it outside these two tabs.
    mUndoAction = mEditMenu->addAction(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), this, [this] {
        if (mTabs->currentIndex() == DrawingTab)
            mDrawingTab->undo();
        else
            mTextEditor->undo();
    });
    // Redo and history are connected straight to the drawing tab without a test of the current
    // tab. That works because applyTabRules disables them on each change of tab and only
    // drawingEditRule, for the drawing tab, enables them again.
    mRedoAction = mEditMenu->addAction(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), mDrawingTab,
                                       &DrawingTabPage::redo);
    mHistoryAction = mEditMenu->addAction(QStringLiteral("Undo &History"),
                                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), mDrawingTab,
                                          &DrawingTabPage::showHistory);
    mEditMenu->addSeparator();
    mCutAction = mEditMenu->addAction(QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), mTextEditor,
                                      &SequenceTextEditor::cut);
    // The same key copies the selection on the text tab and the whole text elsewhere;
    // applyTabRules changes the caption to match.
    mCopyTextAction = mEditMenu->addAction(QStringLiteral("&Copy All Text"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                           this, [this] {
                                               if (mTabs->currentIndex() == TextTab)
                                                   mTextEditor->copy();
                                               else
                                                   mTextEditor->copyOverviewText();
                                           });
    mPasteAction = mEditMenu->addAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), mTextEditor,
                                        &SequenceTextEditor::paste);
    mSelectAllAction = mEditMenu->addAction(QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                                            [this] {
                                                if (mTabs->currentIndex() == DrawingTab)
                                                    mDrawingTab->selectAll();
                                                else
                                                    mTextEditor->selectAll();
                                            });
    // The text and the play are stored before the formation is saved. The catalogue is read again
    // only when saveSelectionAsFormation returns true, so that the browser's data includes the new
    // formation.
    mSaveFormationAction = mEditMenu->addAction(QStringLiteral("&Save Selection As Formation..."), this, [this] {
        Updatetext();
        storeCurrentPlay();
        if (mSession.database() && mDrawingTab->saveSelectionAsFormation(mSession.database()->playFolder()))
            mSession.database()->FillPlayDataset();
    });
    connect(mDrawingTab, &DrawingTabPage::addFormationRequested, this, [this] {
        Updatetext();
        storeCurrentPlay();
        if (mSession.database())
            mDrawingTab->addFormation(mSession.database()->playFolder());
    });
    mEditMenu->addSeparator();
    // The scale 0 leaves the choice to copyImage, which looks at the Shift key.
    mCopyImageAction = mEditMenu->addAction(QStringLiteral("Copy &Image"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                                            [this] { copyImage(0); });
    connect(mEditMenu, &QMenu::aboutToShow, this, &MainWindow::editMenuAboutToShow);
    // Kept off the menu; a hidden menu item would not take its shortcut.
    mCopyImage2Action = new QAction(QStringLiteral("Copy Image 2"), this);
    mCopyImage2Action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    connect(mCopyImage2Action, &QAction::triggered, this, [this] { copyImage(2); });
    addAction(mCopyImage2Action);

    mOptionsMenu = menuBar()->addMenu(QStringLiteral("&Options"));
    mFontAction = mOptionsMenu->addAction(QStringLiteral("&Font..."), mTextEditor, &SequenceTextEditor::chooseFont);
    // Flip and Mirror call the same method and differ only in this string. It is an argument and
    // not a caption, so it must not be translated or given an accelerator.
    mFlipAction = mOptionsMenu->addAction(QStringLiteral("F&lip"), this,
                                          [this] { mDrawingTab->flip(QStringLiteral("Flip")); });
    mMirrorAction = mOptionsMenu->addAction(QStringLiteral("&Mirror"), this,
                                            [this] { mDrawingTab->flip(QStringLiteral("Mirror")); });
    mSymbolsAction = mOptionsMenu->addAction(QStringLiteral("Change Symbols..."), this, &MainWindow::changeSymbols);
    mFieldColourAction = mOptionsMenu->addAction(QStringLiteral("Field Color..."), this, &MainWindow::changeFieldColours);
    mDefaultColoursAction =
        mOptionsMenu->addAction(QStringLiteral("Default &Colors..."), this, &MainWindow::changeDefaultColours);
    mOptionsMenu->addSeparator();
    mPreferencesAction = mOptionsMenu->addAction(QStringLiteral("&Preferences..."), this, &MainWindow::preferences);

    mListMenu = menuBar()->addMenu(QStringLiteral("&List"));
    mAddToListAction = mListMenu->addAction(QStringLiteral("Add Play to Play &List"), QKeySequence(Qt::CTRL | Qt::Key_L),
                                            this, [this] { mListCommands->addCurrentPlay(); });
    mAddCategoryToListAction = mListMenu->addAction(QStringLiteral("Add Category to Play List"), this,
                                                    [this] { mListCommands->addCategory(); });
    mClearListAction = mListMenu->addAction(QStringLiteral("&Clear Play List"), this, [this] { mListCommands->clearList(); });
    mClearListAction->setVisible(false);
    // The overview's pop-up menu offers the two adding commands.
    mOverviewSketch->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects as in the List menu, so a change of their state shows in
    // both places.
    mOverviewSketch->addActions({mAddToListAction, mAddCategoryToListAction});

    mSpecialMenu = menuBar()->addMenu(QStringLiteral("&Special"));
    mAnimationAction = mSpecialMenu->addAction(QStringLiteral("&Animation"), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                                               &MainWindow::showAnimation);
    // The separator and the plugin command start hidden; specialMenuAboutToShow decides about them
    // each time the menu opens.
    mPluginSeparator = mSpecialMenu->addSeparator();
    mPluginAction = mSpecialMenu->addAction(QStringLiteral("&Plugin..."), this, &MainWindow::chooseFieldSet);
    mPluginSeparator->setVisible(false);
    mPluginAction->setVisible(false);
    connect(mSpecialMenu, &QMenu::aboutToShow, this, &MainWindow::specialMenuAboutToShow);

    mHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    mHelpTopicsAction = mHelpMenu->addAction(QStringLiteral("&Help Topics"), this, [] { openHelpTopic(); });
    // The topic is worked out at the key press, from the tab that is current then. A HelpDialog in
    // front handles F1 itself with its own topic.
    mTabHelpAction = mHelpMenu->addAction(QStringLiteral("Overview Help"), QKeySequence(Qt::Key_F1), this,
                                          [this] { openHelpTopic(tabHelpTopic()); });
    mHelpMenu->addSeparator();
    mAboutAction = mHelpMenu->addAction(QStringLiteral("&About..."), this, [this] { mAbout->exec(); });

    // Keys the window routes to the text editor.
    mBoldShortcut = new QAction(this);
    mBoldShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(mBoldShortcut, &QAction::triggered, this, [this] { toggleEditorFormat(true); });
    mUnderlineShortcut = new QAction(this);
    mUnderlineShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(mUnderlineShortcut, &QAction::triggered, this, [this] { toggleEditorFormat(false); });
    addAction(mBoldShortcut);
    addAction(mUnderlineShortcut);
}

void MainWindow::buildListCommands()
{
    // The list commands reach the window through this set of functions. Each one reads the widgets
    // when it is called, so the answers follow the current tab and the current category.
    PlayListCommands::Window window;
    window.host = this;
    window.listTabActive = [this] { return mTabs->currentIndex() == ListTab; };
    window.showListTab = [this] { mTabs->setCurrentIndex(ListTab); };
    // Taken from the name box, so the names are those of the chosen type and category, in the
    // order the user sees them.
    window.categoryNames = [this] {
        QStringList names;
        for (int i = 0; i < mNameBox->count(); ++i)
            names << mNameBox->itemText(i);
        return names;
    };
    window.notice = [this](const QString &first, const QString &second) {
        mTimedNotice->setLines(first, second);
        mTimedNotice->show();
    };
    mListCommands = std::make_unique<PlayListCommands>(window, mSession, mTables, mFolders, *mPlayList, *mListPage,
                                                       mConflict);
    connect(mListPage->grid(), &PlayListGrid::rowChosen, this, [this](int row) { mListCommands->rowChosen(row); });
    connect(mListPage, &PlayListPage::clearRequested, this, [this] { mListCommands->clearList(); });
    // The list's own "&Open..." and "&Save...", shown instead of the play ones
    // on the "Play List" tab.
    mListOpenAction = mFileMenu->addAction(QStringLiteral("&Open..."), this, [this] { mListCommands->openDialog(); });
    mListSaveAction = mFileMenu->addAction(QStringLiteral("&Save..."), this, [this] { mListCommands->saveDialog(); });
    mListExportAction = mFileMenu->addAction(QStringLiteral("&Export..."), this, [this] { exportPlay(true); });
    // Hidden until fileMenuAboutToShow finds the list tab current; their captions would otherwise
    // stand beside the play commands of the same meaning.
    mListFileActions = {mListOpenAction, mListSaveAction, mListExportAction};
    for (QAction *action : mListFileActions)
        action->setVisible(false);
}

void MainWindow::setUpGrid()
{
    // The three text columns share equally what the number column leaves.
    QHeaderView *header = mListGrid->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    mListGrid->setColumnWidth(0, 70);
    // With 670 pixels to share, the number column takes 70 and each of the other three gets 200.
    for (int c = 1; c < 4; ++c)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void MainWindow::showEvent(QShowEvent *event)
{
    // A window gets a show event again each time it is shown after being hidden, so mStarted is
    // tested. The zero timer puts the start off until the event loop runs, when this event has
    // been dealt with and dialogs can be opened over the window.
    QMainWindow::showEvent(event);
    if (!mStarted)
        QTimer::singleShot(0, this, &MainWindow::startUp);
}

// Loads everything the window works with, in an order the steps depend on: settings and folders,
// then the catalogue, then font and colours, then the browser, the last list and finally the given
// files. It ends early, and closes the window, when the settings cannot be loaded or when an empty
// catalogue gets no first play. A repeated call does no work and returns false only if the
// settings had failed.
bool MainWindow::startUp()
{
    if (mStarted)
        return !mStartFailed;
    // Set before the first step that lets events through. The splash, the pauses and the message
    // boxes all do, and a second queued call would otherwise start inside this one.
    mStarted = true;

    std::unique_ptr<SplashWindow> splash;
    QElapsedTimer shown;
    shown.start();
    if (mOptions.showSplash) {
        splash = std::make_unique<SplashWindow>();
        splash->show();
        // The work that follows keeps the event loop busy; this gives the splash a chance to paint
        // first.
        QApplication::processEvents();
    }

    // Folders, the settings files, the play folder and the symbol bitmaps.
    mSession.forget();
    FirstStartHooks hooks;
    hooks.checkplayers = [this](GraphDataSet &graphics) { checkplayers(graphics, mRenderState); };
    hooks.defaultPrinter = []() -> std::optional<QString> {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        // A system without a default printer is reported as no value, which differs from a printer
        // with an empty name.
        if (printer.isNull())
            return std::nullopt;
        return printer.printerName();
    };
    StartedSettings started = startSettings(mTables, mOptions.arguments, hooks);
    if (!started.ok()) {
        // The splash goes first so that it does not cover the message. The close below does reach
        // storeAtClose, which returns at once because no catalogue was opened.
        splash.reset();
        message(QMessageBox::Critical, started.status.message());
        mStartFailed = true;
        close();
        return false;
    }
    mFolders = started.folders;
    mSettingsFiles = started.files;
    // Only a settings tool in the middle of a change can hold it now; its
    // change is read at the next start, so the run goes on without the claim.
    if (!mFolders.data.isEmpty()) {
        mSettingsClaim = std::make_unique<SettingsClaim>(mFolders.data);
        (void)mSettingsClaim->acquire();
    }
    mMirrored = started.mirrored;
    mStartCounter = started.firstStart.counter;
    mCreatedFiles = started.firstStart.createdFiles;
    for (const QString &text : started.firstStart.messages)
        message(QMessageBox::Information, text);
    pause(mOptions.firstStartPause);

    // The catalogue.
    mSession.open(mFolders.play);
    bool empty = mSession.database()->nodrill();

    mOverviewText->setPlainText(QStringLiteral("Loading"));
    // repaint draws at once, while update would wait for an event loop that is not running during
    // the start.
    mOverviewText->repaint();
    loadEditorFont();

    // Only the height is restored; the horizontal position stays where the constructor centred it.
    if (const std::optional<int> top = restoredWindowTop(mTables.ParamDataSet))
        move(x(), *top);

    // Read before typebox runs, because the sketches of the first play are drawn with this state.
    mRenderState = renderStateFromSettings(mTables.ParamDataSet, mFolders.program);
    mDrawingTab->loadSettings();
    mExportHtmlAction->setVisible(QFile::exists(mFolders.program + QStringLiteral("playinfo.db")));

    if (splash) {
        // Waits only for the rest of the minimum: with a minimum of 2000 and 1500 milliseconds
        // gone it waits 500, and with 2600 gone the result is negative and pause returns at once.
        pause(int(mOptions.splashMinimum - shown.elapsed()));
        splash.reset();
    }

    mCommands->backupReminder();
    mCommands->offerSamplePlays(empty, mCreatedFiles);
    mCreatedFiles = 0;

    if (empty) {
        // Nothing to browse yet: the first play is made now, or the run ends.
        if (!runAddPlay(true)) {
            // mReady is still false here, so storeAtClose saves the settings but neither a play
            // nor the place to return to.
            close();
            return false;
        }
        // Stored, then read back like any play the browser lands on.
        mSession.storeNewPlay(mSession.wanted());
        mSession.forget();
        typebox();
    } else {
        std::optional<LastShown> last = lastShownToOpen(mTables.ParamDataSet);
        if (last) {
            // A play deleted or renamed since is not wanted: the browser would
            // select nothing.
            mSession.database()->FillPlayDataset();
            if (browserNames(mTables.PlayDataSet, last->play.Playtype, last->play.Category)
                    .contains(last->play.Drillname))
                mSession.want(last->play);
            else
                last.reset();
        }
        // typebox has just read the catalogue when it calls categorybox; the flag saves the second
        // reading during this first fill. Later choices of a type need that reading, so the flag
        // is cleared right after.
        mFirstFill = true;
        typebox();
        mFirstFill = false;
        // Back where the coach left off, when that play is still there.
        if (last && sameText(selectorKey().Drillname, last->play.Drillname)
            && sameText(selectorKey().Category, last->play.Category)
            && sameText(selectorKey().Playtype, last->play.Playtype)) {
            // typebox has already shown the play from its opening sequence. The stored one is
            // loaded only if it differs and still exists, as it may have been deleted.
            if (last->sequence != mSession.sequence() && mTables.SequenceDataSet.find(last->sequence) >= 0)
                sequencebox(last->sequence);
            // A stored tab number is forced into the range of the tabs: with four tabs, 7 becomes
            // 3 and -1 becomes 0.
            mTabs->setCurrentIndex(std::clamp(last->tab, 0, mTabs->count() - 1));
        }
    }
    if (mListCommands->loadLastList())
        mTabs->setCurrentIndex(OverviewTab);
    // From here on Updatetext takes over typed text, storeAtClose stores the play, and openFiles
    // opens files at once instead of leaving them in the queue.
    mReady = true;
    setUpGrid();
    raiseWindow();
    // The files of the program's own command line go ahead of those that arrived through openFiles
    // while the start was running.
    mPendingFiles = filesFromArguments(mOptions.arguments) + mPendingFiles;
    openPendingFiles();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The event is accepted whatever happens while storing: a failure is reported to the user but
    // does not keep the window open.
    storeAtClose();
    event->accept();
}

// Keeps the state of the run: the typed text goes into its row, the play is stored, and the
// window's height and the last shown play go into the parameters. These must be there before
// saveSettingsAtShutdown, or the files would miss them. A failure of the settings does not stop
// the list from being stored.
void MainWindow::storeAtClose()
{
    if (!mSession.isOpen())
        return; // the settings never loaded: nothing of this run to keep
    // The top of the frame, title bar included, because move() in startUp positions the frame and
    // not the client area. With the inner geometry the window would creep down at each start.
    storeWindowTop(mTables.ParamDataSet, frameGeometry().top());
    Updatetext();
    if (mReady) {
        storeCurrentPlay();
        // Nothing is recorded for a play without sequences; the previous record then stays in the
        // parameters.
        if (!mTables.SequenceDataSet.isEmpty())
            storeLastShown(mTables.ParamDataSet, {selectorKey(), mSession.sequence(), mTabs->currentIndex()});
    }
    if (const Status saved = saveSettingsAtShutdown(mTables, mSettingsFiles); !saved)
        message(QMessageBox::Critical, saved.message());
    if (const Status kept = mListCommands->storeLastList(); !kept)
        message(QMessageBox::Critical, kept.message());
    // Closing twice (Exit, then the window's own close) must not store twice.
    mSession.close();
    mReady = false;
}

void MainWindow::raiseWindow()
{
    // raise() alone does not bring back a minimised window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A dialog the user is answering stays in front of the window.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void MainWindow::openFiles(const QStringList &paths)
{
    // Added to the queue even when the window is not ready; startUp empties the queue as its last
    // step.
    mPendingFiles += paths;
    if (mReady)
        openPendingFiles();
}

void MainWindow::openPendingFiles()
{
    // Files can arrive while another one is being read (a restore lets events
    // through) or while the user answers a dialog: they wait their turn
    // instead of starting a second import inside the first.
    if (mOpeningFiles)
        return;
    if (QApplication::activeModalWidget()) {
        // Tries again every half second until the dialog is gone. The files stay in the queue
        // meanwhile.
        QTimer::singleShot(500, this, &MainWindow::openPendingFiles);
        return;
    }
    mOpeningFiles = true;
    // List files go to the list commands through the function, everything else to the play
    // commands; the opener only borrows the pointers for this loop.
    const GivenFileOpener opener{mCommands.get(), this, [this](const QString &path) { mListCommands->openFile(path); }};
    // Each file leaves the queue before it is opened. Files that arrive during the opening are
    // added at the end, and this same loop takes them, since the flag above turns a nested call
    // away.
    while (!mPendingFiles.isEmpty())
        opener.open(mPendingFiles.takeFirst());
    mOpeningFiles = false;
}

bool MainWindow::runAddPlay(bool emptyCatalogue)
{
    // Returns true only when the dialog was accepted and a play was really made; accepting without
    // a play counts as a refusal. On success the new play is the session's wanted one, which is
    // why the callers pass mSession.wanted() to storeNewPlay and then fill the browser.
    mAddPlay->prepare(emptyCatalogue);
    const bool accepted = mRunAddPlay ? mRunAddPlay(*mAddPlay) : mAddPlay->exec() == QDialog::Accepted;
    if (!accepted || !mAddPlay->created())
        return false;
    mSession.want(mAddPlay->createdKey());
    return true;
}

void MainWindow::message(int icon, const QString &text)
{
    showMessage(this, QMessageBox::Icon(icon), text);
}

void MainWindow::replaceLastPlay()
{
    // While mReady is off, Updatetext leaves the tables alone, and a close after a refusal does
    // not store a play. It is turned on again only after typebox has shown the new play.
    mReady = false;
    if (!runAddPlay(true)) {
        close();
        return;
    }
    mSession.storeNewPlay(mSession.wanted());
    typebox();
    mReady = true;
}

// Lines are appended one by one, and rich text, when there is some, is shown after them. The
// closing markEdited makes sure that Updatetext, which skips an editor without edits, copies the
// loaded text into the sequence's row.
void MainWindow::appendText(const TextFileContent &content)
{
    for (const QString &line : content.lines)
        mEditor->append(line);
    if (!content.richText.isEmpty())
        mTextEditor->showText(content.richText);
    // Loaded from a file: an edit of the text like any other.
    mTextEditor->markEdited();
}

EditorFont MainWindow::textFont() const
{
    return mTextEditor->defaultFont();
}

void MainWindow::resetTextFont()
{
    mTextEditor->resetFont();
}

void MainWindow::restoreStarted(bool showOverview)
{
    // The overview's text box doubles as the progress display of a restore, so the tab is brought
    // forward when asked. The text of a play comes back with the next showplay.
    if (showOverview)
        mTabs->setCurrentIndex(OverviewTab);
    mOverviewText->setPlainText(QStringLiteral("Loading plays:"));
    mOverviewText->repaint();
}

void MainWindow::restoreReading(const QString &name)
{
    // Each name is added at the end, the view is scrolled down to it and painted at once, so the
    // user can follow a restore that has not returned to the event loop.
    mOverviewText->append(name);
    mOverviewText->verticalScrollBar()->setValue(mOverviewText->verticalScrollBar()->maximum());
    mOverviewText->repaint();
}

// ---------------------------------------------------------------------------
// The play browser

PlayKey MainWindow::selectorKey() const
{
    // This is what the boxes show, which can be ahead of mSession.current(): after a choice,
    // sequencebox passes this key to switchTo to make the session follow.
    return {mTypeBox->currentText(), mCategoryBox->currentText(), mNameBox->currentText()};
}

QString MainWindow::selectedCategory() const
{
    return mCategoryBox->currentText();
}

bool MainWindow::onOverviewOnly() const
{
    // True on the overview while the setting to show everything is off. The counter, the steps and
    // the shown sequence all take this value, so the three agree on which sequences count there.
    return mTabs->currentIndex() == OverviewTab && !mMirrored.Showall;
}

void MainWindow::selectWanted(const PlayKey &key)
{
    // The wanted play is set first because the filling of each box reads its part of it.
    mSession.want(key);
    typebox();
}

void MainWindow::setSelectorEntries(QComboBox *box, const QStringList &entries, const QString &wanted)
{
    // Without the blocker, clear and addItems would emit index changes, and the handlers would run
    // down the chain with boxes that are only half filled. The caller therefore has to fill the
    // next box itself.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(browserSelection(entries, wanted, mSession.selectsWanted()));
}

// The top of the browser's chain: it reads the catalogue, fills the types and goes on to the
// categories, so one call brings all three boxes, the sequence and the sketches up to date. Before
// the session is open it does nothing.
void MainWindow::typebox()
{
    if (!mSession.isOpen())
        return;
    mSession.database()->FillPlayDataset();
    setSelectorEntries(mTypeBox, browserTypes(mTables.PlayDataSet), mSession.wanted().Playtype);
    // The box was filled with its signals blocked, so the handler that normally applies this rule
    // did not run.
    newPlayButtonRule();
    categorybox();
}

void MainWindow::categorybox()
{
    if (!mSession.isOpen())
        return;
    // Read again so that a category or play changed since the last reading shows up when the user
    // picks a type.
    if (!mFirstFill)
        mSession.database()->FillPlayDataset();
    setSelectorEntries(mCategoryBox, browserCategories(mTables.PlayDataSet, mTypeBox->currentText()),
                       mSession.wanted().Category);
    namebox();
}

void MainWindow::namebox()
{
    // The journal belongs to the play that is being left, so it is emptied before another name is
    // selected.
    ClearUndoJournal(mTables);
    setSelectorEntries(mNameBox,
                       browserNames(mTables.PlayDataSet, mTypeBox->currentText(), mCategoryBox->currentText()),
                       mSession.wanted().Drillname);
    // Called only now because each of the three boxes asks the session whether to select the
    // wanted entry. Earlier, the name box could miss it.
    mSession.landed();
    sequencebox(1);
}

void MainWindow::sequencebox(int n)
{
    // Makes the session follow the boxes and shows sequence n of the play. n is a sequence number
    // and not a position in the table.
    if (!mSession.switchTo(selectorKey())) {
        typebox(); // the play could not be read: the selectors are filled again
        return;
    }
    const SequenceDataSet &seqs = mTables.SequenceDataSet;
    if (seqs.isEmpty()) {
        mSession.setSequence(0);
        // Zero stands for no sequence. The displays and sketches are cleared so that nothing of
        // the previous play stays visible.
        mShownSequence = 0;
        mSequenceDisplay->clear();
        mTextEditor->resetFont();
        for (SketchView *view : {mOverviewSketch, mTextSketch})
            view->setImage(QImage());
        mDrawingTab->setPlay(mSession.current(), 0);
        return;
    }
    // A number that does not exist falls back to the first row: asking for 3 in a play with the
    // sequences 1 and 2 shows 1.
    mSession.setSequence(seqs.find(n) >= 0 ? n : seqs.at(0).Sequence);
    seqtext();
    showplay();
}

void MainWindow::storeCurrentPlay()
{
    mSession.storeCurrent();
}

void MainWindow::seqtext()
{
    if (mTables.SequenceDataSet.isEmpty()) {
        mSequenceDisplay->clear();
        return;
    }
    // The counter is worked out for the current view and can name a different sequence from the
    // one asked for. It is written back so that the session and the display agree.
    const SequenceCounter counter = sequenceCounter(mTables.SequenceDataSet, mSession.sequence(), onOverviewOnly());
    mSession.setSequence(counter.sequence);
    mSequenceDisplay->setText(counter.text());
}

void MainWindow::stepSequence(bool forward)
{
    // The typed text belongs to the sequence being left, so it is taken over before the number
    // changes.
    Updatetext();
    if (mTables.SequenceDataSet.isEmpty())
        return;
    const QString before = mSequenceDisplay->text();
    mSession.setSequence(steppedSequence(mTables.SequenceDataSet, mSession.sequence(), forward, onOverviewOnly()));
    seqtext();
    // The display is the test for a real step: when its text stays the same, nothing is drawn
    // again and the editor's content is left alone.
    if (mSequenceDisplay->text() != before) {
        mSomethingSelected = false;
        showplay();
    }
}

void MainWindow::showplay()
{
    const SequenceDataSet &seqs = mTables.SequenceDataSet;
    // Also covers an empty play, whose sequence number 0 has no row.
    if (seqs.find(mSession.sequence()) < 0)
        return;
    // mShownSequence still holds the sequence shown before this call. It takes the new value only
    // after the session has been moved to one the overview shows.
    if (onOverviewOnly() && mShownSequence != 1)
        mSession.setSequence(shownSequence(seqs, mSession.sequence(), true));
    mShownSequence = mSession.sequence();
    // The first sequence cannot be set to animation only, so both boxes are disabled for it.
    const bool later = mShownSequence != 1;
    mDrawingAnimationOnly->setEnabled(later);
    mTextAnimationOnly->setEnabled(later);

    // The editor is filled again from the table. Callers with typed text pending must run
    // Updatetext before they get here, or that text is replaced.
    mTextEditor->showText(SequenceText(seqs, mShownSequence));

    const bool animationOnly = IsAnimationOnly(seqs, mShownSequence);
    // The two boxes on the two tabs show one and the same property, so they are set together.
    for (QCheckBox *box : {mDrawingAnimationOnly, mTextAnimationOnly}) {
        const QSignalBlocker block(box);
        box->setChecked(animationOnly);
    }
    showDrawing();
    // On the text tab typing goes on without a click, and the style buttons are matched to the
    // newly loaded text.
    if (mTabs->currentIndex() == TextTab) {
        mEditor->setFocus();
        mTextEditor->setStyleButtons();
    }
}

void MainWindow::showDrawing()
{
    // A sequence refers to its drawing by number, and that number, not the sequence, is given to
    // the sketches. The renderers keep it by value but read the tables and colours through this,
    // so a later call at another scale draws the data as it is then.
    const int drawing = DrawingOfSequence(mTables.SequenceDataSet, mShownSequence);
    mDrawingTab->setPlay(mSession.current(), mShownSequence);
    mTextSketch->setRenderer([this, drawing](double s) {
        return sketchImage(mTables, mRenderState, drawing, s * kTextSketchScale);
    });
    mOverviewSketch->setRenderer(
        [this, drawing](double s) { return sketchImage(mTables, mRenderState, drawing, s); });
}

// Copies typed text from the editor into the current sequence's row in the tables; it does not
// write a file. Before the start is finished, without a row or without edits it does nothing, so
// it can be called freely before any command.
void MainWindow::Updatetext()
{
    if (!mReady)
        return;
    const qsizetype i = mTables.SequenceDataSet.find(mSession.sequence());
    if (i < 0 || !mTextEditor->hasEdits())
        return;
    const QString text = mTextEditor->commitText();
    // A copy and not a reference, because the row is removed below. The new row takes over the
    // number, the drawing and the animation mark, so only the text changes.
    const SequenceRow old = mTables.SequenceDataSet.at(i);
    SequenceRow row;
    row.Sequence = old.Sequence;
    row.Animationonly = old.Animationonly;
    row.Drawingnr = old.Drawingnr;
    row.Text = text;
    // The old row goes before the new one comes in, since both carry the same sequence number and
    // find must not meet two.
    mTables.SequenceDataSet.removeAt(i);
    mTables.SequenceDataSet.insert(std::move(row));
}

void MainWindow::animationOnlyClick(bool checked)
{
    // Both boxes share this slot. Only the one on the drawing tab lets go of a selection, as only
    // there a selection can be on screen.
    if (sender() == mDrawingAnimationOnly && mDrawingTab->editor().hasSelection())
        mDrawingTab->releaseSelection();
    mSession.setModified();
    SetAnimationOnly(mTables.SequenceDataSet, mSession.sequence(), checked);
    // The box on the other tab is brought in line; the blocker keeps that from being taken for
    // another change.
    for (QCheckBox *box : {mDrawingAnimationOnly, mTextAnimationOnly}) {
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
}

void MainWindow::addSequenceClick()
{
    if (mTables.SequenceDataSet.find(mSession.sequence()) < 0)
        return;
    mSession.setModified();
    Updatetext(); // the text belongs to the sequence before the renumbering
    // A line in progress is finished or dropped before the tables change under it.
    mDrawingTab->releaseTool();
    mSomethingSelected = false;
    // The new sequence's number comes back from the call and is the one sequencebox shows
    // afterwards; it need not be the last in the play.
    const int added = addSequence(mTables, mSession.current(), mSession.sequence());
    mDrawingTab->firstPalettes();
    mTextEditor->resetFont();
    sequencebox(added);
}

void MainWindow::deleteSequenceClick()
{
    if (mTables.SequenceDataSet.find(mSession.sequence()) < 0)
        return;
    mSession.setModified();
    mSomethingSelected = false;
    // The line in progress belongs to a drawing that may go away.
    mDrawingTab->releaseTool();
    const DeleteSequencePlan plan = planDeleteSequence(mTables);
    // The plan can ask for the whole play to go instead of one sequence. The play command then
    // takes over, and the question below is not asked.
    if (plan.deleteWholePlay) {
        mCommands->deletePlay();
        return;
    }
    if (showMessage(this, QMessageBox::Warning, plan.question, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        mSomethingSelected = false;
        // The tool was already put away above, so the sketch is drawn again even though nothing is
        // deleted.
        mDrawingTab->renderSketch();
        return;
    }
    const int shown = deleteSequence(mTables, mSession.current(), mSession.sequence());
    mDrawingTab->firstPalettes();
    // deleteSequence returns the number to show next, because the current one may no longer exist.
    sequencebox(shown);
}

void MainWindow::newPlay()
{
    // On the list tab this same menu entry reads "New List..." and empties the list.
    if (mTabs->currentIndex() == ListTab) {
        mListCommands->clearList();
        return;
    }
    // Needed only on the text tab: leaving it commits the text in tabChanged, so elsewhere it is
    // already in the table.
    if (mTabs->currentIndex() == TextTab)
        Updatetext();
    if (mReady)
        storeCurrentPlay();
    if (!runAddPlay(mTables.PlayDataSet.isEmpty()))
        return;
    // The new play is stored first and then picked from the catalogue by typebox, which reads the
    // catalogue again.
    mSession.storeNewPlay(mSession.wanted());
    typebox();
    mTabs->setCurrentIndex(DrawingTab);
}

// ---------------------------------------------------------------------------
// Tabs and menus

void MainWindow::showAnimation()
{
    Updatetext();
    if (mTables.SequenceDataSet.isEmpty())
        return;
    {
        // The inner block destroys the animation window before the drawing tab is drawn again.
        AnimationWindow window(mTables, mRenderState, mSession.current().Drillname, this);
        runDialog(window);
    }
    // The editor starts afresh from what the animation showed.
    mDrawingTab->editor().freeselected();
    mSomethingSelected = false;
    mDrawingTab->renderSketch();
}

QString MainWindow::tabHelpTopic() const
{
    // The names are those of the help pages: "edit" leads to edit.html in the help folder. The
    // default also covers a tab index of -1.
    switch (mTabs->currentIndex()) {
    case DrawingTab:
        return QStringLiteral("edit");
    case TextTab:
        return QStringLiteral("text");
    case ListTab:
        return QStringLiteral("playlist");
    default:
        return QStringLiteral("overview");
    }
}

void MainWindow::tabChanged(int index)
{
    // Entering or leaving the drawing tab puts the tools away.
    if (index == DrawingTab || mPreviousTab == DrawingTab) {
        mDrawingTab->releaseTool();
        mDrawingTab->releaseSelection();
    }
    if (mPreviousTab == DrawingTab) {
        mSomethingSelected = false;
        if (!(mMirrored.Prevpos && mMirrored.Prevline))
            mOverviewSketch->setRenderer([surface = mDrawingTab->surface()](double s) {
                return s == 1.0 ? surface->sketch() : surface->sketchAt(s);
            });
    } else if (mPreviousTab == TextTab) {
        // Must come before showplay below, which fills the editor from the table again and would
        // overwrite text that has not been taken over.
        Updatetext();
    }
    // Qt passes only the new index, so the tab being left is remembered here for the next change.
    // The tests above need the old value and must stay before this line.
    mPreviousTab = index;
    mListTabActive = index == ListTab;
    applyTabRules();
    // The text tab is left out so that switching to it does not reload the editor.
    if (index == OverviewTab || index == DrawingTab)
        showplay();
    // Comes after showplay, which can move the session to another sequence on the overview; the
    // counter then shows that one.
    seqtext();
}

// Sets the actions from the current tab alone, so it can be run again at any time with the same
// outcome. Many are both hidden and disabled: hidden for the menu, disabled for other ways to
// trigger them. What depends on the content, such as an empty list, is settled when the menu
// opens.
void MainWindow::applyTabRules()
{
    const int tab = mTabs->currentIndex();
    const bool text = tab == TextTab;
    mNewPlayAction->setText(tab == ListTab ? QStringLiteral("&New List...") : QStringLiteral("&New Play..."));

    mCutAction->setVisible(text);
    mCutAction->setEnabled(text);
    mPasteAction->setVisible(text);
    mPasteAction->setEnabled(text);
    const bool drawing = tab == DrawingTab;
    mUndoAction->setVisible(text || drawing);
    mUndoAction->setEnabled(text);
    mRedoAction->setVisible(drawing);
    mRedoAction->setEnabled(false);
    mHistoryAction->setVisible(drawing);
    mHistoryAction->setEnabled(false);
    mSelectAllAction->setVisible(text || drawing);
    mSelectAllAction->setEnabled(text || drawing);
    mSaveFormationAction->setVisible(false);
    mCopyTextAction->setVisible(tab == OverviewTab || text);
    mCopyTextAction->setEnabled(tab == OverviewTab || text);
    mCopyTextAction->setText(text ? QStringLiteral("&Copy Selected Text") : QStringLiteral("&Copy All Text"));
    mEditMenu->menuAction()->setVisible(tab != ListTab);
    mClearListAction->setVisible(tab == ListTab);
    mFontAction->setVisible(text);
    mFontAction->setEnabled(text);
    mFlipAction->setVisible(drawing);
    mSymbolsAction->setVisible(drawing);
    mSymbolsAction->setEnabled(drawing);
    mFieldColourAction->setVisible(drawing);
    mFieldColourAction->setEnabled(drawing);
    mDefaultColoursAction->setVisible(tab != ListTab);
    mDefaultColoursAction->setEnabled(tab != ListTab);
    mFlipAction->setEnabled(drawing);
    mMirrorAction->setVisible(drawing);
    mMirrorAction->setEnabled(drawing);
    // Has to follow the lines above, which switch undo, redo, history and the formation command
    // off for the drawing tab; this call turns on those that the state of the drawing allows.
    if (drawing)
        drawingEditRule();

    // The captions stand in the order in which buildTabs adds the pages, so a new page needs one
    // here too. The clamp turns an index of -1 into the first caption.
    static const char *const helpCaptions[] = {"Overview Help", "Edit Drawing Help", "Edit Text Help",
                                               "Play List Help"};
    mTabHelpAction->setText(QString::fromLatin1(helpCaptions[std::clamp(tab, 0, 3)]));

    mBoldShortcut->setEnabled(text);
    mUnderlineShortcut->setEnabled(text);
    newPlayButtonRule();
}

void MainWindow::newPlayButtonRule()
{
    // Depends on both the type and the tab, so it is called after either changes. The button and
    // the menu entry follow the same condition.
    const bool shown = mTypeBox->currentText() == u"Template" && mTabs->currentIndex() != ListTab;
    mNewPlayButton->setVisible(shown);
    mTemplateAction->setVisible(shown);
    mTemplateAction->setEnabled(shown);
}

void MainWindow::fileMenuAboutToShow()
{
    const bool list = mTabs->currentIndex() == ListTab;
    if (list) {
        mNewPlayAction->setEnabled(mPlayList->hasPlays());
    } else {
        // Needed to undo the other branch: an empty list may have disabled the entry the last time
        // the menu was opened.
        mNewPlayAction->setEnabled(true);
    }
    for (QAction *action : mPlayCommands) {
        action->setVisible(!list);
        action->setEnabled(!list);
    }
    for (QAction *action : mListFileActions)
        action->setVisible(list);
    // The list can change without a change of tab, so whether it holds plays is asked each time
    // the menu opens.
    mListSaveAction->setEnabled(list && mPlayList->hasPlays());
    mListOpenAction->setEnabled(list);
    // On the list tab printing needs a play in the list, and elsewhere a current play; an empty
    // name means there is none.
    mPrintAction->setEnabled(list ? mPlayList->hasPlays() : !mSession.current().Drillname.isEmpty());
    mExportMenu->menuAction()->setVisible(!list);
    mListExportAction->setEnabled(list && mPlayList->hasPlays());
    mSendPlayAction->setEnabled(!list && !mSession.current().Drillname.isEmpty());
}

void MainWindow::printPlay()
{
    if (mTabs->currentIndex() == ListTab) {
        printList();
        return;
    }
    if (mSession.current().Drillname.isEmpty())
        return;
    // The order matters: the text goes into its row, then the play is stored. The print dialog is
    // given the folder and the names of the plays, not the edited rows.
    Updatetext();
    mSession.storeCurrent();
    mDrawingTab->releaseTool();
    mSomethingSelected = false;
    const PlayKey current = mSession.current();
    // The names in the box are exactly the plays of the current type and category, so the category
    // is built from them without another look at the catalogue.
    QList<PlayKey> category;
    for (int i = 0; i < mNameBox->count(); ++i)
        category.append({current.Playtype, current.Category, mNameBox->itemText(i)});
    const QString logo = findLogo(mTables.ParamDataSet, mFolders.program, QDir::currentPath());
    PrintScope scope;
    scope.playFolder = database() ? database()->playFolder() : mFolders.play;
    scope.current = current;
    scope.category = category;
    scope.appearance = mRenderState;
    // The classic dialog takes the path of the logo and the other one a loaded image, so the logo
    // is handled in two ways here.
    if (ReadParam(mTables.ParamDataSet, keys::Oldprint).flag) {
        mClassicPrint->prepare(scope, logo, mFolders.program);
        mClassicPrint->readSettings();
        runDialog(*mClassicPrint);
        mClassicPrint->writeSettings();
        return;
    }
    // No logo gives a null image instead of an attempt to load a file with an empty name.
    scope.logo = logo.isEmpty() ? QImage() : QImage(logo);
    mPrint->prepare(scope);
    mPrint->readSettings();
    runDialog(*mPrint);
    // The settings are written whether the user printed or cancelled; the result of the dialog is
    // not looked at.
    mPrint->writeSettings();
}

void MainWindow::printList()
{
    // Works without a current play: the scope's current entry stays at its default, and the plays
    // come from the list model.
    if (!mPlayList->hasPlays() || !mSession.isOpen())
        return;
    Updatetext();
    mSession.storeCurrent();
    mDrawingTab->releaseTool();
    PrintScope scope;
    scope.playFolder = mSession.database()->playFolder();
    scope.appearance = mRenderState;
    const QString logo = findLogo(mTables.ParamDataSet, mFolders.program, QDir::currentPath());
    scope.logo = logo.isEmpty() ? QImage() : QImage(logo);
    mPrint->prepareList(scope, mPlayList->plays());
    mPrint->readSettings();
    runDialog(*mPrint);
    mPrint->writeSettings();
}

void MainWindow::editMenuAboutToShow()
{
    // On the text tab undo is offered each time the menu opens; the drawing tab works out its
    // state from its own journal.
    if (mTabs->currentIndex() == TextTab)
        mUndoAction->setEnabled(true);
    else if (mTabs->currentIndex() == DrawingTab)
        drawingEditRule();
}

void MainWindow::drawingEditRule()
{
    // Kept current after every edit, not only when the menu opens, so the
    // shortcuts work from the first change on.
    if (mTabs->currentIndex() != DrawingTab)
        return;
    const UndoMenuState state = mDrawingTab->menuState();
    mUndoAction->setEnabled(state.undoEnabled);
    mRedoAction->setVisible(state.redoVisible);
    mRedoAction->setEnabled(state.redoEnabled);
    mHistoryAction->setVisible(state.historyVisible);
    mHistoryAction->setEnabled(state.historyEnabled);
    const bool formation = mDrawingTab->canSaveFormation();
    mSaveFormationAction->setVisible(formation);
    mSaveFormationAction->setEnabled(formation);
}

void MainWindow::toggleEditorFormat(bool bold)
{
    if (mTabs->currentIndex() != TextTab)
        return;
    // Triggers the editor's own action instead of setting the format here, so the shortcut takes
    // the same path as the editor's button.
    mTextEditor->action(bold ? SequenceTextEditor::Bold : SequenceTextEditor::Underline)->trigger();
}

PictureSubject MainWindow::pictureSubject()
{
    return {mTables, mRenderState, mSession.current().Drillname, mSession.sequence()};
}

void MainWindow::exportImage(int scale)
{
    Updatetext();
    if (!mSession.hasPlay() || mTables.SequenceDataSet.isEmpty())
        return;
    exportPictureFile(this, pictureSubject(), scale, mFolders.documents);
}

void MainWindow::copyImage(int scale)
{
    // On the text tab the keys for copying the picture mean italic, and this holds for both of
    // them, whatever the scale.
    if (mTabs->currentIndex() == TextTab) {
        mTextEditor->action(SequenceTextEditor::Italic)->trigger();
        return;
    }
    if (!mSession.hasPlay() || mTables.SequenceDataSet.isEmpty())
        return;
    // Zero comes from the menu entry: with Shift held the picture is copied at double size,
    // otherwise at normal size. A scale given by the caller is used as it is.
    if (scale == 0)
        scale = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier) ? 2 : 1;
    copyPicture(pictureSubject(), scale);
}

// Collects what is to be exported, together with a name for it, or returns nothing when there is
// nothing to export. On the way it commits the text and stores the play. Both exportPlay and
// sendPlay start here.
std::optional<std::pair<ExportSource, QString>> MainWindow::exportSource(bool category)
{
    Updatetext();
    const bool list = mTabs->currentIndex() == ListTab;
    // The list tab needs plays in the list, and the other tabs need a current play. An open
    // catalogue is needed in both cases, because its folder goes into the source.
    if (!mSession.isOpen() || (list ? !mPlayList->hasPlays() : !mSession.hasPlay()))
        return std::nullopt;
    mSession.storeCurrent();
    mDrawingTab->releaseTool();
    ExportSource source;
    source.folder = mSession.database()->playFolder();
    source.appearance = mRenderState;
    // The list takes precedence over the category argument, which is not looked at on the list
    // tab.
    if (list) {
        // "Export Play List": the plays of the list, in its order.
        source.listMode = true;
        source.listName = mPlayList->title();
        source.listPlays = mPlayList->plays();
        return std::pair{source, mPlayList->title()};
    }
    const PlayKey current = mSession.current();
    source.type = current.Playtype;
    source.category = current.Category;
    source.categoryMode = category;
    // The size of the category is filled in for a single play as well. In a category "Corners"
    // with three plays, a category export lists three names and is called "Corners"; a play export
    // lists one name and is called after that play.
    source.categorySize = mNameBox->count();
    if (category) {
        for (int i = 0; i < mNameBox->count(); ++i)
            source.plays.append(mNameBox->itemText(i));
    } else {
        source.plays = {current.Drillname};
    }
    return std::pair{source, category ? current.Category : current.Drillname};
}

void MainWindow::exportPlay(bool category)
{
    const auto wanted = exportSource(category);
    if (!wanted)
        return;
    const auto &[source, name] = *wanted;
    // Made at the first export and kept, so the dialog and its tabs hold their state for the rest
    // of the run. The documents folder is known by then, which it is not in the constructor.
    if (!mExportDialog) {
        mExportDialog = new ExportDialog(mTables, mFolders.documents, this);
        mHtmlTab = new HtmlExportTab;
        mExportDialog->addTab(mHtmlTab, QStringLiteral("HTML"));
        mPdfTab = new PdfExportTab;
        mPdfTab->setReaderAvailable(PdfExportTab::pdfReaderInstalled());
        mExportDialog->addTab(mPdfTab, QStringLiteral("PDF"));
        mGifTab = new GifExportTab;
        mExportDialog->addTab(mGifTab, QStringLiteral("GIF"));
        mFlashTab = new FlashExportTab;
        mExportDialog->addTab(mFlashTab, QStringLiteral("FLASH"));
        mVideoTab = new VideoExportTab;
        mExportDialog->addTab(mVideoTab, QStringLiteral("Video"));
    }
    // The logo and the colours can change between two exports, so they are passed on each time and
    // not just when the dialog is made.
    const QString logo = findLogo(mTables.ParamDataSet, mFolders.program, QDir::currentPath());
    mHtmlTab->setLogoPath(logo);
    mPdfTab->setLogoPath(logo);
    mGifTab->setLogoPath(logo);
    mFlashTab->setLogoPath(logo);
    mFlashTab->setPlayColours(colourList(mRenderState, mTables.PartsDataSet, AllDrawings));
    mVideoTab->setLogoPath(logo);
    mExportDialog->execFor(source, name);
}

void MainWindow::sendPlay()
{
    const auto wanted = exportSource(false);
    // A list cannot be sent; the menu entry is disabled on the list tab, and this covers a call
    // from elsewhere.
    if (!wanted || wanted->first.listMode)
        return;
    if (!mSendMail)
        mSendMail = new SendMailWizard(mTables.ParamDataSet, this);
    mSendMail->execFor(wanted->first, findLogo(mTables.ParamDataSet, mFolders.program, QDir::currentPath()));
    showplay();
}

void MainWindow::preferences()
{
    // Needed first, because showplay near the end fills the editor from the table again.
    Updatetext();
    PreferencesDialog dialog(mTables.ParamDataSet, mTables.ControlDataSet, loginNameKey(), computerNameKey(), this);
    dialog.setLogoFolders(mFolders.program, mFolders.play, QDir::currentPath());
    if (mRunPreferences)
        mRunPreferences(dialog);
    else
        dialog.exec();
    // What the window and the editor mirror is read again.
    const int counter = mMirrored.Counter;
    // All mirrored settings are read anew except the counter, which was copied just before and is
    // put back so that this run keeps its value.
    mMirrored = readMainWindowSettings(mTables.ParamDataSet);
    mMirrored.Counter = counter;
    // With the history switched off, the steps recorded so far are dropped.
    if (!mMirrored.Showhis)
        ClearUndoJournal(mTables);
    mRenderState = renderStateFromSettings(mTables.ParamDataSet, mFolders.program);
    loadEditorFont();
    // The sequence counter depends on the setting to show everything, which may just have changed,
    // so it is worked out before the play is shown.
    seqtext();
    showplay();
    mDrawingTab->releaseSelection();
}

void MainWindow::changeSymbols()
{
    mSession.setModified();
    if (mTabs->currentIndex() == TextTab)
        Updatetext();
    SymbolsDialog dialog(mTables.ParamDataSet, mRenderState, this);
    // The replacement function and the dialog both answer whether the change was accepted; the
    // palettes are loaded again only then.
    if (mRunSymbols ? mRunSymbols(dialog) : dialog.exec() == QDialog::Accepted) {
        // The offense and defense palettes show the new symbols.
        mDrawingTab->loadSettings();
    }
    mDrawingTab->releaseSelection();
}

void MainWindow::changeFieldColours()
{
    mSession.setModified();
    if (mTabs->currentIndex() == TextTab)
        Updatetext();
    const int sequence = mSession.sequence();
    const int drawing = DrawingOfSequence(mTables.SequenceDataSet, sequence);
    // Without a drawing there is no field to colour, so no dialog opens.
    if (drawing <= 0)
        return;
    FieldColourOpening opening;
    opening.colours = fieldColoursOf(mRenderState, mTables.PartsDataSet, drawing);
    opening.monochrome = false;
    QList<Colour> playColours;
    // One pass serves two purposes: the court row of this drawing gives the black and white mark,
    // while the colours are gathered from the rows of the whole play. A row with the colour 0 is
    // passed over, as are ellipses and polygons. A row with the colours 5 and 0 adds both 5 and 0,
    // and repeated colours are not filtered out.
    for (const PartRow &r : mTables.PartsDataSet) {
        const QString type = r.Type.toLower();
        // The field's layout tells whether this sequence is in black and white.
        if (r.Drawingnr == drawing && type == QLatin1String("court"))
            opening.monochrome = isMonochromeField(r.Graphicnr);
        if (r.color != 0 && type != QLatin1String("ellipse") && type != QLatin1String("poly")
            && type != QLatin1String("ppoly"))
            playColours << r.color << r.color2;
    }
    FieldColourDialog dialog(opening, mRenderState, playColours, this);
    const bool accepted = mRunFieldColour ? mRunFieldColour(dialog) : dialog.exec() == QDialog::Accepted;
    // The sketches are drawn again only when the dialog was accepted and the change was applied.
    if (accepted && applyFieldColours(mTables, mSession.current(), sequence, dialog.change(), opening))
        showDrawing();
    mDrawingTab->releaseSelection();
}

void MainWindow::changeDefaultColours()
{
    mSession.setModified();
    if (mTabs->currentIndex() == TextTab)
        Updatetext();
    // The black and white mark is set aside, so the dialog works with a state in colour, and it is
    // put back at the end. It has to be put back after the state is rebuilt from the settings,
    // which replaces the whole object.
    const bool monochrome = mRenderState.monochrome;
    mRenderState.monochrome = false;
    {
        // The inner block destroys the dialog before mRenderState, which it was given, is
        // replaced.
        DefaultColoursDialog dialog(mTables.ParamDataSet, mRenderState, this);
        if (mRunDefaultColours)
            mRunDefaultColours(dialog);
        else
            dialog.exec();
    }
    mRenderState = renderStateFromSettings(mTables.ParamDataSet, mFolders.program);
    mRenderState.monochrome = monochrome;
    mDrawingTab->loadSettings();
    showplay();
    mDrawingTab->releaseSelection();
}

void MainWindow::specialMenuAboutToShow()
{
    // Field sets are folders next to the program: shown only when one is there.
    const bool sets = hasFieldSets(mFolders.program);
    mPluginSeparator->setVisible(sets);
    mPluginAction->setVisible(sets);
}

void MainWindow::chooseFieldSet()
{
    FieldSetDialog dialog(mTables.ParamDataSet, mRenderState, this);
    if (mRunFieldSet)
        mRunFieldSet(dialog);
    else
        dialog.exec();
    // The field previews follow the choice at once.
    mRenderState = renderStateFromSettings(mTables.ParamDataSet, mFolders.program);
    // The state is rebuilt first, then the drawing tab reads its settings, and only then is the
    // sketch drawn with both.
    mDrawingTab->loadSettings();
    mDrawingTab->renderSketch();
}

void MainWindow::loadEditorFont()
{
    // Called at the start and again after the preferences, the two points where the font in the
    // parameters can be new.
    mTextEditor->setDefaultFont(EditorFont::fromSettings(mTables.ParamDataSet));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A box gets the focus before its entry can be changed with the keyboard or a click, so the
    // text is committed while the session still points to the play it belongs to. The event itself
    // is passed on, so the boxes behave as usual.
    if (event->type() == QEvent::FocusIn && mSession.isModified()
        && (watched == mTypeBox || watched == mCategoryBox || watched == mNameBox))
        Updatetext();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pitchlore
