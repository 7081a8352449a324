/*
 * Turns a set of check boxes and a quality slider into PDF options, and keeps them in one of two
 * groups of settings. The list mode picks the group, so the mode has to be set before settings are
 * read, written or asked for a folder. setCategoryMode switches the list mode off, which means
 * setListMode(true) must come after it. Hidden boxes keep their ticks, and options() and
 * openInReader() therefore check the mode or the availability as well as the box. run() copies
 * those options into the general export options and leaves the writing to the format found for the
 * path.
 */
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
namespace {

// The settings of the tab: a play's or category's, or a play list's.
struct PdfKeys
{
    // All eight fields have the same type and the two tables below fill them by position, so a key
    // out of order would still compile and would store one option under another's setting.
    SettingKey contents, header, newPage, plain, fonts, quality, reader, folder;
};
constexpr PdfKeys kCategoryKeys{keys::Pdfcacon, keys::Pdfcahea, keys::Pdfcapag, keys::Pdfcapla,
                                keys::Pdfcainc, keys::Pdfcaimg, keys::Pdfcabro, keys::Expcapdf};
constexpr PdfKeys kListKeys{keys::Pdfqucon, keys::Pdfquhea, keys::Pdfqupag, keys::Pdfqupla,
                            keys::Pdfquinc, keys::Pdfquimg, keys::Pdfqubro, keys::Expqupdf};
// A single play and a category share the first table; only a list uses the second.
const PdfKeys &keysFor(bool list)
{
    return list ? kListKeys : kCategoryKeys;
}

} // namespace

PdfExportTab::PdfExportTab(QWidget *parent)
    : ExportTab(parent)
{
    mContents = new QCheckBox(QStringLiteral("Show contents page"), this);
    mHeader = new QCheckBox(QStringLiteral("Show header"), this);
    mNewCategory = new QCheckBox(QStringLiteral("Start new category on a new page"), this);
    mNewCategory->setChecked(true);
    mNewPage = new QCheckBox(QStringLiteral("Start each play on a new page"), this);
    mPlainText = new QCheckBox(QStringLiteral("Use plain text"), this);
    mIncludeFonts = new QCheckBox(QStringLiteral("Include fonts"), this);
    mReader = new QCheckBox(QStringLiteral("Open in reader"), this);
    mQuality = new QSlider(this);
    // The slider clamps what it is given, so a stored quality of 0 shows as 1 and 150 as 100.
    mQuality->setRange(1, 100);
    mQuality->setPageStep(10);
    mQuality->setTickInterval(10);
    QGridLayout *quality = lowHighSlider(mQuality, QStringLiteral("Image quality"), this);

    auto *layout = new QVBoxLayout(this);
    for (QCheckBox *box : {mContents, mHeader, mNewCategory, mNewPage, mPlainText, mIncludeFonts})
        layout->addWidget(box);
    layout->addLayout(quality);
    layout->addWidget(mReader);
    layout->addStretch();
    // These two calls bring the visibility in line with the starting flags: play mode, no list, no
    // reader. Inside a constructor they run this class's own versions, even if a derived class
    // overrides them.
    setCategoryMode(false);
    setReaderAvailable(false);
}

void PdfExportTab::setCategoryMode(bool category)
{
    mCategory = category;
    // Hidden controls leave no gap: the box layout closes it.
    mContents->setVisible(category);
    mNewPage->setVisible(category);
    // Every change of category mode drops the list mode, so a list has to be announced again
    // afterwards.
    setListMode(false);
}

void PdfExportTab::setListMode(bool list)
{
    mList = list;
    mNewCategory->setVisible(list);
}

void PdfExportTab::setReaderAvailable(bool available)
{
    mReaderAvailable = available;
    mReader->setVisible(available);
}

void PdfExportTab::readSettings(const ParamDataSet &params)
{
    // In play mode the hidden contents and new page boxes are filled too, from the category keys.
    // Storing them later then writes back what was read instead of clearing a category's choices.
    const PdfKeys &k = keysFor(mList);
    mContents->setChecked(ReadParam(params, k.contents).flag);
    mHeader->setChecked(ReadParam(params, k.header).flag);
    mNewPage->setChecked(ReadParam(params, k.newPage).flag);
    mPlainText->setChecked(ReadParam(params, k.plain).flag);
    mIncludeFonts->setChecked(ReadParam(params, k.fonts).flag);
    mQuality->setValue(ReadParam(params, k.quality).number);
    mReader->setChecked(ReadParam(params, k.reader).flag);
    // Only a list has this setting. In the other modes the box keeps its state, and options()
    // ignores it.
    if (mList)
        mNewCategory->setChecked(storedFlag(params, keys::Pdfqucap, true));
}

void PdfExportTab::writeSettings(ParamDataSet &params) const
{
    // A flag setting takes an empty text and the number 0 beside its flag; the quality below uses
    // the number and leaves the flag false.
    const auto flag = [&](SettingKey key, const QCheckBox *box) { WriteParam(params, key, QString(), box->isChecked(), 0); };
    const PdfKeys &k = keysFor(mList);
    flag(k.contents, mContents);
    flag(k.header, mHeader);
    flag(k.newPage, mNewPage);
    flag(k.plain, mPlainText);
    flag(k.fonts, mIncludeFonts);
    flag(k.reader, mReader);
    WriteParam(params, k.quality, QString(), false, mQuality->value());
    if (mList)
        flag(keys::Pdfqucap, mNewCategory);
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
    return ReadParam(params, keysFor(mList).folder).text;
}

void PdfExportTab::storeFolder(ParamDataSet &params, const QString &folder) const
{
    WriteParam(params, keysFor(mList).folder, folder, false, 0);
}

QString PdfExportTab::proposedName(const QString &name) const
{
    return safe_name(name);
}

QString PdfExportTab::helpTopic(bool category) const
{
    // The list is tested first, so its topic wins whatever the argument says.
    if (mList)
        return QStringLiteral("exportplaylistpdf");
    return category ? QStringLiteral("exportcategorypdf") : QStringLiteral("exportplaypdf");
}

Status PdfExportTab::run(const ExportSource &source, ParamDataSet &params, const QString &path,
                         const ExportProgress &progress)
{
    // The options are taken from the controls as they stand, so choices not yet stored count. The
    // settings are only read here, for the smoothing.
    const PdfOptions pdf = options();
    ExportOptions o;
    o.contents = pdf.showContents;
    o.newPagePerPlay = pdf.newPagePerPlay;
    o.newPagePerCategory = pdf.newPagePerCategory;
    o.header = pdf.showHeader;
    o.plainText = pdf.plainText;
    o.includeFonts = pdf.includeFonts;
    o.jpegQuality = pdf.imageQuality;
    o.logoPath = mLogoPath;
    // The pictures are smoothed as exported pictures are.
    o.pdfSmoothing = ReadParam(params, keys::Antiexp2).number;
    const ExportFormat *format = formatForPath(path);
    // Without a format for the path the export ends before anything is written, and the path is
    // named in the message.
    if (!format)
        return Status::error(Status::Code::Invalid, path + QStringLiteral(" is not a PDF file name"));
    return format->write(source, o, path, progress);
}

PdfOptions PdfExportTab::options() const
{
    PdfOptions o;
    // A hidden box may still be ticked from the category settings. With contents stored as true, a
    // single play still gets showContents false, because mCategory is false.
    o.showContents = mCategory && mContents->isChecked();
    o.newPagePerPlay = mCategory && mNewPage->isChecked();
    o.newPagePerCategory = mList && mNewCategory->isChecked();
    o.showHeader = mHeader->isChecked();
    o.plainText = mPlainText->isChecked();
    o.includeFonts = mIncludeFonts->isChecked();
    o.imageQuality = mQuality->value();
    return o;
}

bool PdfExportTab::openInReader() const
{
    // The tick can come from the settings while no reader is available, so it counts only together
    // with the availability.
    return mReaderAvailable && mReader->isChecked();
}

void PdfExportTab::setBusy(bool busy)
{
    // Only the enabled state changes. Visibility stays with the modes, so ending the busy state
    // brings no hidden control back.
    for (QWidget *w : std::initializer_list<QWidget *>{mContents, mHeader, mNewCategory, mNewPage, mPlainText, mIncludeFonts,
                                                       mReader, mQuality})
        w->setEnabled(!busy);
}

// Asks the desktop through xdg-mime and blocks the caller for up to three seconds. A tool that
// cannot be started or does not finish in time counts as no reader.
bool PdfExportTab::pdfReaderInstalled()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForFinished(3000))
        return false;
    // The exit code alone is not enough: the query must also print a name, and output of nothing
    // but white space counts as none.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace pitchlore
