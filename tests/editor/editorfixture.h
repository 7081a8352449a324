#pragma once

#include "editor/elementops.h"
#include "editor/journal.h"
#include "store/settings.h"
#include "store/tables.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace pitchlore::test {

// A play of two sequences (drawings 1 and 2), each with its field record as
// part 1, and helpers to place elements the way a play file would hold them.
class EditorFixture : public ::testing::Test
{
protected:
    Tables t;
    PlayKey play{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Triangle")};
    int drawing = 1;
    int sequence = 1;

    EditorFixture()
    {
        AddSequence(t.SequenceDataSet, 1, 1, false);
        AddSequence(t.SequenceDataSet, 2, 2, false);
        for (int d : {1, 2}) {
            PartRow court;
            court.Type = QStringLiteral("Court");
            court.Graphicnr = 2;
            AddPart(t.PartsDataSet, d, court);
        }
        WriteParam(t.ParamDataSet, keys::Zfactor, {}, false, 100);
        WriteParam(t.ParamDataSet, keys::Showhis, {}, true, 0);
    }

    int add(const QString &type, int x1, int y1, int x2 = 0, int y2 = 0, int graphicnr = 0)
    {
        PartRow r;
        r.Type = type;
        r.x1 = std::int16_t(x1);
        r.y1 = std::int16_t(y1);
        r.x2 = std::int16_t(x2);
        r.y2 = std::int16_t(y2);
        r.Graphicnr = graphicnr;
        r.color2 = -1;
        return AddPart(t.PartsDataSet, drawing, r);
    }

    // A chain through the points: base-code records then the end record;
    // returns the end record's Partnr.
    int chain(const QString &base, const std::vector<QPoint> &points)
    {
        const QString end = base == QLatin1String("poly") ? QStringLiteral("ppoly") : QLatin1Char('p') + base;
        int last = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            last = add(i + 2 == points.size() ? end : base, points[i].x(), points[i].y(), points[i + 1].x(),
                       points[i + 1].y());
        }
        return last;
    }

    PartRow part(int partnr) const
    {
        const auto r = ReadPart(t.PartsDataSet, drawing, partnr);
        EXPECT_TRUE(r.has_value()) << "no part " << partnr;
        return r.value_or(PartRow{});
    }
    bool exists(int partnr) const { return ReadPart(t.PartsDataSet, drawing, partnr).has_value(); }
    QPoint topLeft(int partnr) const
    {
        const PartRow r = part(partnr);
        return {r.x1, r.y1};
    }

    // Every record of the drawing as "Partnr:Type x1,y1-x2,y2".
    QStringList records(int d = 1) const
    {
        QStringList out;
        const auto [first, last] = t.PartsDataSet.drawingRange(d);
        for (qsizetype i = first; i < last; ++i) {
            const PartRow &r = t.PartsDataSet.at(i);
            out << QStringLiteral("%1:%2 %3,%4-%5,%6").arg(r.Partnr).arg(r.Type).arg(r.x1).arg(r.y1).arg(r.x2).arg(r.y2);
        }
        return out;
    }

    void select(int partnr) { SetSelected(t.PartsDataSet, drawing, partnr, 1); }

    // The journal of the play and sequence as "group/sub Action Command Partnr".
    QStringList journal() const
    {
        QStringList out;
        for (const UndoRow &r : t.UndoDataSet) {
            out << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(r.Undonr)
                       .arg(r.Undosubnr)
                       .arg(r.Action, r.Command)
                       .arg(r.part.Partnr);
        }
        return out;
    }
};

} // namespace pitchlore::test
