/*
 * Turns the sequences of a play into an animation in which players and balls glide from their
 * place in one sequence to their place in the next. prepare() must run first: it copies the
 * symbols of each sequence into tables and pairs neighbouring sequences, leaving each paired entry
 * with a target and each sequence with its longest move. The frame count and the positions in
 * between are both worked out from that longest move, and the drawing methods put the field down
 * first and the symbols over it. Entries left without a partner are not drawn, neither moving nor
 * at rest.
 */
#include "animation/animation.h"

#include "render/field.h"
#include "render/rounding.h"
#include "render/sketch.h"
#include "render/symbols.h"
#include "store/elementtypes.h"

#include <algorithm>
#include <cmath>

namespace pitchlore {

namespace {

// The first court row of the drawing, or null when it has none. The pointer leads into the parts
// table itself, so it holds only while that table is unchanged.
const PartRow *courtRecord(const PartsDataSet &parts, int drawing)
{
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        if (parts.at(i).Type.compare(QLatin1String("court"), Qt::CaseInsensitive) == 0)
            return &parts.at(i);
    }
    return nullptr;
}

// A field differs from the default field of its number when it has colours of
// its own, the extra values of the field record, or shapes drawn on it.
bool isCustomisedField(const PartsDataSet &parts, int drawing, const RenderState &state)
{
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &e = parts.at(i);
        const QString type = e.Type.toLower();
        if (type == QLatin1String("ppoly") || type == QLatin1String("ellipse"))
            return true;
        if (type != QLatin1String("court"))
            continue;
        // A court row keeps its colours in fields that mean other things for other elements. Zero
        // means no colour of its own, and a value equal to the current appearance does not count
        // as a difference either.
        const std::pair<int, Colour> colours[] = {
            {e.thickness, state.border}, {e.rotation, state.court}, {e.arrow, state.third}, {e.color, state.fourth}};
        for (const auto &[own, fallback] : colours) {
            if (own != 0 && own != fallback)
                return true;
        }
        if (e.x2 != 0 || e.y2 != 0)
            return true;
    }
    return false;
}

double distance(int ax, int ay, int bx, int by)
{
    return std::hypot(double(bx - ax), double(by - ay));
}

// Pen width for symbols and lines drawn on a picture at scale s.
int pictureWidth(double s)
{
    // A scale of 1 gives width 1, 1.5 gives 2 and 2 gives 3.
    return s > 1.1 ? truncToInt(s) + 1 : 1;
}

} // namespace

Animation::Animation(const SequenceDataSet &sequences, const PartsDataSet &parts, const RenderState &state)
    : mSequenceTable(sequences), mParts(parts), mState(state)
{
}

Status Animation::prepare()
{
    mSequences.clear();
    const int count = SequenceCount(mSequenceTable);
    const int used = std::min(count, MaxSequences);

    // Settled before any sequence is built, because a single court row with a text, in whichever
    // sequence, makes all of them use their own drawing for the field.
    bool fieldSetInUse = !mState.previewFieldSet.isEmpty();
    for (int n = 1; n <= used && !fieldSetInUse; ++n) {
        const PartRow *court = courtRecord(mParts, DrawingOfSequence(mSequenceTable, n));
        fieldSetInUse = court && !court->tekst.isEmpty();
    }

    mSequences.reserve(std::size_t(used));
    for (int n = 1; n <= used; ++n) {
        Sequence seq;
        seq.number = n;
        seq.drawing = DrawingOfSequence(mSequenceTable, n);
        seq.sketch = !IsAnimationOnly(mSequenceTable, n);
        const PartRow *court = courtRecord(mParts, seq.drawing);
        seq.fieldNumber = court ? court->Graphicnr : 0;
        seq.fieldDrawing = fieldSetInUse || isCustomisedField(mParts, seq.drawing, mState) ? seq.drawing : 0;
        // The level order fixes the index of each entry, which decides both who is drawn over whom
        // and which entries match() compares first.
        for (qsizetype i : mParts.levelOrder(seq.drawing)) {
            if (int(seq.entries.size()) == MaxEntries)
                break;
            const PartRow &r = mParts.at(i);
            if (!isPlayerSymbol(r.Type) && !isBall(r.Type))
                continue;
            Entry e;
            e.graphicnr = r.Graphicnr;
            // "Triangle" is exactly 8 characters, so the cut leaves the type names that match()
            // compares intact.
            e.type = r.Type.left(8);
            // The target starts as the entry's own place, so an entry that never gets a partner
            // stays where it is.
            e.x1 = e.tx = r.x1;
            e.y1 = e.ty = r.y1;
            e.color = r.color;
            e.color2 = r.color2;
            e.arrow = r.arrow;
            e.zoom = r.y2;
            e.rotation = r.rotation;
            e.transparent = r.transparent;
            e.label = r.tekst.left(32);
            seq.entries.push_back(e);
        }
        mSequences.push_back(std::move(seq));
    }

    // Goes forward in order: match() may change a type in the earlier sequence of a pair, and by
    // then that sequence has already served as the target of the one before it.
    for (std::size_t i = 0; i + 1 < mSequences.size(); ++i)
        match(mSequences[i], mSequences[i + 1]);
    if (!mSequences.empty()) {
        // The last sequence has no successor to match, and entries of kind None are skipped when
        // drawing, so without this it would show an empty field.
        for (Entry &e : mSequences.back().entries) {
            if (e.kind == None)
                e.kind = SameLabel;
        }
    }
    if (count > MaxSequences)
        return Status::error(Status::Code::TooLarge, TooManySequences);
    return Status::ok();
}

// Four passes from the strictest rule to the loosest, each over the entries still unmatched, so
// that a loose rule cannot take a partner that a stricter one would claim.
void Animation::match(Sequence &from, Sequence &to)
{
    auto pair = [&](Entry &e, Entry &partner, int kind) {
        e.kind = kind;
        e.tx = partner.x1;
        e.ty = partner.y1;
        e.move = distance(e.x1, e.y1, partner.x1, partner.y1);
        partner.taken = true;
        from.maxMove = std::max(from.maxMove, e.move);
    };
    // The first entry of the next sequence without predecessor that fits.
    auto findPartner = [&](const auto &fits) -> Entry * {
        for (Entry &candidate : to.entries) {
            if (!candidate.taken && fits(candidate))
                return &candidate;
        }
        return nullptr;
    };

    // No check of taken is needed here, since in this first pass entry j can only pair with entry
    // j.
    for (std::size_t j = 0; j < from.entries.size() && j < to.entries.size(); ++j) {
        Entry &e = from.entries[j];
        if (to.entries[j].graphicnr == e.graphicnr && to.entries[j].type == e.type)
            pair(e, to.entries[j], SamePlace);
    }
    for (Entry &e : from.entries) {
        if (e.kind != None)
            continue;
        if (Entry *p = findPartner([&](const Entry &c) { return c.graphicnr == e.graphicnr && c.type == e.type; }))
            pair(e, *p, SameNumber);
    }
    const QString circle = QStringLiteral("Circle"), triangle = QStringLiteral("Triangle");
    for (Entry &e : from.entries) {
        if (e.kind != None)
            continue;
        Entry *p = findPartner([&](const Entry &c) {
            return c.graphicnr == e.graphicnr
                   && ((e.type == circle && c.type == triangle) || (e.type == triangle && c.type == circle));
        });
        if (p) {
            // The moving symbol already shows its new shape.
            e.type = p->type;
            pair(e, *p, ChangedSide);
        }
    }
    for (Entry &e : from.entries) {
        if (e.kind != None)
            continue;
        // A label may stand in for the number: a Circle numbered 7 pairs with a later Circle
        // labelled "7", whatever its number. Two entries of one type that both lack a label match
        // as well.
        const QString number = QString::number(e.graphicnr);
        Entry *p = findPartner([&](const Entry &c) {
            return c.type == e.type
                   && (c.label == e.label || c.label == number || e.label == QString::number(c.graphicnr));
        });
        if (p)
            pair(e, *p, SameLabel);
    }
}

int Animation::frameCount(int i) const
{
    // About 5 units per frame for the longest move: 52 gives 10.4 + 0.5, cut to 10 frames. The
    // starting maxMove of 0.1 gives 0, raised to 1.
    return std::max(1, truncToInt(sequence(i).maxMove / 5 + 0.5));
}

QPoint Animation::position(int i, int j, int k) const
{
    const Sequence &seq = sequence(i);
    const Entry &e = seq.entries.at(std::size_t(j));
    // The steps seldom add up to the whole way (10 frames of 5 cover 50 of 52), so the last frame
    // takes the target itself.
    if (k >= frameCount(i))
        return QPoint(e.tx, e.ty);
    // The share of the way covered per frame is common to all entries, so shorter moves go slower
    // and all arrive together. maxMove starts at 0.1 and only grows, so this never divides by
    // zero.
    const double q = 5 / seq.maxMove;
    return QPoint(roundHalfEven(e.x1 + k * q * (e.tx - e.x1)), roundHalfEven(e.y1 + k * q * (e.ty - e.y1)));
}

RenderState Animation::drawField(Canvas &canvas, const Sequence &seq, double s) const
{
    // The symbols are drawn with the same copy as the field, while mState stays as it was for the
    // next picture.
    RenderState state = mState;
    pitchlore::drawField(canvas, state, mParts, seq.fieldNumber, seq.fieldDrawing, s);
    return state;
}

void Animation::drawEntry(Canvas &canvas, RenderState &state, const Entry &e, QPoint at, int arrow, double s) const
{
    // Builds a temporary row so that a moving symbol goes through the same drawElement as a stored
    // one; zoom returns to y2, where prepare() read it.
    PartRow r;
    r.Drawingnr = 0;
    r.Graphicnr = e.graphicnr;
    r.Type = e.type;
    r.x1 = std::int16_t(at.x());
    r.y1 = std::int16_t(at.y());
    r.y2 = std::int16_t(e.zoom);
    r.rotation = e.rotation;
    r.arrow = arrow;
    r.color = e.color;
    r.color2 = e.color2;
    r.tekst = e.label;
    r.transparent = e.transparent;
    canvas.setPenWidth(pictureWidth(s));
    drawElement(canvas, state, r, false, s);
}

void Animation::drawMovingFrame(Canvas &canvas, int i, int k, double s) const
{
    const Sequence &seq = sequence(i);
    RenderState state = drawField(canvas, seq, s);
    for (std::size_t j = 0; j < seq.entries.size(); ++j) {
        const Entry &e = seq.entries[j];
        if (e.kind != None)
            drawEntry(canvas, state, e, position(i, int(j), k), 0, s);
    }
}

void Animation::drawStill(Canvas &canvas, int i, double s, bool withLines) const
{
    const Sequence &seq = sequence(i);
    RenderState state = drawField(canvas, seq, s);
    for (const Entry &e : seq.entries) {
        if (e.kind != None)
            drawEntry(canvas, state, e, QPoint(e.x1, e.y1), e.arrow, s);
    }
    if (!withLines || seq.drawing == 0)
        return;
    // These rows come straight from the parts table, as the entries hold only players and balls.
    std::vector<const PartRow *> rows;
    const auto [first, last] = mParts.drawingRange(seq.drawing);
    for (qsizetype r = first; r < last; ++r) {
        const PartRow &e = mParts.at(r);
        if (isLineType(e.Type) || e.Type == QLatin1String("Text"))
            rows.push_back(&e);
    }
    drawRecords(canvas, state, mParts, seq.drawing, rows, s, pictureWidth(s));
}

} // namespace pitchlore
