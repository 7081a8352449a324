/*
 * Two dialogs handle formations: one stores the selected players and balls of a drawing under a
 * category and name, the other browses the stored ones and reads the highlighted one into its own
 * tables. Storing and loading go through callbacks given by the owner. In both, a change of
 * category refills the name list; when adding, this also loads and draws the first name, so OK
 * only has to accept what is already read. When saving, OK first checks the names and then calls
 * the callback, and the dialog closes only if both succeed.
 */
#include "app/drawing/formationdialogs.h"

#include "app/browser/addplaydialog.h"
#include "app/common/messenger.h"
#include "app/common/sketchview.h"
#include "app/window/help.h"
#include "render/canvas.h"
#include "render/field.h"
#include "render/sketch.h"
#include "render/symbols.h"
#include "store/elementtypes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The same scale must go to newSketchImage and to each drawing call, or the symbols would not fit
// the field they stand on.
constexpr double kPreviewScale = 0.585;
const QSize kPreviewSize(217, 273);

// Cancel is wired here, but OK is left to the caller: saving has to check and store before it may
// close, while adding accepts at once.
QDialogButtonBox *okCancelHelp(QDialog *dialog, const QString &topic)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    // The topic is captured by value because the click comes long after this function has
    // returned.
    QObject::connect(help, &QPushButton::clicked, dialog, [topic] { openHelpTopic(topic); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

SaveFormationDialog::SaveFormationDialog(const Tables &tables, RenderState &render, int drawing,
                                         std::function<Status(const PlayKey &)> save, QWidget *parent)
    : QDialog(parent), mTables(tables), mSave(std::move(save))
{
    setWindowTitle(QStringLiteral("Save as formation"));
    auto *layout = new QHBoxLayout(this);
    mPreview = new SketchView(kPreviewSize, this);
    // The field of the drawing with the selected players and balls over it.
    QImage image = newSketchImage(kPreviewScale);
    Canvas canvas(image);
    const auto [first, last] = tables.PartsDataSet.drawingRange(drawing);
    // The range is half open: last is one past the final row of the drawing, so an empty drawing
    // has first equal to last and draws nothing.
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &row = tables.PartsDataSet.at(i);
        if (row.Type != QLatin1String("Court"))
            continue;
        // The field alone, with its colours, without the shapes of the drawing.
        PartsDataSet field;
        field.insert(row);
        drawField(canvas, render, field, row.Graphicnr, drawing, kPreviewScale);
    }
    // A second pass over the same rows, because a Court row may follow a player row and would then
    // paint over the player in a single loop.
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &row = tables.PartsDataSet.at(i);
        if (row.Selected == 1 && (isPlayerSymbol(row.Type) || isBall(row.Type)))
            drawElement(canvas, render, row, false, kPreviewScale);
    }
    mPreview->setImage(canvas.image());
    layout->addWidget(mPreview);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Category"), this));
    mCategory = new QComboBox(this);
    mCategory->setEditable(true);
    mCategory->addItems(formationCategories(tables.PlayDataSet));
    right->addWidget(mCategory);
    // Connected only after addItems: filling the box changes its text, and refillNames would then
    // use mNames before it exists. The call near the end of the constructor does the first fill.
    connect(mCategory, &QComboBox::currentTextChanged, this, [this] { refillNames(); });
    // The text is tidied only when editing ends, so it does not change under the user's hands
    // while typing.
    connect(mCategory->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        mCategory->setEditText(normalizeCategory(mCategory->currentText()));
    });
    mNames = new QListWidget(this);
    right->addWidget(mNames);
    right->addWidget(new QLabel(QStringLiteral("Name"), this));
    mName = new QLineEdit(this);
    right->addWidget(mName);
    auto *buttons = okCancelHelp(this, QStringLiteral("saveformation"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SaveFormationDialog::okClicked);
    right->addWidget(buttons);
    layout->addLayout(right);
    refillNames();
    mCategory->setFocus();
    mCategory->lineEdit()->selectAll();
}

// Runs on each change of the category text, before the box itself has been tidied, so it
// normalizes the text on its own.
void SaveFormationDialog::refillNames()
{
    mNames->clear();
    mNames->addItems(formationNames(mTables.PlayDataSet, normalizeCategory(mCategory->currentText())));
}

// Works in three steps that can each keep the dialog open: check the input, show the checked key
// in the fields, store it. mSaved is set only after the callback succeeded, so savedKey() never
// names a formation that failed to save.
void SaveFormationDialog::okClicked()
{
    const NewPlayCheck check = checkFormation(mTables.PlayDataSet, mCategory->currentText(), mName->text());
    if (!check.ok()) {
        showNameRefusal(this, check.status.message(), check.severity, check.field, mName, mCategory);
        return;
    }
    // The fields take over the key as it will be stored, so after a failed save the user sees the
    // exact names that were tried.
    mCategory->setEditText(check.key.Category);
    mName->setText(check.key.Drillname);
    const Status saved = mSave(check.key);
    if (!saved) {
        showMessage(this, QMessageBox::Critical, saved.message());
        return;
    }
    mSaved = check.key;
    accept();
}

void SaveFormationDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(QStringLiteral("saveformation"));
        return;
    }
    QDialog::keyPressEvent(event);
}

AddFormationDialog::AddFormationDialog(const PlayDataSet &catalogue, RenderState &render,
                                       std::function<Status(Tables &, const PlayKey &)> load, QWidget *parent)
    : QDialog(parent), mCatalogue(catalogue), mRender(render), mLoad(std::move(load))
{
    setWindowTitle(QStringLiteral("Add formation to play"));
    auto *layout = new QHBoxLayout(this);
    mPreview = new SketchView(kPreviewSize, this);
    layout->addWidget(mPreview);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Category"), this));
    mCategory = new QComboBox(this);
    mCategory->addItems(formationCategories(catalogue));
    right->addWidget(mCategory);
    mNames = new QListWidget(this);
    right->addWidget(mNames);
    // Both connections follow the filling of the category box; refillNames below then loads the
    // first formation once.
    connect(mCategory, &QComboBox::currentTextChanged, this, [this] { refillNames(); });
    connect(mNames, &QListWidget::currentRowChanged, this, [this] { showFormation(); });
    auto *buttons = okCancelHelp(this, QStringLiteral("addformation"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    right->addWidget(buttons);
    layout->addLayout(right);
    refillNames();
}

void AddFormationDialog::refillNames()
{
    // Clearing the list and choosing a row both change the current row, which would load
    // formations in the middle of the refill. With the signals blocked, the one call at the end
    // does it, also for an empty category, where it leaves a blank preview.
    const QSignalBlocker block(mNames);
    mNames->clear();
    mNames->addItems(formationNames(mCatalogue, mCategory->currentText()));
    if (mNames->count() > 0)
        mNames->setCurrentRow(0);
    showFormation();
}

// Keeps mFormation and the preview in step: the tables are emptied first, so nothing of the
// formation shown before can mix with the new one or remain when no name is current.
void AddFormationDialog::showFormation()
{
    ClearPlayTables(mFormation);
    QImage image = newSketchImage(kPreviewScale);
    if (mNames->currentItem()) {
        const PlayKey key{QString::fromLatin1(kFormationType), mCategory->currentText(), mNames->currentItem()->text()};
        if (mLoad(mFormation, key)) {
            // The sequence number comes from the first sequence row, as a formation need not start
            // at 1; without rows, 1 is used.
            getimage(image, mRender, mFormation.SequenceDataSet, mFormation.PartsDataSet, kPreviewScale,
                     mFormation.SequenceDataSet.isEmpty() ? 1 : mFormation.SequenceDataSet.at(0).Sequence);
        } else {
            // Drops whatever a failed load left in the tables, so formation() reports none and
            // agrees with the blank picture.
            ClearPlayTables(mFormation);
        }
    }
    mPreview->setImage(image);
}

void AddFormationDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(QStringLiteral("addformation"));
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pitchlore
