#pragma once

#include "store/tables.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace pitchlore {

// The play list of the "Play List" tab: a title and rows of plays (type,
// category, name), numbered from 1, with a flag for changes not yet saved.
// The grid always shows at least one row: an empty list is one empty row.
// Rows hold the keys as shown, so every comparison here is exact (case
// included). The grid of the tab shows it; renames and deletes of plays
// reach it here.
class PlayListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn, TypeColumn, CategoryColumn, NameColumn, ColumnCount };
    static constexpr int kTitleLength = 128;

    explicit PlayListModel(QObject *parent = nullptr);

    const QString &title() const { return mTitle; }
    // Cut to kTitleLength characters; a different title marks the list modified.
    void setTitle(const QString &title);
    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }
    // The file last loaded or saved; empty for a new list.
    const QString &listFile() const { return mListFile; }
    void setListFile(const QString &path) { mListFile = path; }
    // Set when the last list was reloaded at start-up; from then on a row
    // chosen in the grid loads its play.
    bool startupReload() const { return mStartupReload; }
    void setStartupReload(bool on) { mStartupReload = on; }

    const QList<PlayKey> &plays() const { return mPlays; }
    // The list holds at least one play (its first row has a type).
    bool hasPlays() const { return !mPlays.isEmpty(); }
    // A row shows exactly this play.
    bool contains(const PlayKey &key) const { return mPlays.contains(key); }
    // The play of a grid row; an empty key for the empty row.
    PlayKey playAt(int row) const;

    // Appends a row (the empty row of an empty list becomes it) and marks
    // the list modified; returns the row.
    int addToGrid(const PlayKey &key);
    // Kept for callers that only append.
    void append(const PlayKey &key) { addToGrid(key); }
    // "Delete": the row goes (the only row is emptied); the list is modified
    // exactly when it still holds a play.
    void deleteRow(int row);
    // A dragged row dropped on another: it takes the target's position and
    // the rows in between shift towards the old one. Returns the target.
    int moveRow(int from, int to);
    // Orders the rows by one of the text columns (locale-aware, case
    // ignored); the numbers are rewritten.
    void sortBy(int column);
    // Empties the list: one empty row, the title "Play List", not modified
    // and no list file.
    void clear();
    // A list read from a file: title and rows replace the list.
    void load(const QString &title, const QList<PlayKey> &rows);

    // A play was renamed: every row of it follows.
    void renamePlay(const PlayKey &from, const PlayKey &to);
    // A play was deleted: its rows go, the rest are numbered again.
    void removePlay(const PlayKey &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void renumberFrom(int row);
    void takeRow(int row);

    QString mTitle = QStringLiteral("Play list");
    QList<PlayKey> mPlays;
    QString mListFile;
    bool mModified = false;
    bool mStartupReload = false;
};

// The file name the save dialog proposes for a list title: the characters a
// file name should not hold removed, the rest in lower case.
QString proposedListFileName(const QString &title);

// The key filter of the title field: letters, digits, blank, "#", ".", "/"
// and "\" are typed; anything else is refused.
bool isTitleCharacter(QChar c);

} // namespace pitchlore
