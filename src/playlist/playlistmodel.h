#pragma once

#include "store/tables.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace pitchlore {

// The play list of the "Play List" tab: a title and rows of plays (type,
// category, name), numbered from 1, with a flag for changes not yet saved.
// The grid of the tab shows it; renames and deletes of plays reach it here.
class PlayListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn, TypeColumn, CategoryColumn, NameColumn, ColumnCount };
    static constexpr int kTitleLength = 128;

    explicit PlayListModel(QObject *parent = nullptr);

    const QString &title() const { return mTitle; }
    // Cut to kTitleLength characters.
    void setTitle(const QString &title);
    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }

    const QList<PlayKey> &plays() const { return mPlays; }
    // True when the list holds at least one play ("&New List..." then has
    // something to start over from).
    bool hasPlays() const { return !mPlays.isEmpty() && !mPlays.constFirst().Playtype.isEmpty(); }

    // "&New List...": no rows.
    void clear();
    void append(const PlayKey &key);
    // A play was renamed: every row of it follows.
    void renamePlay(const PlayKey &from, const PlayKey &to);
    // A play was deleted: its rows go, the rest are numbered again.
    void removePlay(const PlayKey &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString mTitle = QStringLiteral("Play list");
    QList<PlayKey> mPlays;
    bool mModified = false;
};

} // namespace pitchlore
