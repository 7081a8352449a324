/*
 * Builds the four-tab preferences dialog and carries settings between the parameter store and the
 * widgets. load() fills the widgets and keeps the values it read; tabDiffers() compares against
 * those to decide about the Apply button, and the save functions renew them after writing. Apply
 * and OK store the tab in front and no other. While code fills widgets, mLoading holds back the
 * change handlers. Accepting and rejecting both end in done(), which remembers the tab and drops a
 * browsed logo that was not stored.
 */
#include "app/options/preferencesdialog.h"

#include "app/common/messenger.h"
#include "app/options/colourrules.h"
#include "app/options/preferencerules.h"
#include "app/options/smtpsettingsdialog.h"
#include "app/window/help.h"
#include "export/reportplays.h"
#include "render/appearance.h"
#include "render/colour.h"
#include "store/folders.h"
#include "store/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// Lives as long as the process and is not stored, so the first dialog of a run opens on the font
// tab. done() updates it.
int gLastTab = PreferencesDialog::FontTab;

// The keys of the Miscellaneous check boxes, in the order of the boxes.
constexpr SettingKey kMiscKeys[] = {keys::Showall, keys::Automove, keys::Showhis, keys::Keepdown,
                                    keys::Loadlist, keys::Antiexp, keys::Lastopen};

QCheckBox *checkBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The button shows the first letter, "B" for "Bold", and the whole word as its tooltip.
QToolButton *styleButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(text);
    button->setText(text.left(1));
    button->setCheckable(true);
    button->setFixedSize(28, 28);
    return button;
}

// Passes an empty text and 0 along with the flag, so use it for settings that are read by their
// flag alone.
void writeFlag(ParamDataSet &params, SettingKey key, bool flag)
{
    WriteParam(params, key, QString(), flag, 0);
}

} // namespace

int PreferencesDialog::lastTab()
{
    return gLastTab;
}

PreferencesDialog::PreferencesDialog(ParamDataSet &params, ControlDataSet &control, const QString &login,
                                     const QString &computer, QWidget *parent)
    : QDialog(parent)
    , mParams(params)
    , mControl(control)
    , mLogin(login)
    , mComputer(computer)
    , mChooseFolder([](QWidget *parent, const QString &start) {
        // Both choosers return an empty text when the user cancels, which the callers take as no
        // choice.
        return QFileDialog::getExistingDirectory(parent, QString(), start);
    })
    , mChoosePicture([](QWidget *parent, const QString &start) {
        return QFileDialog::getOpenFileName(parent, QString(), start,
                                            QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif);;All (*)"));
    })
{
    setWindowTitle(QStringLiteral("Preferences"));
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabs"));
    // The order has to match the tab constants FontTab, MailTab, ExportTab and MiscTab: saving,
    // comparing, help and the event filter all use them as tab indexes.
    mTabs->addTab(buildFontTab(), QStringLiteral("Default Font"));
    mTabs->addTab(buildMailTab(), QStringLiteral("Mail Identity"));
    mTabs->addTab(buildExportTab(), QStringLiteral("Export"));
    mTabs->addTab(buildMiscTab(), QStringLiteral("Miscellaneous"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    mApply = buttons->addButton(QDialogButtonBox::Apply);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button goes off just after a successful save; a mail identity that fails its check
    // leaves it on for another try.
    connect(mApply, &QPushButton::clicked, this, [this] {
        if (apply())
            mApply->setEnabled(false);
    });
    connect(help, &QPushButton::clicked, this, [this] { openHelpTopic(helpTopic()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addWidget(buttons);

    load();
    // Selected before currentChanged is connected, so restoring the tab does not touch the Apply
    // button.
    mTabs->setCurrentIndex(gLastTab);
    // Switching tabs judges the button anew for the tab now in front. After an unsaved font
    // change, going to an unchanged mail tab turns it off although the font edit is still in the
    // widgets; going back turns it on again.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // "Export" leaves the button as it was.
        if (tab != ExportTab)
            mApply->setEnabled(tabDiffers(tab));
    });
    // load() ends in changedFont(), which can switch the button on, for instance while a saved
    // font name is missing from the list. A freshly opened dialog starts with it off.
    mApply->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Tabs

QWidget *PreferencesDialog::buildFontTab()
{
    // Made without a parent, because QTabWidget::addTab() takes the page over.
    auto *page = new QWidget;
    mFontNames = new QListWidget(page);
    mFontNames->setObjectName(QStringLiteral("fontNames"));
    mFontNames->addItems(offeredFontNames(QFontDatabase::families()));
    mFontSizes = new QListWidget(page);
    mFontSizes->setObjectName(QStringLiteral("fontSizes"));
    mFontSizes->setFixedWidth(60);
    mBold = styleButton(QStringLiteral("Bold"), "bold", page);
    mItalic = styleButton(QStringLiteral("Italic"), "italic", page);
    mUnderline = styleButton(QStringLiteral("Underline"), "underline", page);
    mStrike = styleButton(QStringLiteral("Strikethrough"), "strikethrough", page);
    QFont f = mBold->font();
    f.setBold(true);
    mBold->setFont(f);
    f = mItalic->font();
    f.setItalic(true);
    mItalic->setFont(f);
    f = mUnderline->font();
    f.setUnderline(true);
    mUnderline->setFont(f);
    f = mStrike->font();
    f.setStrikeOut(true);
    mStrike->setFont(f);

    mSwatch = new QLabel(page);
    mSwatch->setObjectName(QStringLiteral("swatch"));
    mSwatch->setFixedSize(40, 22);
    // A QLabel has no click signal, so eventFilter() catches the mouse release and opens the
    // colour choice.
    mSwatch->installEventFilter(this);
    auto *more = new QPushButton(QStringLiteral("More..."), page);
    more->setObjectName(QStringLiteral("moreColors"));
    connect(more, &QPushButton::clicked, this, &PreferencesDialog::chooseColor);

    auto *sampleGroup = new QGroupBox(QStringLiteral("Sample"), page);
    mSample = new QLabel(QStringLiteral("AaBbYyZz"), sampleGroup);
    mSample->setObjectName(QStringLiteral("sample"));
    mSample->setAlignment(Qt::AlignCenter);
    mSample->setMinimumHeight(70);
    (new QVBoxLayout(sampleGroup))->addWidget(mSample);

    connect(mFontNames, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (mLoading)
            return;
        // The sizes depend on the font and must be refilled before changedFont() reads the current
        // one. The new list is searched for the saved size, not for the one last picked.
        fillSizes(name, mSavedFont.size);
        changedFont();
    });
    // fillSizes() clears and refills this list, which fires the signal too; mLoading keeps those
    // changes from counting as the user's.
    connect(mFontSizes, &QListWidget::currentTextChanged, this, [this] {
        if (!mLoading)
            changedFont();
    });
    // toggled also fires for setChecked() in load(); changedFont() itself returns while loading,
    // so no test is needed here.
    for (QToolButton *b : {mBold, mItalic, mUnderline, mStrike})
        connect(b, &QToolButton::toggled, this, [this] { changedFont(); });

    auto *styles = new QHBoxLayout;
    for (QToolButton *b : {mBold, mItalic, mUnderline, mStrike})
        styles->addWidget(b);
    styles->addStretch();
    styles->addWidget(mSwatch);
    styles->addWidget(more);

    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Font:"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Size:"), page), 0, 1);
    grid->addWidget(mFontNames, 1, 0);
    grid->addWidget(mFontSizes, 1, 1);
    grid->addLayout(styles, 2, 0, 1, 2);
    grid->addWidget(sampleGroup, 3, 0, 1, 2);
    return page;
}

QWidget *PreferencesDialog::buildMailTab()
{
    auto *page = new QWidget;
    auto *explanation = new QPlainTextEdit(page);
    explanation->setReadOnly(true);
    explanation->setPlainText(QStringLiteral(
        "The information below is needed before you can use the smtp send mail function. If you do not know the "
        "information requested, please contact your system administrator or Internet Service Provider (ISP)."));
    explanation->setMaximumHeight(70);
    mUseMail = checkBox(QStringLiteral("Use internal mail client"), "useMail", page);
    mName = new QLineEdit(page);
    mName->setObjectName(QStringLiteral("name"));
    mName->setMaxLength(100);
    mAddress = new QLineEdit(page);
    mAddress->setObjectName(QStringLiteral("address"));
    mAddress->setMaxLength(151);
    mServer = new QLineEdit(page);
    mServer->setObjectName(QStringLiteral("server"));
    mServer->setMaxLength(100);
    auto *more = new QPushButton(QStringLiteral("More ..."), page);
    more->setObjectName(QStringLiteral("smtpMore"));
    // The sub-dialog works on mParams directly and this dialog does not reload afterwards, so its
    // fields and Apply state do not follow.
    connect(more, &QPushButton::clicked, this, [this] {
        SmtpSettingsDialog dialog(mParams, this);
        dialog.exec();
    });

    auto *nameLabel = new QLabel(QStringLiteral("Your name:"), page);
    auto *addressLabel = new QLabel(QStringLiteral("Your e-mail address:"), page);
    auto *serverLabel = new QLabel(QStringLiteral("Outgoing mail (SMTP) server:"), page);
    // The labels are in the list so that they turn gray along with their fields. The check box
    // itself must stay out, or mail could not be switched on again.
    mMailControls = {mName, mAddress, mServer, nameLabel, addressLabel, serverLabel, more};
    connect(mUseMail, &QCheckBox::clicked, this, [this] {
        enableMail();
        updateApply();
    });
    // textEdited reports typing but not setText(), so filling the fields in load() and trimming
    // them in saveMail() do not come through here.
    for (QLineEdit *e : {mName, mAddress, mServer})
        connect(e, &QLineEdit::textEdited, this, &PreferencesDialog::updateApply);

    auto *grid = new QGridLayout(page);
    grid->addWidget(explanation, 0, 0, 1, 3);
    grid->addWidget(mUseMail, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(mName, 2, 1, 1, 2);
    grid->addWidget(addressLabel, 3, 0);
    grid->addWidget(mAddress, 3, 1, 1, 2);
    grid->addWidget(serverLabel, 4, 0);
    grid->addWidget(mServer, 4, 1);
    grid->addWidget(more, 4, 2);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget *PreferencesDialog::buildExportTab()
{
    auto *page = new QWidget;
    auto *format = new QGroupBox(QStringLiteral("Image file format for export"), page);
    mPng = new QRadioButton(QStringLiteral("PNG"), format);
    mPng->setObjectName(QStringLiteral("png"));
    mJpg = new QRadioButton(QStringLiteral("JPG"), format);
    mJpg->setObjectName(QStringLiteral("jpg"));
    mAntiAliasExport = checkBox(QStringLiteral("Try using anti-alias on exported images"), "antiAliasExport", format);
    auto *formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(mPng);
    formatLayout->addWidget(mJpg);
    formatLayout->addWidget(mAntiAliasExport);

    auto *printing = new QGroupBox(QStringLiteral("Printing"), page);
    mOldPrint = checkBox(QStringLiteral("Use old print form"), "oldPrint", printing);
    (new QVBoxLayout(printing))->addWidget(mOldPrint);

    // The element type is spelled out because the list mixes radio buttons and check boxes, from
    // which the compiler cannot deduce a common one.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{mPng, mJpg, mAntiAliasExport, mOldPrint})
        connect(b, &QAbstractButton::clicked, this, &PreferencesDialog::updateApply);

    auto *logo = new QGroupBox(QStringLiteral("Logo"), page);
    mLogoPreview = new QLabel(logo);
    mLogoPreview->setObjectName(QStringLiteral("logoPreview"));
    mLogoName = new QLabel(logo);
    mLogoName->setObjectName(QStringLiteral("logoName"));
    auto *defaultLogo = new QPushButton(QStringLiteral("Default"), logo);
    defaultLogo->setObjectName(QStringLiteral("defaultLogo"));
    auto *browse = new QPushButton(QStringLiteral("Browse ..."), logo);
    browse->setObjectName(QStringLiteral("browseLogo"));
    connect(defaultLogo, &QPushButton::clicked, this, [this] {
        mLogo.chooseDefault();
        showLogo(mLogo.proposed());
        // The button is switched on here but not off: choosing the default when it is already in
        // use leaves it as it was.
        if (mLogo.changed())
            mApply->setEnabled(true);
    });
    connect(browse, &QPushButton::clicked, this, &PreferencesDialog::browseLogo);
    auto *logoLayout = new QGridLayout(logo);
    logoLayout->addWidget(mLogoPreview, 0, 0, 3, 1);
    logoLayout->addWidget(new QLabel(QStringLiteral("Name:"), logo), 0, 1);
    logoLayout->addWidget(mLogoName, 0, 2);
    logoLayout->addWidget(defaultLogo, 1, 1, 1, 2);
    logoLayout->addWidget(browse, 2, 1, 1, 2);
    logoLayout->setColumnStretch(2, 1);
    // Until setLogoFolders() has run there is no logo path, so this shows the "No logo" frame and
    // an empty caption.
    showLogo(mLogo.proposed());

    page->installEventFilter(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(format);
    layout->addWidget(printing);
    layout->addWidget(logo);
    layout->addStretch();
    return page;
}

// Call it after construction and before the Export tab is used: it supplies the logo in use, the
// default logo and the folder for copies. Calling it again replaces mLogo and with it any pending
// proposal.
void PreferencesDialog::setLogoFolders(const QString &programFolder, const QString &playFolder,
                                       const QString &currentFolder)
{
    QString defaultLogo = programFolder;
    // An empty program folder must not get a slash, or the default would become "/logo.bmp" in the
    // root instead of the relative "logo.bmp".
    if (!defaultLogo.isEmpty() && !defaultLogo.endsWith(u'/'))
        defaultLogo += u'/';
    mLogo = LogoChoice(findLogo(mParams, programFolder, currentFolder), defaultLogo + QStringLiteral("logo.bmp"),
                       playFolder);
    showLogo(mLogo.proposed());
}

void PreferencesDialog::showLogo(const QString &path)
{
    mLogoPreview->setPixmap(QPixmap::fromImage(logoPreview(path)));
    mLogoName->setText(logoCaption(path));
}

void PreferencesDialog::browseLogo()
{
    const QString lastFolder = ReadParam(mParams, keys::Openlogo).text;
    // The last folder may have been removed or renamed since, hence the test before it is used;
    // otherwise the choice starts in the documents folder.
    const QString start = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : documentsFolder();
    const QString chosen = mChoosePicture(this, start);
    if (chosen.isEmpty())
        return;
    // Stored at once, before the picture is read, so the folder is remembered even when the
    // picture fails or the dialog is cancelled.
    WriteParam(mParams, keys::Openlogo, QFileInfo(chosen).absolutePath(), true, 0);
    if (const Status done = mLogo.browse(chosen); !done.isOk())
        showMessage(this, QMessageBox::Critical, done.fullText());
    // Also needed after a failure: when the copy could not be written, the proposal has fallen
    // back to the logo in use and the preview has to follow. An unreadable picture leaves the
    // earlier proposal in view.
    showLogo(mLogo.proposed());
    if (mLogo.changed())
        mApply->setEnabled(true);
}

QWidget *PreferencesDialog::buildMiscTab()
{
    auto *page = new QWidget;
    auto *overview = new QGroupBox(QStringLiteral("Overview tab"), page);
    mShowAll = checkBox(QStringLiteral("Show all sequences including animation only"), "showAll", overview);
    (new QVBoxLayout(overview))->addWidget(mShowAll);

    auto *drawing = new QGroupBox(QStringLiteral("Edit Drawing tab"), page);
    mAutoMove = checkBox(QStringLiteral("Try moving players to new position when adding a sequence"), "autoMove",
                         drawing);
    mAutoMove->setToolTip(QStringLiteral(
        "When you add a sequence, players that have a movement line in the current sequence start the new "
        "sequence at the end of their line."));
    mHistory = checkBox(QStringLiteral("Use undo history list"), "history", drawing);
    mKeepDown = checkBox(QStringLiteral("Keep line buttons down"), "keepDown", drawing);
    auto *drawingLayout = new QVBoxLayout(drawing);
    drawingLayout->addWidget(mAutoMove);
    drawingLayout->addWidget(mHistory);
    drawingLayout->addWidget(mKeepDown);

    auto *playList = new QGroupBox(QStringLiteral("Play List tab"), page);
    mNoPlayList = checkBox(QStringLiteral("Do not load play list on start up"), "noPlayList", playList);
    (new QVBoxLayout(playList))->addWidget(mNoPlayList);

    auto *players = new QGroupBox(QStringLiteral("Players"), page);
    mAntiAlias = checkBox(QStringLiteral("Anti-alias rotated player symbols"), "antiAlias", players);
    mZoom = new QLineEdit(players);
    mZoom->setObjectName(QStringLiteral("zoom"));
    mZoom->setFixedWidth(50);
    // Lets eventFilter() refuse keys that do not belong in a zoom value before the field sees
    // them.
    mZoom->installEventFilter(this);
    auto *up = new QToolButton(players);
    up->setObjectName(QStringLiteral("zoomUp"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(players);
    down->setObjectName(QStringLiteral("zoomDown"));
    down->setArrowType(Qt::DownArrow);
    connect(up, &QToolButton::clicked, this, [this] { stepZoom(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepZoom(-1); });
    // The value is held to its limits when the field is left and not while typing, or the "1" on
    // the way to "120" would at once be raised to 50.
    connect(mZoom, &QLineEdit::editingFinished, this, &PreferencesDialog::settleZoom);
    connect(mZoom, &QLineEdit::textEdited, this, &PreferencesDialog::updateApply);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom %"), players));
    zoomRow->addWidget(mZoom);
    zoomRow->addWidget(up);
    zoomRow->addWidget(down);
    zoomRow->addStretch();
    auto *playersLayout = new QVBoxLayout(players);
    playersLayout->addWidget(mAntiAlias);
    playersLayout->addLayout(zoomRow);

    auto *start = new QGroupBox(QStringLiteral("Start"), page);
    mLastPlay = checkBox(QStringLiteral("Open the last play at start-up"), "lastPlay", start);
    mLastPlay->setToolTip(
        QStringLiteral("Start on the play, sequence and tab that were shown when the program was closed."));
    (new QVBoxLayout(start))->addWidget(mLastPlay);

    // Moving the play database is kept out of sight: Ctrl+click on the tab.
    mDatabaseGroup = new QGroupBox(QStringLiteral("Change database path"), page);
    mDatabaseGroup->setObjectName(QStringLiteral("databaseGroup"));
    mDatabasePath = new QLineEdit(mDatabaseGroup);
    mDatabasePath->setObjectName(QStringLiteral("databasePath"));
    mDatabasePath->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("..."), mDatabaseGroup);
    browse->setObjectName(QStringLiteral("databaseBrowse"));
    connect(browse, &QPushButton::clicked, this, &PreferencesDialog::chooseDatabasePath);
    auto *databaseLayout = new QHBoxLayout(mDatabaseGroup);
    databaseLayout->addWidget(mDatabasePath);
    databaseLayout->addWidget(browse);
    mDatabaseGroup->hide();
    page->installEventFilter(this);

    // The order must match kMiscKeys, since load() and saveMisc() pair box i with key i. Box 4,
    // "Do not load play list on start up", goes with Loadlist, whose flag is thus set when the
    // list is not to be loaded. Add a box and its key at the same place in both.
    mMiscBoxes = {mShowAll, mAutoMove, mHistory, mKeepDown, mNoPlayList, mAntiAlias, mLastPlay};
    for (QCheckBox *b : mMiscBoxes)
        connect(b, &QCheckBox::clicked, this, &PreferencesDialog::updateApply);

    auto *grid = new QGridLayout(page);
    grid->addWidget(overview, 0, 0);
    grid->addWidget(playList, 0, 1);
    grid->addWidget(drawing, 1, 0, 1, 2);
    grid->addWidget(players, 2, 0);
    grid->addWidget(start, 2, 1);
    grid->addWidget(mDatabaseGroup, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// ---------------------------------------------------------------------------
// Opening

void PreferencesDialog::load()
{
    // Stays set until the widgets are filled, so that their signals do not build a working font
    // from a half-loaded tab.
    mLoading = true;
    // Mail Identity
    mKeptName = ReadParam(mParams, keys::Yournam).text;
    // Mailbox and domain are two settings but one field; saveMail() takes the text apart again.
    mKeptAddress = joinedAddress(ReadParam(mParams, keys::Yourmai).text, ReadParam(mParams, keys::Yourdns).text);
    const ParamValue smtp = ReadParam(mParams, keys::Yoursmt);
    mKeptServer = smtp.text;
    // A set flag without a server counts as off, so the box is not ticked for a mail setup that
    // has nowhere to send to.
    mKeptUseMail = smtp.flag && !smtp.text.isEmpty();
    mName->setText(mKeptName);
    mAddress->setText(mKeptAddress);
    mServer->setText(mKeptServer);
    mUseMail->setChecked(mKeptUseMail);
    // setChecked() does not emit clicked, so the fields have to be brought in line by hand.
    enableMail();

    // Export
    mKeptPng = ReadParam(mParams, keys::Htmlpng).flag;
    // Read from the number and not from the flag; saveExport() writes a number other than 0 when
    // the box is ticked.
    mKeptAntiAliasExport = ReadParam(mParams, keys::Antiexp2).number != 0;
    mKeptOldPrint = ReadParam(mParams, keys::Oldprint).flag;
    (mKeptPng ? mPng : mJpg)->setChecked(true);
    mAntiAliasExport->setChecked(mKeptAntiAliasExport);
    mOldPrint->setChecked(mKeptOldPrint);

    // Miscellaneous
    mKeptMisc.clear();
    for (qsizetype i = 0; i < mMiscBoxes.size(); ++i) {
        mKeptMisc << ReadParam(mParams, kMiscKeys[i]).flag;
        mMiscBoxes[i]->setChecked(mKeptMisc.back());
    }
    // Kept as text because tabDiffers() compares it with the text of the field.
    mKeptZoom = QString::number(ReadParam(mParams, keys::Zfactor).number);
    mZoom->setText(mKeptZoom);
    // For display: chooseDatabasePath() writes a new path itself, so none of the save functions
    // deals with it.
    mDatabasePath->setText(ReadControlString(mControl, controlKeys::DatabasePath, mLogin, mComputer));

    // Default Font
    mSavedFont.name = ReadParam(mParams, keys::Fname1).text;
    mSavedFont.size = ReadParam(mParams, keys::Fsize).number;
    mSavedFont.bold = ReadParam(mParams, keys::Fbold).flag;
    mSavedFont.italic = ReadParam(mParams, keys::Fitalic).flag;
    mSavedFont.underline = ReadParam(mParams, keys::Funder).flag;
    mSavedFont.strike = ReadParam(mParams, keys::Fstrike).flag;
    mSavedFont.color = toQColor(ReadParam(mParams, keys::Fcolor).number);
    // The match is exact, while offeredFontNames() has shortened some names and left others out. A
    // saved font can therefore be missing; then nothing is selected and the size list stays empty.
    const QList<QListWidgetItem *> found = mFontNames->findItems(mSavedFont.name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        mFontNames->setCurrentItem(found.first());
        // The list's own handler does nothing while loading, so the sizes are filled here.
        fillSizes(mSavedFont.name, mSavedFont.size);
    }
    mBold->setChecked(mSavedFont.bold);
    mItalic->setChecked(mSavedFont.italic);
    mUnderline->setChecked(mSavedFont.underline);
    mStrike->setChecked(mSavedFont.strike);
    mColor = mSavedFont.color;
    mLoading = false;
    showSwatch();
    // Has to wait until mLoading is clear, since it returns early before that. It builds the
    // working font from the widgets and draws the sample.
    changedFont();
    // A name the system does not offer stays the saved one until another is picked.
    if (found.isEmpty())
        mWorkingFont.name = mSavedFont.name;
    // Without a size entry changedFont() has fallen back to 10. Putting the saved size back keeps
    // the tab from starting out as changed.
    if (mFontSizes->currentItem() == nullptr)
        mWorkingFont.size = mSavedFont.size;
}

void PreferencesDialog::fillSizes(const QString &fontName, int wanted)
{
    // Called both from load(), with the flag set, and from the font list's handler, with it clear.
    // Restoring the earlier value, instead of clearing it, keeps load() guarded to its end.
    const bool loading = mLoading;
    mLoading = true;
    QStringList sizes;
    if (QFontDatabase::isSmoothlyScalable(fontName)) {
        sizes = scalableFontSizes();
    } else {
        for (const int size : QFontDatabase::pointSizes(fontName)) {
            // Sizes are compared in their padded form, so a size the database reports twice is
            // entered once.
            const QString entry = sizeEntry(size);
            if (!sizes.contains(entry))
                sizes << entry;
        }
        // A font that reports no sizes at all gets the standard list, so there is something to
        // pick.
        if (sizes.isEmpty())
            sizes = scalableFontSizes();
    }
    mFontSizes->clear();
    mFontSizes->addItems(sizes);
    // If the wanted size is not offered, the next larger one is selected: in the standard list 13
    // leads to 14, while 72 is beyond the end and leads to the first entry, 8.
    mFontSizes->setCurrentRow(sizeIndexFor(sizes, wanted));
    mLoading = loading;
}

// ---------------------------------------------------------------------------
// Default Font

void PreferencesDialog::changedFont()
{
    if (mLoading)
        return;
    FontChoice f;
    // With no name selected the earlier working name stays, so changing a style does not lose a
    // saved font the system does not offer.
    f.name = mFontNames->currentItem() ? mFontNames->currentItem()->text() : mWorkingFont.name;
    bool ok = false;
    // Trimming removes the two blanks in front of small sizes, "  8" giving 8. With no entry ok
    // stays false and the size becomes 10.
    const int size = mFontSizes->currentItem() ? mFontSizes->currentItem()->text().trimmed().toInt(&ok) : 0;
    f.size = ok ? size : 10;
    f.bold = mBold->isChecked();
    f.italic = mItalic->isChecked();
    f.underline = mUnderline->isChecked();
    f.strike = mStrike->isChecked();
    f.color = mColor;
    // Must be set before updateApply(), which compares the working font with the saved one.
    mWorkingFont = f;

    QFont font(f.name);
    font.setPointSize(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike);
    mSample->setFont(font);
    QPalette palette = mSample->palette();
    // WindowText is the role a QLabel draws its text with; the palette is changed in a copy and
    // set as a whole.
    palette.setColor(QPalette::WindowText, f.color);
    mSample->setPalette(palette);
    updateApply();
}

void PreferencesDialog::chooseColor()
{
    // The custom colours are those of the drawing palettes.
    RenderState appearance;
    LoadAppearance(appearance, mParams);
    // The colour goes in as the program's own Colour and comes back through toQColor(). No value
    // means the choice was cancelled, and the font stays as it is.
    const std::optional<Colour> chosen = chooseMoreColour(this, fromQRgb(mColor.rgb()), paletteColours(appearance));
    if (!chosen)
        return;
    mColor = toQColor(*chosen);
    showSwatch();
    changedFont();
}

void PreferencesDialog::showSwatch()
{
    QPixmap pixmap(mSwatch->size());
    pixmap.fill(mColor);
    QPainter painter(&pixmap);
    // Two pixels wide and centred on position 1, the lines cover the first two rows and columns
    // and give the swatch a gray top and left edge.
    painter.setPen(QPen(Qt::gray, 2));
    painter.drawLine(0, 1, pixmap.width(), 1);
    painter.drawLine(1, 0, 1, pixmap.height());
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    mSwatch->setPixmap(pixmap);
}

// ---------------------------------------------------------------------------
// Mail Identity

void PreferencesDialog::enableMail()
{
    for (QWidget *w : mMailControls)
        w->setEnabled(mUseMail->isChecked());
}

// ---------------------------------------------------------------------------
// Zoom

void PreferencesDialog::settleZoom()
{
    // setText() does not emit textEdited, so the Apply button is brought up to date by the call
    // that follows.
    mZoom->setText(settledZoomText(mZoom->text()));
    updateApply();
}

void PreferencesDialog::stepZoom(int by)
{
    // The text is settled twice: first so that there is a number to step from, "abc" counting as
    // 100 and giving 101, then so that the result stays in range, 150 plus 1 giving 150 again.
    const int value = settledZoomText(mZoom->text()).toInt() + by;
    mZoom->setText(settledZoomText(QString::number(value)));
    updateApply();
}

void PreferencesDialog::showDatabasePath()
{
    // The group sits on the Miscellaneous page: after Ctrl+click on the Export tab it comes into
    // view once that page is opened. Nothing hides it again while the dialog lives.
    mDatabaseGroup->show();
    mDatabaseGroup->raise();
}

void PreferencesDialog::chooseDatabasePath()
{
    const QString chosen = mChooseFolder(this, mDatabasePath->text().trimmed());
    if (chosen.isEmpty())
        return;
    const QString folder = withSlash(chosen);
    // A folder the program cannot write to is passed over without a word.
    if (!isFolderWritable(folder))
        return;
    mDatabasePath->setText(folder);
    // Written at once for this login and computer, without waiting for OK or Apply, so "Cancel"
    // does not take it back. The running program is told to restart and does not switch over here.
    WriteControl(mControl, controlKeys::DatabasePath, mLogin, mComputer, 0, folder);
    showMessage(this, QMessageBox::Information, QStringLiteral("Restart the program to make change effective"));
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+click on the background of the Export or Miscellaneous tab.
    if (event->type() == QEvent::MouseButtonPress && (watched == mTabs->widget(ExportTab) || watched == mTabs->widget(MiscTab))
        && (mCtrlDown || static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ControlModifier))) {
        showDatabasePath();
        return true;
    }
    if (watched == mZoom && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and control characters below 0x20, such as
        // Backspace or Ctrl+V, count as control and go on to the field. Return and Enter are
        // excluded although their "\r" is below 0x20 too, so that they are refused further on.
        const bool control = text.isEmpty() || (text.front().unicode() < 0x20 && key->key() != Qt::Key_Return
                                                && key->key() != Qt::Key_Enter);
        // A single digit or dot passes; "a", "-" or a key that yields several characters beeps and
        // is swallowed, since returning true ends the event.
        if (!control && !(text.size() == 1 && isZoomCharacter(text.front()))) {
            QApplication::beep();
            return true;
        }
        // Catches a Return or Enter that carries no text; one with "\r" has been stopped by the
        // test above. Either way it does not travel on to the dialog and press its default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QApplication::beep();
            return true;
        }
    }
    // The counterpart of the filter installed on the swatch: a release there acts like "More...".
    if (watched == mSwatch && event->type() == QEvent::MouseButtonRelease) {
        chooseColor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::keyReleaseEvent(QKeyEvent *event)
{
    // Cleared on the release of whichever key, not just Ctrl. The event filter also looks at the
    // modifiers of the click itself, so a Ctrl still held is noticed there.
    mCtrlDown = false;
    QDialog::keyReleaseEvent(event);
}

void PreferencesDialog::keyPressEvent(QKeyEvent *event)
{
    // Remembered for eventFilter() as a second sign of Ctrl beside the modifiers of the mouse
    // event. The key still goes on to the base class.
    if (event->key() == Qt::Key_Control)
        mCtrlDown = true;
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(helpTopic());
        return;
    }
    QDialog::keyPressEvent(event);
}

QString PreferencesDialog::helpTopic() const
{
    switch (mTabs->currentIndex()) {
    case MailTab:
        return QStringLiteral("Mailidentity");
    case MiscTab:
        return QStringLiteral("Miscellaneoussettings");
    case FontTab:
        return QStringLiteral("Defaultfont");
    // Stands for the Export tab; a tab added later would land here as well until it gets a case of
    // its own.
    default:
        return QStringLiteral("Exportsettings");
    }
}

// ---------------------------------------------------------------------------
// Apply state

bool PreferencesDialog::tabDiffers(int tab) const
{
    // The font tab compares its working font with the saved one; the others compare their widgets
    // with what load() or the last save kept. Texts are compared as typed, so an added blank
    // counts as a change.
    switch (tab) {
    case FontTab:
        return mWorkingFont != mSavedFont;
    case MailTab:
        return mName->text() != mKeptName || mAddress->text() != mKeptAddress || mServer->text() != mKeptServer
               || mUseMail->isChecked() != mKeptUseMail;
    case ExportTab:
        return mPng->isChecked() != mKeptPng || mAntiAliasExport->isChecked() != mKeptAntiAliasExport
               || mOldPrint->isChecked() != mKeptOldPrint || mLogo.changed();
    default: {
        bool differs = mZoom->text() != mKeptZoom || mPng->isChecked() != mKeptPng
                       || mAntiAliasExport->isChecked() != mKeptAntiAliasExport;
        for (qsizetype i = 0; i < mMiscBoxes.size(); ++i)
            differs = differs || mMiscBoxes[i]->isChecked() != mKeptMisc[i];
        return differs;
    }
    }
}

void PreferencesDialog::updateApply()
{
    // Switches the button on but not off: typing a value back to its old state leaves it enabled
    // until Apply is pressed or the tab changes. The null test covers the time while the tabs are
    // built, before the button exists.
    if (mApply != nullptr && !mLoading && tabDiffers(mTabs->currentIndex()))
        mApply->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Saving

bool PreferencesDialog::apply()
{
    // Edits on the other tabs are not written. After changes to font and mail, OK on the mail tab
    // stores the mail identity alone, unless Apply was pressed on the font tab before. Of the four
    // branches, just the mail tab can return false.
    switch (mTabs->currentIndex()) {
    case FontTab:
        return saveFont();
    case MailTab:
        return saveMail();
    case ExportTab:
        saveExport();
        return true;
    default:
        saveMisc();
        return true;
    }
}

void PreferencesDialog::accept()
{
    // A mail identity that fails its check keeps the dialog open, with the focus on the field at
    // fault.
    if (apply())
        QDialog::accept();
}

void PreferencesDialog::done(int result)
{
    // Runs for OK and "Cancel" alike, so a cancelled dialog also reopens on the tab last seen.
    gLastTab = mTabs->currentIndex();
    // A logo chosen with "Browse ..." but never stored leaves no copy behind,
    // also when the dialog closes with OK on another tab.
    mLogo.discard();
    QDialog::done(result);
}

bool PreferencesDialog::saveFont()
{
    // Each attribute has a setting of its own: the name goes into the text, size and colour into
    // the number, the styles into the flag. load() reads them from the same places, so change both
    // together.
    WriteParam(mParams, keys::Fname1, mWorkingFont.name, false, 0);
    WriteParam(mParams, keys::Fsize, QString(), false, mWorkingFont.size);
    writeFlag(mParams, keys::Fbold, mWorkingFont.bold);
    writeFlag(mParams, keys::Fitalic, mWorkingFont.italic);
    writeFlag(mParams, keys::Funder, mWorkingFont.underline);
    writeFlag(mParams, keys::Fstrike, mWorkingFont.strike);
    WriteParam(mParams, keys::Fcolor, QString(), false, fromQRgb(mWorkingFont.color.rgb()));
    // From now on the font tab counts as unchanged, and a later change of font looks for this
    // size.
    mSavedFont = mWorkingFont;
    return true;
}

bool PreferencesDialog::saveMail()
{
    QString mailbox;
    QString domain;
    if (mUseMail->isChecked()) {
        // The trimmed text is put back into the fields, so what is checked, shown and stored is
        // the same.
        for (QLineEdit *e : {mName, mAddress, mServer})
            e->setText(e->text().trimmed());
        const MailCheck check = checkMail(mAddress->text(), mServer->text());
        if (!check.ok()) {
            showMessage(this, QMessageBox::Information, check.message);
            // Problems with the mailbox, the domain or a missing at sign lead to the address
            // field, those of the host name to the server field.
            QLineEdit *field = check.field == MailCheck::Field::Server ? mServer : mAddress;
            field->setFocus();
            return false;
        }
        mailbox = check.mailbox;
        domain = check.domain;
    } else {
        // With the mail client off nothing is checked, so the address last kept is written again
        // instead of the typed one. Name and server are taken from their fields as they stand.
        std::tie(mailbox, domain) = splitAddress(mKeptAddress);
    }
    WriteParam(mParams, keys::Yournam, mName->text(), true, 0);
    WriteParam(mParams, keys::Yourmai, mailbox, true, 0);
    WriteParam(mParams, keys::Yourdns, domain, true, 0);
    // Server and switch share one setting. When the switch is on, checkMail() has already refused
    // an empty server, so load() will find the client on again.
    WriteParam(mParams, keys::Yoursmt, mServer->text(), mUseMail->isChecked(), 0);
    mKeptName = mName->text();
    // Joined the way load() does it, so the kept text equals what the next opening shows.
    mKeptAddress = joinedAddress(mailbox, domain);
    mKeptServer = mServer->text();
    mKeptUseMail = mUseMail->isChecked();
    return true;
}

void PreferencesDialog::saveExport()
{
    writeFlag(mParams, keys::Htmlpng, mPng->isChecked());
    const bool smooth = mAntiAliasExport->isChecked();
    // load() ticks the box from the number of Antiexp2, so the number has to follow the box and
    // not just the flag. Antiexp3 gets the same values.
    WriteParam(mParams, keys::Antiexp2, QString(), smooth, smooth ? 8 : 0);
    WriteParam(mParams, keys::Antiexp3, QString(), smooth, smooth ? 8 : 0);
    writeFlag(mParams, keys::Oldprint, mOldPrint->isChecked());
    // The new path is stored before commit() deletes the replaced copy; in the other order the
    // setting would for a moment name a file that is gone.
    WriteParam(mParams, keys::Logopath, mLogo.proposed(), true, 0);
    mLogo.commit();
    mKeptPng = mPng->isChecked();
    mKeptAntiAliasExport = smooth;
    mKeptOldPrint = mOldPrint->isChecked();
}

void PreferencesDialog::saveMisc()
{
    // The field may still have the focus and hold an unsettled text, such as "20" or nothing.
    // Settling it first ensures that the number written below is a whole one from 50 to 150.
    settleZoom();
    for (qsizetype i = 0; i < mMiscBoxes.size(); ++i) {
        writeFlag(mParams, kMiscKeys[i], mMiscBoxes[i]->isChecked());
        mKeptMisc[i] = mMiscBoxes[i]->isChecked();
    }
    WriteParam(mParams, keys::Zfactor, QString(), false, mZoom->text().toInt());
    // Taken from the settled field, so a typed "200" is kept as "150" and the zoom no longer
    // counts as changed.
    mKeptZoom = mZoom->text();
}

} // namespace pitchlore
