#pragma once

#include "editor/journal.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace pitchlore {

// "Undo - redo history": one line per journal group, newest first; a click
// selects the range that can be undone or redone in one go.
class UndoHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    UndoHistoryDialog(UndoHistory history, QWidget *parent = nullptr);

    const UndoHistory &history() const { return mHistory; }
    QListWidget *list() const { return mList; }
    QPushButton *applyButton() const { return mApply; }
    // A click on line k, as the list reports it.
    void clickLine(int k);

private:
    void showSelection();

    UndoHistory mHistory;
    QListWidget *mList = nullptr;
    QPushButton *mApply = nullptr;
};

} // namespace pitchlore
