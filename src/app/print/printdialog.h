#pragma once

#include "app/print/printscope.h"
#include "app/window/helpdialog.h"
#include "export/printreport.h"
#include "store/tables.h"

#include <QImage>
#include <QMarginsF>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSlider;

namespace pitchlore {

// "Prepare Print": prints the current play or its category in rows, columns
// or the newspaper layout, on the printer or into the print preview.
class PrintDialog : public HelpDialog
{
    Q_OBJECT

public:
    explicit PrintDialog(ParamDataSet &params, QWidget *parent = nullptr);

    // Before the dialog is shown: what it prints from.
    void prepare(const PrintScope &scope);
    // "Print Play List": the plays of the list in its order, with "List
    // only" and the grouping by category, under the list's own settings.
    void prepareList(const PrintScope &scope, const QList<PlayKey> &plays);
    bool listMode() const { return mListMode; }

    // Reads the settings and fits the controls to the printer (or its absence).
    void readSettings();
    void writeSettings() const;

    PrintOptions options() const;
    ReportPlays plays() const;
    int maximumColumns() const { return mMaxColumns; }
    bool printerAvailable() const { return mHasPrinter; }

    QRadioButton *playButton() const { return mPlay; }
    QRadioButton *categoryButton() const { return mCategoryScope; }
    QCheckBox *previewBox() const { return mPreview; }
    QCheckBox *headerBox() const { return mHeader; }
    QCheckBox *contentsBox() const { return mContents; }
    QLineEdit *titleEdit() const { return mTitle; }
    QCheckBox *newPageBox() const { return mNewPage; }
    QCheckBox *listOnlyBox() const { return mListOnly; }
    QCheckBox *newCategoryBox() const { return mNewCategory; }
    QCheckBox *newspaperBox() const { return mNewspaper; }
    QRadioButton *rowsButton() const { return mRows; }
    QRadioButton *columnsButton() const { return mColumns; }
    QLineEdit *columnsEdit() const { return mColumnsEdit; }
    QCheckBox *noTextBox() const { return mNoText; }
    QCheckBox *hideNamesBox() const { return mHideNames; }
    QSlider *qualitySlider() const { return mQuality; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *setupButton() const { return mSetup; }

    // Runs the report on a printer (the preview's or the real one).
    Status printOn(QPrinter &printer);
    // The last report's outcome, for the caller and tests.
    const Status &lastStatus() const { return mLastStatus; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();
    void setupClicked();
    void fitColumns();
    void updateEnabled();
    void setBusy(bool busy);
    void fixColumnsText();

    ParamDataSet &mParams;
    PrintScope mScope;
    bool mListMode = false;
    QList<PlayKey> mListPlays;
    QWidget *mScopeBox = nullptr;
    int mMaxColumns = 2;
    bool mHasPrinter = false;
    bool mBusy = false;
    Status mLastStatus;

    QRadioButton *mPlay, *mCategoryScope, *mAll, *mRows, *mColumns;
    QCheckBox *mPreview, *mListOnly, *mHeader, *mContents, *mNewPage, *mNewCategory, *mNewspaper, *mNoText, *mHideNames;
    QLineEdit *mTitle, *mColumnsEdit;
    QSlider *mQuality;
    QPushButton *mOk, *mSetup, *mCancel;
};

// The printer's page and its unprintable border in inches.
QMarginsF unprintableInches(const QPrinter &printer);

} // namespace pitchlore
