#pragma once

#include "app/browser/playcommands.h"
#include "app/export/picturecommands.h"
#include "editor/playsession.h"
#include "render/renderstate.h"
#include "store/playdatabase.h"
#include "store/startup.h"
#include "store/tables.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;

namespace pitchlore {

class AboutBox;
class AddPlayDialog;
class BackupDialog;
class ExportDialog;
struct ExportSource;
class HtmlExportTab;
class PdfExportTab;
class GifExportTab;
class FlashExportTab;
class VideoExportTab;
class PrintDialog;
class SendMailWizard;
class ClassicPrintDialog;
class ConflictDialog;
class CopyPlayDialog;
class DrawingTabPage;
class PlayInfoDialog;
class PlayListModel;
class PlayListCommands;
class PlayListPage;
class DefaultColoursDialog;
class FieldColourDialog;
class FieldSetDialog;
class PreferencesDialog;
class SymbolsDialog;
class LinesNotice;
class SequenceTextEditor;
class SketchView;
class SplashWindow;
class TimedNotice;

// How a run starts. The program uses the defaults; tests shorten the pauses.
struct StartOptions
{
    QStringList arguments;     // the command line without the program name
    int firstStartPause = 3000; // the first-start window closes this long after its work
    int splashMinimum = 2000;   // the splash stays at least this long
    bool showSplash = true;
};

// The main window: four tabs, the play browser below them, the menus, and
// the start-up and shutdown of a run.
class MainWindow : public QMainWindow, private PlayCommands::Host
{
    Q_OBJECT

public:
    enum Tab { OverviewTab, DrawingTab, TextTab, ListTab };

    explicit MainWindow(StartOptions options = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one-time activation sequence; runs on the first activation of the
    // window (tests may call it directly). False when the run ends during it.
    bool startUp();

    // The play browser.
    void typebox();
    void categorybox();
    void namebox();
    void sequencebox(int n);
    void showplay();
    void seqtext();
    void Updatetext();
    void stepSequence(bool forward);
    void animationOnlyClick(bool checked);
    void addSequenceClick();    // both "Add Sequence" buttons
    void deleteSequenceClick(); // both "Delete Sequence" buttons
    void newPlay();
    // "&Animation": plays the current play in the animation window.
    void showAnimation();

    // The play commands of the "&File" menu.
    PlayCommands &playCommands() { return *mCommands; }

    // How the add-play dialog is run (tests answer it without a modal loop).
    void setAddPlayRunner(std::function<bool(AddPlayDialog &)> runner) { mRunAddPlay = std::move(runner); }
    // How the preferences dialog is run (the same for tests).
    void setPreferencesRunner(std::function<void(PreferencesDialog &)> runner)
    {
        mRunPreferences = std::move(runner);
    }
    QAction *preferencesAction() const { return mPreferencesAction; }
    void setSymbolsRunner(std::function<bool(SymbolsDialog &)> runner) { mRunSymbols = std::move(runner); }
    QAction *symbolsAction() const { return mSymbolsAction; }
    void setDefaultColoursRunner(std::function<void(DefaultColoursDialog &)> runner)
    {
        mRunDefaultColours = std::move(runner);
    }
    QAction *defaultColoursAction() const { return mDefaultColoursAction; }
    void setFieldColourRunner(std::function<bool(FieldColourDialog &)> runner) { mRunFieldColour = std::move(runner); }
    QAction *fieldColourAction() const { return mFieldColourAction; }
    void setFieldSetRunner(std::function<void(FieldSetDialog &)> runner) { mRunFieldSet = std::move(runner); }
    QMenu *specialMenu() const { return mSpecialMenu; }
    QAction *pluginAction() const { return mPluginAction; }

    // Requests a switch to a play (other commands use this after they
    // create or import one).
    void selectWanted(const PlayKey &key);

    // State, for commands and tests. The session holds the play.
    PlaySession &session() { return mSession; }
    Tables &tables() { return mTables; }
    const Folders &folders() const { return mFolders; }
    PlayDatabase *database() const { return mSession.database(); }
    const RenderState &renderState() const { return mRenderState; }
    const PlayKey &currentPlay() const { return mSession.current(); }
    int currentSequence() const { return mSession.sequence(); }
    bool isReady() const { return mReady; }
    bool isModified() const { return mSession.isModified(); }
    void setModified() { mSession.setModified(); }
    int startCounter() const override { return mStartCounter; }

    // Controls, for tests.
    QTabWidget *tabs() const { return mTabs; }
    QComboBox *typeSelector() const { return mTypeBox; }
    QComboBox *categorySelector() const { return mCategoryBox; }
    QComboBox *nameSelector() const { return mNameBox; }
    QLineEdit *sequenceDisplay() const { return mSequenceDisplay; }
    QToolButton *sequenceBack() const { return mSequenceBack; }
    QToolButton *sequenceForward() const { return mSequenceForward; }
    QTextEdit *overviewText() const { return mOverviewText; }
    QTextEdit *textEditor() const { return mEditor; }
    SequenceTextEditor *sequenceTextEditor() const { return mTextEditor; }
    QCheckBox *drawingAnimationOnly() const { return mDrawingAnimationOnly; }
    QCheckBox *textAnimationOnly() const { return mTextAnimationOnly; }
    // "Add Sequence" and "Delete Sequence" of the drawing tab (0) and the text tab (1).
    QPushButton *addSequenceButton(int tab) const { return mAddSequence[tab]; }
    QPushButton *deleteSequenceButton(int tab) const { return mDeleteSequence[tab]; }
    SketchView *overviewSketch() const { return mOverviewSketch; }
    DrawingTabPage *drawingTab() const { return mDrawingTab; }
    SketchView *textSketch() const { return mTextSketch; }
    QTableView *listGrid() const { return mListGrid; }
    PlayListModel *playList() const { return mPlayList; }
    PlayListPage *playListPage() const { return mListPage; }
    PlayListCommands *playListCommands() const { return mListCommands.get(); }
    AddPlayDialog *addPlayDialog() const { return mAddPlay; }
    QMenu *fileMenu() const { return mFileMenu; }
    QMenu *editMenu() const { return mEditMenu; }
    QAction *newPlayAction() const { return mNewPlayAction; }
    QMenu *optionsMenu() const { return mOptionsMenu; }
    QAction *undoAction() const { return mUndoAction; }
    QAction *redoAction() const { return mRedoAction; }
    QAction *historyAction() const { return mHistoryAction; }
    QAction *selectAllAction() const { return mSelectAllAction; }
    QAction *saveFormationAction() const { return mSaveFormationAction; }
    QAction *flipAction() const { return mFlipAction; }
    QAction *mirrorAction() const { return mMirrorAction; }
    QAction *tabHelpAction() const { return mTabHelpAction; }
    QAction *templateAction() const { return mTemplateAction; }
    QMenu *exportMenu() const { return mExportMenu; }
    QAction *exportPlayAction() const { return mExportPlayAction; }
    QAction *exportListAction() const { return mListExportAction; }
    QAction *exportCategoryAction() const { return mExportCategoryAction; }
    QAction *exportImageAction() const { return mExportImageAction; }
    QAction *exportImage2Action() const { return mExportImage2Action; }
    QAction *copyImageAction() const { return mCopyImageAction; }
    QAction *copyImage2Action() const { return mCopyImage2Action; }
    ExportDialog *exportDialog() const { return mExportDialog; }
    HtmlExportTab *htmlExportTab() const { return mHtmlTab; }
    PdfExportTab *pdfExportTab() const { return mPdfTab; }
    GifExportTab *gifExportTab() const { return mGifTab; }
    FlashExportTab *flashExportTab() const { return mFlashTab; }
    VideoExportTab *videoExportTab() const { return mVideoTab; }
    QAction *animationAction() const { return mAnimationAction; }
    QAction *printAction() const { return mPrintAction; }
    QAction *sendPlayAction() const { return mSendPlayAction; }
    SendMailWizard *sendMailWizard() const { return mSendMail; }
    PrintDialog *printDialog() const { return mPrint; }
    ClassicPrintDialog *classicPrintDialog() const { return mClassicPrint; }
    // File > Print...: the current play or its category on paper or in the preview.
    void printPlay();
    // File > "Sen&d Play...": the current play by e-mail.
    void sendPlay();
    QList<QAction *> playCommandActions() const { return mPlayCommands; }
    QPushButton *newPlayButton() const { return mNewPlayButton; }
    CopyPlayDialog *copyPlayDialog() const { return mCopyPlay; }
    ConflictDialog *conflictDialog() const { return mConflict; }
    PlayInfoDialog *playInfoDialog() const { return mPlayInfo; }
    BackupDialog *backupDialog() const { return mBackup; }

    // The help topic of the active tab.
    QString tabHelpTopic() const;

public slots:
    void raiseWindow();
    // Opens files handed over by the command line or a second start; kept
    // until the start-up has finished.
    void openFiles(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTabs();
    void buildBrowser(QWidget *area);
    void buildMenus();
    void setUpGrid();
    void buildListCommands();
    // What File > Export writes: the play, its category or, on the "Play
    // List" tab, the list; with the name the file name is proposed from.
    std::optional<std::pair<ExportSource, QString>> exportSource(bool category);
    void printList();

    // FormCloseQuery: the shutdown writer.
    void storeAtClose();

    bool runAddPlay(bool emptyCatalogue);
    void openPendingFiles();
    void showDrawing();
    void applyTabRules();
    void tabChanged(int index);
    void fileMenuAboutToShow();
    void editMenuAboutToShow();
    void drawingEditRule();
    void newPlayButtonRule();
    void setSelectorEntries(QComboBox *box, const QStringList &entries, const QString &wanted);
    bool onOverviewOnly() const;
    void toggleEditorFormat(bool bold);
    // File > Export > "Play..." / "Category...".
    void exportPlay(bool category);
    // File > Export > "Image..." / "Image 200%...".
    void exportImage(int scale);
    // Edit > "Copy Image" (scale 0: 2 while Shift is held, else 1) and the
    // hidden "Copy Image 2"; on the "Edit Text" tab both are the italic key.
    void copyImage(int scale);
    PictureSubject pictureSubject();
    void loadEditorFont();
    void preferences();
    void changeSymbols();
    void changeDefaultColours();
    void changeFieldColours();
    void specialMenuAboutToShow();
    void chooseFieldSet();

    // What the play commands see of the window.
    QWidget *dialogParent() override { return this; }
    void commitText() override { Updatetext(); }
    void storeCurrentPlay() override;
    void showWantedPlay() override { typebox(); }
    void clearSelection() override { mSomethingSelected = false; }
    PlayKey selectorKey() const override;
    QString selectedCategory() const override;
    bool onTextTab() const override { return mTabs->currentIndex() == TextTab; }
    void message(int icon, const QString &text) override;
    void replaceLastPlay() override;
    void appendText(const TextFileContent &content) override;
    EditorFont textFont() const override;
    void resetTextFont() override;
    void restoreStarted(bool showOverview) override;
    void restoreReading(const QString &name) override;

    StartOptions mOptions;
    Tables mTables;
    Folders mFolders;
    SettingsFiles mSettingsFiles;
    // Held for the whole run: settings tools keep off while we own the file.
    std::unique_ptr<SettingsClaim> mSettingsClaim;
    MainWindowSettings mMirrored;
    PlaySession mSession;
    RenderState mRenderState;

    // Application state.
    bool mReady = false;
    QStringList mPendingFiles;
    bool mOpeningFiles = false;
    bool mStarted = false;
    bool mStartFailed = false;
    bool mFirstFill = false;
    bool mSomethingSelected = false;
    bool mListTabActive = false;
    int mShownSequence = 0;
    int mStartCounter = 0;
    int mCreatedFiles = 0;
    int mPreviousTab = OverviewTab;
    std::function<bool(AddPlayDialog &)> mRunAddPlay;
    std::function<void(PreferencesDialog &)> mRunPreferences;
    std::function<bool(SymbolsDialog &)> mRunSymbols;
    std::function<void(FieldSetDialog &)> mRunFieldSet;
    std::function<void(DefaultColoursDialog &)> mRunDefaultColours;
    std::function<bool(FieldColourDialog &)> mRunFieldColour;

    // Windows created once for the run.
    AddPlayDialog *mAddPlay = nullptr;
    AboutBox *mAbout = nullptr;
    CopyPlayDialog *mCopyPlay = nullptr;
    ConflictDialog *mConflict = nullptr;
    PlayInfoDialog *mPlayInfo = nullptr;
    BackupDialog *mBackup = nullptr;
    PrintDialog *mPrint = nullptr;
    SendMailWizard *mSendMail = nullptr;
    QAction *mSendPlayAction = nullptr;
    ClassicPrintDialog *mClassicPrint = nullptr;
    TimedNotice *mTimedNotice = nullptr;
    std::unique_ptr<PlayCommands> mCommands;
    LinesNotice *mLinesNotice = nullptr;

    QTabWidget *mTabs = nullptr;
    SketchView *mOverviewSketch = nullptr;
    QTextEdit *mOverviewText = nullptr;
    DrawingTabPage *mDrawingTab = nullptr;
    QCheckBox *mDrawingAnimationOnly = nullptr;
    SequenceTextEditor *mTextEditor = nullptr;
    QTextEdit *mEditor = nullptr;
    SketchView *mTextSketch = nullptr;
    QCheckBox *mTextAnimationOnly = nullptr;
    QPushButton *mAddSequence[2] = {};
    QPushButton *mDeleteSequence[2] = {};
    QLineEdit *mListTitle = nullptr;
    QTableView *mListGrid = nullptr;
    PlayListModel *mPlayList = nullptr;
    PlayListPage *mListPage = nullptr;
    std::unique_ptr<PlayListCommands> mListCommands;
    QMenu *mListMenu = nullptr;
    QAction *mAddToListAction = nullptr;
    QAction *mAddCategoryToListAction = nullptr;
    QAction *mClearListAction = nullptr;
    QAction *mListOpenAction = nullptr;
    QAction *mListSaveAction = nullptr;
    QAction *mListExportAction = nullptr;
    QList<QAction *> mListFileActions;
    QComboBox *mTypeBox = nullptr;
    QComboBox *mCategoryBox = nullptr;
    QComboBox *mNameBox = nullptr;
    QLineEdit *mSequenceDisplay = nullptr;
    QToolButton *mSequenceBack = nullptr;
    QToolButton *mSequenceForward = nullptr;

    QMenu *mFileMenu = nullptr;
    QMenu *mEditMenu = nullptr;
    QMenu *mOptionsMenu = nullptr;
    QAction *mFontAction = nullptr;
    QMenu *mSpecialMenu = nullptr;
    QAction *mAnimationAction = nullptr;
    QMenu *mHelpMenu = nullptr;
    QAction *mNewPlayAction = nullptr;
    QAction *mTemplateAction = nullptr;
    QList<QAction *> mPlayCommands; // hidden on the "Play List" tab
    QPushButton *mNewPlayButton = nullptr;
    QAction *mExportHtmlAction = nullptr;
    QMenu *mExportMenu = nullptr;
    QAction *mExportPlayAction = nullptr;
    QAction *mExportCategoryAction = nullptr;
    QAction *mExportImageAction = nullptr;
    QAction *mExportImage2Action = nullptr;
    QAction *mCopyImageAction = nullptr;
    QAction *mCopyImage2Action = nullptr;
    ExportDialog *mExportDialog = nullptr;
    HtmlExportTab *mHtmlTab = nullptr;
    PdfExportTab *mPdfTab = nullptr;
    GifExportTab *mGifTab = nullptr;
    FlashExportTab *mFlashTab = nullptr;
    VideoExportTab *mVideoTab = nullptr;
    QAction *mPrintAction = nullptr;
    QAction *mExitAction = nullptr;
    QAction *mUndoAction = nullptr;
    QAction *mRedoAction = nullptr;
    QAction *mHistoryAction = nullptr;
    QAction *mFlipAction = nullptr;
    QAction *mMirrorAction = nullptr;
    QAction *mPreferencesAction = nullptr;
    QAction *mSymbolsAction = nullptr;
    QAction *mDefaultColoursAction = nullptr;
    QAction *mFieldColourAction = nullptr;
    QAction *mPluginSeparator = nullptr;
    QAction *mPluginAction = nullptr;
    QAction *mCutAction = nullptr;
    QAction *mCopyTextAction = nullptr;
    QAction *mPasteAction = nullptr;
    QAction *mSelectAllAction = nullptr;
    QAction *mSaveFormationAction = nullptr;
    QAction *mHelpTopicsAction = nullptr;
    QAction *mTabHelpAction = nullptr;
    QAction *mAboutAction = nullptr;
    QAction *mBoldShortcut = nullptr;
    QAction *mUnderlineShortcut = nullptr;
};

} // namespace pitchlore
