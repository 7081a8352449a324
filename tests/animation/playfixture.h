#pragma once

#include "animation/animation.h"
#include "render/renderstate.h"
#include "store/elementtypes.h"
#include "store/tables.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace pitchlore::test {

// A play built in code: sequence n uses drawing n, each with a field record
// (template 13, plain green) as part 1. Players and balls are added with their
// level taken from the type unless given.
class PlayBuilder
{
public:
    Tables t;
    RenderState state;

    explicit PlayBuilder(int sequences = 0)
    {
        for (int n = 1; n <= sequences; ++n)
            addSequence();
    }

    int addSequence(bool animationOnly = false, const QString &text = QString())
    {
        const int n = int(t.SequenceDataSet.size()) + 1;
        SequenceRow row;
        row.Sequence = n;
        row.Drawingnr = n;
        row.Animationonly = animationOnly;
        row.Text = text;
        t.SequenceDataSet.insert(row);
        PartRow court;
        court.Drawingnr = n;
        court.Partnr = 1;
        court.Type = QStringLiteral("Court");
        court.Graphicnr = 13;
        t.PartsDataSet.insert(court);
        return n;
    }

    void changeCourt(int drawing, const std::function<void(PartRow &)> &change)
    {
        t.PartsDataSet.modify(t.PartsDataSet.find(drawing, 1), change);
    }

    // Adds a record to drawing d with the next part number; `change` may set
    // more fields.
    void add(int d, const QString &type, int graphicnr, int x, int y, int level = -1,
             const QString &label = QString(), const std::function<void(PartRow &)> &change = {})
    {
        const auto [first, last] = t.PartsDataSet.drawingRange(d);
        PartRow r;
        r.Drawingnr = d;
        r.Partnr = last - first + 1;
        r.Type = type;
        r.Graphicnr = graphicnr;
        r.x1 = std::int16_t(x);
        r.y1 = std::int16_t(y);
        r.level = level >= 0 ? level : LevelOfType(type);
        r.tekst = label;
        r.color2 = -1;
        if (change)
            change(r);
        t.PartsDataSet.insert(r);
    }

    std::unique_ptr<Animation> prepared(Status *status = nullptr)
    {
        auto a = std::make_unique<Animation>(t.SequenceDataSet, t.PartsDataSet, state);
        const Status s = a->prepare();
        if (status)
            *status = s;
        return a;
    }
};

// Three sketches: a player runs 20 units (frames 2-4 of the first
// transition), then 5 (a still of its own). Six pictures in all: still 1,
// three moving frames, still 2 and still 3.
inline void threeSketches(PlayBuilder &p)
{
    for (int i = 0; i < 3; ++i)
        p.addSequence();
    p.add(1, QStringLiteral("Circle"), 7, 100, 100);
    p.add(2, QStringLiteral("Circle"), 7, 120, 100);
    p.add(3, QStringLiteral("Circle"), 7, 125, 100);
}

} // namespace pitchlore::test
