/*
 * Keeps the options of the HTML export for plays, categories and play lists and runs exportHtml
 * with them. Two switches steer it: mList picks the set of setting keys and must be right before
 * settings or folders are read or written, while mCategory decides whether the one-page choice
 * counts. options turns the controls into ExportOptions, and run adds the picture settings, which
 * have no control on this tab and come straight from the parameters.
 */
#include "app/export/htmlexporttab.h"

#include "app/export/numberedit.h"
#include "export/htmlexport.h"
#include "export/webnames.h"
#include "store/settings.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

constexpr int kDefaultWidth = 776;

// The settings of the tab: a category's, or a play list's.
struct HtmlKeys
{
    SettingKey onePage, contents, header, plain, browser, width, folder;
};
// Both key sets are filled by position in the order of HtmlKeys. Since the fields share one type,
// a swapped pair would compile and mix up two settings.
constexpr HtmlKeys kCategoryKeys{keys::Htmcaone, keys::Htmcacon, keys::Htmcahea, keys::Htmcapla,
                                 keys::Htmcabro, keys::Htmcawid, keys::Expcahtm};
constexpr HtmlKeys kListKeys{keys::Htmquone, keys::Htmqucon, keys::Htmquhea, keys::Htmqupla,
                             keys::Htmqubro, keys::Htmquwid, keys::Expquhtm};
// Single plays use the category keys too, so a width set while exporting a play also turns up for
// categories.
const HtmlKeys &keysFor(bool list)
{
    return list ? kListKeys : kCategoryKeys;
}

} // namespace

HtmlExportTab::HtmlExportTab(QWidget *parent)
    : ExportTab(parent)
    , mOnePage(new QCheckBox(QStringLiteral("One page"), this))
    , mContents(new QCheckBox(QStringLiteral("Show contents"), this))
    , mHeader(new QCheckBox(QStringLiteral("Show header"), this))
    , mPlain(new QCheckBox(QStringLiteral("Use plain text"), this))
    , mBrowser(new QCheckBox(QStringLiteral("Open in default browser"), this))
    , mWidthLabel(new QLabel(QStringLiteral("Page width"), this))
    , mWidth(new QLineEdit(this))
{
    mOnePage->setChecked(true);
    mWidth->setText(QString::number(kDefaultWidth));
    makeNumberField(mWidth, checkedPageWidth);
    // Connected after the box was ticked, which is fine as the contents box starts out enabled and
    // so already matches.
    connect(mOnePage, &QCheckBox::toggled, mContents, &QWidget::setEnabled);

    auto *width = new QHBoxLayout;
    width->addWidget(mWidthLabel);
    width->addLayout(withArrows(mWidth, [this](int delta) { stepWidth(delta); }, this));
    width->addStretch();

    auto *layout = new QVBoxLayout(this);
    for (QCheckBox *box : {mOnePage, mContents, mHeader, mPlain})
        layout->addWidget(box);
    layout->addLayout(width);
    layout->addWidget(mBrowser);
    layout->addStretch();
}

// The typed text is checked first and the step is added to the result, then held within 350 to
// 2000: a width of 1995 with a delta of 10 gives 2000.
void HtmlExportTab::stepWidth(int delta)
{
    const int now = QLocale::c().toInt(checkedPageWidth(mWidth->text()));
    mWidth->setText(QString::number(qBound(350, now + delta, 2000)));
}

void HtmlExportTab::setCategoryMode(bool category)
{
    // Remembered for options, because hiding a box doesn't change its tick.
    mCategory = category;
    // The layout closes the gap of hidden boxes by itself.
    mOnePage->setVisible(category);
    mContents->setVisible(category);
}

void HtmlExportTab::readSettings(const ParamDataSet &params)
{
    const HtmlKeys &k = keysFor(mList);
    // Ticked unless stored otherwise, unlike the boxes below, which take the flag just as
    // ReadParam returns it.
    mOnePage->setChecked(storedFlag(params, k.onePage, true));
    mContents->setChecked(ReadParam(params, k.contents).flag);
    // Set directly because toggled is emitted only when the one-page box really changes.
    mContents->setEnabled(mOnePage->isChecked());
    mHeader->setChecked(ReadParam(params, k.header).flag);
    mPlain->setChecked(ReadParam(params, k.plain).flag);
    mBrowser->setChecked(ReadParam(params, k.browser).flag);
    const int width = ReadParam(params, k.width).number;
    // A width of 0 or less gives 776; the text then passes the same check as typed input.
    mWidth->setText(checkedPageWidth(QString::number(width > 0 ? width : kDefaultWidth)));
}

void HtmlExportTab::writeSettings(ParamDataSet &params) const
{
    const HtmlKeys &k = keysFor(mList);
    // Stores the box itself and not options().onePage, which is true for every play. Otherwise
    // exporting a play would overwrite an unticked choice made for categories.
    WriteParam(params, k.onePage, {}, mOnePage->isChecked(), 0);
    WriteParam(params, k.contents, {}, mContents->isChecked(), 0);
    WriteParam(params, k.header, {}, mHeader->isChecked(), 0);
    WriteParam(params, k.plain, {}, mPlain->isChecked(), 0);
    WriteParam(params, k.browser, {}, mBrowser->isChecked(), 0);
    // Taken from options so that the checked width is stored, not the raw text of the field.
    WriteParam(params, k.width, {}, true, options().pageWidth);
}

QString HtmlExportTab::fileFilter() const
{
    return QStringLiteral("HTML files (*.html)");
}

QString HtmlExportTab::extension() const
{
    return QStringLiteral("html");
}

QString HtmlExportTab::savedFolder(const ParamDataSet &params) const
{
    return ReadParam(params, keysFor(mList).folder).text;
}

void HtmlExportTab::storeFolder(ParamDataSet &params, const QString &folder) const
{
    WriteParam(params, keysFor(mList).folder, folder, true, 0);
}

QString HtmlExportTab::proposedName(const QString &name) const
{
    return web_name(name);
}

QString HtmlExportTab::helpTopic(bool category) const
{
    // The list topic wins whatever the category flag says, as a list export also uses the category
    // options.
    if (mList)
        return QStringLiteral("exportlisthtml");
    return category ? QStringLiteral("exportcategoryhtml") : QStringLiteral("exportplayhtml");
}

ExportOptions HtmlExportTab::options() const
{
    ExportOptions o;
    // Outside category mode this is true even if the hidden box is unticked.
    o.onePage = !mCategory || mOnePage->isChecked();
    // The anchor of a play block follows the box even where it is hidden.
    o.contents = mContents->isChecked();
    o.header = mHeader->isChecked();
    o.plainText = mPlain->isChecked();
    // The C locale reads the number the same way whatever the system's decimal separator is.
    o.pageWidth = QLocale::c().toDouble(checkedPageWidth(mWidth->text()));
    o.logoPath = mLogoPath;
    return o;
}

Status HtmlExportTab::run(const ExportSource &source, ParamDataSet &params, const QString &path,
                          const ExportProgress &progress)
{
    ExportOptions o = options();
    o.pngPictures = ReadParam(params, keys::Htmlpng).flag;
    // The setting's number goes in as the smoothing factor, and what o.smoothing holds after the
    // export goes back into the same setting.
    const ParamValue smoothing = ReadParam(params, keys::Antiexp2);
    o.smoothing.factor = smoothing.number;
    const Status written = exportHtml(source, o, path, progress);
    // Done before the status is returned, so the outcome is kept even when the export failed or
    // was cancelled. A stored number of 0 or less leaves the setting untouched, and its text is
    // passed through unchanged.
    if (smoothing.number > 0)
        WriteParam(params, keys::Antiexp2, smoothing.text, o.smoothing.succeeded, o.smoothing.factor);
    return written;
}

bool HtmlExportTab::opensResult() const
{
    return mBrowser->isChecked();
}

} // namespace pitchlore
