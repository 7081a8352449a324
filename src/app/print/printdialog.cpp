/*
 * Shows the print dialog for a play, a category or a play list, and prints or previews from it.
 * prepare() or prepareList() sets the mode, and readSettings() must follow, since the mode decides
 * which set of keys is read. OK checks the paper, then sends the job through printOn(), which
 * gathers options() and plays() and hands them to printReport(). One printer is shared by the
 * setup, the column limit and the job, so a change of paper in the setup affects all three.
 */
#include "app/print/printdialog.h"

#include "app/common/labelledslider.h"

#include "app/common/messenger.h"
#include "export/report.h"
#include "store/settings.h"
#include "store/settingkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// Limits both the title field and the text read from the settings.
constexpr int kMaxTitle = 128;

// The settings of the dialog: a play's or category's, or a play list's.
struct PrintKeys
{
    // The two tables below fill these by position. All have the same type, so a changed order
    // would compile and swap settings silently. The title is not among them: both modes share
    // keys::Headtext.
    SettingKey preview, listOnly, header, contents, newPage, newCategory, newspaper, columns, noText, hideNames,
        quality;
};
constexpr PrintKeys kPlayKeys{keys::Prprevie, keys::Prlstonl, keys::Prshwhea, keys::Prconten,
                              keys::Prplanep, keys::Prcatnep, keys::Prnewspa, keys::Prcolpri,
                              keys::Prnotext, keys::prhidepl, keys::primgqua};
constexpr PrintKeys kListKeys{keys::Pqprevie, keys::Pqlstonl, keys::Pqshwhea, keys::Pqconten,
                              keys::Pqplanep, keys::Pqcatnep, keys::Pqnewspa, keys::Pqcolpri,
                              keys::Pqnotext, keys::pqhidepl, keys::pqimgqua};

// The printer is built at the first call, which must come after the application object exists.
QPrinter &sharedPrinter()
{
    // One printer for the run, so a choice made in the setup stays.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool anyPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

// Gives the margins the printer cannot reach, in inches. The layout is a copy, so changing its
// units leaves the printer alone; a margin of 18 points comes out as 0.25.
QMarginsF unprintableInches(const QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    return layout.minimumMargins();
}

PrintDialog::PrintDialog(ParamDataSet &params, QWidget *parent)
    : HelpDialog(parent)
    , mParams(params)
{
    setWindowTitle(QStringLiteral("Prepare Print"));
    setHelpTopic(QStringLiteral("printnew"));

    mPlay = new QRadioButton(QStringLiteral("Play"), this);
    mCategoryScope = new QRadioButton(QStringLiteral("Category"), this);
    mAll = new QRadioButton(QStringLiteral("All plays"), this);
    // Has no place in the layouts; prepareList() ticks it in code.
    mAll->hide();
    mPlay->setChecked(true);
    auto *scope = new QGroupBox(QStringLiteral("Print"), this);
    // Kept so that list mode can hide the whole box.
    mScopeBox = scope;
    auto *scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(mPlay);
    scopeLayout->addWidget(mCategoryScope);

    mPreview = new QCheckBox(QStringLiteral("Preview"), this);
    mPreview->setChecked(true);
    mListOnly = new QCheckBox(QStringLiteral("List only"), this);
    mListOnly->hide();
    mHeader = new QCheckBox(QStringLiteral("Show header"), this);
    mContents = new QCheckBox(QStringLiteral("Show contents page"), this);
    mTitle = new QLineEdit(this);
    mTitle->setMaxLength(kMaxTitle);
    mNewPage = new QCheckBox(QStringLiteral("Start each play on a new page"), this);
    mNewCategory = new QCheckBox(QStringLiteral("Start new category on a new page"), this);
    mNewCategory->hide();

    mNewspaper = new QCheckBox(QStringLiteral("Newspaper layout"), this);
    mRows = new QRadioButton(QStringLiteral("Rows"), this);
    mColumns = new QRadioButton(QStringLiteral("Columns"), this);
    mColumnsEdit = new QLineEdit(QStringLiteral("2"), this);
    mColumnsEdit->setMaximumWidth(40);
    // Lets eventFilter() see each key before the field does.
    mColumnsEdit->installEventFilter(this);
    mRows->setChecked(true);
    auto *layoutBox = new QGroupBox(QStringLiteral("Layout"), this);
    auto *layoutGrid = new QGridLayout(layoutBox);
    layoutGrid->addWidget(mRows, 0, 0);
    layoutGrid->addWidget(mColumns, 1, 0);
    layoutGrid->addWidget(mColumnsEdit, 1, 1);
    layoutGrid->addWidget(mNewspaper, 2, 0, 1, 2);

    mNoText = new QCheckBox(QStringLiteral("No text"), this);
    mHideNames = new QCheckBox(QStringLiteral("Hide playname header"), this);
    mQuality = new QSlider(this);
    // The slider clamps what it is given, so a stored quality outside 1 to 4 ends at the nearer
    // limit.
    mQuality->setRange(1, 4);
    mQuality->setPageStep(1);
    QGridLayout *quality = lowHighSlider(mQuality, QStringLiteral("Image quality"), this);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mSetup = new QPushButton(QStringLiteral("Setup"), this);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(scope);
    left->addWidget(mPreview);
    left->addWidget(mListOnly);
    left->addWidget(mHeader);
    left->addWidget(mContents);
    left->addWidget(mTitle);
    left->addWidget(mNewCategory);
    left->addWidget(mNewPage);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(layoutBox);
    right->addWidget(mNoText);
    right->addWidget(mHideNames);
    right->addLayout(quality);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttonRow({mOk, mSetup, mCancel}));

    connect(mOk, &QPushButton::clicked, this, &PrintDialog::okClicked);
    connect(mSetup, &QPushButton::clicked, this, &PrintDialog::setupClicked);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // These four decide what updateEnabled() allows, so each change of theirs runs it.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{mPlay, mCategoryScope, mContents, mListOnly})
        connect(b, &QAbstractButton::toggled, this, &PrintDialog::updateEnabled);
    // Newspaper is a form of the column layout, so ticking it picks Columns. Unticking it leaves
    // Columns chosen.
    connect(mNewspaper, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            mColumns->setChecked(true);
    });
    // Typing a number picks Columns. textEdited is not sent for setText(), so fixColumnsText()
    // does not disturb a choice of Rows.
    connect(mColumnsEdit, &QLineEdit::textEdited, this, [this] { mColumns->setChecked(true); });
    connect(mColumnsEdit, &QLineEdit::editingFinished, this, &PrintDialog::fixColumnsText);
    updateEnabled();
}

void PrintDialog::prepare(const PrintScope &scope)
{
    mScope = scope;
    mListMode = false;
    // Drops the plays of an earlier list, which plays() would use only in list mode.
    mListPlays.clear();
    setWindowTitle(QStringLiteral("Prepare Print"));
    setHelpTopic(QStringLiteral("printnew"));
    mScopeBox->show();
    mListOnly->hide();
    mNewCategory->hide();
    mPlay->setChecked(true);
}

void PrintDialog::prepareList(const PrintScope &scope, const QList<PlayKey> &plays)
{
    mScope = scope;
    // Must be set before readSettings(), which reads the list's own keys because of it.
    mListMode = true;
    mListPlays = plays;
    setWindowTitle(QStringLiteral("Print Play List"));
    setHelpTopic(QStringLiteral("printlist"));
    // There is no scope to choose: the list is printed.
    mScopeBox->hide();
    // Makes options() treat the list as many plays, so the two new page choices can take effect.
    mAll->setChecked(true);
    mListOnly->show();
    mNewCategory->show();
}

void PrintDialog::readSettings()
{
    const PrintKeys &k = mListMode ? kListKeys : kPlayKeys;
    mPreview->setChecked(ReadParam(mParams, k.preview).flag);
    mListOnly->setChecked(ReadParam(mParams, k.listOnly).flag);
    mHeader->setChecked(ReadParam(mParams, k.header).flag);
    mContents->setChecked(ReadParam(mParams, k.contents).flag);
    // The title has one key for both modes, so a title given for a list also appears for a play.
    mTitle->setText(ReadParam(mParams, keys::Headtext).text.left(kMaxTitle));
    mNewPage->setChecked(ReadParam(mParams, k.newPage).flag);
    // Ticked in the form until the choice is stored.
    mNewCategory->setChecked(mParams.find(k.newCategory.text()) < 0 || ReadParam(mParams, k.newCategory).flag);
    mNewspaper->setChecked(ReadParam(mParams, k.newspaper).flag);
    // Comes after the newspaper box, whose tick picks Columns by its signal; the stored choice of
    // Rows or Columns must have the last word.
    const ParamValue columns = ReadParam(mParams, k.columns);
    (columns.flag ? mColumns : mRows)->setChecked(true);
    mColumnsEdit->setText(QString::number(columns.number));
    mNoText->setChecked(ReadParam(mParams, k.noText).flag);
    mHideNames->setChecked(ReadParam(mParams, k.hideNames).flag);
    mQuality->setValue(ReadParam(mParams, k.quality).number);

    // Has to be known before fitColumns(), which asks the printer for its paper only if there is
    // one.
    mHasPrinter = anyPrinter();
    // Comes after the stored count is in the field, so the count is cut to what fits: a stored 9
    // becomes 4 where four columns fit.
    fitColumns();
    if (!mHasPrinter)
        mPreview->setChecked(true);
    mPreview->setEnabled(mHasPrinter);
    mSetup->setEnabled(mHasPrinter);
    // Called outright, because toggled is not sent for boxes whose state did not change.
    updateEnabled();
}

void PrintDialog::writeSettings() const
{
    // The flag settings carry no text or number, so these are written as empty and 0.
    const auto flag = [&](SettingKey key, const QCheckBox *box) { WriteParam(mParams, key, QString(), box->isChecked(), 0); };
    const PrintKeys &k = mListMode ? kListKeys : kPlayKeys;
    flag(k.preview, mPreview);
    flag(k.listOnly, mListOnly);
    flag(k.header, mHeader);
    flag(k.contents, mContents);
    flag(k.newPage, mNewPage);
    flag(k.newCategory, mNewCategory);
    flag(k.newspaper, mNewspaper);
    flag(k.noText, mNoText);
    flag(k.hideNames, mHideNames);
    // Only the text belongs to this dialog; the flag and number stored under the same key are read
    // first and written back unchanged.
    const ParamValue title = ReadParam(mParams, keys::Headtext);
    WriteParam(mParams, keys::Headtext, mTitle->text(), title.flag, title.number);
    // One setting holds both: the flag tells Columns from Rows and the number is the count. Text
    // that is no whole number is stored as 0, which becomes 1 when it is next read and clamped.
    WriteParam(mParams, k.columns, QString(), mColumns->isChecked(), mColumnsEdit->text().toInt());
    WriteParam(mParams, k.quality, QString(), false, mQuality->value());
}

// Works out how many columns the paper takes, from its full width and the margins out of reach,
// then corrects the field. Without a printer the limit is 2.
void PrintDialog::fitColumns()
{
    if (mHasPrinter) {
        QPageLayout layout = sharedPrinter().pageLayout();
        mMaxColumns = columns_that_fit(layout.fullRect(QPageLayout::Inch).width(), unprintableInches(sharedPrinter()));
    } else {
        mMaxColumns = 2;
    }
    fixColumnsText();
}

// Brings the field to a whole number from 1 to mMaxColumns. With a limit of 4, "9" becomes 4, "0"
// becomes 1, and an empty field or "3.5", which is no whole number, becomes 2.
void PrintDialog::fixColumnsText()
{
    bool ok = false;
    int n = mColumnsEdit->text().toInt(&ok);
    if (!ok)
        n = 2;
    n = std::clamp(n, 1, mMaxColumns);
    mColumnsEdit->setText(QString::number(n));
}

bool PrintDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mColumnsEdit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys without text, such as the arrows, go on to the field.
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            // Digits, the point and control characters pass, but not the carriage return, so Enter
            // in this field beeps and does not press OK.
            const bool accepted = c.isDigit() || c == u'.' || c == u'\b' || (c.unicode() < 32 && c != u'\r');
            if (!accepted) {
                QApplication::beep();
                return true;
            }
        }
    }
    return HelpDialog::eventFilter(watched, event);
}

void PrintDialog::updateEnabled()
{
    // While a job runs, setBusy() has disabled the controls, and a toggle must not enable some of
    // them again.
    if (mBusy)
        return;
    // The box keeps its tick while hidden, so it counts only in list mode.
    const bool listOnly = mListMode && mListOnly->isChecked();
    // The title can be edited when there is a contents page, and the list alone counts as one.
    mTitle->setEnabled(mContents->isChecked() || listOnly);
    // A new page for each play has a meaning only where several plays are printed.
    mNewPage->setEnabled((mCategoryScope->isChecked() || mAll->isChecked()) && !listOnly);
    mNewCategory->setEnabled(mAll->isChecked() && !listOnly);
    // "List only" prints no play: the layout and picture options rest.
    for (QWidget *w : std::initializer_list<QWidget *>{mContents, mNewspaper, mRows, mColumns, mColumnsEdit, mNoText,
                                                       mHideNames, mQuality})
        w->setEnabled(!listOnly);
}

void PrintDialog::setBusy(bool busy)
{
    // Set before the controls change, and cleared before the updateEnabled() below, which would
    // otherwise return at once.
    mBusy = busy;
    // Covers nested controls too, as the search goes through all levels. Labels are left out and
    // keep their normal look.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != this && !qobject_cast<QLabel *>(w))
            w->setEnabled(!busy);
    // The loop has just enabled everything, so the limits set by the printer and the choices are
    // laid on again.
    if (!busy) {
        mPreview->setEnabled(mHasPrinter);
        mSetup->setEnabled(mHasPrinter);
        updateEnabled();
    }
}

void PrintDialog::showEvent(QShowEvent *event)
{
    HelpDialog::showEvent(event);
    // The focus goes to OK at each showing, whichever field had it before.
    mOk->setFocus();
}

void PrintDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window stores the choices too, even without a print.
    writeSettings();
    HelpDialog::closeEvent(event);
}

PrintOptions PrintDialog::options() const
{
    PrintOptions o;
    // Rows wins even with Newspaper ticked, since choosing Rows does not untick that box.
    if (mRows->isChecked())
        o.layout = PrintLayout::Rows;
    else
        o.layout = mNewspaper->isChecked() ? PrintLayout::Newspaper : PrintLayout::Columns;
    bool ok = false;
    const int n = mColumnsEdit->text().toInt(&ok);
    // Follows the rule of fixColumnsText() without touching the field, so half-typed text still
    // gives a usable count.
    o.columns = std::clamp(ok ? n : 2, 1, mMaxColumns);
    o.showHeader = mHeader->isChecked();
    o.showContents = mContents->isChecked();
    o.listOnly = mListMode && mListOnly->isChecked();
    // The list alone is its contents page.
    if (o.listOnly)
        o.showContents = true;
    o.title = mTitle->text().trimmed();
    // In list mode mAll is ticked, so a list counts as many plays.
    const bool manyPlays = mCategoryScope->isChecked() || mAll->isChecked();
    o.newPagePerPlay = manyPlays && mNewPage->isChecked();
    o.newPagePerCategory = mAll->isChecked() && mNewCategory->isChecked();
    o.noText = mNoText->isChecked();
    o.hidePlayNames = mHideNames->isChecked();
    o.imageQuality = mQuality->value();
    o.preview = mPreview->isChecked();
    return o;
}

ReportPlays PrintDialog::plays() const
{
    if (mListMode) {
        // The scope supplies everything but the plays, which are then replaced by the list in its
        // own order.
        ReportPlays list = mScope.plays(false, mHeader->isChecked());
        list.plays = mListPlays;
        return list;
    }
    return mScope.plays(mCategoryScope->isChecked() || mAll->isChecked(), mHeader->isChecked());
}

Status PrintDialog::printOn(QPrinter &printer)
{
    // Set here as well as in okClicked(), because the preview hands in a printer of its own
    // choosing. Positions count from the paper's corner, and the margins are passed separately.
    printer.setFullPage(true);
    const PrintOptions o = options();
    return printReport(&printer, unprintableInches(printer), plays(), o, [](const QString &, int, int) {
        // Keeps the window painted during the job; the controls are disabled by then, so clicks on
        // them start nothing.
        QApplication::processEvents();
        return true;
    });
}

void PrintDialog::setupClicked()
{
    QPrintDialog setup(&sharedPrinter(), this);
    runDialog(setup);
    const bool rows = mRows->isChecked();
    // The setup may have changed the paper, so the column limit is worked out again.
    fitColumns();
    if (rows)
        mRows->setChecked(true);
}

void PrintDialog::okClicked()
{
    // OK can be pressed with unfinished text in the field, so it is corrected before options() and
    // writeSettings() read it.
    fixColumnsText();
    setBusy(true);
    QPrinter &printer = sharedPrinter();
    // Without a printer the preview shows Letter paper.
    if (!mHasPrinter)
        printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    // Measured after the page size is settled, so without a printer it is Letter that is checked,
    // 8.5 by 11 inches.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    mLastStatus = Status::ok();
    // Checked before either way of output, so paper that is too small opens no preview.
    if (!paperFits(paper.width(), paper.height())) {
        mLastStatus = paperTooSmall();
    } else if (mPreview->isChecked()) {
        runPrintPreview(printer, this, windowTitle(), mHasPrinter,
                        [this](QPrinter *target) { mLastStatus = printOn(*target); });
    } else {
        mLastStatus = printOn(printer);
    }
    setBusy(false);
    // Stored after the job, whether or not it succeeded.
    writeSettings();
    if (!mLastStatus && !mLastStatus.is(Status::Code::Cancelled)) {
        // An Invalid status brings its own text; other failures get the general advice about the
        // printer.
        const QString text = mLastStatus.is(Status::Code::Invalid)
                                 ? mLastStatus.message()
                                 : QStringLiteral("Printing failed.\n\nPlease check your printer and printer settings");
        showMessage(this, QMessageBox::Warning, text);
        // The dialog stays open after a failure, so the choices can be changed and tried again.
        return;
    }
    // After a preview the dialog stays open, ready for the real print. After printing it closes as
    // accepted, and a cancelled print ends the same way.
    if (!mPreview->isChecked())
        accept();
}

} // namespace pitchlore
