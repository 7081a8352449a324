#pragma once

#include <QTableView>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace pitchlore {

class PlayListModel;

// The grid of the play list. Pressing a mouse button on a row selects it and
// starts dragging it at once; releasing over another row moves it there.
// While dragging, a pointer near the top or bottom edge scrolls one row.
// Releasing a button on the header of a text column sorts by that column.
class PlayListGrid : public QTableView
{
    Q_OBJECT

public:
    explicit PlayListGrid(QWidget *parent = nullptr);
    void setPlayList(PlayListModel *model);
    int selectedRow() const;
    void selectRow(int row);
    bool isDragging() const { return mDragRow >= 0; }

signals:
    // A row was chosen, moved or the rows were sorted: the row now selected.
    void rowChosen(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int dropRow(const QPoint &viewportPos) const;
    void scrollWhileDragging(const QPoint &viewportPos);

    PlayListModel *mModel = nullptr;
    int mDragRow = -1;
};

// The "Play List" tab: the title field, "Delete", "Clear List" and the grid.
class PlayListPage : public QWidget
{
    Q_OBJECT

public:
    PlayListPage(PlayListModel *model, QWidget *parent = nullptr);
    PlayListGrid *grid() const { return mGrid; }
    QLineEdit *titleField() const { return mTitle; }
    QPushButton *deleteButton() const { return mDelete; }
    QPushButton *clearButton() const { return mClear; }
    // Shows the model's title (after a load or a clear).
    void showTitle();

signals:
    void clearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlayListModel *mModel;
    QLineEdit *mTitle;
    QPushButton *mDelete;
    QPushButton *mClear;
    PlayListGrid *mGrid;
};

} // namespace pitchlore
