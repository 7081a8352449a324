/*
 * Lets the user mark a stretch of the undo and redo history and accept it; nothing is undone here.
 * The history object held by the dialog decides which lines belong together: a click goes to it,
 * and showSelection then copies its flags and button caption back into the widgets. After
 * accepting, the owner reads the choice from history().
 */
#include "app/drawing/undohistorydialog.h"

#include "app/window/help.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace pitchlore {

UndoHistoryDialog::UndoHistoryDialog(UndoHistory history, QWidget *parent)
    : QDialog(parent), mHistory(std::move(history))
{
    setWindowTitle(QStringLiteral("Undo - redo history"));
    auto *layout = new QVBoxLayout(this);
    mList = new QListWidget(this);
    mList->setSelectionMode(QAbstractItemView::MultiSelection);
    mList->setMinimumSize(360, 220);
    // The lines align their columns with tabs; a fixed-pitch font with the
    // tabs spread to spaces keeps the columns straight.
    mList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const QString &line : mHistory.lines()) {
        // Giving the list as parent appends the item and hands it over to the list, which deletes
        // it.
        auto *item = new QListWidgetItem(QString(line).replace(QLatin1Char('\t'), QStringLiteral("  ")), mList);
        // The line is also kept as it was, with its tabs, since the shown text has lost them.
        item->setData(Qt::UserRole, line);
    }
    layout->addWidget(mList);

    auto *buttons = new QDialogButtonBox(this);
    mApply = buttons->addButton(mHistory.buttonCaption(), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { openHelpTopic(QStringLiteral("historylist")); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { openHelpTopic(QStringLiteral("historylist")); });

    // The selection follows the range rule, not the list's own toggling.
    connect(mList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { clickLine(mList->row(item)); });
    showSelection();
}

// The list has already toggled the clicked line by itself at this point; showSelection overwrites
// that with the range the history worked out.
void UndoHistoryDialog::clickLine(int k)
{
    mHistory.clickLine(k);
    showSelection();
}

void UndoHistoryDialog::showSelection()
{
    // Keeps the list from announcing a selection change for each item while the flags are copied.
    const QSignalBlocker block(mList);
    const QList<bool> &selected = mHistory.selected();
    for (int i = 0; i < mList->count(); ++i)
        mList->item(i)->setSelected(i < selected.size() && selected[i]);
    mApply->setText(mHistory.buttonCaption());
    // Without a selected line there is nothing to undo or redo, so the button is off.
    mApply->setEnabled(std::find(selected.begin(), selected.end(), true) != selected.end());
}

} // namespace pitchlore
