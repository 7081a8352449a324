/*
 * Lets the user pick a bitmap field set and switch it on or off, with a preview of the fields
 * beside it. Selecting an entry runs loadEntry(), which writes that set to the Plugin setting as
 * switched on; showField() and drawPreview() then render from the setting, so the setting itself
 * links list and preview. The constructor must read the old value into mKept before it overwrites
 * the setting. Closing writes the setting once more: accept() with the chosen set and the Yes/No
 * state, reject() with the kept value.
 */
#include "app/options/fieldsetdialog.h"

#include "app/common/messenger.h"
#include "app/window/help.h"
#include "render/canvas.h"
#include "render/field.h"
#include "store/fieldsets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace pitchlore {

namespace {

constexpr double kPreviewScale = 0.437;
constexpr int kLastField = 13;

QToolButton *walkButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

FieldSetDialog::FieldSetDialog(ParamDataSet &params, const RenderState &state, QWidget *parent)
    : QDialog(parent)
    , mParams(params)
    , mState(state)
{
    setWindowTitle(QStringLiteral("Activate plugin"));
    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("fieldSets"));
    mList->setSortingEnabled(true);
    mDescription = new QPlainTextEdit(this);
    mDescription->setObjectName(QStringLiteral("description"));
    mDescription->setReadOnly(true);
    mPreview = new QLabel(this);
    mPreview->setObjectName(QStringLiteral("preview"));
    mPreview->setFixedSize(161, 203);
    mYes = new QRadioButton(QStringLiteral("Yes"), this);
    mYes->setObjectName(QStringLiteral("yes"));
    mNo = new QRadioButton(QStringLiteral("No"), this);
    mNo->setObjectName(QStringLiteral("no"));

    auto *first = walkButton(QStringLiteral("|<"), "first", this);
    auto *prior = walkButton(QStringLiteral("<"), "prior", this);
    auto *next = walkButton(QStringLiteral(">"), "next", this);
    auto *last = walkButton(QStringLiteral(">|"), "last", this);
    // The targets may fall outside the range, -1 or 14, because showField() clamps them; at either
    // end the button just draws the same field again.
    connect(first, &QToolButton::clicked, this, [this] { showField(0); });
    connect(prior, &QToolButton::clicked, this, [this] { showField(mField - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showField(mField + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showField(kLastField); });

    auto *selectGroup = new QGroupBox(QStringLiteral("Select Plugin"), this);
    (new QVBoxLayout(selectGroup))->addWidget(mList);
    auto *descriptionGroup = new QGroupBox(QStringLiteral("Description"), this);
    (new QVBoxLayout(descriptionGroup))->addWidget(mDescription);
    auto *previewGroup = new QGroupBox(QStringLiteral("Court preview"), this);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(mPreview, 0, Qt::AlignHCenter);
    auto *walk = new QHBoxLayout;
    for (QToolButton *b : {first, prior, next, last})
        walk->addWidget(b);
    previewLayout->addLayout(walk);
    auto *active = new QHBoxLayout;
    active->addWidget(new QLabel(QStringLiteral("Active :"), this));
    active->addWidget(mYes);
    active->addWidget(mNo);
    active->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { openHelpTopic(QStringLiteral("plugin")); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(selectGroup, 0, 0);
    grid->addWidget(previewGroup, 0, 1, 2, 1);
    grid->addWidget(descriptionGroup, 1, 0);
    grid->addLayout(active, 2, 0);
    grid->addWidget(buttons, 3, 0, 1, 2);

    // Opening: remember the setting for "Cancel", then turn the set on so the
    // preview shows it.
    mKept = ReadParam(mParams, keys::Plugin);
    (mKept.flag ? mYes : mNo)->setChecked(true);
    WriteParam(mParams, keys::Plugin, mKept.text, true, mKept.number);
    mList->addItems(fieldSetEntries(mState.programFolder));
    // The set is stored as a text and a number but compared as one name: text "Club" with number 2
    // looks for "Club2". Without a match row stays 0 and the first entry is selected.
    const QString kept = mKept.text + QString::number(mKept.number);
    int row = 0;
    // The list sorts itself, so the row is looked up among its items and not in the order
    // fieldSetEntries() returned them.
    for (int i = 0; i < mList->count(); ++i) {
        if (joinedFieldSetName(mList->item(i)->text()) == kept) {
            row = i;
            break;
        }
    }
    // The row is set before currentRowChanged is connected, so this selection does not load
    // anything yet. The explicit loadEntry() below does it once, also when the list is empty.
    if (mList->count() > 0)
        mList->setCurrentRow(row);
    connect(mList, &QListWidget::currentRowChanged, this, &FieldSetDialog::loadEntry);
    loadEntry();
}

void FieldSetDialog::loadEntry()
{
    // An empty list has no current item; the preview is then drawn from the setting as the
    // constructor left it.
    if (mList->currentItem() == nullptr) {
        drawPreview();
        return;
    }
    const QString name = joinedFieldSetName(mList->currentItem()->text());
    const FieldSetName split = splitFieldSetName(name);
    const Result<QStringList> description = fieldSetDescription(mState.programFolder, name);
    if (description)
        mDescription->setPlainText(description.value().join(u'\n'));
    else {
        // A description that cannot be read is reported, but the set is still selected and
        // previewed.
        mDescription->clear();
        showMessage(this, QMessageBox::Critical, description.status().message());
    }
    // Has to come before showField(), since drawPreview() reads the set back from the setting. The
    // flag is true whatever Yes/No says: the buttons count when the dialog is accepted.
    WriteParam(mParams, keys::Plugin, split.text, true, split.number);
    showField(0);
}

void FieldSetDialog::showField(int field)
{
    mField = std::clamp(field, 0, kLastField);
    drawPreview();
}

// mState is the dialog's own copy, so naming the preview set in it does not reach the caller's
// state.
void FieldSetDialog::drawPreview()
{
    // A preview without a drawing uses the set the setting turns on.
    mState.previewFieldSet = previewFieldSetName(mParams);
    QImage image(int(369 * kPreviewScale + 0.5), int(465 * kPreviewScale + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the canvas before the image is turned into a pixmap.
        Canvas canvas(image);
        PartsDataSet none;
        drawField(canvas, mState, none, mField, -1, kPreviewScale);
    }
    mPreview->setPixmap(QPixmap::fromImage(image));
}

void FieldSetDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(QStringLiteral("plugin"));
        return;
    }
    QDialog::keyPressEvent(event);
}

void FieldSetDialog::accept()
{
    if (mList->currentItem() != nullptr) {
        const FieldSetName split = splitFieldSetName(joinedFieldSetName(mList->currentItem()->text()));
        WriteParam(mParams, keys::Plugin, split.text, mYes->isChecked(), split.number);
    } else {
        // With no entry to choose, the kept text and number go back and just the flag can change.
        WriteParam(mParams, keys::Plugin, mKept.text, mYes->isChecked(), mKept.number);
    }
    QDialog::accept();
}

// QDialog also comes here for Escape and the window's close button, so those restore the setting
// as well.
void FieldSetDialog::reject()
{
    WriteParam(mParams, keys::Plugin, mKept.text, mKept.flag, mKept.number);
    QDialog::reject();
}

} // namespace pitchlore
