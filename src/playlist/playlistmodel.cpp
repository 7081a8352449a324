#include "playlist/playlistmodel.h"

namespace pitchlore {

PlayListModel::PlayListModel(QObject *parent) : QAbstractTableModel(parent) {}

void PlayListModel::setTitle(const QString &title)
{
    const QString cut = title.left(kTitleLength);
    if (cut == mTitle)
        return;
    mTitle = cut;
    mModified = true;
}

void PlayListModel::clear()
{
    beginResetModel();
    mPlays.clear();
    endResetModel();
    mModified = false;
}

void PlayListModel::append(const PlayKey &key)
{
    const int row = int(mPlays.size());
    beginInsertRows({}, row, row);
    mPlays.append(key);
    endInsertRows();
    mModified = true;
}

void PlayListModel::renamePlay(const PlayKey &from, const PlayKey &to)
{
    for (int row = 0; row < mPlays.size(); ++row) {
        if (mPlays[row] != from) // rows hold the key as shown: exact texts
            continue;
        mPlays[row] = to;
        emit dataChanged(index(row, TypeColumn), index(row, NameColumn));
        mModified = true;
    }
}

void PlayListModel::removePlay(const PlayKey &key)
{
    bool removed = false;
    for (int row = int(mPlays.size()) - 1; row >= 0; --row) {
        if (mPlays[row] != key)
            continue;
        beginRemoveRows({}, row, row);
        mPlays.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    if (!removed)
        return;
    mModified = true;
    if (!mPlays.isEmpty())
        emit dataChanged(index(0, NumberColumn), index(int(mPlays.size()) - 1, NumberColumn));
}

int PlayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mPlays.size());
}

int PlayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlayListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= mPlays.size())
        return {};
    const PlayKey &key = mPlays[index.row()];
    switch (index.column()) {
    case NumberColumn: return QString::number(index.row() + 1);
    case TypeColumn: return key.Playtype;
    case CategoryColumn: return key.Category;
    case NameColumn: return key.Drillname;
    default: return {};
    }
}

QVariant PlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case NumberColumn: return QStringLiteral("Number");
    case TypeColumn: return QStringLiteral("Type");
    case CategoryColumn: return QStringLiteral("Category");
    case NameColumn: return QStringLiteral("Name");
    default: return {};
    }
}

} // namespace pitchlore
