/*
 * Builds the page and frame delay controls of an animation tab and carries their values between
 * the widgets, the stored parameters and the export options. The html box, the page widget and the
 * delay group are created under the given parent but not placed, so the tab has to put them into
 * its layout. The picture kind has no control: readSettings fetches it, pageOptions passes it on
 * and writeSettings leaves it alone, so settings should be read before options are asked for.
 */
#include "app/export/animationcontrols.h"

#include "app/export/numberedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

constexpr int kDefaultWidth = 776;

} // namespace

// The text goes through the check first, so the result is what the check makes of the input. The C
// locale reads the number the same way whatever the user's language, and int() cuts off a
// fraction.
int fieldValue(const QLineEdit *edit, QString (*check)(const QString &))
{
    return int(QLocale::c().toDouble(check(edit->text())));
}

// The sum is clamped, not refused: with limits 350 and 2000, a value of 1995 moved by 10 stops at
// 2000.
void stepField(QLineEdit *edit, QString (*check)(const QString &), int delta, int low, int high)
{
    edit->setText(QString::number(qBound(low, fieldValue(edit, check) + delta, high)));
}

AnimationControls::AnimationControls(QWidget *parent, const AnimationKeys &keys)
    : html(new QCheckBox(QStringLiteral("Within html page"), parent))
    , page(new QWidget(parent))
    , mKeys(keys)
{
    // The page settings are children of the page widget, so enabling or disabling that one widget
    // covers them all.
    header = new QCheckBox(QStringLiteral("Show header"), page);
    plain = new QCheckBox(QStringLiteral("Use plain text"), page);
    browser = new QCheckBox(QStringLiteral("Open in default browser"), page);
    width = new QLineEdit(QString::number(kDefaultWidth), page);
    makeNumberField(width, checkedPageWidth);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(20, 0, 0, 0);
    pageLayout->addWidget(new QLabel(QStringLiteral("Page"), page));
    pageLayout->addWidget(header);
    pageLayout->addWidget(plain);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("Page width"), page));
    // A local pointer lets the lambda hold the line edit alone and not this object.
    QLineEdit *field = width;
    widthRow->addLayout(withArrows(field, [field](int d) { stepField(field, checkedPageWidth, d, 350, 2000); }, page));
    widthRow->addStretch();
    pageLayout->addLayout(widthRow);
    pageLayout->addWidget(browser);

    delayGroup = makeFrameDelayBox(parent, delayBoxes);

    // The page settings count only for a page.
    QObject::connect(html, &QCheckBox::toggled, page, &QWidget::setEnabled);
    // The html box starts unticked and has sent no signal yet, so the matching state is set by
    // hand.
    page->setEnabled(false);
}

void AnimationControls::readSettings(const ParamDataSet &params)
{
    html->setChecked(ReadParam(params, mKeys.html).flag);
    // setChecked sends toggled only when the state changes, so the page is set here in either
    // case.
    page->setEnabled(html->isChecked());
    header->setChecked(ReadParam(params, mKeys.header).flag);
    plain->setChecked(ReadParam(params, mKeys.plain).flag);
    browser->setChecked(ReadParam(params, mKeys.browser).flag);
    // A stored width passes the same check as a typed one before it is shown.
    width->setText(checkedPageWidth(QString::number(storedNumber(params, mKeys.width, kDefaultWidth))));
    readFrameDelays(params, mKeys.delays, delayBoxes);
    // The header pictures of a page are of the kind the web pages use.
    mPngPictures = ReadParam(params, keys::Htmlpng).flag;
}

void AnimationControls::writeSettings(ParamDataSet &params) const
{
    // Check boxes are stored as the flag and the width as the number; the places a setting does
    // not use get empty values.
    WriteParam(params, mKeys.html, {}, html->isChecked(), 0);
    WriteParam(params, mKeys.header, {}, header->isChecked(), 0);
    WriteParam(params, mKeys.plain, {}, plain->isChecked(), 0);
    WriteParam(params, mKeys.browser, {}, browser->isChecked(), 0);
    WriteParam(params, mKeys.width, {}, false, fieldValue(width, checkedPageWidth));
    writeFrameDelays(params, mKeys.delays, delayBoxes);
}

FrameDelays AnimationControls::delays() const
{
    return frameDelaysOf(delayBoxes);
}

// Fills in the options whether or not a page is wanted; withinPage() answers that.
ExportOptions AnimationControls::pageOptions() const
{
    ExportOptions o;
    o.animationPage = true;
    o.header = header->isChecked();
    o.plainText = plain->isChecked();
    o.pageWidth = fieldValue(width, checkedPageWidth);
    o.pngPictures = mPngPictures;
    o.logoPath = mLogoPath;
    return o;
}

bool AnimationControls::withinPage() const
{
    return html->isChecked();
}

// The browser box keeps its tick while the page is disabled, so it counts only together with the
// html box.
bool AnimationControls::opensPage() const
{
    return withinPage() && browser->isChecked();
}

} // namespace pitchlore
