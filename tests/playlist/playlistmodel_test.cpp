#include "playlist/playlistmodel.h"

#include <gtest/gtest.h>


using namespace pitchlore;

namespace {

const PlayKey kRondo{"Drill", "Passing", "Rondo"};
const PlayKey kSquare{"Drill", "Passing", "Square"};
const PlayKey kCorner{"Play", "Set pieces", "Corner"};

// Every row as the grid shows it: number, type, category, name.
QStringList shown(const PlayListModel &m)
{
    QStringList rows;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << m.data(m.index(r, c)).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

TEST(PlayListModel, RowsAreNumberedAndFollowRenamesAndDeletes)
{
    PlayListModel m;
    EXPECT_EQ(m.headerData(PlayListModel::NameColumn, Qt::Horizontal).toString(), "Name");
    EXPECT_FALSE(m.hasPlays());
    for (const PlayKey &k : {kRondo, kSquare, kRondo, kCorner})
        m.append(k);
    EXPECT_TRUE(m.hasPlays());
    EXPECT_TRUE(m.isModified());
    EXPECT_EQ(shown(m), (QStringList{"1|Drill|Passing|Rondo", "2|Drill|Passing|Square", "3|Drill|Passing|Rondo",
                                     "4|Play|Set pieces|Corner"}));

    m.setModified(false);
    m.renamePlay(kRondo, {"Drill", "Passing", "Rondo 5v2"});
    EXPECT_TRUE(m.isModified());
    EXPECT_EQ(shown(m), (QStringList{"1|Drill|Passing|Rondo 5v2", "2|Drill|Passing|Square",
                                     "3|Drill|Passing|Rondo 5v2", "4|Play|Set pieces|Corner"}));

    // Every row of a deleted play goes; the numbers close up.
    int removed = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    m.removePlay({"Drill", "Passing", "Rondo 5v2"});
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(shown(m), (QStringList{"1|Drill|Passing|Square", "2|Play|Set pieces|Corner"}));

    // Another play's name, or the same name in another case, is left alone.
    m.setModified(false);
    m.removePlay({"Drill", "Passing", "square"});
    m.renamePlay(kRondo, kCorner);
    EXPECT_FALSE(m.isModified());
    EXPECT_EQ(m.rowCount(), 2);

    m.setListFile("/tmp/x.lst");
    m.clear();
    // The grid keeps one empty row; the list starts over.
    EXPECT_EQ(shown(m), QStringList{"|||"});
    EXPECT_FALSE(m.hasPlays());
    EXPECT_FALSE(m.isModified());
    EXPECT_EQ(m.title(), "Play List");
    EXPECT_TRUE(m.listFile().isEmpty());
}

TEST(PlayListModel, TitleIsCutToItsLengthAndMarksTheListModified)
{
    PlayListModel m;
    EXPECT_EQ(m.title(), "Play list");
    m.setTitle("Play list");
    EXPECT_FALSE(m.isModified()) << "the same title is no change";
    m.setTitle(QString(200, u'x'));
    EXPECT_EQ(m.title().size(), PlayListModel::kTitleLength);
    EXPECT_TRUE(m.isModified());
}

namespace {

void fill(PlayListModel &m, const QStringList &names)
{
    for (const QString &n : names)
        m.addToGrid({"Drill", "Passing", n});
}

QStringList names(const PlayListModel &m)
{
    QStringList out;
    for (const PlayKey &k : m.plays())
        out << k.Drillname;
    return out;
}

} // namespace

TEST(PlayListModel, DeletingRowsKeepsOneEmptyRowAndTheModifiedRule)
{
    PlayListModel m;
    fill(m, {"A", "B", "C"});
    m.setModified(false);
    m.deleteRow(1);
    EXPECT_EQ(shown(m), (QStringList{"1|Drill|Passing|A", "2|Drill|Passing|C"}));
    EXPECT_TRUE(m.isModified());

    // Deleting the only row leaves one empty row and a list that is not modified.
    PlayListModel one;
    fill(one, {"A"});
    one.deleteRow(0);
    EXPECT_EQ(shown(one), QStringList{"|||"});
    EXPECT_FALSE(one.isModified());
    EXPECT_FALSE(one.hasPlays());
    // The empty row is filled again by the next play, not appended to.
    EXPECT_EQ(one.addToGrid(kRondo), 0);
    EXPECT_EQ(shown(one), QStringList{"1|Drill|Passing|Rondo"});

    // A deleted play that was the only row empties the list the same way.
    one.removePlay(kRondo);
    EXPECT_EQ(shown(one), QStringList{"|||"});
    EXPECT_FALSE(one.isModified());
}

TEST(PlayListModel, DraggedRowTakesTheTargetPlace)
{
    struct Case
    {
        int from, to;
        QStringList order;
    };
    const Case cases[] = {
        {4, 1, {"A", "E", "B", "C", "D"}}, // row 5 onto row 2
        {0, 3, {"B", "C", "D", "A", "E"}}, // downwards
        {2, 99, {"A", "B", "D", "E", "C"}}, // beyond the last row: the last row
        {2, -5, {"C", "A", "B", "D", "E"}}, // at or above the header: row 1
        {3, 3, {"A", "B", "C", "D", "E"}},  // onto itself: nothing moves
    };
    for (const Case &c : cases) {
        PlayListModel m;
        fill(m, {"A", "B", "C", "D", "E"});
        m.setModified(false);
        const int target = m.moveRow(c.from, c.to);
        EXPECT_EQ(names(m), c.order) << c.from << " -> " << c.to;
        EXPECT_EQ(target, std::clamp(c.to, 0, 4));
        EXPECT_EQ(m.isModified(), c.from != target);
        // Numbers follow the positions.
        for (int r = 0; r < m.rowCount(); ++r)
            EXPECT_EQ(m.data(m.index(r, PlayListModel::NumberColumn)).toString(), QString::number(r + 1));
    }
}

TEST(PlayListModel, SortingIgnoresCaseAndIsStableWhenRepeated)
{
    PlayListModel m;
    m.addToGrid({"Drill", "passing", "b"});
    m.addToGrid({"Play", "Attack", "a"});
    m.addToGrid({"Drill", "Passing", "c"});
    m.addToGrid({"Drill", "Defence", "d"});
    m.sortBy(PlayListModel::CategoryColumn);
    QStringList first;
    for (const PlayKey &k : m.plays())
        first << k.Category.toLower();
    EXPECT_EQ(first, (QStringList{"attack", "defence", "passing", "passing"}));
    const QList<PlayKey> once = m.plays();
    m.sortBy(PlayListModel::CategoryColumn);
    EXPECT_EQ(m.plays(), once) << "sorting twice by the same column changes nothing";

    m.sortBy(PlayListModel::NameColumn);
    EXPECT_EQ(names(m), (QStringList{"a", "b", "c", "d"}));
    m.sortBy(PlayListModel::TypeColumn);
    EXPECT_EQ(m.plays().constLast().Playtype, "Play");
    // The number column is no sort key.
    const QList<PlayKey> before = m.plays();
    m.sortBy(PlayListModel::NumberColumn);
    EXPECT_EQ(m.plays(), before);
}

TEST(PlayListModel, ProposedFileNameAndTitleKeys)
{
    const struct
    {
        QString title, name;
    } cases[] = {
        {"U12: Week #3/4", "u12 week 34"},
        {"A!b$c%d&e(f)g*h,i<j>k@l\\m^n|o", "abcdefghijklmno"},
        {"Play list", "play list"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(proposedListFileName(c.title), c.name) << c.title.toStdString();

    for (QChar c : QStringLiteral("aZ9 #./\\\u00e9"))
        EXPECT_TRUE(isTitleCharacter(c)) << int(c.unicode());
    for (QChar c : QStringLiteral(":!,-_\t\r"))
        EXPECT_FALSE(isTitleCharacter(c)) << int(c.unicode());
}
