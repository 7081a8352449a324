#pragma once

#include "export/pdfexport.h"
#include "store/tables.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;

namespace pitchlore {

// The PDF page of the export dialog: every option of a PDF document of a
// play or a category, read from and stored to their settings.
class PdfExportTab : public QWidget
{
    Q_OBJECT

public:
    explicit PdfExportTab(QWidget *parent = nullptr);

    // Play mode hides the options only a category has.
    void setCategoryMode(bool category);
    bool categoryMode() const { return mCategory; }
    // "Open in reader" is offered only when the desktop names a PDF reader.
    void setReaderAvailable(bool available);

    void readSettings(const ParamDataSet &params);
    // After a successful export: the options and the folder of the file.
    void writeSettings(ParamDataSet &params, const QString &folder) const;
    static QString savedFolder(const ParamDataSet &params);

    PdfOptions options() const;
    bool openInReader() const;
    // Every control off while an export runs.
    void setBusy(bool busy);

    QCheckBox *contentsBox() const { return mContents; }
    QCheckBox *headerBox() const { return mHeader; }
    QCheckBox *newPageBox() const { return mNewPage; }
    QCheckBox *plainTextBox() const { return mPlainText; }
    QCheckBox *includeFontsBox() const { return mIncludeFonts; }
    QSlider *qualitySlider() const { return mQuality; }
    QCheckBox *readerBox() const { return mReader; }

    // Whether the desktop names a default application for PDF files.
    static bool pdfReaderInstalled();

private:
    bool mCategory = false;
    bool mReaderAvailable = false;
    QCheckBox *mContents, *mHeader, *mNewPage, *mPlainText, *mIncludeFonts, *mReader;
    QSlider *mQuality;
};

} // namespace pitchlore
