#include "app/export/pdfexporttab.h"

#include "app/common/labelledslider.h"

#include "export/exportformat.h"
#include "export/webnames.h"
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
    : ExportTab(parent)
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

void PdfExportTab::writeSettings(ParamDataSet &params) const
{
    const auto flag = [&](SettingKey key, const QCheckBox *box) { WriteParam(params, key, QString(), box->isChecked(), 0); };
    flag(keys::Pdfcacon, mContents);
    flag(keys::Pdfcahea, mHeader);
    flag(keys::Pdfcapag, mNewPage);
    flag(keys::Pdfcapla, mPlainText);
    flag(keys::Pdfcainc, mIncludeFonts);
    flag(keys::Pdfcabro, mReader);
    WriteParam(params, keys::Pdfcaimg, QString(), false, mQuality->value());
}

QString PdfExportTab::fileFilter() const
{
    return QStringLiteral("PDF files (*.pdf)");
}

QString PdfExportTab::extension() const
{
    return QStringLiteral("pdf");
}

QString PdfExportTab::savedFolder(const ParamDataSet &params) const
{
    return ReadParam(params, keys::Expcapdf).text;
}

void PdfExportTab::storeFolder(ParamDataSet &params, const QString &folder) const
{
    WriteParam(params, keys::Expcapdf, folder, false, 0);
}

QString PdfExportTab::proposedName(const QString &name) const
{
    return safe_name(name);
}

QString PdfExportTab::helpTopic(bool category) const
{
    return category ? QStringLiteral("exportcategorypdf") : QStringLiteral("exportplaypdf");
}

Status PdfExportTab::run(const ExportSource &source, ParamDataSet &params, const QString &path,
                         const ExportProgress &progress)
{
    const PdfOptions pdf = options();
    ExportOptions o;
    o.contents = pdf.showContents;
    o.newPagePerPlay = pdf.newPagePerPlay;
    o.header = pdf.showHeader;
    o.plainText = pdf.plainText;
    o.includeFonts = pdf.includeFonts;
    o.jpegQuality = pdf.imageQuality;
    o.logoPath = mLogoPath;
    // The pictures are smoothed as exported pictures are.
    o.pdfSmoothing = ReadParam(params, keys::Antiexp2).number;
    const ExportFormat *format = formatForPath(path);
    if (!format)
        return Status::error(Status::Code::Invalid, path + QStringLiteral(" is not a PDF file name"));
    return format->write(source, o, path, progress);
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
