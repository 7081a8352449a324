#pragma once

#include "app/export/exporttab.h"
#include "export/pdfexport.h"
#include "store/tables.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;

namespace pitchlore {

// The PDF page of the export dialog: every option of a PDF document of a
// play or a category, read from and stored to their settings.
class PdfExportTab : public ExportTab
{
    Q_OBJECT

public:
    explicit PdfExportTab(QWidget *parent = nullptr);

    bool exportsCategory() const override { return true; }
    // Play mode hides the options only a category has.
    void setCategoryMode(bool category) override;
    // A list adds "Start new category on a new page" and has settings of its own.
    void setListMode(bool list) override;
    bool categoryMode() const { return mCategory; }
    // "Open in reader" is offered only when the desktop names a PDF reader.
    void setReaderAvailable(bool available);

    void readSettings(const ParamDataSet &params) override;
    // After a successful export: the options.
    void writeSettings(ParamDataSet &params) const override;
    QString fileFilter() const override;
    QString extension() const override;
    QString savedFolder(const ParamDataSet &params) const override;
    void storeFolder(ParamDataSet &params, const QString &folder) const override;
    QString proposedName(const QString &name) const override;
    QString helpTopic(bool category) const override;
    Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
               const ExportProgress &progress) override;
    bool opensResult() const override { return openInReader(); }
    // The logo of the page header; none when empty.
    void setLogoPath(const QString &path) { mLogoPath = path; }

    PdfOptions options() const;
    bool openInReader() const;
    // Every control off while an export runs.
    void setBusy(bool busy);

    QCheckBox *contentsBox() const { return mContents; }
    QCheckBox *headerBox() const { return mHeader; }
    QCheckBox *newPageBox() const { return mNewPage; }
    QCheckBox *newCategoryBox() const { return mNewCategory; }
    QCheckBox *plainTextBox() const { return mPlainText; }
    QCheckBox *includeFontsBox() const { return mIncludeFonts; }
    QSlider *qualitySlider() const { return mQuality; }
    QCheckBox *readerBox() const { return mReader; }

    // Whether the desktop names a default application for PDF files.
    static bool pdfReaderInstalled();

private:
    bool mCategory = false;
    bool mList = false;
    bool mReaderAvailable = false;
    QString mLogoPath;
    QCheckBox *mContents, *mHeader, *mNewCategory, *mNewPage, *mPlainText, *mIncludeFonts, *mReader;
    QSlider *mQuality;
};

} // namespace pitchlore
