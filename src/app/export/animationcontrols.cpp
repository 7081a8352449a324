#include "app/export/animationcontrols.h"

#include "app/export/numberedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

constexpr int kDefaultWidth = 776;
const char *const kDelayCaptions[4] = {"First frame", "Normal frame", "Sketch frame", "Last frame"};
constexpr int kDelayDefaults[4] = {500, 10, 300, 500};

} // namespace

int storedNumber(const ParamDataSet &params, SettingKey key, int fallback)
{
    const int v = ReadParam(params, key).number;
    return v > 0 ? v : fallback;
}

int fieldValue(const QLineEdit *edit, QString (*check)(const QString &))
{
    return int(QLocale::c().toDouble(check(edit->text())));
}

void stepField(QLineEdit *edit, QString (*check)(const QString &), int delta, int low, int high)
{
    edit->setText(QString::number(qBound(low, fieldValue(edit, check) + delta, high)));
}

AnimationControls::AnimationControls(QWidget *parent, const AnimationKeys &keys)
    : html(new QCheckBox(QStringLiteral("Within html page"), parent))
    , page(new QWidget(parent))
    , mKeys(keys)
{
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
    QLineEdit *field = width;
    widthRow->addLayout(withArrows(field, [field](int d) { stepField(field, checkedPageWidth, d, 350, 2000); }, page));
    widthRow->addStretch();
    pageLayout->addLayout(widthRow);
    pageLayout->addWidget(browser);

    delayGroup = new QGroupBox(QStringLiteral("Frame delay (1/100 sec)"), parent);
    auto *delayGrid = new QGridLayout(delayGroup);
    for (int i = 0; i < 4; ++i) {
        delayBoxes[i] = new QSpinBox(delayGroup);
        delayBoxes[i]->setRange(1, 1000);
        delayBoxes[i]->setValue(kDelayDefaults[i]);
        delayGrid->addWidget(new QLabel(QString::fromLatin1(kDelayCaptions[i]), delayGroup), i, 0);
        delayGrid->addWidget(delayBoxes[i], i, 1);
    }
    delayGrid->setColumnStretch(2, 1);

    // The page settings count only for a page.
    QObject::connect(html, &QCheckBox::toggled, page, &QWidget::setEnabled);
    page->setEnabled(false);
}

void AnimationControls::readSettings(const ParamDataSet &params)
{
    html->setChecked(ReadParam(params, mKeys.html).flag);
    page->setEnabled(html->isChecked());
    header->setChecked(ReadParam(params, mKeys.header).flag);
    plain->setChecked(ReadParam(params, mKeys.plain).flag);
    browser->setChecked(ReadParam(params, mKeys.browser).flag);
    width->setText(checkedPageWidth(QString::number(storedNumber(params, mKeys.width, kDefaultWidth))));
    for (int i = 0; i < 4; ++i)
        delayBoxes[i]->setValue(storedNumber(params, mKeys.delays[i], kDelayDefaults[i]));
    // The header pictures of a page are of the kind the web pages use.
    mPngPictures = ReadParam(params, keys::Htmlpng).flag;
}

void AnimationControls::writeSettings(ParamDataSet &params) const
{
    WriteParam(params, mKeys.html, {}, html->isChecked(), 0);
    WriteParam(params, mKeys.header, {}, header->isChecked(), 0);
    WriteParam(params, mKeys.plain, {}, plain->isChecked(), 0);
    WriteParam(params, mKeys.browser, {}, browser->isChecked(), 0);
    WriteParam(params, mKeys.width, {}, false, fieldValue(width, checkedPageWidth));
    for (int i = 0; i < 4; ++i)
        WriteParam(params, mKeys.delays[i], {}, false, delayBoxes[i]->value());
}

FrameDelays AnimationControls::delays() const
{
    return {delayBoxes[0]->value(), delayBoxes[1]->value(), delayBoxes[2]->value(), delayBoxes[3]->value()};
}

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

bool AnimationControls::opensPage() const
{
    return withinPage() && browser->isChecked();
}

} // namespace pitchlore
