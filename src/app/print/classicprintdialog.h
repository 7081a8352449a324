/*
 * Declares the older print form, which holds its choices in its controls and turns them into
 * ClassicPrintOptions on demand. Call prepare() and readSettings() before showing it; printOn()
 * then draws the chosen plays on whatever printer it is handed, which is how print and preview
 * share one path.
 */
#pragma once

#include "app/print/printscope.h"
#include "app/window/helpdialog.h"
#include "export/printclassic.h"
#include "store/tables.h"

#include <QImage>

class QLineEdit;
class QPrinter;
class QProgressBar;
class QRadioButton;
class QSlider;

namespace pitchlore {

class PrintModeDialog;

// "Prepare print", the older print form the preference "Use old print form"
// selects: fixed pages of rows, columns or one sequence, with a header text.
class ClassicPrintDialog : public HelpDialog
{
    Q_OBJECT

public:
    explicit ClassicPrintDialog(ParamDataSet &params, QWidget *parent = nullptr);

    // What it prints from; the logo file is taken as the older form takes it.
    void prepare(const PrintScope &scope, const QString &logo, const QString &programFolder);
    // Also looks for a printer, so printerAvailable() is false until this has run.
    void readSettings();
    // Const for the form only: it changes the data set behind mParams.
    void writeSettings() const;

    ClassicPrintOptions options() const;
    bool a4() const;
    bool printerAvailable() const { return mHasPrinter; }
    // The outcome of the latest OK, reset when the next one starts.
    const Status &lastStatus() const { return mLastStatus; }

    QRadioButton *currentPlayButton() const { return mCurrentPlay; }
    QRadioButton *categoryButton() const { return mCategory; }
    QRadioButton *printButton() const { return mPrint; }
    QRadioButton *previewButton() const { return mPreview; }
    QRadioButton *a4Button() const { return mA4; }
    QRadioButton *letterButton() const { return mLetter; }
    QRadioButton *rowsButton() const { return mRows; }
    QRadioButton *columnsButton() const { return mColumns; }
    QRadioButton *fullPageButton() const { return mFullPage; }
    QSlider *fontSlider() const { return mFont; }
    QSlider *qualitySlider() const { return mQuality; }
    QLineEdit *headerEdit() const { return mHeader; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *modeButton() const { return mMode; }
    PrintModeDialog *modeDialog() const { return mModeDialog; }

    Status printOn(QPrinter &printer);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void okClicked();
    void presetFontSize();
    void updateEnabled();
    void setBusy(bool busy);

    // Held by reference, so the data set must outlive the form.
    ParamDataSet &mParams;
    PrintScope mScope;
    // From 1 to 4 when read from the settings; changed when the mode dialog is accepted.
    int mPrintMode = 1;
    bool mHasPrinter = false;
    Status mLastStatus;

    // mAll is created but hidden.
    QRadioButton *mCurrentPlay, *mCategory, *mAll, *mPrint, *mPreview, *mA4, *mLetter, *mRows, *mColumns, *mFullPage;
    QSlider *mFont, *mQuality;
    QLineEdit *mHeader, *mShowCategory, *mShowPlay, *mShowSequence;
    QProgressBar *mProgress;
    QPushButton *mOk, *mSetup, *mMode, *mCancel;
    PrintModeDialog *mModeDialog;
};

} // namespace pitchlore
