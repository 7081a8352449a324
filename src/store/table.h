#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

namespace pitchlore {

// Cuts text to a field width (in characters) the way the tables store it.
inline QString cutToWidth(const QString &text, qsizetype width)
{
    return text.size() > width ? text.left(width) : text;
}

// The same, in place (no copy when the text fits, as it nearly always does).
inline void cutInPlace(QString &text, qsizetype width)
{
    if (text.size() > width)
        text.truncate(width);
}

namespace table_detail {
inline char16_t smallAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}
// The very same characters (texts shared by rows): equal at once.
inline bool sameData(QStringView a, QStringView b)
{
    return a.utf16() == b.utf16() && a.size() == b.size();
}
// Qt's case-insensitive comparison, with plain ASCII (nearly every key)
// compared here; the sign is Qt's.
inline int compareFolded(QStringView a, QStringView b)
{
    if (sameData(a, b))
        return 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        // Outside ASCII Qt's folding decides.
        if ((ca | cb) >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        const char16_t sa = smallAscii(ca);
        const char16_t sb = smallAscii(cb);
        if (sa != sb)
            return sa < sb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace table_detail

// Case-insensitive equality used by every lookup of play keys and setting keys.
inline bool sameText(const QString &a, const QString &b)
{
    return table_detail::compareFolded(a, b) == 0;
}

// Order for sorted text columns: case-insensitive first, exact as tie-break,
// so the order is total and does not depend on the user's locale.
inline int compareText(const QString &a, const QString &b)
{
    const int c = table_detail::compareFolded(a, b);
    return c != 0 || table_detail::sameData(a, b) ? c : a.compare(b, Qt::CaseSensitive);
}

// A table of typed rows. Rows are only changed through insert/modify so that
// text fields are always cut to their widths (each Row type provides
// `cutToWidths(Row&)`). Read access is by index; a "cursor" over the table is
// simply an index or a list of indexes from `indexesWhere`, so any number of
// independent, filtered cursors can walk one table at once.
template<class Row>
class Table
{
public:
    using value_type = Row;
    using const_iterator = typename std::vector<Row>::const_iterator;

    qsizetype size() const { return qsizetype(mRows.size()); }
    bool isEmpty() const { return mRows.empty(); }
    const Row &at(qsizetype i) const { return mRows[std::size_t(i)]; }
    const Row &operator[](qsizetype i) const { return at(i); }
    const_iterator begin() const { return mRows.begin(); }
    const_iterator end() const { return mRows.end(); }
    const std::vector<Row> &rows() const { return mRows; }

    void clear() { mRows.clear(); }
    void reserve(qsizetype n) { mRows.reserve(std::size_t(n)); }
    qsizetype capacity() const { return qsizetype(mRows.capacity()); }
    void removeAt(qsizetype i) { mRows.erase(mRows.begin() + i); }

    template<class Pred>
    qsizetype removeIf(Pred pred)
    {
        const auto it = std::remove_if(mRows.begin(), mRows.end(), pred);
        const auto n = qsizetype(mRows.end() - it);
        mRows.erase(it, mRows.end());
        return n;
    }

    // Changes row i in place; widths are enforced afterwards. Callers must not
    // change the fields the table is ordered by through this (use the table's
    // own operations for that).
    template<class F>
    void modify(qsizetype i, F &&change)
    {
        Row &r = mRows[std::size_t(i)];
        change(r);
        cutToWidths(r);
    }

    template<class Pred>
    qsizetype indexOf(Pred pred, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < size(); ++i) {
            if (pred(mRows[std::size_t(i)]))
                return i;
        }
        return -1;
    }

    template<class Pred>
    QList<qsizetype> indexesWhere(Pred pred) const
    {
        QList<qsizetype> out;
        for (qsizetype i = 0; i < size(); ++i) {
            if (pred(mRows[std::size_t(i)]))
                out.append(i);
        }
        return out;
    }

protected:
    // Inserts before the first row for which `before(row)` holds (keeps a
    // sort order stable: equal rows stay in insertion order).
    template<class Less>
    qsizetype insertSorted(Row row, Less less)
    {
        cutToWidths(row);
        // Readers insert in order: a row that belongs at the end goes there
        // without a search.
        if (mRows.empty() || !less(row, mRows.back())) {
            mRows.push_back(std::move(row));
            return size() - 1;
        }
        const auto it = std::upper_bound(mRows.begin(), mRows.end(), row, less);
        const auto pos = qsizetype(it - mRows.begin());
        mRows.insert(it, std::move(row));
        return pos;
    }
    qsizetype appendRow(Row row)
    {
        cutToWidths(row);
        mRows.push_back(std::move(row));
        return size() - 1;
    }
    Row &mutableAt(qsizetype i) { return mRows[std::size_t(i)]; }

    std::vector<Row> mRows;
};

} // namespace pitchlore
