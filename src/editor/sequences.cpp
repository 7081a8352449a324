/*
 * Creates and deletes the sequences of a play and works out where players and balls stand in a
 * newly appended one. Adding a sequence first shifts the later numbers up, then fills a new
 * drawing either with an unchanged copy of the current one or, when appending with Automove on,
 * through MovePlayers. That advance turns part rows into centre-based symbol, ball and line lists,
 * pairs line starts with nearby entries, and writes the moved entries to the target drawing.
 * Players move before balls, because a dribbled ball takes its new place from the player. Sequence
 * rows and journals are renumbered in step.
 */
#include "editor/sequences.h"

#include "editor/elementops.h"
#include "editor/journal.h"
#include "render/geometry.h"
#include "render/rounding.h"
#include "store/elementtypes.h"
#include "store/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pitchlore {

namespace {

// Each list of the advance holds at most this many entries per kind.
constexpr int kMaxEntries = 100;
// Squared distance below which a line start reaches a symbol or ball.
constexpr qint64 kReach = 1000;

// Ignores case, unlike the exact comparisons used for the other type codes here.
bool isCourt(const QString &type)
{
    return type.compare(QLatin1String("Court"), Qt::CaseInsensitive) == 0;
}

// Working copy of a player, equipment or ball row. The position is held as a centre so it can be
// compared directly with line starts; the record keeps its old corner until addCentred writes the
// new one.
struct SymbolEntry
{
    PartRow record;
    int x = 0; // centre
    int y = 0;
    bool done = false;
};

// A whole line, whether stored as one row or as a chain of segments, reduced to its outer ends.
struct LineEntry
{
    int startX = 0, startY = 0;
    int endX = 0, endY = 0;
    // Type of the end row, so a chain and a single-row line carry the same "p" code.
    QString kind;
    int arrow = 0;
    int direction = 0; // tenths of a degree
    // Set once the line has moved something, or from the start when arrow is 1, which keeps the
    // line out of all pairing.
    bool done = false;
};

// Remembers where a player stood before a dribble moved him; the ball step needs this to restore
// the distance between the two.
struct DribbleRecord
{
    int line = 0;   // index into the line list
    int symbol = 0; // index into the symbol list
    int oldX = 0, oldY = 0;
};

SymbolEntry symbolEntry(const PartRow &r)
{
    SymbolEntry e;
    e.record = r;
    e.x = r.x1 + 11;
    e.y = r.y1 + 11;
    return e;
}

// Start and arrow come from the first row, end and direction from the last. For a one-row line
// both arguments are the same row. The direction is that of the final segment alone, which is what
// a shot is extended along.
LineEntry lineEntry(const PartRow &first, const PartRow &end)
{
    LineEntry e;
    e.startX = first.x1;
    e.startY = first.y1;
    e.endX = end.x2;
    e.endY = end.y2;
    e.kind = end.Type;
    e.arrow = first.arrow;
    const double angle = directionAngle(end.x1, end.y1, end.x2, end.y2);
    // Radians to tenths of a degree: pi/2 becomes 900.
    e.direction = roundHalfEven(angle * 1800.0 / std::numbers::pi);
    e.done = e.arrow == 1;
    return e;
}

bool isFirstSegment(const QString &type)
{
    return isLineType(type) && !isLineEnd(type);
}

// The nearest pair of a not-done line of one of `kinds` and a not-done entry,
// lines first then entries in list order, strictly nearer replacing; -1 when
// no pair is within reach.
std::pair<int, int> nearestPair(const std::vector<LineEntry> &lines, const std::vector<SymbolEntry> &entries,
                                std::initializer_list<const char *> kinds)
{
    std::pair<int, int> best{-1, -1};
    double bestDistance = double(kReach);
    for (int l = 0; l < int(lines.size()); ++l) {
        const LineEntry &line = lines[std::size_t(l)];
        if (line.done)
            continue;
        bool wanted = false;
        for (const char *k : kinds)
            wanted = wanted || line.kind == QLatin1String(k);
        if (!wanted)
            continue;
        for (int s = 0; s < int(entries.size()); ++s) {
            const SymbolEntry &e = entries[std::size_t(s)];
            if (e.done)
                continue;
            const qint64 dx = qint64(line.startX) - e.x;
            const qint64 dy = qint64(line.startY) - e.y;
            const double d = double(dx * dx + dy * dy);
            // Strict comparison, so the limit itself is out of reach: offsets 30 and 9 give 981
            // and match, 30 and 10 give 1000 and do not. On a tie the earlier pair stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = {l, s};
            }
        }
    }
    return best;
}

// Inverse of symbolEntry: takes the 11 off again to get from the centre back to the stored corner.
void addCentred(PartsDataSet &parts, int drawing, const SymbolEntry &e)
{
    PartRow r = e.record;
    r.x1 = std::int16_t(e.x - 11);
    r.y1 = std::int16_t(e.y - 11);
    AddPart(parts, drawing, r);
}

// Carries the positions over unchanged and leaves the lines behind. The rows are collected first
// because AddPart changes the very table being read.
void copyFieldPlayersAndBalls(PartsDataSet &parts, int source, int target)
{
    const auto [first, last] = parts.drawingRange(source);
    std::vector<PartRow> copies;
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        if (isCourt(r.Type) || isPlayerSymbol(r.Type) || isBall(r.Type))
            copies.push_back(r);
    }
    for (const PartRow &r : copies)
        AddPart(parts, target, r);
}

// Geometry of one goal: the range of line-end heights it applies to, the goal line, the x range of
// the mouth, and the line where a miss ends up.
struct ShotRow
{
    bool bottom;
    int bandLow, bandHigh;
    int goalLine;
    int mouthLow, mouthHigh;
    int backLine;
};

// Extends the shot from its line end (b, d) along direction c to the goal line, or to the back
// line if it misses the mouth. With the first row of ShotTarget, a = 300, b = 180, d = 100: c =
// 900 gives (180, 64); c = 450 gives x = 216 at the goal line, outside 163 to 204, so the result
// is (240, 40).
QPoint applyShotRow(const ShotRow &row, QPoint result, int a, int b, int c, int d)
{
    if (d < row.bandLow || d > row.bandHigh)
        return result;
    // The shot must head towards this goal: its end lies below the ball's old height a for a
    // bottom goal, above it for a top one.
    if (row.bottom ? !(d > a) : !(d < a))
        return result;
    const double w = c * std::numbers::pi / 1800.0;
    const double s = std::sin(w);
    // A nearly horizontal shot would not meet the goal line, and the division below needs a sine
    // clear of zero.
    if (std::abs(s) <= 0.0001)
        return result;
    const double t = std::cos(w) / s;
    int x = b - roundHalfEven((row.goalLine - d) * t);
    QPoint out;
    if (row.mouthLow <= x && x <= row.mouthHigh) {
        out = QPoint(x, row.goalLine);
    } else {
        x = b - roundHalfEven((row.backLine - d) * t);
        out = QPoint(x, row.backLine);
    }
    // Applies to whichever x was chosen last; a target outside this range leaves the ball at the
    // line end.
    if (x < 5 || x > 365)
        return QPoint(b, d);
    return out;
}

} // namespace

// Picks the goal geometry by field number f. Unlisted fields, and shots that fit no row, return
// the line end (b, d).
QPoint ShotTarget(int f, int a, int b, int c, int d)
{
    QPoint result(b, d);
    switch (f) {
    case 0:
    case 3:
        return applyShotRow({false, 71, 290, 64, 163, 204, 40}, result, a, b, c, d);
    case 1:
    case 4:
        return applyShotRow({true, 187, 394, 401, 163, 204, 430}, result, a, b, c, d);
    case 2:
    case 5:
        // Two goals, tried in turn. Their height bands do not overlap, so at most one row can
        // change the result.
        result = applyShotRow({true, 270, 442, 448, 170, 197, 455}, result, a, b, c, d);
        return applyShotRow({false, 23, 196, 18, 170, 197, 10}, result, a, b, c, d);
    case 6:
    case 9:
        return applyShotRow({true, 120, 394, 402, 211, 258, 430}, result, a, b, c, d);
    case 7:
    case 10:
        return applyShotRow({true, 120, 394, 402, 110, 157, 430}, result, a, b, c, d);
    case 8:
    case 11:
        return applyShotRow({true, 150, 394, 407, 150, 261, 430}, result, a, b, c, d);
    default:
        return result;
    }
}

void MovePlayers(Tables &t, const PlayKey &play, int sequence, int source, int target)
{
    PartsDataSet &parts = t.PartsDataSet;
    std::vector<SymbolEntry> symbols;
    std::vector<SymbolEntry> balls;
    std::vector<LineEntry> lines;
    int field = 0;
    bool chainsComplete = true;

    // 1. The lists, in storage order. A copy is walked because the field is
    // added to the parts table (another drawing) on the way.
    const auto [first, last] = parts.drawingRange(source);
    std::vector<PartRow> records(parts.rows().begin() + first, parts.rows().begin() + last);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PartRow &r = records[i];
        if (isCourt(r.Type)) {
            AddPart(parts, target, r);
            field = r.Graphicnr;
        } else if (isPlayerSymbol(r.Type)) {
            if (int(symbols.size()) < kMaxEntries) {
                SymbolEntry e = symbolEntry(r);
                // These pieces count as already moved: no line can pull them along, yet they are
                // still written to the target.
                e.done = r.Type == QLatin1String("Pylon") || r.Type == QLatin1String("Goal")
                         || r.Type == QLatin1String("Rack");
                symbols.push_back(e);
            }
        } else if (isBall(r.Type)) {
            if (int(balls.size()) < kMaxEntries)
                balls.push_back(symbolEntry(r));
        } else if (isLineEnd(r.Type)) {
            if (int(lines.size()) < kMaxEntries)
                lines.push_back(lineEntry(r, r));
        } else if (isFirstSegment(r.Type)) {
            // A chain's end has the first segment's code with "p" in front, so "loop" is closed by
            // the next "ploop".
            const QString endCode = QLatin1Char('p') + r.Type;
            std::size_t j = i + 1;
            while (j < records.size() && records[j].Type != endCode)
                ++j;
            if (j == records.size()) {
                // A chain without its end (damaged data): the rest of the
                // drawing is not listed and nothing moves.
                chainsComplete = false;
                break;
            }
            if (int(lines.size()) < kMaxEntries)
                lines.push_back(lineEntry(r, records[j]));
            // Jumps to the end row so that middle segments are not taken for the start of another
            // chain.
            i = j;
        }
    }

    // 2. The balls go to the end of the source drawing's storage order.
    if (!balls.empty()) {
        ClearJournal(t, play, sequence);
        for (const SymbolEntry &b : balls)
            DeleteElement(parts, source, b.record.Partnr, b.record.Type);
        for (const SymbolEntry &b : balls) {
            PartRow r = b.record;
            r.Selected = 0;
            AddPart(parts, source, r);
        }
    }

    if (chainsComplete) {
        // 3. Players follow their run, dribble, screen, fast and back lines.
        std::vector<DribbleRecord> dribbles;
        // Each pass takes the closest remaining pair and marks both sides done, so a player moves
        // at most once, a line moves at most one player, and the loop must end.
        for (;;) {
            const auto [l, s] = nearestPair(lines, symbols, {"ploop", "pback", "pfast", "pscreen", "pdribbel"});
            if (l < 0)
                break;
            LineEntry &line = lines[std::size_t(l)];
            SymbolEntry &sym = symbols[std::size_t(s)];
            // Must be recorded before the position is overwritten below.
            if (line.kind == QLatin1String("pdribbel"))
                dribbles.push_back({l, s, sym.x, sym.y});
            sym.x = line.endX;
            sym.y = line.endY;
            line.done = true;
            sym.done = true;
        }
        // 4. A dribble line that moved a player may also move the ball.
        for (LineEntry &line : lines) {
            // Lines with arrow 1 were excluded from the outset and must stay so.
            if (line.kind == QLatin1String("pdribbel") && line.arrow != 1)
                line.done = false;
        }
        // 5. Balls follow pass, dribble and shot lines.
        for (;;) {
            const auto [l, bi] = nearestPair(lines, balls, {"pshot", "ppass", "pdribbel"});
            if (l < 0)
                break;
            LineEntry &line = lines[std::size_t(l)];
            SymbolEntry &ball = balls[std::size_t(bi)];
            if (line.kind == QLatin1String("pdribbel")) {
                const int px = ball.x;
                const int py = ball.y;
                ball.x = line.endX;
                ball.y = line.endY;
                // The ball keeps its offset from the player who dribbles it.
                for (const DribbleRecord &d : dribbles) {
                    if (d.line != l)
                        continue;
                    const SymbolEntry &sym = symbols[std::size_t(d.symbol)];
                    // New player position plus the old offset: player 100 to 200 with the ball at
                    // 112 puts the ball at 212. Without a matching record the ball stays at the
                    // line end set above.
                    ball.x = sym.x - (d.oldX - px);
                    ball.y = sym.y - (d.oldY - py);
                }
            } else if (line.kind == QLatin1String("pshot")) {
                // Passes the ball's height from before the move, which tells whether the shot goes
                // up or down.
                const QPoint p = ShotTarget(field, ball.y, line.endX, line.direction, line.endY);
                ball.x = p.x();
                ball.y = p.y();
            } else {
                ball.x = line.endX;
                ball.y = line.endY;
            }
            line.done = true;
            ball.done = true;
        }
    }

    // 6. The target: field (already added), players, balls.
    for (const SymbolEntry &s : symbols)
        addCentred(parts, target, s);
    for (const SymbolEntry &b : balls)
        addCentred(parts, target, b);
}

// Inserts a sequence after current and returns its number. Players advance along their lines only
// when the new one is the last; an insertion in the middle gets a plain copy.
int addSequence(Tables &t, const PlayKey &play, int current)
{
    const int n = SequenceCount(t.SequenceDataSet);
    const int d = DrawingOfSequence(t.SequenceDataSet, current);
    const int b = current + 1;
    // Runs from the top down so that k + 1 is free each time. With five sequences and current 2, 5
    // becomes 6, 4 becomes 5, 3 becomes 4, and the new one takes 3.
    for (int k = n; k >= b; --k) {
        const qsizetype i = t.SequenceDataSet.find(k);
        if (i >= 0)
            t.SequenceDataSet.renumber(i, k + 1);
        RenumberJournal(t, play, k, k + 1);
    }
    const int e = NextDrawingnr(t.SequenceDataSet);
    AddSequence(t.SequenceDataSet, b, e, false);
    if (b > n && ReadParam(t.ParamDataSet, keys::Automove).flag)
        MovePlayers(t, play, current, d, e);
    else
        copyFieldPlayersAndBalls(t.PartsDataSet, d, e);
    return b;
}

// Changes nothing itself: a play's only sequence can go only with the whole play, otherwise the
// caller gets a question to ask.
DeleteSequencePlan planDeleteSequence(const Tables &t)
{
    DeleteSequencePlan plan;
    if (SequenceCount(t.SequenceDataSet) <= 1)
        plan.deleteWholePlay = true;
    else
        plan.question = QString::fromLatin1(kDeleteSequenceQuestion);
    return plan;
}

int deleteSequence(Tables &t, const PlayKey &play, int current)
{
    const int n = SequenceCount(t.SequenceDataSet);
    // Looked up before the sequence row, which holds the link to the drawing, is deleted.
    const int drawing = DrawingOfSequence(t.SequenceDataSet, current);
    DeleteDrawingParts(t.PartsDataSet, drawing);
    DeleteSequenceRow(t.SequenceDataSet, current);
    ClearJournal(t, play, current);
    // Sequence 2 is about to become the first, so its animation-only mark is cleared while it
    // still has its old number.
    if (current == 1)
        SetAnimationOnly(t.SequenceDataSet, 2, false);
    // Runs upwards, each step filling the number just vacated: after deleting 2 of 5, 3 becomes 2,
    // then 4 becomes 3, then 5 becomes 4.
    for (int k = current + 1; k <= n; ++k) {
        const qsizetype i = t.SequenceDataSet.find(k);
        if (i >= 0)
            t.SequenceDataSet.renumber(i, k - 1);
        RenumberJournal(t, play, k, k - 1);
    }
    // The follower now has the deleted number; if the last one was deleted, its predecessor
    // becomes current.
    return current < n ? current : current - 1;
}

} // namespace pitchlore
