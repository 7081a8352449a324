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

    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.hasPlays());
    EXPECT_FALSE(m.isModified());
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
