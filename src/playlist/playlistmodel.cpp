/*
 * Holds the play list as a flat Qt table model and tells the views about each change of its rows.
 * The stored list and the visible rows differ in one case: with no plays stored, rowCount() still
 * reports one row. The first play added and the last one removed are therefore announced as
 * changed data, the others as inserted or removed rows. Edits also keep the modified flag up to
 * date, while load() leaves the flag and the list file to its caller.
 */
#include "playlist/playlistmodel.h"

#include <QCollator>

namespace pitchlore {

PlayListModel::PlayListModel(QObject *parent) : QAbstractTableModel(parent) {}

void PlayListModel::setTitle(const QString &title)
{
    // Cut before comparing, so a title that differs only beyond the limit does not mark the list
    // modified.
    const QString cut = title.left(kTitleLength);
    if (cut == mTitle)
        return;
    mTitle = cut;
    mModified = true;
}

PlayKey PlayListModel::playAt(int row) const
{
    return row >= 0 && row < mPlays.size() ? mPlays[row] : PlayKey{};
}

// The numbers are not stored: data() derives them from the row index, so telling the views to read
// the rows again is enough. After the last of several rows is deleted, row equals rowCount() and
// nothing is sent.
void PlayListModel::renumberFrom(int row)
{
    if (row < rowCount())
        emit dataChanged(index(row, NumberColumn), index(rowCount() - 1, NameColumn));
}

int PlayListModel::addToGrid(const PlayKey &key)
{
    const int row = int(mPlays.size());
    if (row == 0) {
        // The empty row is filled in place.
        mPlays.append(key);
        emit dataChanged(index(0, NumberColumn), index(0, NameColumn));
    } else {
        // Qt needs the begin call before the list changes and the end call after it, or the views
        // lose track of their rows.
        beginInsertRows({}, row, row);
        mPlays.append(key);
        endInsertRows();
    }
    mModified = true;
    return row;
}

// Expects a valid row. Renumbering and the modified flag are left to the callers, so removePlay
// can do both once after taking several rows.
void PlayListModel::takeRow(int row)
{
    if (mPlays.size() == 1) {
        // The grid keeps its one row, emptied.
        mPlays.clear();
        emit dataChanged(index(0, NumberColumn), index(0, NameColumn));
    } else {
        beginRemoveRows({}, row, row);
        mPlays.removeAt(row);
        endRemoveRows();
    }
}

void PlayListModel::deleteRow(int row)
{
    if (row < 0 || row >= mPlays.size())
        return;
    takeRow(row);
    renumberFrom(row);
    mModified = hasPlays();
}

int PlayListModel::moveRow(int from, int to)
{
    const int n = int(mPlays.size());
    if (n == 0 || from < 0 || from >= n)
        return from;
    // A drop beyond the end lands on the last row: target 9 in a list of five becomes 4.
    to = std::clamp(to, 0, n - 1);
    if (to == from)
        return to;
    // Done as a content change, as the grid does it: the rows keep their
    // places and take new texts, so the selection stays on the grid rows.
    mPlays.move(from, to);
    // Moving row 1 to 3 in A B C D gives A C D B, so rows 1 to 3 have new contents and the others
    // are untouched.
    emit dataChanged(index(std::min(from, to), NumberColumn), index(std::max(from, to), NameColumn));
    mModified = true;
    return to;
}

void PlayListModel::sortBy(int column)
{
    if (column < TypeColumn || column > NameColumn || mPlays.size() < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto text = [column](const PlayKey &k) -> const QString & {
        return column == TypeColumn ? k.Playtype : column == CategoryColumn ? k.Category : k.Drillname;
    };
    // An exchange sort: each position takes the smallest of the rows after
    // it, swapping whenever a later row is smaller.
    for (qsizetype p = 0; p + 1 < mPlays.size(); ++p) {
        for (qsizetype q = p + 1; q < mPlays.size(); ++q) {
            // Position p is read afresh each time, since a swap changes it. Equal rows can trade
            // places: with types b, b, a the swap of the first and third rows puts the second b
            // ahead of the first.
            if (collator.compare(text(mPlays[p]), text(mPlays[q])) > 0)
                mPlays.swapItemsAt(p, q);
        }
    }
    renumberFrom(0);
    mModified = true;
}

void PlayListModel::clear()
{
    beginResetModel();
    mPlays.clear();
    endResetModel();
    // The start-up reload flag is not touched here and outlives the list.
    mTitle = QStringLiteral("Play List");
    mModified = false;
    mListFile.clear();
}

void PlayListModel::load(const QString &title, const QList<PlayKey> &rows)
{
    // The rows are taken as given, without looking for duplicates or empty parts; openListFile has
    // already filtered the rows it returns.
    beginResetModel();
    mPlays = rows;
    mTitle = title.left(kTitleLength);
    endResetModel();
}

void PlayListModel::renamePlay(const PlayKey &from, const PlayKey &to)
{
    for (int row = 0; row < mPlays.size(); ++row) {
        if (mPlays[row] != from)
            continue;
        // If the new key is already listed, both rows stay; duplicates are not merged.
        mPlays[row] = to;
        emit dataChanged(index(row, TypeColumn), index(row, NameColumn));
        mModified = true;
    }
}

void PlayListModel::removePlay(const PlayKey &key)
{
    bool removed = false;
    // Runs backwards so that a removal does not shift rows still to be visited.
    for (int row = int(mPlays.size()) - 1; row >= 0; --row) {
        if (mPlays[row] != key)
            continue;
        takeRow(row);
        removed = true;
    }
    if (!removed)
        return;
    mModified = hasPlays();
    renumberFrom(0);
}

int PlayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, int(mPlays.size()));
}

int PlayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlayListModel::data(const QModelIndex &index, int role) const
{
    // Covers the one row of an empty list, whose number cell is blank as well.
    if (!index.isValid() || index.row() >= mPlays.size())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignTop);
    if (role != Qt::DisplayRole)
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

QString proposedListFileName(const QString &title)
{
    static const QString dropped = QStringLiteral("!#$%&()*,/:<>@\\^|");
    QString name;
    name.reserve(title.size());
    // "Zone #1/2" becomes "zone 12". A title made up only of dropped characters gives an empty
    // name.
    for (const QChar c : title) {
        if (!dropped.contains(c))
            name.append(c);
    }
    return name.toLower();
}

bool isTitleCharacter(QChar c)
{
    // Letters and digits are meant in the Unicode sense, so accented letters pass. "#", "/" and
    // "\" are allowed in a title but dropped by proposedListFileName.
    return c.isLetterOrNumber() || c == u' ' || c == u'#' || c == u'.' || c == u'/' || c == u'\\';
}

} // namespace pitchlore
