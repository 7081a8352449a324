/*
 * Compiles a line-based text language into the records of a play. Header lines fill the play's
 * info; statements inside a sequence update the current things or collect lines and notes. When a
 * sequence closes, all moves are planned first, then the drawing is written from the starting
 * positions, and last the things are moved to where they ended, so the next sequence carries on
 * from there. The first error is kept with its line number and ends the compile. Folders are
 * compiled file by file, and finished plays are turned into backup or exchange bytes through
 * temporary tables.
 */
#include "editor/samplesource.h"

#include "editor/tool.h"
#include "render/colour.h"
#include "render/sketchsize.h"
#include "richtext/richtextmodel.h"
#include "richtext/rtfwriter.h"
#include "richtext/textops.h"
#include "store/elementtypes.h"
#include "store/linefile.h"
#include "store/newplay.h"
#include "store/playfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineF>
#include <QPoint>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pitchlore {
namespace {

// A symbol's record holds the top-left corner of its 21-unit cell; the
// source speaks of centres, which lie 11 units right of and below it.
constexpr int CellHalf = 11;
// A ball at a player's feet lies this far from his centre: just off the
// edge of the symbol, so the number stays readable.
constexpr int BallOffset = 13;
// Lines start at the edge of the symbol or ball they leave, not under it.
constexpr int PlayerEdge = 11;
constexpr int BallEdge = 5;
// A ball this close to a player counts as his when he passes or dribbles.
constexpr int FeetReach = 20;
constexpr int MaxSequences = 75; // what the animation can show

const QString kOffence = QStringLiteral("Circle");
const QString kDefence = QStringLiteral("Triangle");
const QString kBall = QStringLiteral("Ball");

enum class Kind { Offence, Defence, Ball, Equipment };

// Something placed in the sketch, carried from one sequence to the next. "remove" finds things by
// name, so equipment, which has none, stays to the end of the play.
struct Thing
{
    QString name; // "o7", "d4", "b1"; equipment has none
    Kind kind = Kind::Equipment;
    QString type;
    int graphicnr = 0;
    QPoint centre;
    int color = 0;
    int rotation = 0;
    QString label;
    // Given once and written to tagnr in each drawing, so a thing keeps the same number through
    // all its sequences.
    int tag = 0;
    QString holder; // balls: the player who has it, empty when loose
};

// A parsed line, held back until its sequence closes, because a pass aims at where the receiver
// ends up and that is not known before.
struct LineStatement
{
    // Put back into mLineNo while the line is planned and written, so that a late error still
    // names the statement it comes from.
    int lineNo = 0;
    QString verb; // run, pass, dribble, screen, shot
    QString subject;
    QStringList targets;
    bool curved = false;
    bool noHead = false;
    // The line is drawn, but neither the player nor the ball moves along it.
    bool stay = false;
    int bend = 0; // sideways offset of an added middle point, right of the way when positive
    int thickness = 1;
    int color = 0;
};

struct Note
{
    QPoint topLeft;
    QString text;
};

// The planned course of one line statement, kept at the same index as the statement in mLines. The
// pointer leads into that list, so mLines must not change until writeLines is done.
struct Drawn
{
    QString code; // the stored code of the tool drawing the line
    QList<QPoint> points;
    const LineStatement *statement = nullptr;
};

// The source's verbs for the line tools.
std::optional<Tool> toolOfVerb(const QString &verb)
{
    static const QHash<QString, Tool> tools = {
        {QStringLiteral("run"), Tool::Run},       {QStringLiteral("pass"), Tool::Pass},
        {QStringLiteral("dribble"), Tool::Dribble}, {QStringLiteral("screen"), Tool::Screen},
        {QStringLiteral("shot"), Tool::Shot},
    };
    if (const auto it = tools.constFind(verb); it != tools.constEnd())
        return *it;
    return std::nullopt;
}

QString codeOfVerb(const QString &verb)
{
    // Callers pass verbs that isLineVerb has accepted, so the fallback is never taken; it only
    // spares them an optional.
    return toolCode(toolOfVerb(verb).value_or(Tool::Shot));
}

bool isLineVerb(const QString &word)
{
    return toolOfVerb(word).has_value();
}

std::optional<int> colourByName(const QString &word)
{
    // Colours of the parts table are 0x00BBGGRR.
    static const QHash<QString, int> named = {
        {QStringLiteral("white"), 0xFFFFFF}, {QStringLiteral("black"), 0x000000},
        {QStringLiteral("red"), 0x0000FF},   {QStringLiteral("blue"), 0xFF0000},
        {QStringLiteral("yellow"), 0x00FFFF}, {QStringLiteral("orange"), 0x0080FF},
        {QStringLiteral("green"), 0x00A000}, {QStringLiteral("grey"), 0xC0C0C0},
    };
    if (named.contains(word))
        return named.value(word);
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    const auto m = hex.match(word);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern admits exactly six hex digits, so this conversion can neither fail nor overflow.
    const uint rgb = m.captured(1).toUInt(nullptr, 16);
    return fromQRgb(QRgb(rgb));
}

// The point that lies distance units from the first point in the direction of the second, each
// coordinate rounded. From (0, 0) towards (30, 40) by 10 gives (6, 8). The second point gives just
// the direction, so the result may lie beyond it.
QPoint towards(QPoint from, QPoint to, int distance)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double len = std::hypot(dx, dy);
    // Equal points have no direction, and dividing by their distance would fail.
    if (len == 0)
        return from;
    return from + QPoint(int(std::lround(dx * distance / len)), int(std::lround(dy * distance / len)));
}

// Sequence texts: one paragraph per source line; "- " starts a bulleted
// paragraph and "**" switches bold on and off.
QString richTextOf(const QStringList &lines)
{
    RunFormat base; // Arial 10, the editor's default font
    RichText text;
    text.defaultFormat = base;
    for (const QString &source : lines) {
        RichParagraph p;
        p.markFormat = base;
        QString body = source;
        if (body.startsWith(QLatin1String("- "))) {
            p.bullet = true;
            body = body.mid(2);
        }
        // "Pass **now** and run" splits into "Pass ", "now" and " and run"; the pieces with odd
        // index stood between markers and become bold. Each line is split anew, so bold does not
        // carry over into the next paragraph.
        const QStringList pieces = body.split(QStringLiteral("**"));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // An empty piece, as before a leading "**", yields no run but still counts in i, which
            // keeps odd and even right for the pieces after it.
            if (pieces[i].isEmpty())
                continue;
            RichRun run;
            run.text = pieces[i];
            run.format = base;
            run.format.bold = i % 2 == 1;
            p.runs.append(run);
        }
        text.paragraphs.append(p);
    }
    // Stored the way the keyed reader gives texts back (without the final
    // paragraph mark), so a restored and backed-up play reads the same.
    return remove_enter(writeRtf(text));
}

// Builds fresh tables that hold this one play, because the file writers take tables rather than a
// SamplePlay.
Tables tablesOf(const SamplePlay &play)
{
    Tables t;
    t.PlayDataSet.insert(play.info);
    for (const SequenceRow &s : play.sequences)
        t.SequenceDataSet.insert(s);
    for (const PartRow &p : play.parts)
        t.PartsDataSet.insert(p);
    return t;
}

// The state of one compilation. Nothing resets the members, so an object serves for a single call
// of run.
class Compiler
{
public:
    explicit Compiler(QString fileName) : mFile(std::move(fileName)) {}

    std::optional<SamplePlay> run(const QString &source);
    const QString &error() const { return mError; }

private:
    // Returns false so that callers can write "return fail(...)". The first message wins, which
    // keeps the innermost cause when callers further up fail as well.
    bool fail(const QString &message)
    {
        if (mError.isEmpty())
            mError = QStringLiteral("%1:%2: %3").arg(mFile).arg(mLineNo).arg(message);
        return false;
    }

    bool headerLine(const QString &keyword, const QString &value);
    bool statement(const QStringList &words, const QString &trimmed);
    bool placePlayer(const QStringList &words);
    bool placeBall(const QStringList &words);
    bool placeEquipment(const QStringList &words);
    bool lineStatement(const QStringList &words);
    bool finish();

    // Closing a sequence: where everything goes, then the records.
    struct Step
    {
        QHash<QString, QPoint> next;        // players' centres in the next sequence
        QHash<QString, QPoint> nextBall;    // balls' centres in the next sequence
        QHash<QString, QString> nextHolder; // balls' holders in the next sequence
        // Has one entry per statement in mLines from the start, as the two planning passes each
        // fill in different entries.
        QList<Drawn> drawn;                 // per line statement
    };
    bool closeSequence();
    static bool isPlayerLine(const LineStatement &s);
    bool planPlayerLines(Step &step);
    bool planBallLines(Step &step);
    bool checkNoBallLeftBehind(const Step &step);
    void writeDrawing();
    bool writeLines(QList<Drawn> &drawn);
    bool addBend(Drawn &d);
    void appendSequence();
    void advance(const Step &step);

    bool colour(const QString &word, int &value);
    std::optional<QPoint> point(const QString &x, const QString &y);
    std::optional<QPoint> pointToken(const QString &token);
    bool inSketch(QPoint centre, int margin);
    Thing *find(const QString &name);
    Thing *ballOf(const QString &player);
    std::optional<QPoint> targetPoint(const QString &token, const QHash<QString, QPoint> &next, bool useNext);
    void addSymbol(const Thing &thing);
    void addPart(PartRow row);

    QString mFile;
    QString mError;
    int mLineNo = 0;

    SamplePlay mPlay;
    QStringList mIntro;
    // -1 means that no field was given yet. The value is read when a sequence closes, so a "field"
    // line inside a sequence applies to that one and those after it.
    int mField = -1;
    bool mInSequence = false;
    bool mAnimationOnly = false;
    bool mInText = false;
    bool mHaveText = false;
    QStringList mText;
    int mSequenceLine = 0;

    QList<Thing> mThings;
    QList<LineStatement> mLines;
    QList<Note> mNotes;
    // Counts on through the whole play, so the tag of a removed thing is not handed out again.
    int mNextTag = 0;
    // Starts again at 0 for each drawing, unlike the tags.
    int mPartnr = 0;
    int mMaxPlayers = 0;
    int mMaxBalls = 0;
};

bool Compiler::colour(const QString &word, int &value)
{
    const auto c = colourByName(word);
    if (!c)
        return fail(QStringLiteral("unknown colour '%1'").arg(word));
    value = *c;
    return true;
}

std::optional<QPoint> Compiler::point(const QString &x, const QString &y)
{
    bool okX = false, okY = false;
    const int vx = x.toInt(&okX);
    const int vy = y.toInt(&okY);
    if (!okX || !okY) {
        fail(QStringLiteral("'%1 %2' is not a position (two whole numbers)").arg(x, y));
        return std::nullopt;
    }
    return QPoint(vx, vy);
}

// Reads a point such as 120,80. The line was split at blanks before, so the two numbers have to be
// written without one between them.
std::optional<QPoint> Compiler::pointToken(const QString &token)
{
    const QStringList xy = token.split(QLatin1Char(','));
    if (xy.size() != 2) {
        fail(QStringLiteral("'%1' is neither a point X,Y nor a player").arg(token));
        return std::nullopt;
    }
    const auto p = point(xy[0], xy[1]);
    // inSketch has recorded the error by now, so an empty result is all that is left to return.
    if (p && !inSketch(*p, 0))
        return std::nullopt;
    return p;
}

bool Compiler::inSketch(QPoint centre, int margin)
{
    // With a margin of CellHalf the whole symbol must fit, so x runs from 11 to kSketchWidth - 11.
    // With margin 0 the edges of the sketch still count as inside.
    if (centre.x() - margin < 0 || centre.y() - margin < 0 || centre.x() + margin > kSketchWidth
        || centre.y() + margin > kSketchHeight)
        return fail(QStringLiteral("(%1, %2) lies outside the sketch (%3 by %4)")
                        .arg(centre.x())
                        .arg(centre.y())
                        .arg(kSketchWidth)
                        .arg(kSketchHeight));
    return true;
}

// The result points into mThings and is good only until something is added to that list or removed
// from it.
Thing *Compiler::find(const QString &name)
{
    for (Thing &t : mThings) {
        if (!t.name.isEmpty() && t.name == name)
            return &t;
    }
    return nullptr;
}

// The ball a player can pass or dribble: one that names him as its holder, otherwise the nearest
// within reach, or null when there is none.
Thing *Compiler::ballOf(const QString &player)
{
    const Thing *p = find(player);
    if (!p)
        return nullptr;
    Thing *nearest = nullptr;
    // The half unit makes the strict comparison below accept a ball at a distance of exactly 20.
    double best = FeetReach + 0.5;
    for (Thing &t : mThings) {
        if (t.kind != Kind::Ball)
            continue;
        // A held ball wins even when a nearer one was met earlier in the list.
        if (t.holder == player)
            return &t;
        const double d = std::hypot(t.centre.x() - p->centre.x(), t.centre.y() - p->centre.y());
        if (d < best) {
            best = d;
            nearest = &t;
        }
    }
    return nearest;
}

bool Compiler::headerLine(const QString &keyword, const QString &value)
{
    PlayRow &info = mPlay.info;
    // Both helpers write the field just when the value is accepted and otherwise pass on the false
    // from fail. They let the keywords below be a plain list of fields and limits.
    const auto number = [&](int &field, int low, int high) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < low || v > high)
            return fail(QStringLiteral("%1 takes a whole number from %2 to %3").arg(keyword).arg(low).arg(high));
        field = v;
        return true;
    };
    const auto text = [&](QString &field, int width) {
        if (value.size() > width)
            return fail(QStringLiteral("%1 holds at most %2 characters").arg(keyword).arg(width));
        field = value;
        return true;
    };
    if (keyword == QLatin1String("type"))
        return text(info.Playtype, 25);
    if (keyword == QLatin1String("category"))
        return text(info.Category, 25);
    if (keyword == QLatin1String("name"))
        return text(info.Drillname, 50);
    if (keyword == QLatin1String("intro")) {
        // Each intro line adds one line of text; finish joins them with line breaks.
        mIntro.append(value);
        return true;
    }
    if (keyword == QLatin1String("quality"))
        return number(info.Quality, 1, 5);
    if (keyword == QLatin1String("age"))
        return number(info.Agegroup, 4, 99);
    if (keyword == QLatin1String("time"))
        return text(info.Drilltime, 20);
    if (keyword == QLatin1String("author"))
        return text(info.Createdby, 20);
    if (keyword == QLatin1String("subcat")) {
        // Fills the first of the three fields that is still empty, so the order in the source is
        // kept. A fourth value finds none and fails.
        for (QString *field : {&info.Subcat1, &info.Subcat2, &info.Subcat3}) {
            if (field->isEmpty())
                return text(*field, 25);
        }
        return fail(QStringLiteral("at most three subcat lines"));
    }
    return fail(QStringLiteral("unknown keyword '%1'").arg(keyword));
}

// Goes through the source once, line by line. A line belongs to an open text, to the header before
// the first "sequence", or to the current sequence, and "field" is accepted in both of the latter
// two.
std::optional<SamplePlay> Compiler::run(const QString &source)
{
    mPlay.sourceFile = mFile;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        mLineNo = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Comes before the tests for blank lines and "#", so that inside a text both are kept as
        // content.
        if (mInText) {
            if (trimmed == QLatin1String("end")) {
                mInText = false;
                // Drops blank lines at the end of the text. A text made of nothing else becomes
                // empty and is refused below.
                while (!mText.isEmpty() && mText.last().isEmpty())
                    mText.removeLast();
                // The comma runs fail for its message and then yields the empty optional that run
                // has to return.
                if (mText.isEmpty())
                    return fail(QStringLiteral("the text is empty")), std::nullopt;
            } else {
                mText.append(trimmed);
            }
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = trimmed.split(blanks);
        const QString &keyword = words[0];
        const QString rest = trimmed.mid(keyword.size()).trimmed();

        if (keyword == QLatin1String("field")) {
            bool ok = false;
            mField = rest.toInt(&ok);
            if (!ok || mField < 0 || mField > 13)
                return fail(QStringLiteral("field takes a field template from 0 to 13")), std::nullopt;
        } else if (keyword == QLatin1String("sequence")) {
            // Must come before the assignments below: closeSequence still needs the animation
            // flag, the text and the line number of the sequence that ends here.
            if (mInSequence && !closeSequence())
                return std::nullopt;
            if (words.size() > 2 || (words.size() == 2 && words[1] != QLatin1String("animation")))
                return fail(QStringLiteral("'sequence' takes only the word 'animation'")), std::nullopt;
            mInSequence = true;
            mAnimationOnly = words.size() == 2;
            mHaveText = false;
            mText.clear();
            mSequenceLine = mLineNo;
        } else if (!mInSequence) {
            if (!headerLine(keyword, rest))
                return std::nullopt;
        } else if (!statement(words, trimmed)) {
            return std::nullopt;
        }
    }
    mLineNo = int(lines.size());
    if (mInText)
        return fail(QStringLiteral("the text has no 'end' line")), std::nullopt;
    // The last sequence has no further "sequence" line to close it.
    if (mInSequence && !closeSequence())
        return std::nullopt;
    if (!finish())
        return std::nullopt;
    return mPlay;
}

// Hands a line inside a sequence to the function for its first word. Words that match nothing here
// end in placeEquipment, which reports the unknown ones.
bool Compiler::statement(const QStringList &words, const QString &trimmed)
{
    const QString &keyword = words[0];
    // An o, d or b followed by digits, such as o7, d4 or b1, names a player or ball and so cannot
    // clash with a keyword.
    static const QRegularExpression named(QStringLiteral("^[odb]\\d+$"));
    if (keyword == QLatin1String("text")) {
        if (words.size() != 1)
            return fail(QStringLiteral("'text' stands alone on its line; the text follows up to 'end'"));
        if (mHaveText)
            return fail(QStringLiteral("a sequence has one text"));
        mHaveText = true;
        // From the next line on, run collects text itself and does not come back here until it has
        // seen "end".
        mInText = true;
        mText.clear();
        return true;
    }
    if (named.match(keyword).hasMatch())
        return keyword.startsWith(QLatin1Char('b')) ? placeBall(words) : placePlayer(words);
    if (isLineVerb(keyword))
        return lineStatement(words);
    if (keyword == QLatin1String("note")) {
        if (words.size() < 4)
            return fail(QStringLiteral("note X Y TEXT"));
        const auto at = point(words[1], words[2]);
        if (!at || !inSketch(*at, 0))
            return false;
        // Skips the keyword and both numbers and takes the rest from the unsplit line, so that
        // several blanks in a row inside the note survive.
        static const QRegularExpression rest(QStringLiteral("^\\S+\\s+\\S+\\s+\\S+\\s+(.*)$"));
        const QString text = rest.match(trimmed).captured(1);
        if (text.size() > 255)
            return fail(QStringLiteral("a note holds at most 255 characters"));
        mNotes.append({*at, text});
        return true;
    }
    // Symbols are written when the sequence closes, so a removed thing is already gone from the
    // drawing of the sequence that holds this line.
    if (keyword == QLatin1String("remove")) {
        if (words.size() != 2 || !find(words[1]))
            return fail(QStringLiteral("remove NAME: no such player or ball"));
        const QString name = words[1];
        mThings.removeIf([&](const Thing &t) { return t.name == name; });
        // A ball whose holder is removed stays where it lies and becomes loose.
        for (Thing &t : mThings) {
            if (t.holder == name)
                t.holder.clear();
        }
        return true;
    }
    return placeEquipment(words);
}

// The first mention creates the player, later ones move him. Options left out later keep their
// earlier values, so a colour or label has to be given just once.
bool Compiler::placePlayer(const QStringList &words)
{
    const QString &name = words[0];
    // Digits too long for an int make toInt return 0, which the range test refuses as well.
    const int number = name.mid(1).toInt();
    if (number < 1 || number > 30)
        return fail(QStringLiteral("player numbers run from 1 to 30"));
    if (words.size() < 3)
        return fail(QStringLiteral("%1 X Y [keeper] [label L] [color C]").arg(name));
    const auto at = point(words[1], words[2]);
    if (!at || !inSketch(*at, CellHalf))
        return false;
    Thing *thing = find(name);
    if (!thing) {
        Thing t;
        t.name = name;
        t.kind = name.startsWith(QLatin1Char('o')) ? Kind::Offence : Kind::Defence;
        t.type = t.kind == Kind::Offence ? kOffence : kDefence;
        t.graphicnr = number;
        t.centre = *at;
        t.tag = ++mNextTag;
        mThings.append(t);
        // Taken from the list after the append, because t is a separate copy and appending may
        // move the elements.
        thing = &mThings.last();
    } else {
        // A ball at his feet goes with him.
        const QPoint shift = *at - thing->centre;
        // The ball keeps its place relative to him: when he goes from (100, 100) to (130, 90), a
        // ball at (109, 109) goes to (139, 99). Loose balls nearby stay.
        for (Thing &b : mThings) {
            if (b.kind == Kind::Ball && b.holder == name)
                b.centre += shift;
        }
        thing->centre = *at;
    }
    // Options apply from left to right, so a colour after "keeper" replaces the yellow. A "label"
    // or "color" with no word behind it ends up as an unknown option.
    for (qsizetype i = 3; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w == QLatin1String("keeper")) {
            thing->color = 0x00FFFF; // a yellow shirt
        } else if (w == QLatin1String("label") && i + 1 < words.size()) {
            thing->label = words[++i];
            if (thing->label.size() > 3)
                return fail(QStringLiteral("a label holds at most three characters"));
        } else if (w == QLatin1String("color") && i + 1 < words.size()) {
            if (!colour(words[++i], thing->color))
                return false;
        } else {
            return fail(QStringLiteral("unknown player option '%1'").arg(w));
        }
    }
    return true;
}

// Takes two forms, a position or a player with an optional side, and the second word decides
// which. The same statement creates a ball or moves an existing one.
bool Compiler::placeBall(const QStringList &words)
{
    const QString &name = words[0];
    QPoint centre;
    QString holder;
    if (words.size() >= 2 && QRegularExpression(QStringLiteral("^[od]\\d+$")).match(words[1]).hasMatch()) {
        // Looked up at once, so the player has to be placed before the ball that refers to him.
        const Thing *player = find(words[1]);
        if (!player)
            return fail(QStringLiteral("no player %1 for the ball").arg(words[1]));
        if (words.size() > 3)
            return fail(QStringLiteral("%1 PLAYER [side]").arg(name));
        static const QHash<QString, QPoint> sides = {
            {QStringLiteral("n"), {0, -1}}, {QStringLiteral("ne"), {1, -1}}, {QStringLiteral("e"), {1, 0}},
            {QStringLiteral("se"), {1, 1}}, {QStringLiteral("s"), {0, 1}},   {QStringLiteral("sw"), {-1, 1}},
            {QStringLiteral("w"), {-1, 0}}, {QStringLiteral("nw"), {-1, -1}},
        };
        const QString side = words.size() == 3 ? words[2] : QStringLiteral("se");
        if (!sides.contains(side))
            return fail(QStringLiteral("a side is one of n ne e se s sw w nw"));
        // towards uses just the direction, so diagonal sides lie as far out as straight ones: "e"
        // shifts the ball by (13, 0) and "se" by (9, 9).
        centre = towards(player->centre, player->centre + sides.value(side) * 100, BallOffset);
        holder = words[1];
    } else {
        if (words.size() != 3)
            return fail(QStringLiteral("%1 X Y, or %1 PLAYER [side]").arg(name));
        const auto at = point(words[1], words[2]);
        if (!at)
            return false;
        centre = *at;
    }
    if (!inSketch(centre, CellHalf))
        return false;
    Thing *thing = find(name);
    if (!thing) {
        Thing t;
        t.name = name;
        t.kind = Kind::Ball;
        t.type = kBall;
        t.graphicnr = 1;
        t.tag = ++mNextTag;
        mThings.append(t);
        thing = &mThings.last();
    }
    thing->centre = centre;
    // Empty in the form with a position, so placing a ball that way also takes it from the player
    // who had it.
    thing->holder = holder;
    return true;
}

// Each statement adds a new thing without a name, so later lines can neither move nor remove it.
bool Compiler::placeEquipment(const QStringList &words)
{
    const QString &keyword = words[0];
    Thing t;
    if (keyword == QLatin1String("cone")) {
        t.type = QStringLiteral("Pylon");
        t.graphicnr = 2;
        t.color = 0x0080FF; // orange
    } else if (keyword == QLatin1String("goal")) {
        t.type = QStringLiteral("Goal");
        t.graphicnr = 1;
        t.color = 0xFFFFFF;
    } else if (keyword == QLatin1String("rack")) {
        t.type = QStringLiteral("Rack");
        t.graphicnr = 3;
    } else if (keyword == QLatin1String("coach")) {
        t.type = QStringLiteral("Coach");
        t.graphicnr = 1;
    } else if (keyword == QLatin1String("mark")) {
        t.type = QStringLiteral("Cross");
        t.graphicnr = 10;
    } else {
        return fail(QStringLiteral("unknown statement '%1'").arg(keyword));
    }
    if (words.size() < 3)
        return fail(QStringLiteral("%1 X Y").arg(keyword));
    const auto at = point(words[1], words[2]);
    if (!at || !inSketch(*at, CellHalf))
        return false;
    t.centre = *at;
    for (qsizetype i = 3; i < words.size(); ++i) {
        const QString &w = words[i];
        if (t.type == QLatin1String("Pylon") && (w == QLatin1String("large") || w == QLatin1String("small"))) {
            // A cone starts at 2 above; "large" and "small" pick the numbers on either side of it.
            t.graphicnr = w == QLatin1String("large") ? 1 : 3;
        } else if (t.type == QLatin1String("Goal") && w == QLatin1String("rot") && i + 1 < words.size()) {
            bool ok = false;
            t.rotation = words[++i].toInt(&ok);
            if (!ok || t.rotation < 0 || t.rotation >= 360)
                return fail(QStringLiteral("rot takes degrees from 0 to 359"));
        } else if (w == QLatin1String("color") && i + 1 < words.size()) {
            if (!colour(words[++i], t.color))
                return false;
        } else {
            return fail(QStringLiteral("unknown %1 option '%2'").arg(keyword, w));
        }
    }
    // Taken after the options are read, so a refused statement uses up no tag.
    t.tag = ++mNextTag;
    mThings.append(t);
    return true;
}

// Parses and stores the line. Names and points are looked up when the sequence closes, so a line
// may come before the placement of the player it mentions.
bool Compiler::lineStatement(const QStringList &words)
{
    LineStatement s;
    s.lineNo = mLineNo;
    s.verb = words[0];
    if (words.size() < 3)
        return fail(QStringLiteral("%1 FROM TO [TO ...] [curved] [nohead] [stay]").arg(s.verb));
    s.subject = words[1];
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w == QLatin1String("curved")) {
            s.curved = true;
        } else if (w == QLatin1String("nohead")) {
            s.noHead = true;
        } else if (w == QLatin1String("stay")) {
            s.stay = true;
        } else if (w == QLatin1String("bend") && i + 1 < words.size()) {
            bool ok = false;
            s.bend = words[++i].toInt(&ok);
            // 0 is refused because it stands for "no bend" in LineStatement.
            if (!ok || s.bend == 0 || std::abs(s.bend) > 100)
                return fail(QStringLiteral("bend takes -100 to 100 units, not 0"));
            s.curved = true;
        } else if (w == QLatin1String("thick") && i + 1 < words.size()) {
            bool ok = false;
            s.thickness = words[++i].toInt(&ok);
            if (!ok || s.thickness < 1 || s.thickness > 5)
                return fail(QStringLiteral("thick takes 1 to 5"));
        } else if (w == QLatin1String("color") && i + 1 < words.size()) {
            if (!colour(words[++i], s.color))
                return false;
        } else {
            // Whatever is no option counts as a target. A misspelt option therefore shows up at
            // the close of the sequence, as a token that is neither a point nor a player.
            s.targets.append(w);
        }
    }
    if (s.targets.isEmpty())
        return fail(QStringLiteral("%1 needs a point X,Y or a player to go to").arg(s.verb));
    // A curve through two points is drawn straight.
    if (s.curved && s.bend == 0 && s.targets.size() < 2)
        return fail(QStringLiteral("a curved line needs a point on the way, or bend N"));
    mLines.append(s);
    return true;
}

// Resolves a name before trying a point. With useNext a player who moves in this sequence counts
// at his end position, and one who does not move at his present centre.
std::optional<QPoint> Compiler::targetPoint(const QString &token, const QHash<QString, QPoint> &next, bool useNext)
{
    if (const Thing *t = find(token)) {
        if (useNext && next.contains(token))
            return next.value(token);
        return t->centre;
    }
    return pointToken(token);
}

void Compiler::addPart(PartRow row)
{
    // The sequence is appended after its parts, so the number of stored sequences plus one is the
    // drawing being built: with two stored, the parts get number 3. appendSequence arrives at the
    // same number.
    row.Drawingnr = int(mPlay.sequences.size()) + 1;
    row.Partnr = ++mPartnr;
    row.level = LevelOfType(row.Type);
    mPlay.parts.append(row);
}

void Compiler::addSymbol(const Thing &thing)
{
    PartRow r;
    r.Graphicnr = thing.graphicnr;
    r.Type = thing.type;
    // Turns the centre into the stored corner: (100, 80) becomes (89, 69).
    r.x1 = std::int16_t(thing.centre.x() - CellHalf);
    r.y1 = std::int16_t(thing.centre.y() - CellHalf);
    r.y2 = 100; // zoom percent, as the palettes place symbols
    r.rotation = thing.rotation;
    r.color = thing.color;
    r.color2 = -1;
    r.tekst = thing.label;
    r.tagnr = thing.tag;
    addPart(r);
}

// Draws the lines of the sequence, writes its drawing and moves everything
// to where the lines end, ready for the next sequence.
bool Compiler::closeSequence()
{
    // The steps below set mLineNo to the line an error would belong to, so the line that run has
    // reached is put back at the end.
    const int keepLine = mLineNo;
    mLineNo = mSequenceLine;
    if (!mHaveText)
        return fail(QStringLiteral("every sequence needs a text (text ... end)"));
    if (mField < 0)
        return fail(QStringLiteral("no field: give 'field N' before the first sequence"));
    if (mPlay.sequences.size() == MaxSequences)
        return fail(QStringLiteral("more than %1 sequences").arg(MaxSequences));

    Step step;
    // Sized up front because the planning passes assign by index.
    step.drawn.resize(mLines.size());
    // Players first: the passes of this step go to where the receivers will be.
    if (!planPlayerLines(step) || !planBallLines(step) || !checkNoBallLeftBehind(step))
        return false;
    // Nothing has moved yet, so the symbols are written where the sequence starts. This also
    // restarts the part numbers, which is why the lines have to follow it.
    writeDrawing();
    if (!writeLines(step.drawn))
        return false;
    // Not before all parts are written, because addPart derives the drawing number from the number
    // of sequences.
    appendSequence();
    advance(step);
    mLineNo = keepLine;
    return true;
}

// Runs, dribbles and screens take the player along; passes and shots move just the ball.
bool Compiler::isPlayerLine(const LineStatement &s)
{
    return s.verb != QLatin1String("pass") && s.verb != QLatin1String("shot");
}

// Plans runs, dribbles and screens from the positions at the start of the sequence. Results go
// into step and mThings stays as it is, so the order of the statements does not change where a
// line starts.
bool Compiler::planPlayerLines(Step &step)
{
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        const LineStatement &s = mLines[i];
        mLineNo = s.lineNo;
        if (!isPlayerLine(s))
            continue;
        const Thing *player = find(s.subject);
        if (!player || player->kind == Kind::Ball || player->kind == Kind::Equipment)
            return fail(QStringLiteral("%1 needs a player to start from, not '%2'").arg(s.verb, s.subject));
        QList<QPoint> points{player->centre};
        for (const QString &target : s.targets) {
            // Another player as target means where he stands now. Using step.next here would make
            // the result depend on which line comes first, since it is still being filled.
            const auto p = targetPoint(target, step.next, false);
            if (!p)
                return false;
            points.append(*p);
        }
        const QPoint end = points.last();
        // The end needs room for the whole symbol; points on the way just have to lie inside the
        // sketch.
        if (!inSketch(end, CellHalf))
            return false;
        if (!s.stay) {
            // Lines marked "stay" do not count as moves, so a player may have several of them
            // beside his one real move.
            if (step.next.contains(s.subject))
                return fail(QStringLiteral("%1 moves twice in one sequence").arg(s.subject));
            step.next.insert(s.subject, end);
        }
        if (s.verb == QLatin1String("dribble")) {
            const Thing *ball = ballOf(s.subject);
            if (!ball)
                return fail(QStringLiteral("%1 has no ball to dribble").arg(s.subject));
            if (!s.stay) {
                // The ball ends in front of him, on the line of his last step.
                const QPoint from = points[points.size() - 2];
                // The mirrored point gives a direction beyond the end. A dribble from (100, 100)
                // to (150, 100) aims at (200, 100) and leaves the ball at (163, 100).
                step.nextBall.insert(ball->name, towards(end, end + (end - from), BallOffset));
                step.nextHolder.insert(ball->name, s.subject);
            }
        }
        // The first leg must measure at least 17 units, so that about 6 are left to see once the
        // 11 under the symbol are cut off.
        if (QLineF(points[0], points[1]).length() < PlayerEdge + 6)
            return fail(QStringLiteral("the %1 of %2 is too short to draw; place him instead").arg(s.verb, s.subject));
        points[0] = towards(points[0], points[1], PlayerEdge);
        step.drawn[i] = {codeOfVerb(s.verb), points, &s};
    }
    return true;
}

// Plans passes and shots. It relies on planPlayerLines having finished, because receivers are
// looked up in step.next.
bool Compiler::planBallLines(Step &step)
{
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        const LineStatement &s = mLines[i];
        mLineNo = s.lineNo;
        if (isPlayerLine(s))
            continue;
        // The source may name the ball itself or the player who has it.
        const Thing *subject = find(s.subject);
        const Thing *ball = nullptr;
        if (subject && subject->kind == Kind::Ball)
            ball = subject;
        else if (subject && subject->kind != Kind::Equipment)
            ball = ballOf(s.subject);
        // A line drawn only (stay) may show what a player does with a ball
        // he has not got yet: it starts at him.
        const bool fromPlayer = !ball && s.stay && subject && subject->kind != Kind::Equipment;
        if (!ball && !fromPlayer)
            return fail(QStringLiteral("%1 needs a ball, or a player with a ball, not '%2'").arg(s.verb, s.subject));
        QList<QPoint> points{fromPlayer ? subject->centre : ball->centre};
        for (const QString &target : s.targets) {
            const auto p = targetPoint(target, step.next, true);
            if (!p)
                return false;
            points.append(*p);
        }
        QString holder;
        // Just the last target can receive the ball; players named before it are points on the
        // way.
        const Thing *receiver = find(s.targets.last());
        if (receiver && receiver->kind != Kind::Ball && receiver->kind != Kind::Equipment) {
            // Received on the side the ball comes from.
            const QPoint at = points.last();
            // The ball stops short of the receiver: passed from (100, 100) to a player who ends at
            // (200, 100), it lies at (187, 100).
            points.last() = towards(at, points[points.size() - 2], BallOffset);
            holder = receiver->name;
        }
        if (!inSketch(points.last(), CellHalf))
            return false;
        // Without "stay" fromPlayer is false, so the test above has made sure that ball is not
        // null here.
        if (!s.stay) {
            // A ball that is dribbled in this sequence is already entered, so it cannot be passed
            // in the same one.
            if (step.nextBall.contains(ball->name))
                return fail(QStringLiteral("%1 moves twice in one sequence").arg(ball->name));
            step.nextBall.insert(ball->name, points.last());
            step.nextHolder.insert(ball->name, holder);
        }
        // The ball at a player's feet may lie on his far side from the
        // target; the line then leaves from the player, not across him.
        bool behind = fromPlayer;
        if (!fromPlayer && subject && subject->kind != Kind::Ball) {
            const QLineF toBall(subject->centre, ball->centre);
            const QLineF toTarget(subject->centre, points[1]);
            // angleTo runs from 0 to 360 degrees, so the two limits mean more than 60 degrees to
            // either side. A ball at the very centre of the player has no direction and never
            // counts as behind.
            behind = toBall.length() > 0 && toBall.angleTo(toTarget) > 60 && toBall.angleTo(toTarget) < 300;
            if (behind)
                points[0] = subject->centre;
        }
        // Cuts 11 units when the line leaves a player and 5 when it leaves a ball. The length test
        // then asks for 6 more, that is 17 or 11 units.
        const int edge = behind ? PlayerEdge : BallEdge;
        if (QLineF(points[0], points[1]).length() < edge + 6)
            return fail(QStringLiteral("the %1 from %2 is too short to draw").arg(s.verb, s.subject));
        points[0] = towards(points[0], points[1], edge);
        step.drawn[i] = {codeOfVerb(s.verb), points, &s};
    }
    return true;
}

// A player who runs off leaves a ball at his feet behind: that is a mistake
// in the source rather than a play.
bool Compiler::checkNoBallLeftBehind(const Step &step)
{
    // Needs both plans complete, as a dribble or a pass may have moved the ball. Just balls with a
    // recorded holder count; a loose one that happens to lie near him does not.
    for (const Thing &t : mThings) {
        if (t.kind == Kind::Ball && !t.holder.isEmpty() && step.next.contains(t.holder)
            && !step.nextBall.contains(t.name)) {
            // No single statement is at fault, so the error names the "sequence" line.
            mLineNo = mSequenceLine;
            return fail(QStringLiteral("%1 moves away from ball %2: pass it, dribble it or place it")
                            .arg(t.holder, t.name));
        }
    }
    return true;
}

// The drawing's records up to its lines, in drawing order: field, texts,
// equipment, players, balls.
void Compiler::writeDrawing()
{
    mPartnr = 0;
    PartRow court;
    court.Type = QStringLiteral("Court");
    court.Graphicnr = mField;
    court.color2 = -1;
    addPart(court);
    for (const Note &n : mNotes) {
        PartRow r;
        r.Type = QStringLiteral("Text");
        r.x1 = std::int16_t(n.topLeft.x());
        r.y1 = std::int16_t(n.topLeft.y());
        r.tekst = n.text;
        r.fontname = QStringLiteral("Arial");
        // For a text row this is the font size, as in textFontDefaults.
        r.thickness = 8;
        r.color2 = -1;
        r.transparent = 1;
        r.extra3 = QStringLiteral("1");
        addPart(r);
    }
    int players = 0, balls = 0;
    // The outer loop fixes the order by kind, whatever the order in the source; within a kind the
    // things keep the order in which they were added.
    for (Kind kind : {Kind::Equipment, Kind::Offence, Kind::Defence, Kind::Ball}) {
        for (const Thing &t : mThings) {
            if (t.kind != kind)
                continue;
            addSymbol(t);
            players += kind == Kind::Offence || kind == Kind::Defence;
            balls += kind == Kind::Ball;
        }
    }
    // Keeps the largest number seen in one sequence, not a sum, since the same players appear
    // again in each drawing.
    mMaxPlayers = std::max(mMaxPlayers, players);
    mMaxBalls = std::max(mMaxBalls, balls);
}

// The line records: one chain per line, its last record carrying the end code.
bool Compiler::writeLines(QList<Drawn> &drawn)
{
    for (Drawn &d : drawn) {
        // Set for each entry by now: a statement is either a player line or not, so exactly one of
        // the planning passes has filled it in.
        const LineStatement &s = *d.statement;
        mLineNo = s.lineNo;
        // Comes after the start was cut back, so the middle is that of the line as it will be
        // seen.
        if (s.bend != 0 && !addBend(d))
            return false;
        // n points give n - 1 records. With three points the first record has the plain code and
        // the second the code with "p" in front, which marks the end of the chain.
        for (qsizetype k = 0; k + 1 < d.points.size(); ++k) {
            if (d.points[k] == d.points[k + 1])
                return fail(QStringLiteral("the %1 has two equal points in a row").arg(s.verb));
            PartRow r;
            const bool last = k + 2 == d.points.size();
            r.Type = last ? QStringLiteral("p") + d.code : d.code;
            r.x1 = std::int16_t(d.points[k].x());
            r.y1 = std::int16_t(d.points[k].y());
            r.x2 = std::int16_t(d.points[k + 1].x());
            r.y2 = std::int16_t(d.points[k + 1].y());
            r.thickness = s.thickness;
            // Not an angle here: non-zero marks a curve, and draw_prev_lines reads it that way to
            // join the records of a chain.
            r.rotation = s.curved ? 1 : 0;
            // 1 stands for a line without an arrow head.
            r.arrow = s.noHead ? 1 : 0;
            r.color = s.color;
            r.color2 = -1;
            addPart(r);
        }
    }
    return true;
}

// A curve needs a point between its ends: the middle of the chord, moved
// sideways by the bend.
bool Compiler::addBend(Drawn &d)
{
    if (d.points.size() != 2)
        return fail(QStringLiteral("bend is for a line with one target; give the points instead"));
    const QPoint a = d.points[0], b = d.points[1];
    const QLineF chord(a, b);
    // The unit vector at right angles to the chord. With y growing downwards it points to the
    // right of the way: from (0, 0) to (100, 0) it is (0, 1), and a bend of 20 puts the middle at
    // (50, 20). The planning passes refused lines that are too short, so the length is not zero.
    const QPointF normal(-(b.y() - a.y()) / chord.length(), (b.x() - a.x()) / chord.length());
    const QPoint mid = (chord.center() + normal * d.statement->bend).toPoint();
    if (!inSketch(mid, 0))
        return false;
    d.points.insert(1, mid);
    return true;
}

void Compiler::appendSequence()
{
    SequenceRow seq;
    seq.Sequence = int(mPlay.sequences.size()) + 1;
    // Each sequence has a drawing of its own, with the same number.
    seq.Drawingnr = seq.Sequence;
    seq.Animationonly = mAnimationOnly;
    seq.Text = richTextOf(mText);
    mPlay.sequences.append(seq);
}

// The next sequence starts where this one's lines end.
void Compiler::advance(const Step &step)
{
    // Things without an entry in step stay where they are and appear there again in the next
    // sequence.
    for (Thing &t : mThings) {
        if (step.next.contains(t.name))
            t.centre = step.next.value(t.name);
        if (step.nextBall.contains(t.name)) {
            t.centre = step.nextBall.value(t.name);
            // Empty after a pass or shot to a mere point, which leaves the ball loose.
            t.holder = step.nextHolder.value(t.name);
        }
    }
    // Cleared no earlier than here, because the planned lines point into this list. mThings is
    // kept, as it is the starting position of the next sequence.
    mLines.clear();
    mNotes.clear();
}

bool Compiler::finish()
{
    PlayRow &info = mPlay.info;
    // The checks below concern the play as a whole, so their errors name the first line.
    mLineNo = 1;
    if (info.Playtype.isEmpty() || info.Category.isEmpty() || info.Drillname.isEmpty())
        return fail(QStringLiteral("type, category and name are required"));
    if (!offeredPlayTypes().contains(info.Playtype))
        return fail(QStringLiteral("type '%1' is not one of %2").arg(info.Playtype, offeredPlayTypes().join(u", ")));
    // The names as the add-play dialog would store them.
    if (info.Category != normalizeCategory(info.Category) || hasForbiddenNameCharacter(info.Category))
        return fail(QStringLiteral("write the category as '%1', without quotes or bars").arg(normalizeCategory(info.Category)));
    if (info.Drillname != normalizeName(info.Drillname) || hasForbiddenNameCharacter(info.Drillname))
        return fail(QStringLiteral("write the name as '%1', without quotes or bars").arg(normalizeName(info.Drillname)));
    if (mPlay.sequences.isEmpty())
        return fail(QStringLiteral("the play has no sequence"));
    if (info.Playtype == QLatin1String("Formation")) {
        // "Add formation" copies every record of the play into the sketch:
        // one sequence of field, players and balls, nothing else.
        if (mPlay.sequences.size() != 1)
            return fail(QStringLiteral("a formation has exactly one sequence"));
        for (const PartRow &r : mPlay.parts) {
            if (r.Type != QLatin1String("Court") && !isPlayerSymbol(r.Type) && !isBall(r.Type))
                return fail(QStringLiteral("a formation holds only players and balls, not '%1'").arg(r.Type));
        }
    }
    info.Intro = mIntro.join(QStringLiteral("\r\n"));
    info.Nrplayers = mMaxPlayers;
    info.Nrballs = mMaxBalls;
    if (info.Createdby.isEmpty())
        info.Createdby = QStringLiteral("Pitchlore");

    bool lossless = true;
    // Writes the exchange file in memory just to learn whether each character survives; the bytes
    // themselves are dropped.
    exchangeFileBytes(tablesOf(mPlay), info.key(), &lossless);
    if (!lossless)
        return fail(QStringLiteral("a text holds characters that Windows-1252 cannot hold"));
    return true;
}

} // namespace

// Uses a new Compiler for each source, so nothing carries over from one play to the next.
Result<SamplePlay> compileSamplePlay(const QString &source, const QString &fileName)
{
    Compiler compiler(fileName);
    if (auto play = compiler.run(source))
        return std::move(*play);
    return Status::error(Status::Code::Invalid, compiler.error());
}

// Compiles all sources or none: the first file that cannot be read or compiled, or that repeats a
// play, ends the call with its error.
Result<QList<SamplePlay>> compileSampleFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return Status::error(Status::Code::NotFound, QStringLiteral("%1: no such folder").arg(folder));
    // Reading in name order means that of two files with the same play the one later by name is
    // reported.
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return Status::error(Status::Code::NotFound, QStringLiteral("%1: no sample play sources (*.txt)").arg(folder));
    QList<SamplePlay> plays;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return Status::error(Status::Code::ReadFailed,
                                 QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        Result<SamplePlay> one = compileSamplePlay(QString::fromUtf8(file.readAll()), name);
        if (!one)
            return one.status();
        for (const SamplePlay &other : plays) {
            // The key consists of play type, category and name, so equal names under different
            // types or categories may stand side by side.
            if (other.info.key().matches(one->info.key()))
                return Status::error(Status::Code::Conflict,
                                     QStringLiteral("%1: the play %2 / %3 / %4 is also in %5")
                                         .arg(name, other.info.Playtype, other.info.Category, other.info.Drillname,
                                              other.sourceFile));
        }
        plays.append(std::move(*one));
    }
    // Orders by type, then category, then name. A comparison result of 0 means equal and passes
    // the decision on to the next field.
    std::stable_sort(plays.begin(), plays.end(), [](const SamplePlay &a, const SamplePlay &b) {
        if (int c = compareText(a.info.Playtype, b.info.Playtype))
            return c < 0;
        if (int c = compareText(a.info.Category, b.info.Category))
            return c < 0;
        return compareText(a.info.Drillname, b.info.Drillname) < 0;
    });
    return plays;
}

// Puts all plays into one backup: the version line, the number of plays, then one block per play
// in the order of the list.
QByteArray sampleBackupBytes(const QList<SamplePlay> &plays)
{
    LineWriter out;
    out.line(kVersionLine07);
    // Has to agree with the number of blocks written by the loop below, so both take it from the
    // same list.
    out.keyed(QLatin1StringView("Backup   = "), int(plays.size()));
    for (const SamplePlay &play : plays) {
        const Tables t = tablesOf(play);
        const PlayKey key = play.info.key();
        writePlayBlock(out, t, key, key.Playtype, key.Category, key.Drillname);
    }
    return out.takeBytes();
}

// Gives the same bytes that finish tried out, provided the play has not been changed since.
QByteArray sampleExchangeBytes(const SamplePlay &play)
{
    const Tables t = tablesOf(play);
    return exchangeFileBytes(t, play.info.key());
}

} // namespace pitchlore
