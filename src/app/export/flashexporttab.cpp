/*
 * Keeps the controls for exporting one play as a swf movie and turns them into options for the
 * page writer and the movie exporter. readSettings fills the controls, run reads them through
 * swfOptions and pageOptions, and writeSettings puts them back under the tab's own keys. The bar
 * colour lives in mBarColour rather than in a widget, so code that changes it has to end in
 * showBar, which brings the preview into line. When a page is wanted, run writes it first and
 * takes the movie's path from the result.
 */
#include "app/export/flashexporttab.h"

#include "animation/playerbar.h"
#include "app/animation/gifexportwindow.h"
#include "export/exportsource.h"
#include "export/flashpage.h"
#include "store/settingkeys.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

// A click on the bar preview opens the colour dialog like "Color...".
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick)
        : QObject(parent)
        , mOnClick(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event filter sees mouse events before the widget does, even those a disabled widget
        // would ignore, so the enabled check keeps the greyed preview from reacting. The cast
        // relies on the filter being installed on widgets only.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget *>(watched)->isEnabled()) {
            mOnClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mOnClick;
};

// The dialog's custom colours are named "ColorA" to "ColorP".
constexpr int kCustomColours = 16;

} // namespace

// The keys in braces are matched by position and share one type, so two swapped keys would still
// compile and mix up the stored settings. The inner braces run first, normal, sketch, last.
FlashExportTab::FlashExportTab(QWidget *parent)
    : PlayAnimationTab(keys::Expcaswf, QStringLiteral("exportplayflash"), parent)
    , mControls(this, {keys::Swfhtml,
                       keys::Swfhead,
                       keys::Swfplain,
                       keys::Swfbrowe,
                       keys::Swfwidth,
                       {keys::Swffirst, keys::Swfnorma, keys::Swfsketc, keys::Swflast}})
    , mButtons(new QCheckBox(QStringLiteral("Show buttons"), this))
    , mColour(new QPushButton(QStringLiteral("Color..."), this))
    , mPreview(new QLabel(this))
    , mAntiAlias(new QCheckBox(QStringLiteral("Try using anti-alias"), this))
    , mInfo(new QLineEdit(this))
    , mPassword(new QLineEdit(this))
{
    mButtons->setChecked(true);
    mPreview->setFixedSize(PlayerBar::Width, PlayerBar::Height);
    mPreview->setCursor(Qt::PointingHandCursor);
    // The filter is a child of the tab, so Qt deletes it together with the tab whose pointer it
    // captures.
    mPreview->installEventFilter(new ClickFilter(this, [this] { chooseColour(); }));
    mPassword->setEchoMode(QLineEdit::Password);
    mInfo->setPlaceholderText(QStringLiteral("no Info button"));
    mPassword->setPlaceholderText(QStringLiteral("none"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(mButtons);
    bar->addWidget(mColour);
    bar->addStretch();

    auto *movie = new QGroupBox(QStringLiteral("Movie"), this);
    auto *movieForm = new QFormLayout(movie);
    movieForm->addRow(QStringLiteral("Info page address"), mInfo);
    movieForm->addRow(QStringLiteral("Import password"), mPassword);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(mPreview);
    layout->addWidget(mAntiAlias);
    layout->addWidget(mControls.html);
    layout->addWidget(mControls.page);
    layout->addWidget(mControls.delayGroup);
    layout->addWidget(movie);
    layout->addStretch();

    connect(mButtons, &QCheckBox::toggled, this, [this] { showBar(); });
    connect(mColour, &QPushButton::clicked, this, [this] { chooseColour(); });
    // The box was ticked before its signal was connected, so the first drawing has to be asked for
    // here.
    showBar();
}

// Only the drawing turns grey while the box is off. mBarColour stays as it is, so ticking the box
// again brings the chosen colour back.
void FlashExportTab::showBar()
{
    const bool on = mButtons->isChecked();
    mColour->setEnabled(on);
    mPreview->setEnabled(on);
    mPreview->setPixmap(QPixmap::fromImage(drawPlayerBar(on ? mBarColour : DisabledBarColour).bar));
}

// Custom colours are static in QColorDialog and outlive this dialog, so all 16 slots are written
// on each opening; otherwise colours of an earlier play would linger. With 3 play colours, slots 0
// to 2 hold them and 3 to 15 turn white; colours past the sixteenth are not offered.
void FlashExportTab::chooseColour()
{
    if (!mButtons->isChecked())
        return;
    QColorDialog dialog(toQColor(mBarColour), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The play's colours are at hand as custom colours; the rest stay white.
    for (int i = 0; i < kCustomColours; ++i)
        QColorDialog::setCustomColor(i, i < mPlayColours.size() ? toQColor(mPlayColours[i]) : QColor(Qt::white));
    const bool accepted = mRunColourDialog ? mRunColourDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    // Read from the dialog whether exec or the runner answered, so a runner has to set the
    // dialog's current colour as well as return true.
    const QColor chosen = dialog.currentColor();
    mBarColour = makeColour(chosen.red(), chosen.green(), chosen.blue());
    showBar();
}

void FlashExportTab::readSettings(const ParamDataSet &params)
{
    // One setting holds both the box (flag) and the colour (number). Whether it was ever stored is
    // asked through find, since a number of 0 is a valid colour, black, and can't mark a missing
    // entry.
    const ParamValue buttons = ReadParam(params, keys::Swfbutto);
    const bool stored = params.find(keys::Swfbutto.text()) >= 0;
    mButtons->setChecked(!stored || buttons.flag);
    // The mask keeps the low 24 bits, so a stored 0x01FF8000 becomes 0xFF8000.
    mBarColour = stored ? (buttons.number & 0xFFFFFF) : DefaultPlayerBarColour;
    mControls.readSettings(params);
    mInfo->setText(ReadParam(params, keys::Swfinfo).text);
    mPassword->setText(ReadParam(params, keys::Swfpassw).text);
    // Needed although setChecked can trigger showBar too: that happens only when the box changes,
    // and then before mBarColour has its new value.
    showBar();
}

void FlashExportTab::writeSettings(ParamDataSet &params) const
{
    // The colour is written even while the box is off, so it survives an export without buttons.
    WriteParam(params, keys::Swfbutto, {}, mButtons->isChecked(), mBarColour);
    mControls.writeSettings(params);
    WriteParam(params, keys::Swfinfo, mInfo->text().trimmed(), false, 0);
    WriteParam(params, keys::Swfpassw, mPassword->text(), false, 0);
}

QString FlashExportTab::ownFileFilter() const
{
    return QStringLiteral("Macromedia flash (*.swf)");
}

QString FlashExportTab::ownExtension() const
{
    return QStringLiteral("swf");
}

SwfOptions FlashExportTab::swfOptions() const
{
    SwfOptions o;
    o.delays = mControls.delays();
    o.smoothing = mAntiAlias->isChecked() ? 8 : 0;
    o.buttons = mButtons->isChecked();
    o.barColour = mBarColour;
    o.infoAddress = mInfo->text().trimmed();
    o.password = mPassword->text();
    return o;
}

ExportOptions FlashExportTab::pageOptions() const
{
    // The shared controls supply the page part; the movie options are added so that page and movie
    // are described by the same control values.
    ExportOptions o = mControls.pageOptions();
    o.swf = swfOptions();
    return o;
}

// Anything but exactly one play is refused before a file is written. A play that fails to load, or
// a page that can't be written, also ends the run before the movie is started.
Status FlashExportTab::run(const ExportSource &source, ParamDataSet &, const QString &path, const ExportProgress &)
{
    if (source.plays.size() != 1)
        return Status::error(Status::Code::Invalid, QStringLiteral("An animation is made of one play"));
    const QString &play = source.plays.first();
    Tables t;
    if (const Status loaded = loadSourcePlay(source, play, t); !loaded)
        return loaded;
    QString moviePath = path;
    if (withinPage()) {
        // The page comes first and stays even when the movie is cancelled.
        const Result<GifPageTarget> target =
            writeFlashPage(t, source.category, play, pageOptions(), path, mButtons->isChecked());
        if (!target)
            return target.status();
        // Within a page, the chosen path belongs to the page, so the movie goes where the page
        // writer says.
        moviePath = target->animationPath;
    }
    SwfOptions options = swfOptions();
    return exportFlashMovie(this, t, source.appearance, play, moviePath, options, false);
}

bool FlashExportTab::opensResult() const
{
    return mControls.opensPage();
}

} // namespace pitchlore
