#pragma once

#include "app/export/exporttab.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pitchlore {

// The HTML tab: one page or one per play, contents, header, plain text,
// page width and opening the page in the browser.
class HtmlExportTab : public ExportTab
{
public:
    // The logo the page header shows (empty: none).
    explicit HtmlExportTab(QWidget *parent = nullptr);

    void setLogoPath(const QString &path) { mLogoPath = path; }

    bool exportsCategory() const override { return true; }
    void setCategoryMode(bool category) override;
    void setListMode(bool list) override { mList = list; }
    void readSettings(const ParamDataSet &params) override;
    void writeSettings(ParamDataSet &params) const override;
    QString fileFilter() const override;
    QString extension() const override;
    QString savedFolder(const ParamDataSet &params) const override;
    void storeFolder(ParamDataSet &params, const QString &folder) const override;
    QString proposedName(const QString &name) const override;
    QString helpTopic(bool category) const override;
    Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
               const ExportProgress &progress) override;
    bool opensResult() const override;

    // The options as the controls stand (smoothing and picture kind come from settings).
    ExportOptions options() const;

    QCheckBox *onePageBox() const { return mOnePage; }
    QCheckBox *contentsBox() const { return mContents; }
    QCheckBox *headerBox() const { return mHeader; }
    QCheckBox *plainBox() const { return mPlain; }
    QCheckBox *browserBox() const { return mBrowser; }
    QLineEdit *widthEdit() const { return mWidth; }

private:
    void stepWidth(int delta);

    QCheckBox *mOnePage;
    QCheckBox *mContents;
    QCheckBox *mHeader;
    QCheckBox *mPlain;
    QCheckBox *mBrowser;
    QLabel *mWidthLabel;
    QLineEdit *mWidth;
    bool mCategory = false;
    bool mList = false;
    QString mLogoPath;
};

} // namespace pitchlore
