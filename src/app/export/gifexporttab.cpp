#include "app/export/gifexporttab.h"

#include "app/animation/gifexportwindow.h"
#include "app/export/framedelaybox.h"
#include "app/export/numberedit.h"
#include "export/exportsource.h"
#include "export/gifpage.h"
#include "export/webnames.h"
#include "store/settingkeys.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

constexpr int kDefaultWidth = 776;

const FrameDelayKeys kDelayKeys{keys::Giffirst, keys::Gifnorma, keys::Gifsketc, keys::Giflast};

int fieldValue(const QLineEdit *edit, QString (*check)(const QString &))
{
    return int(QLocale::c().toDouble(check(edit->text())));
}

} // namespace

GifExportTab::GifExportTab(QWidget *parent)
    : ExportTab(parent)
    , mTransparent(new QCheckBox(QStringLiteral("Use transparent color"), this))
    , mLoop(new QRadioButton(QStringLiteral("Loop animation"), this))
    , mTimesButton(new QRadioButton(QStringLiteral("Play  "), this))
    , mTimesRow(new QWidget(this))
    , mHtml(new QCheckBox(QStringLiteral("Within html page"), this))
    , mPage(new QWidget(this))
{
    mTimes = new QLineEdit(QStringLiteral("1"), mTimesRow);
    mHeader = new QCheckBox(QStringLiteral("Show header"), mPage);
    mPlain = new QCheckBox(QStringLiteral("Use plain text"), mPage);
    mBrowser = new QCheckBox(QStringLiteral("Open in default browser"), mPage);
    mWidth = new QLineEdit(QString::number(kDefaultWidth), mPage);
    mTransparent->setChecked(true);
    mLoop->setChecked(true);
    makeNumberField(mTimes, checkedTimes);
    makeNumberField(mWidth, checkedPageWidth);

    auto *timesRow = new QHBoxLayout(mTimesRow);
    timesRow->setContentsMargins(0, 0, 0, 0);
    timesRow->addLayout(
        withArrows(mTimes, [this](int d) { step(mTimes, checkedTimes, d, 1, 32767); }, mTimesRow));
    timesRow->addWidget(new QLabel(QStringLiteral("times"), mTimesRow));
    auto *times = new QHBoxLayout;
    times->addWidget(mTimesButton);
    times->addWidget(mTimesRow);
    times->addStretch();

    auto *page = new QVBoxLayout(mPage);
    page->setContentsMargins(20, 0, 0, 0);
    page->addWidget(new QLabel(QStringLiteral("Page"), mPage));
    page->addWidget(mHeader);
    page->addWidget(mPlain);
    auto *width = new QHBoxLayout;
    width->addWidget(new QLabel(QStringLiteral("Page width"), mPage));
    width->addLayout(withArrows(mWidth, [this](int d) { step(mWidth, checkedPageWidth, d, 350, 2000); }, mPage));
    width->addStretch();
    page->addLayout(width);
    page->addWidget(mBrowser);

    QGroupBox *delays = makeFrameDelayBox(this, mDelays);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTransparent);
    layout->addWidget(mLoop);
    layout->addLayout(times);
    layout->addWidget(mHtml);
    layout->addWidget(mPage);
    layout->addWidget(delays);
    layout->addStretch();

    // The page settings count only for a page; the times only when not looping.
    connect(mHtml, &QCheckBox::toggled, mPage, &QWidget::setEnabled);
    connect(mTimesButton, &QRadioButton::toggled, mTimesRow, &QWidget::setEnabled);
    mPage->setEnabled(false);
    mTimesRow->setEnabled(false);
}

void GifExportTab::step(QLineEdit *edit, QString (*check)(const QString &), int delta, int low, int high)
{
    edit->setText(QString::number(qBound(low, fieldValue(edit, check) + delta, high)));
}

void GifExportTab::readSettings(const ParamDataSet &params)
{
    mTransparent->setChecked(storedFlag(params, keys::Giftrans, true));
    const ParamValue loop = ReadParam(params, keys::Gifloop);
    const bool looping = params.find(keys::Gifloop.text()) < 0 || loop.flag;
    (looping ? mLoop : mTimesButton)->setChecked(true);
    mTimes->setText(checkedTimes(QString::number(loop.number > 0 ? loop.number : 1)));
    mTimesRow->setEnabled(!looping);
    mHtml->setChecked(ReadParam(params, keys::Gifhtml).flag);
    mPage->setEnabled(mHtml->isChecked());
    mHeader->setChecked(ReadParam(params, keys::Gifhead).flag);
    mPlain->setChecked(ReadParam(params, keys::Gifplain).flag);
    mBrowser->setChecked(ReadParam(params, keys::Gifbrowe).flag);
    mWidth->setText(checkedPageWidth(QString::number(storedNumber(params, keys::Gifwidth, kDefaultWidth))));
    readFrameDelays(params, kDelayKeys, mDelays);
    // The header pictures of a page are of the kind the web pages use.
    mPngPictures = ReadParam(params, keys::Htmlpng).flag;
}

void GifExportTab::writeSettings(ParamDataSet &params) const
{
    WriteParam(params, keys::Giftrans, {}, mTransparent->isChecked(), 0);
    WriteParam(params, keys::Gifloop, {}, mLoop->isChecked(), fieldValue(mTimes, checkedTimes));
    WriteParam(params, keys::Gifhtml, {}, mHtml->isChecked(), 0);
    WriteParam(params, keys::Gifhead, {}, mHeader->isChecked(), 0);
    WriteParam(params, keys::Gifplain, {}, mPlain->isChecked(), 0);
    WriteParam(params, keys::Gifbrowe, {}, mBrowser->isChecked(), 0);
    WriteParam(params, keys::Gifwidth, {}, false, fieldValue(mWidth, checkedPageWidth));
    writeFrameDelays(params, kDelayKeys, mDelays);
}

bool GifExportTab::withinPage() const
{
    return mHtml->isChecked();
}

QString GifExportTab::fileFilter() const
{
    return withinPage() ? QStringLiteral("HTML files (*.html)") : QStringLiteral("Animated gif (*.gif)");
}

QString GifExportTab::extension() const
{
    return withinPage() ? QStringLiteral("html") : QStringLiteral("gif");
}

QString GifExportTab::savedFolder(const ParamDataSet &params) const
{
    return ReadParam(params, keys::Expcagif).text;
}

void GifExportTab::storeFolder(ParamDataSet &params, const QString &folder) const
{
    WriteParam(params, keys::Expcagif, folder, true, 0);
}

QString GifExportTab::proposedName(const QString &name) const
{
    return web_name(name);
}

QString GifExportTab::helpTopic(bool) const
{
    return QStringLiteral("exportplaygif");
}

GifOptions GifExportTab::gifOptions() const
{
    GifOptions o;
    o.transparent = mTransparent->isChecked();
    o.times = mLoop->isChecked() ? 0 : fieldValue(mTimes, checkedTimes);
    o.delays = frameDelaysOf(mDelays);
    return o;
}

ExportOptions GifExportTab::pageOptions() const
{
    ExportOptions o;
    o.animationPage = true;
    o.header = mHeader->isChecked();
    o.plainText = mPlain->isChecked();
    o.pageWidth = fieldValue(mWidth, checkedPageWidth);
    o.pngPictures = mPngPictures;
    o.logoPath = mLogoPath;
    o.gif = gifOptions();
    return o;
}

Status GifExportTab::run(const ExportSource &source, ParamDataSet &, const QString &path, const ExportProgress &)
{
    if (source.plays.size() != 1)
        return Status::error(Status::Code::Invalid, QStringLiteral("An animation is made of one play"));
    const QString &play = source.plays.first();
    Tables t;
    if (const Status loaded = loadSourcePlay(source, play, t); !loaded)
        return loaded;
    QString animationPath = path;
    if (withinPage()) {
        // The page comes first and stays even when the animation is cancelled.
        const Result<GifPageTarget> target = writeGifPage(t, source.category, play, pageOptions(), path);
        if (!target)
            return target.status();
        animationPath = target->animationPath;
    }
    // The animation window shows its own progress and Cancel; the dialog reports a failure.
    return exportAnimatedGif(this, t, source.appearance, play, animationPath, gifOptions(), false);
}

bool GifExportTab::opensResult() const
{
    return withinPage() && mBrowser->isChecked();
}

} // namespace pitchlore
