/*
 * Keeps the controls for exporting one play as an animated GIF and turns them into GifOptions and
 * ExportOptions. The loop and times buttons exclude each other, and the times row is enabled only
 * with the latter. run checks and loads the play, writes the web page if one is wanted, then hands
 * over to the animation window, reading the options from the controls as they stand at that
 * moment.
 */
#include "app/export/gifexporttab.h"

#include "app/animation/gifexportwindow.h"
#include "app/export/numberedit.h"
#include "export/exportsource.h"
#include "export/gifpage.h"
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

GifExportTab::GifExportTab(QWidget *parent)
    : PlayAnimationTab(keys::Expcagif, QStringLiteral("exportplaygif"), parent)
    , mControls(this, {keys::Gifhtml,
                       keys::Gifhead,
                       keys::Gifplain,
                       keys::Gifbrowe,
                       keys::Gifwidth,
                       {keys::Giffirst, keys::Gifnorma, keys::Gifsketc, keys::Giflast}})
    , mTransparent(new QCheckBox(QStringLiteral("Use transparent color"), this))
    , mLoop(new QRadioButton(QStringLiteral("Loop animation"), this))
    , mTimesButton(new QRadioButton(QStringLiteral("Play  "), this))
    , mTimesRow(new QWidget(this))
{
    // Created here and not in the initialiser list because its parent, mTimesRow, is declared
    // after it and would still be unset there.
    mTimes = new QLineEdit(QStringLiteral("1"), mTimesRow);
    mTransparent->setChecked(true);
    mLoop->setChecked(true);
    makeNumberField(mTimes, checkedTimes);

    auto *timesRow = new QHBoxLayout(mTimesRow);
    timesRow->setContentsMargins(0, 0, 0, 0);
    // The arrows step through the same checkedTimes that the field uses, with 1 and 32767 as
    // limits.
    timesRow->addLayout(
        withArrows(mTimes, [this](int d) { stepField(mTimes, checkedTimes, d, 1, 32767); }, mTimesRow));
    timesRow->addWidget(new QLabel(QStringLiteral("times"), mTimesRow));
    auto *times = new QHBoxLayout;
    times->addWidget(mTimesButton);
    times->addWidget(mTimesRow);
    times->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTransparent);
    layout->addWidget(mLoop);
    layout->addLayout(times);
    layout->addWidget(mControls.html);
    layout->addWidget(mControls.page);
    layout->addWidget(mControls.delayGroup);
    layout->addStretch();

    // The times count only when not looping.
    connect(mTimesButton, &QRadioButton::toggled, mTimesRow, &QWidget::setEnabled);
    // The connection only reports changes, so the row's first state is set by hand to match the
    // ticked loop button.
    mTimesRow->setEnabled(false);
}

void GifExportTab::readSettings(const ParamDataSet &params)
{
    mTransparent->setChecked(storedFlag(params, keys::Giftrans, true));
    // One setting holds both the choice (flag) and the count (number). A tab that was never stored
    // loops.
    const ParamValue loop = ReadParam(params, keys::Gifloop);
    const bool looping = params.find(keys::Gifloop.text()) < 0 || loop.flag;
    (looping ? mLoop : mTimesButton)->setChecked(true);
    // A count of 0 or less becomes 1. The count is shown even when looping: flag true with number
    // 5 gives a disabled field reading 5.
    mTimes->setText(checkedTimes(QString::number(loop.number > 0 ? loop.number : 1)));
    mTimesRow->setEnabled(!looping);
    mControls.readSettings(params);
}

void GifExportTab::writeSettings(ParamDataSet &params) const
{
    WriteParam(params, keys::Giftrans, {}, mTransparent->isChecked(), 0);
    // The count is stored along with the loop flag, so it is still there when the user later
    // switches from looping to a fixed number.
    WriteParam(params, keys::Gifloop, {}, mLoop->isChecked(), fieldValue(mTimes, checkedTimes));
    mControls.writeSettings(params);
}

bool GifExportTab::withinPage() const
{
    return mControls.withinPage();
}

QString GifExportTab::ownFileFilter() const
{
    return QStringLiteral("Animated gif (*.gif)");
}

QString GifExportTab::ownExtension() const
{
    return QStringLiteral("gif");
}

GifOptions GifExportTab::gifOptions() const
{
    GifOptions o;
    o.transparent = mTransparent->isChecked();
    // A count of 0 stands for endless looping. The field itself is never read as the count while
    // the loop button is ticked.
    o.times = mLoop->isChecked() ? 0 : fieldValue(mTimes, checkedTimes);
    o.delays = mControls.delays();
    return o;
}

ExportOptions GifExportTab::pageOptions() const
{
    ExportOptions o = mControls.pageOptions();
    o.gif = gifOptions();
    return o;
}

// Zero plays or several are refused before a file is written. A failed load or a failed page
// returns its own status, and the animation is then not started.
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
        // Within a page, the chosen path names the page, so the animation takes the path the page
        // writer returns.
        animationPath = target->animationPath;
    }
    // The animation window shows its own progress and Cancel; the dialog reports a failure.
    return exportAnimatedGif(this, t, source.appearance, play, animationPath, gifOptions(), false);
}

bool GifExportTab::opensResult() const
{
    return mControls.opensPage();
}

} // namespace pitchlore
