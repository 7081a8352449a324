#pragma once

#include "app/export/exporttab.h"
#include "export/exportformat.h"
#include "store/tables.h"

#include <QDialog>
#include <QList>

class QProgressBar;
class QPushButton;
class QTabWidget;

namespace pitchlore {

// The export dialog of a play ("Export Play") or of a category ("Export
// Category"). It hosts tabs (HTML now; PDF and GIF join through addTab),
// asks for the file, runs the tab's writer with a progress bar and a Cancel
// that stops it, stores the tab's settings and opens the result when asked.
class ExportDialog : public QDialog
{
public:
    ExportDialog(Tables &tables, QString documents, QWidget *parent = nullptr);

    // The dialog takes the tab.
    void addTab(ExportTab *tab, const QString &title);

    // Shows the dialog for the source (category mode when source.categoryMode);
    // `name` is the play or category name the file name is proposed from.
    int execFor(const ExportSource &source, const QString &name);

    QTabWidget *tabs() const { return mTabs; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *helpButton() const { return mHelp; }
    QProgressBar *progressBar() const { return mProgress; }
    ExportTab *currentTab() const;
    bool isRunning() const { return mRunning; }

private:
    void runExport();
    void showHelp();
    // The chosen file; empty when the save dialog was cancelled (closing the
    // dialog) or the overwrite question was answered No (staying open).
    QString chooseTarget(ExportTab *tab, bool &closeDialog);
    void setRunning(bool running);

    Tables &mTables;
    QString mDocuments;
    QTabWidget *mTabs;
    QProgressBar *mProgress;
    QPushButton *mOk;
    QPushButton *mCancel;
    QPushButton *mHelp;
    QList<std::pair<ExportTab *, QString>> mAllTabs;
    ExportSource mSource;
    QString mName;
    bool mRunning = false;
    bool mCancelled = false;
};

} // namespace pitchlore
