/*
 * Checks the deletion of element records that belong together as a chain, such as pass, pass,
 * ppass, where the code with the extra p closes the chain. Drawings are given as lists of type
 * codes, turned into records by drawingOf and read back by typesOf as "number:type". DeleteElement
 * takes a record and, if it closes a chain, the records before it that belong to it;
 * DeleteBrokenPolygons looks for polygons that are too short. The records left keep their numbers,
 * so the gaps in an expected list show what was removed.
 */
#include "store/partchains.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// A drawing written as "type" per record, numbered 1, 2, 3 ... in order.
PartsDataSet drawingOf(int drawing, const QStringList &types, PartsDataSet parts = {})
{
    // The set comes in by value and is handed back, so calls can be nested to put several drawings
    // into one set.
    int partnr = 1;
    for (const QString &type : types) {
        PartRow r;
        r.Drawingnr = drawing;
        r.Partnr = partnr++;
        r.Type = type;
        // partnr has already moved on here, so record 1 gets x1 = 20 and record 2 gets 30.
        r.x1 = std::int16_t(10 * partnr);
        parts.insert(r);
    }
    return parts;
}

QStringList typesOf(const PartsDataSet &parts, int drawing)
{
    QStringList types;
    // first and last are positions in the set, last being one past the end; the records of a
    // drawing lie side by side.
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i)
        types << QString::number(parts.at(i).Partnr) + QLatin1Char(':') + parts.at(i).Type;
    return types;
}

} // namespace

TEST(PartChains, DeletingAnEndRecordRemovesExactlyItsChain)
{
    // Record 4 is a whole line by itself, 5 to 7 are a second line and 8 to 11 a polygon. Deleting
    // 7 must walk back over 6 and 5 and stop at 4, which closes another chain.
    const QStringList drawing{"Court", "circle", "circle", "ppass", "pass", "pass", "ppass",
                              "poly",  "poly",   "poly",   "ppoly"};
    struct Case
    {
        int partnr;
        const char *type;
        QStringList left;
    };
    const Case cases[] = {
        {7, "ppass", {"1:Court", "2:circle", "3:circle", "4:ppass", "8:poly", "9:poly", "10:poly", "11:ppoly"}},
        {11, "ppoly", {"1:Court", "2:circle", "3:circle", "4:ppass", "5:pass", "6:pass", "7:ppass"}},
        // A symbol goes alone, even with a chain right before it.
        {3, "circle", {"1:Court", "2:circle", "4:ppass", "5:pass", "6:pass", "7:ppass", "8:poly", "9:poly", "10:poly",
                       "11:ppoly"}},
        // A line of one record: the walk stops at the symbol before it.
        {4, "ppass", {"1:Court", "2:circle", "3:circle", "5:pass", "6:pass", "7:ppass", "8:poly", "9:poly", "10:poly",
                      "11:ppoly"}},
    };
    for (const Case &c : cases) {
        PartsDataSet parts = drawingOf(1, drawing);
        DeleteElement(parts, 1, c.partnr, c.type);
        EXPECT_EQ(typesOf(parts, 1), c.left) << c.partnr;
    }
}

TEST(BrokenPolygons, OnlyPolygonsOfFewerThanThreeVerticesGo)
{
    struct Case
    {
        const char *name;
        QStringList types;
        int removed;
        QStringList left;
    };
    // The closing ppoly counts as a vertex: poly, ppoly has two and goes, while poly, poly, ppoly
    // has three and stays. The number counts polygons and not records, so the first case loses
    // records 2 and 3 and reports 1. In the last case the walk back from record 4 passes over the
    // Circle and still takes record 2.
    const Case cases[] = {
        {"two vertices, then a good triangle",
         {"Court", "poly", "ppoly", "poly", "poly", "ppoly"},
         1,
         {"1:Court", "4:poly", "5:poly", "6:ppoly"}},
        {"a closing record alone", {"Court", "Circle", "ppoly", "ellipse"}, 1, {"1:Court", "2:Circle", "4:ellipse"}},
        {"a triangle stays", {"Court", "poly", "poly", "ppoly"}, 0, {"1:Court", "2:poly", "3:poly", "4:ppoly"}},
        {"an open run without a closing record stays", {"Court", "poly", "poly"}, 0, {"1:Court", "2:poly", "3:poly"}},
        {"lines are chains too, but not polygons", {"Court", "pass", "ppass", "ppass"}, 0,
         {"1:Court", "2:pass", "3:ppass", "4:ppass"}},
        {"a broken one between two good ones",
         {"poly", "poly", "ppoly", "poly", "ppoly", "poly", "poly", "poly", "ppoly"},
         1,
         {"1:poly", "2:poly", "3:ppoly", "6:poly", "7:poly", "8:poly", "9:ppoly"}},
        {"capital codes count as polygon records", {"Court", "POLY", "PPOLY"}, 1, {"1:Court"}},
        {"records of other kinds in between stay", {"Court", "poly", "Circle", "ppoly", "poly", "poly", "ppoly"}, 1,
         {"1:Court", "3:Circle", "5:poly", "6:poly", "7:ppoly"}},
    };
    for (const Case &c : cases) {
        PartsDataSet parts = drawingOf(1, c.types);
        EXPECT_EQ(DeleteBrokenPolygons(parts, 1), c.removed) << c.name;
        EXPECT_EQ(typesOf(parts, 1), c.left) << c.name;
        // A second run shows that taking a polygon out leaves no rest which would then count as
        // broken itself.
        EXPECT_EQ(DeleteBrokenPolygons(parts, 1), 0) << c.name << ": a clean drawing stays as it is";
    }
}

TEST(BrokenPolygons, OneDrawingOrAllOfThem)
{
    const QStringList broken{"Court", "poly", "ppoly"};
    PartsDataSet parts = drawingOf(2, broken, drawingOf(1, broken));
    EXPECT_EQ(DeleteBrokenPolygons(parts, 2), 1);
    EXPECT_EQ(typesOf(parts, 1), (QStringList{"1:Court", "2:poly", "3:ppoly"}));
    EXPECT_EQ(typesOf(parts, 2), QStringList{"1:Court"});

    // There is no drawing 2 here, so a run over all drawings must not end at the first number
    // without records.
    parts = drawingOf(3, broken, drawingOf(1, broken));
    EXPECT_EQ(DeleteBrokenPolygons(parts), 2);
    EXPECT_EQ(typesOf(parts, 1), QStringList{"1:Court"});
    EXPECT_EQ(typesOf(parts, 3), QStringList{"1:Court"});
    EXPECT_EQ(DeleteBrokenPolygons(parts, 7), 0) << "a drawing without records";
}
