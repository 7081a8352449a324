#include "app/export/pdfexporttab.h"

#include "app/common/labelledslider.h"

#include "store/settings.h"
#include "store/settingkeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QVBoxLayout>

namespace pitchlore {

PdfExportTab::PdfExportTab(QWidget *parent)
    : QWidget(parent)
{
    mContents = new QCheckBox(QStringLiteral("Show contents page"), this);
    mHeader = new QCheckBox(QStringLiteral("Show header"), this);
    mNewPage = new QCheckBox(QStringLiteral("Start each play on a new page"), this);
    mPlainText = new QCheckBox(QStringLiteral("Use plain text"), this);
    mIncludeFonts = new QCheckBox(QStringLiteral("Include fonts"), this);
    mReader = new QCheckBox(QStringLiteral("Open in reader"), this);
    mQuality = new QSlider(this);
    mQuality->setRange(1, 100);
    mQuality->setPageStep(10);
    mQuality->setTickInterval(10);
    QGridLayout *quality = lowHighSlider(mQuality, QStringLiteral("Image quality"), this);

    auto *layout = new QVBoxLayout(this);
    for (QCheckBox *box : {mContents, mHeader, mNewPage, mPlainText, mIncludeFonts})
        layout->addWidget(box);
    layout->addLayout(quality);
    layout->addWidget(mReader);
    layout->addStretch();
    setCategoryMode(false);
    setReaderAvailable(false);
}

void PdfExportTab::setCategoryMode(bool category)
{
    mCategory = category;
    // Hidden controls leave no gap: the box layout closes it.
    mContents->setVisible(category);
    mNewPage->setVisible(category);
}

void PdfExportTab::setReaderAvailable(bool available)
{
    mReaderAvailable = available;
    mReader->setVisible(available);
}

void PdfExportTab::readSettings(const ParamDataSet &params)
{
    mContents->setChecked(ReadParam(params, keys::Pdfcacon).flag);
    mHeader->setChecked(ReadParam(params, keys::Pdfcahea).flag);
    mNewPage->setChecked(ReadParam(params, keys::Pdfcapag).flag);
    mPlainText->setChecked(ReadParam(params, keys::Pdfcapla).flag);
    mIncludeFonts->setChecked(ReadParam(params, keys::Pdfcainc).flag);
    mQuality->setValue(ReadParam(params, keys::Pdfcaimg).number);
    mReader->setChecked(ReadParam(params, keys::Pdfcabro).flag);
}

void PdfExportTab::writeSettings(ParamDataSet &params, const QString &folder) const
{
    const auto flag = [&](SettingKey key, const QCheckBox *box) { WriteParam(params, key, QString(), box->isChecked(), 0); };
    flag(keys::Pdfcacon, mContents);
    flag(keys::Pdfcahea, mHeader);
    flag(keys::Pdfcapag, mNewPage);
    flag(keys::Pdfcapla, mPlainText);
    flag(keys::Pdfcainc, mIncludeFonts);
    flag(keys::Pdfcabro, mReader);
    WriteParam(params, keys::Pdfcaimg, QString(), false, mQuality->value());
    WriteParam(params, keys::Expcapdf, folder, false, 0);
}

QString PdfExportTab::savedFolder(const ParamDataSet &params)
{
    return ReadParam(params, keys::Expcapdf).text;
}

PdfOptions PdfExportTab::options() const
{
    PdfOptions o;
    o.showContents = mCategory && mContents->isChecked();
    o.newPagePerPlay = mCategory && mNewPage->isChecked();
    o.showHeader = mHeader->isChecked();
    o.plainText = mPlainText->isChecked();
    o.includeFonts = mIncludeFonts->isChecked();
    o.imageQuality = mQuality->value();
    return o;
}

bool PdfExportTab::openInReader() const
{
    return mReaderAvailable && mReader->isChecked();
}

void PdfExportTab::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *>{mContents, mHeader, mNewPage, mPlainText, mIncludeFonts,
                                                       mReader, mQuality})
        w->setEnabled(!busy);
}

bool PdfExportTab::pdfReaderInstalled()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForFinished(3000))
        return false;
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace pitchlore
