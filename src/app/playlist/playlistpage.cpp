/*
 * Runs the play list tab: a title field, two buttons and a grid whose rows are reordered by
 * dragging. The page and its grid share one PlayListModel and change it directly; rowChosen() then
 * tells listeners which row is selected, -1 for none. A drag lives in mDragRow from the press to
 * the release, and the row is moved in the model at the release. The grid needs setPlayList()
 * first, since selectRow() and dropRow() read the model.
 */
#include "app/playlist/playlistpage.h"

#include "playlist/playlistmodel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pitchlore {

PlayListGrid::PlayListGrid(QWidget *parent) : QTableView(parent)
{
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One step of the scroll bar is one row, which scrollWhileDragging() relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The header's click comes with the release of the button.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!mModel || column == PlayListModel::NumberColumn)
            return;
        mModel->sortBy(column);
        // Read after the sort, so listeners get the row selected at that point, or -1.
        emit rowChosen(selectedRow());
    });
}

void PlayListGrid::setPlayList(PlayListModel *model)
{
    mModel = model;
    setModel(model);
}

int PlayListGrid::selectedRow() const
{
    // A view has no selection model until a model is set.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void PlayListGrid::selectRow(int row)
{
    // An index out of range, such as -1 for an empty list, leaves the selection as it is.
    if (row < 0 || row >= model()->rowCount())
        return;
    // The qualified name is needed: this method hides the base one, and a plain call would
    // recurse.
    QTableView::selectRow(row);
    setCurrentIndex(model()->index(row, 0));
}

int PlayListGrid::dropRow(const QPoint &viewportPos) const
{
    // With five rows, a release at y = -3 gives row 0 and one below the rows gives row 4.
    const int last = model()->rowCount() - 1;
    if (viewportPos.y() < 0)
        return 0; // at or above the header: the first row
    const int row = rowAt(viewportPos.y());
    return row < 0 ? last : row; // beyond the last row: the last row
}

void PlayListGrid::scrollWhileDragging(const QPoint &viewportPos)
{
    // Measured from the grid's top, the header included.
    const int fromTop = viewportPos.y() + viewport()->y();
    QScrollBar *bar = verticalScrollBar();
    // With the viewport starting at 24, y = -10 gives 14, which is under 16, and scrolls up; with
    // a height of 300, y = 293 is past 292 and scrolls down. Each pointer move scrolls at most one
    // row, and a pointer held still does not scroll on.
    if (fromTop < 16 && bar->value() > bar->minimum())
        bar->setValue(bar->value() - 1);
    else if (viewportPos.y() > viewport()->height() - 8 && bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

void PlayListGrid::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0 || !mModel) {
        QTableView::mousePressEvent(event);
        return;
    }
    // The base class does not see a press on a row, so its own selecting by drag does not start.
    selectRow(row);
    // Without plays the row is selected but no drag starts, and later moves and the release go to
    // the base class.
    mDragRow = mModel->hasPlays() ? row : -1;
    emit rowChosen(row);
}

void PlayListGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (mDragRow < 0) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    scrollWhileDragging(event->position().toPoint());
}

void PlayListGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (mDragRow < 0) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const int from = mDragRow;
    // Cleared before the model changes, so isDragging() is already false for those who hear
    // rowChosen().
    mDragRow = -1;
    const int target = dropRow(event->position().toPoint());
    // A release on the same row is a plain click, which the press has already announced.
    if (target == from)
        return;
    // The row to select comes from moveRow() and is not assumed to be the target.
    const int moved = mModel->moveRow(from, target);
    selectRow(moved);
    emit rowChosen(moved);
}

PlayListPage::PlayListPage(PlayListModel *model, QWidget *parent) : QWidget(parent), mModel(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Title:"), this));
    mTitle = new QLineEdit(model->title(), this);
    mTitle->setObjectName(QStringLiteral("listTitle"));
    mTitle->setMaxLength(PlayListModel::kTitleLength);
    mTitle->installEventFilter(this);
    // textEdited comes from the user's edits alone, so the setText() in showTitle() is not written
    // back to the model.
    connect(mTitle, &QLineEdit::textEdited, model, &PlayListModel::setTitle);
    top->addWidget(mTitle, 1);
    mDelete = new QPushButton(QStringLiteral("Delete"), this);
    mClear = new QPushButton(QStringLiteral("Clear List"), this);
    top->addWidget(mDelete);
    top->addWidget(mClear);
    layout->addLayout(top);
    mGrid = new PlayListGrid(this);
    mGrid->setPlayList(model);
    layout->addWidget(mGrid, 1);

    connect(mDelete, &QPushButton::clicked, this, [this] {
        const int row = mGrid->selectedRow();
        if (row < 0)
            return;
        mModel->deleteRow(row);
        // If row 2 of three is deleted and two remain, row 1 is selected. If none remain, next is
        // -1: selectRow() ignores it and listeners are told -1.
        const int next = std::min(row, mModel->rowCount() - 1);
        mGrid->selectRow(next);
        emit mGrid->rowChosen(next);
    });
    // The page clears nothing itself; that is left to whoever hears the signal.
    connect(mClear, &QPushButton::clicked, this, &PlayListPage::clearRequested);
}

void PlayListPage::showTitle()
{
    mTitle->setText(mModel->title());
}

bool PlayListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mTitle && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without text (arrows, Home, Delete ...) and control keys edit
        // as usual; Enter and any character outside the title's set are
        // refused with a beep.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool control = text.isEmpty() || (text.size() == 1 && text.at(0).isNull())
                             || (text.size() == 1 && text.at(0).category() == QChar::Other_Control);
        // Text of several characters is refused as a whole if one of them is not allowed.
        // Returning true keeps the key from the field.
        if (enter || (!control && !std::all_of(text.cbegin(), text.cend(), isTitleCharacter))) {
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pitchlore
