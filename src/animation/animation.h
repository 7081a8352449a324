#pragma once

#include "render/canvas.h"
#include "render/renderstate.h"
#include "store/status.h"
#include "store/tables.h"

#include <QPoint>
#include <QString>

#include <vector>

namespace pitchlore {

// The animation of a play: which player or ball of one sequence becomes which
// of the next, how many frames each transition takes, and the pictures. The
// tables are filled once by prepare(); frames are then interpolated from them
// without reading the parts again (stills read them for lines and texts).
class Animation
{
public:
    static constexpr int MaxSequences = 75;
    static constexpr int MaxEntries = 49;
    static inline const QString TooManySequences = QStringLiteral("Unable to animate more than 75 sequences");

    // How an entry found its partner in the next sequence.
    enum Match { None = 0, SamePlace = 1, SameNumber = 2, ChangedSide = 3, SameLabel = 4 };

    struct Entry
    {
        int graphicnr = 0;
        QString type;
        int x1 = 0, y1 = 0; // where it stands in its own sequence
        int tx = 0, ty = 0; // where it stands in the next one
        int kind = None;
        int color = 0;
        int color2 = 0;
        int arrow = 0;
        int zoom = 0;
        int rotation = 0;
        int transparent = 0;
        QString label;
        bool taken = false; // already the partner of an entry of the sequence before
        double move = 0;
    };

    struct Sequence
    {
        int number = 0;
        int drawing = 0;
        int fieldNumber = 0;
        int fieldDrawing = 0; // 0: the default field of that number, the same for every sequence
        bool sketch = false;
        double maxMove = 0.1;
        std::vector<Entry> entries;
    };

    // Keeps references to the sequences and parts: they must outlive the
    // animation and stay unchanged while it is used. The appearance is copied.
    Animation(const SequenceDataSet &sequences, const PartsDataSet &parts, const RenderState &state);

    // Fills the tables and matches them. TooLarge, with the message to show,
    // when the play has more sequences than can be animated: the first ones
    // are animated all the same, so the animation is usable either way.
    Status prepare();

    int sequenceCount() const { return int(mSequences.size()); }
    // Sequence i, 1-based.
    const Sequence &sequence(int i) const { return mSequences.at(std::size_t(i - 1)); }
    bool isSketch(int i) const { return sequence(i).sketch; }

    // Frames of the transition from sequence i to i + 1 (1 for the last).
    int frameCount(int i) const;
    // Where matched entry j (0-based) of sequence i stands in frame k.
    QPoint position(int i, int j, int k) const;

    // Frame k (2 ... frameCount(i)) of the transition from sequence i: the
    // field and the moving players and balls, without direction marks.
    void drawMovingFrame(Canvas &canvas, int i, int k, double s) const;
    // Sequence i at rest, with direction marks, and on request its lines and texts.
    void drawStill(Canvas &canvas, int i, double s, bool withLines) const;

    const PartsDataSet &parts() const { return mParts; }
    const RenderState &appearance() const { return mState; }

private:
    void match(Sequence &from, Sequence &to);
    void drawEntry(Canvas &canvas, RenderState &state, const Entry &e, QPoint at, int arrow, double s) const;
    RenderState drawField(Canvas &canvas, const Sequence &seq, double s) const;

    const SequenceDataSet &mSequenceTable;
    const PartsDataSet &mParts;
    const RenderState mState;
    std::vector<Sequence> mSequences;
};

} // namespace pitchlore
