/*
 * Shows the older print form and carries out its print or preview. prepare() supplies the plays
 * and the logo, readSettings() fills the controls and looks for a printer, and both belong before
 * the form is used. OK stores the settings, locks the controls and sends the job through
 * printOn(), either straight to a printer or by way of the preview. options() turns the controls
 * into what printClassic() takes, and the outcome stays in mLastStatus. The form remains open
 * after a job.
 */
#include "app/print/classicprintdialog.h"

#include "app/common/labelledslider.h"
#include "app/common/messenger.h"
#include "app/print/printdialog.h"
#include "app/print/printmodedialog.h"
#include "store/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// Limits both what can be typed and what is taken from the settings.
constexpr int kMaxHeader = 15;

// Builds one titled box of radio buttons. The layout moves the buttons into the box, and the
// button group, which the box owns, makes them exclusive among themselves and independent of the
// other boxes.
QGroupBox *choice(const QString &title, std::initializer_list<QRadioButton *> buttons, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        layout->addWidget(b);
        group->addButton(b);
    }
    return box;
}

} // namespace

ClassicPrintDialog::ClassicPrintDialog(ParamDataSet &params, QWidget *parent)
    : HelpDialog(parent)
    , mParams(params)
{
    setWindowTitle(QStringLiteral("Prepare print"));
    setHelpTopic(QStringLiteral("printplay"));

    mCurrentPlay = new QRadioButton(QStringLiteral("Current play"), this);
    mCategory = new QRadioButton(QStringLiteral("Category"), this);
    mAll = new QRadioButton(QStringLiteral("All plays"), this);
    mCurrentPlay->setChecked(true);
    mPrint = new QRadioButton(QStringLiteral("Print"), this);
    mPreview = new QRadioButton(QStringLiteral("Preview"), this);
    mPreview->setChecked(true);
    mA4 = new QRadioButton(QStringLiteral("A4"), this);
    mLetter = new QRadioButton(QStringLiteral("Letter"), this);
    mRows = new QRadioButton(QStringLiteral("Rows"), this);
    mColumns = new QRadioButton(QStringLiteral("Columns"), this);
    mFullPage = new QRadioButton(QStringLiteral("Full page"), this);
    QGroupBox *scope = choice(QStringLiteral("Scope"), {mCurrentPlay, mCategory, mAll}, this);
    // The button stays in its group but is not offered to the user.
    mAll->hide();
    QGroupBox *output = choice(QStringLiteral("Output"), {mPrint, mPreview}, this);
    QGroupBox *paper = choice(QStringLiteral("Paper"), {mA4, mLetter}, this);
    QGroupBox *layout = choice(QStringLiteral("Layout"), {mRows, mColumns, mFullPage}, this);

    mFont = new QSlider(this);
    // The slider clamps what it is given, so the font size in options() lies between 7 and 14.
    mFont->setRange(7, 14);
    mFont->setPageStep(1);
    auto *font = new QGridLayout;
    font->addWidget(new QLabel(QStringLiteral("Font size"), this), 0, 0, 1, 2);
    font->addWidget(mFont, 1, 0, 1, 2);
    font->addWidget(new QLabel(QStringLiteral("Small"), this), 2, 0, Qt::AlignLeft);
    font->addWidget(new QLabel(QStringLiteral("Large"), this), 2, 1, Qt::AlignRight);
    mFont->setOrientation(Qt::Horizontal);
    mFont->setTickPosition(QSlider::TicksBelow);
    mQuality = new QSlider(this);
    mQuality->setRange(1, 4);
    mQuality->setPageStep(1);
    QGridLayout *quality = lowHighSlider(mQuality, QStringLiteral("Image quality"), this);

    mHeader = new QLineEdit(this);
    mHeader->setMaxLength(kMaxHeader);
    mShowCategory = new QLineEdit(this);
    mShowPlay = new QLineEdit(this);
    mShowSequence = new QLineEdit(this);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Header text"), mHeader);
    // printOn() fills these three to show how far it has come; they are no input.
    for (QLineEdit *e : {mShowCategory, mShowPlay, mShowSequence})
        e->setReadOnly(true);
    fields->addRow(QStringLiteral("Category"), mShowCategory);
    fields->addRow(QStringLiteral("Play"), mShowPlay);
    fields->addRow(QStringLiteral("Sequence"), mShowSequence);
    mProgress = new QProgressBar(this);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mSetup = new QPushButton(QStringLiteral("Setup"), this);
    mMode = new QPushButton(QStringLiteral("Mode"), this);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // One mode dialog serves the whole life of the form and is given the current mode before each
    // run.
    mModeDialog = new PrintModeDialog(this);

    auto *grid = new QGridLayout;
    grid->addWidget(scope, 0, 0);
    grid->addWidget(output, 0, 1);
    grid->addWidget(paper, 1, 0);
    grid->addWidget(layout, 1, 1);
    grid->addLayout(font, 2, 0);
    grid->addLayout(quality, 2, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(fields);
    main->addWidget(mProgress);
    main->addLayout(buttonRow({mOk, mSetup, mMode, mCancel}));

    // Connected to clicked, not toggled: readSettings() ticks these buttons in code, and a preset
    // at that point would compete with the stored font size.
    for (QRadioButton *b : {mRows, mColumns, mFullPage, mA4, mLetter})
        connect(b, &QRadioButton::clicked, this, &ClassicPrintDialog::presetFontSize);
    // Here toggled is right, because the enabled state must also follow ticks made in code, such
    // as Preview when there is no printer.
    for (QRadioButton *b : {mPrint, mPreview, mFullPage, mRows, mColumns})
        connect(b, &QRadioButton::toggled, this, &ClassicPrintDialog::updateEnabled);
    connect(mOk, &QPushButton::clicked, this, &ClassicPrintDialog::okClicked);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mMode, &QPushButton::clicked, this, [this] {
        // The mode is handed over first, so a choice cancelled in an earlier run does not show up
        // again. It is taken back only on acceptance.
        mModeDialog->setMode(mPrintMode);
        if (runDialog(*mModeDialog) == QDialog::Accepted)
            mPrintMode = mModeDialog->mode();
    });
    connect(mSetup, &QPushButton::clicked, this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog setup(&printer, this);
        runDialog(setup);
    });
}

void ClassicPrintDialog::prepare(const PrintScope &scope, const QString &logo, const QString &programFolder)
{
    mScope = scope;
    // Without a logo file the scope gets a null image, which replaces the logo it came with.
    const QString file = classicLogo(logo, programFolder);
    mScope.logo = file.isEmpty() ? QImage() : QImage(file);
}

void ClassicPrintDialog::readSettings()
{
    // Full page wins over Rows, and Columns is what is left when neither flag is set.
    const PrintSettings s = ReadPrintSettings(mParams);
    (s.A4 ? mA4 : mLetter)->setChecked(true);
    (s.Fullpage ? mFullPage : s.Rows ? mRows : mColumns)->setChecked(true);
    // A stored 0 becomes 10; passed on as it is, the slider would raise it to 7, its minimum.
    mFont->setValue(s.Fontsize == 0 ? 10 : s.Fontsize);
    mQuality->setValue(s.Quality);
    // Kept from 1 to 4 here because no control limits it: a stored 0 becomes 1 and a 9 becomes 4.
    mPrintMode = std::clamp(s.Printmod, 1, 4);
    mHeader->setText(s.Headtext.left(kMaxHeader));
    mHasPrinter = !QPrinterInfo::availablePrinterNames().isEmpty();
    if (!mHasPrinter)
        mPreview->setChecked(true);
    mPrint->setEnabled(mHasPrinter);
    mSetup->setEnabled(mHasPrinter);
    // Called outright, since toggled is not sent for buttons that already had the right state.
    updateEnabled();
}

void ClassicPrintDialog::writeSettings() const
{
    // Starts from the stored values, so settings this form has no control for are written back
    // unchanged.
    PrintSettings s = ReadPrintSettings(mParams);
    s.A4 = mA4->isChecked();
    // Columns has no flag of its own: it is stored as Rows and Fullpage both false.
    s.Rows = mRows->isChecked();
    s.Fullpage = mFullPage->isChecked();
    s.Fontsize = mFont->value();
    s.Quality = mQuality->value();
    s.Printmod = mPrintMode;
    s.Headtext = mHeader->text();
    WritePrintSettings(mParams, s);
}

bool ClassicPrintDialog::a4() const
{
    return mA4->isChecked();
}

ClassicPrintOptions ClassicPrintDialog::options() const
{
    ClassicPrintOptions o;
    o.layout = mFullPage->isChecked() ? ClassicLayout::FullPage
               : mRows->isChecked()   ? ClassicLayout::Rows
                                      : ClassicLayout::Columns;
    o.fontSize = mFont->value();
    // A preview uses quality 1 whatever the slider says; the slider keeps its value for the next
    // real print.
    o.quality = mPreview->isChecked() ? 1 : mQuality->value();
    o.printMode = mPrintMode;
    o.headerText = mHeader->text();
    return o;
}

// Puts the slider on the size that suits the chosen layout and paper, replacing a size the user
// had set.
void ClassicPrintDialog::presetFontSize()
{
    mFont->setValue(classicFontSize(options().layout, mA4->isChecked()));
}

void ClassicPrintDialog::updateEnabled()
{
    // Both sliders rest where they have no say: options() fixes the quality of a preview, and the
    // font size is not offered for a full page.
    mQuality->setEnabled(!mPreview->isChecked());
    mFont->setEnabled(!mFullPage->isChecked());
}

// Locks the form during a job. printOn() lets events through while it works, so with OK still
// enabled a second click could start another job inside the first.
void ClassicPrintDialog::setBusy(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(mCurrentPlay), static_cast<QWidget *>(mCategory),
                       static_cast<QWidget *>(mPreview), static_cast<QWidget *>(mA4), static_cast<QWidget *>(mLetter),
                       static_cast<QWidget *>(mRows), static_cast<QWidget *>(mColumns),
                       static_cast<QWidget *>(mFullPage), static_cast<QWidget *>(mHeader), static_cast<QWidget *>(mOk),
                       static_cast<QWidget *>(mMode), static_cast<QWidget *>(mCancel)})
        w->setEnabled(!busy);
    // These two return only if there is a printer, so they cannot simply follow the busy flag.
    mPrint->setEnabled(!busy && mHasPrinter);
    mSetup->setEnabled(!busy && mHasPrinter);
    if (busy) {
        mQuality->setEnabled(false);
        mFont->setEnabled(false);
    } else {
        // The sliders depend on the ticked buttons, so their state is worked out anew.
        updateEnabled();
    }
}

Status ClassicPrintDialog::printOn(QPrinter &printer)
{
    // Positions now count from the corner of the paper, so the margins the printer cannot reach
    // are passed along separately.
    printer.setFullPage(true);
    const ReportPlays source = mScope.plays(!mCurrentPlay->isChecked(), true);
    // At least 1, because a progress bar with minimum and maximum both 0 shows an endless busy
    // bar.
    mProgress->setMaximum(std::max<int>(1, int(source.plays.size())));
    return printClassic(&printer, unprintableInches(printer), source, options(),
                        [this](const QString &where, int done, int) {
                            // The text holds category, play and sequence parted by bars. value()
                            // gives an empty string for a missing part, so "A|B" clears the
                            // sequence field.
                            const QStringList parts = where.split(u'|');
                            mShowCategory->setText(parts.value(0));
                            mShowPlay->setText(parts.value(1));
                            mShowSequence->setText(parts.value(2));
                            mProgress->setValue(done);
                            // Lets the fields and the bar repaint, since the job runs in the same
                            // thread as the window.
                            QApplication::processEvents();
                            return true;
                        });
}

void ClassicPrintDialog::okClicked()
{
    writeSettings();
    setBusy(true);
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the page is taken as Letter, 8.5 by 11 inches.
    printer.setPageSize(QPageSize(mHasPrinter && mA4->isChecked() ? QPageSize::A4 : QPageSize::Letter));
    // Reset first, so an earlier failure is not reported again if the preview ends without
    // printing.
    mLastStatus = Status::ok();
    // Read once, so the message below matches the way the job was run.
    const bool preview = mPreview->isChecked();
    if (preview) {
        runPrintPreview(printer, this, windowTitle(), mHasPrinter,
                        [this](QPrinter *target) { mLastStatus = printOn(*target); });
    } else {
        mLastStatus = printOn(printer);
    }
    setBusy(false);
    // A cancelled job is no failure and ends without a message.
    if (!mLastStatus && !mLastStatus.is(Status::Code::Cancelled)) {
        const QString text =
            preview ? QStringLiteral("Preview failed.\n\nPlease check your printer and printer settings\n\n"
                                     "If you changed the default logo\nmake sure its size is 261x178 pixels")
                    : QStringLiteral("Printing failed.\n\nPlease check your printer and printer settings");
        showMessage(this, QMessageBox::Warning, text);
    }
}

void ClassicPrintDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window stores the fields too, even if OK was never pressed.
    writeSettings();
    HelpDialog::closeEvent(event);
}

} // namespace pitchlore
