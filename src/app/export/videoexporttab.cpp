/*
 * Lets the user choose container, size, quality and frame delays for a video, and writes it alone
 * or within a web page. readSettings and writeSettings move the choices between the controls and
 * the settings, while videoOptions() and pageOptions() read the controls afresh. run() starts from
 * pageOptions() in both cases and then takes the page or the plain file branch. Indexes tie the
 * parts together: the format list's rows and the size buttons' positions are also the stored
 * numbers.
 */
#include "app/export/videoexporttab.h"

#include "app/common/messenger.h"
#include "app/export/framedelaybox.h"
#include "export/videopage.h"
#include "store/settingkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

// The delays of the GIF tab's defaults, kept under keys of their own.
const FrameDelayKeys kDelayKeys{keys::Vidfirst, keys::Vidnorma, keys::Vidsketc, keys::Vidlast};

// The position of a caption is cast to VideoSize and stored as a number, so reordering the
// captions would change what existing settings mean.
const char *const kSizeCaptions[3] = {"Normal size", "Double size", "Full HD"};

} // namespace

VideoExportTab::VideoExportTab(QWidget *parent)
    : PlayAnimationTab(keys::Expcavid, QStringLiteral("exportplayvideo"), parent)
    , mFormat(new QComboBox(this))
    , mQuality(new QSlider(Qt::Horizontal, this))
    , mQualityText(new QLabel(this))
    , mHtml(new QCheckBox(QStringLiteral("Within html page"), this))
    , mPage(new QWidget(this))
{
    // The row order matters: container() and the stored format take row 1 as WebM and any other as
    // MP4.
    mFormat->addItem(QStringLiteral("MP4 (H.264)"));
    mFormat->addItem(QStringLiteral("WebM (VP9)"));
    auto *format = new QHBoxLayout;
    format->addWidget(new QLabel(QStringLiteral("Format"), this));
    format->addWidget(mFormat);
    format->addStretch();

    auto *sizes = new QGroupBox(QStringLiteral("Size"), this);
    auto *sizeRow = new QHBoxLayout(sizes);
    for (int i = 0; i < 3; ++i) {
        // Buttons with the same parent exclude each other, so ticking one size clears the others.
        mSizes[i] = new QRadioButton(QString::fromLatin1(kSizeCaptions[i]), sizes);
        sizeRow->addWidget(mSizes[i]);
    }
    sizeRow->addStretch();
    mSizes[0]->setChecked(true);

    // The rate factor runs the other way: to the right is sharper.
    mQuality->setRange(kMinVideoQuality, kMaxVideoQuality);
    // Appearance and controls are both inverted, so that the keys and the wheel agree with the
    // picture: towards "sharper" the value falls.
    mQuality->setInvertedAppearance(true);
    mQuality->setInvertedControls(true);
    mQuality->setValue(kDefaultVideoQuality);
    auto *quality = new QHBoxLayout;
    quality->addWidget(new QLabel(QStringLiteral("Quality"), this));
    quality->addWidget(new QLabel(QStringLiteral("smaller"), this));
    quality->addWidget(mQuality, 1);
    quality->addWidget(new QLabel(QStringLiteral("sharper"), this));
    quality->addWidget(mQualityText);
    connect(mQuality, &QSlider::valueChanged, this, &VideoExportTab::showQuality);
    // The value was set before the signal was connected, so the label needs this first call to
    // show anything.
    showQuality(mQuality->value());

    mHeader = new QCheckBox(QStringLiteral("Show header"), mPage);
    mPlain = new QCheckBox(QStringLiteral("Use plain text"), mPage);
    auto *page = new QVBoxLayout(mPage);
    page->setContentsMargins(20, 0, 0, 0);
    page->addWidget(mHeader);
    page->addWidget(mPlain);
    mOpen = new QCheckBox(QStringLiteral("Open"), this);
    mOpen->setToolTip(QStringLiteral("Open the video (or its page) after writing it"));

    QGroupBox *delays = makeFrameDelayBox(this, mDelays);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(format);
    layout->addWidget(sizes);
    layout->addLayout(quality);
    layout->addWidget(mHtml);
    layout->addWidget(mPage);
    layout->addWidget(mOpen);
    layout->addWidget(delays);
    layout->addStretch();

    // The page settings count only for a page.
    connect(mHtml, &QCheckBox::toggled, mPage, &QWidget::setEnabled);
    // The box starts unticked and sends no signal for that, so the page settings are switched off
    // by hand to match.
    mPage->setEnabled(false);
}

void VideoExportTab::showQuality(int value)
{
    mQualityText->setText(QString::number(value));
}

void VideoExportTab::readSettings(const ParamDataSet &params)
{
    // An unknown format number falls back to MP4 instead of selecting no row.
    mFormat->setCurrentIndex(ReadParam(params, keys::Vidform).number == 1 ? 1 : 0);
    const int size = ReadParam(params, keys::Vidsize).number;
    // A stored size outside 0 to 2 selects the first button, which also keeps the index within the
    // array.
    mSizes[size >= 0 && size < 3 ? size : 0]->setChecked(true);
    // The quality is stored as the rate factor plus one, so that 0 (never stored) is the default.
    const int quality = ReadParam(params, keys::Vidqual).number;
    // A stored 24 gives a rate factor of 23, as long as the range reaches that far. A larger
    // number is cut to the maximum, and 0 or a negative one gives the default.
    mQuality->setValue(quality > 0 ? std::min(quality - 1, kMaxVideoQuality) : kDefaultVideoQuality);
    mHtml->setChecked(ReadParam(params, keys::Vidhtml).flag);
    // toggled is sent only when the tick changes, so the enabled state is set here as well.
    mPage->setEnabled(mHtml->isChecked());
    mHeader->setChecked(ReadParam(params, keys::Vidhead).flag);
    mPlain->setChecked(ReadParam(params, keys::Vidplain).flag);
    mOpen->setChecked(ReadParam(params, keys::Vidopen).flag);
    readFrameDelays(params, kDelayKeys, mDelays);
    // The header pictures of a page are of the kind the web pages use.
    mPngPictures = ReadParam(params, keys::Htmlpng).flag;
}

void VideoExportTab::writeSettings(ParamDataSet &params) const
{
    WriteParam(params, keys::Vidform, {}, false, mFormat->currentIndex());
    WriteParam(params, keys::Vidsize, {}, false, int(videoOptions().size));
    // The added one matches the subtraction in readSettings; the two have to change together.
    WriteParam(params, keys::Vidqual, {}, false, mQuality->value() + 1);
    WriteParam(params, keys::Vidhtml, {}, mHtml->isChecked(), 0);
    WriteParam(params, keys::Vidhead, {}, mHeader->isChecked(), 0);
    WriteParam(params, keys::Vidplain, {}, mPlain->isChecked(), 0);
    WriteParam(params, keys::Vidopen, {}, mOpen->isChecked(), 0);
    writeFrameDelays(params, kDelayKeys, mDelays);
}

VideoContainer VideoExportTab::container() const
{
    return mFormat->currentIndex() == 1 ? VideoContainer::WebM : VideoContainer::Mp4;
}

bool VideoExportTab::withinPage() const
{
    return mHtml->isChecked();
}

QString VideoExportTab::ownFileFilter() const
{
    return container() == VideoContainer::Mp4 ? QStringLiteral("MP4 video (*.mp4)") : QStringLiteral("WebM video (*.webm)");
}

QString VideoExportTab::ownExtension() const
{
    return container() == VideoContainer::Mp4 ? QStringLiteral("mp4") : QStringLiteral("webm");
}

VideoOptions VideoExportTab::videoOptions() const
{
    VideoOptions o;
    // The button's index becomes the size, and writeSettings stores the same number through this
    // method. If no button were ticked, the size would keep the default of VideoOptions.
    for (int i = 0; i < 3; ++i)
        if (mSizes[i]->isChecked())
            o.size = VideoSize(i);
    o.quality = mQuality->value();
    o.delays = frameDelaysOf(mDelays);
    return o;
}

ExportOptions VideoExportTab::pageOptions() const
{
    // This describes the page case. run() uses the same object for a plain video and only clears
    // animationPage.
    ExportOptions o;
    o.animationPage = true;
    o.header = mHeader->isChecked();
    o.plainText = mPlain->isChecked();
    o.pngPictures = mPngPictures;
    o.logoPath = mLogoPath;
    o.video = videoOptions();
    return o;
}

// The settings are not needed here, since the picture kind was already taken over by readSettings.
Status VideoExportTab::run(const ExportSource &source, ParamDataSet &, const QString &path,
                           const ExportProgress &progress)
{
    ExportOptions options = pageOptions();
    Status written;
    if (withinPage()) {
        // For a page the path names the HTML file, so the container has to come from the format
        // list.
        written = exportVideoPage(source, options, container(), path, progress);
    } else {
        options.animationPage = false;
        // The file's extension chooses the container; the save dialog proposed the tab's.
        const ExportFormat *format = formatForPath(path);
        // Both tests are needed: a path may belong to a known export format that is not a video.
        // Such a path is refused before anything is written.
        if (!format || !videoContainerFor(path))
            return Status::error(Status::Code::Invalid, QStringLiteral("A video is written as .mp4 or .webm"));
        written = format->write(source, options, path, progress);
    }
    // Too many sequences to animate them all: the coach hears it, as with the GIF.
    for (const QString &warning : std::as_const(options.warnings))
        showMessage(this, QMessageBox::Critical, warning);
    return written;
}

bool VideoExportTab::opensResult() const
{
    return mOpen->isChecked();
}

} // namespace pitchlore
