// Long random sessions on the editing controller: after every input the
// drawing must stay well formed, and undoing every journal group must give
// back exactly the drawing the session started with.
#include "editor/sketcheditor.h"

#include "editorfixture.h"
#include "store/elementtypes.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// Drives a SketchEditor with seeded random clicks, moves, keys, drops, flips, undos and redos over
// a small prepared drawing. The test parameter is the seed, so a failing session can be run again.
// After an input that leaves no element in progress, expectWellFormed checks the stored rows, and
// the first failure ends the session. At the end the journal is undone and content() is compared
// with the snapshot taken before the first input.
class RandomSession : public EditorFixture, public ::testing::WithParamInterface<quint32>
{
protected:
    // The content of the drawing without numbers and selection, sorted.
    QStringList content() const
    {
        QStringList out;
        const auto [first, last] = t.PartsDataSet.drawingRange(drawing);
        for (qsizetype i = first; i < last; ++i) {
            const PartRow &r = t.PartsDataSet.at(i);
            out << QStringLiteral("%1 g%2 %3,%4-%5,%6 r%7 c%8 t%9 l%10 %11")
                       .arg(r.Type)
                       .arg(r.Graphicnr)
                       .arg(r.x1)
                       .arg(r.y1)
                       .arg(r.x2)
                       .arg(r.y2)
                       .arg(r.rotation)
                       .arg(r.color)
                       .arg(r.tagnr)
                       .arg(r.level)
                       .arg(r.tekst);
        }
        // Undoing a delete can bring rows back under new numbers and in another order, so the
        // lists are comparable only when sorted. For the same reason Partnr is left out of the
        // text.
        out.sort();
        return out;
    }

    // Every inner record is followed by the next segment of its chain, and
    // every chain ends in its end record; no selection is left half done.
    void expectWellFormed(const QString &step) const
    {
        const auto [first, last] = t.PartsDataSet.drawingRange(drawing);
        for (qsizetype i = first; i < last; ++i) {
            const PartRow &r = t.PartsDataSet.at(i);
            ASSERT_TRUE(r.Selected == 0 || r.Selected == 1) << step.toStdString();
            ASSERT_FALSE(r.Type == QLatin1String("Court") && r.Selected != 0) << step.toStdString();
            if (!isChainInner(r.Type))
                continue;
            // Must come before at(i + 1): an inner record in the last row would otherwise read
            // past this drawing's range. A failing ASSERT leaves the function, so that read is not
            // reached.
            ASSERT_LT(i + 1, last) << step.toStdString() << " chain without an end";
            const PartRow &next = t.PartsDataSet.at(i + 1);
            ASSERT_EQ(next.Partnr, r.Partnr + 1) << step.toStdString();
            // The next row may be another inner record or the end record. Both have the inner type
            // as base code, so a pass may be followed by pass or ppass.
            ASSERT_EQ(chainBaseCode(next.Type), r.Type) << step.toStdString();
            ASSERT_EQ(QPoint(next.x1, next.y1), QPoint(r.x2, r.y2)) << step.toStdString();
            ASSERT_EQ(next.Selected, r.Selected) << step.toStdString() << " chain selected in part";
        }
    }
};

TEST_P(RandomSession, StaysWellFormedAndUndoesBackToTheStart)
{
    add(QStringLiteral("circle"), 100, 100, 0, 100, 7);
    add(QStringLiteral("Ball"), 150, 120, 0, 100, 1);
    chain(QStringLiteral("pass"), {{20, 300}, {80, 250}, {150, 320}});
    chain(QStringLiteral("poly"), {{200, 200}, {260, 200}, {250, 260}, {200, 200}});
    add(QStringLiteral("ellipse"), 30, 30, 90, 70);
    const int txt = add(QStringLiteral("Text"), 250, 400);
    PartRow r = part(txt);
    r.tekst = QStringLiteral("Go");
    r.fontname = QStringLiteral("Arial");
    r.thickness = 10;
    UpdatePart(t.PartsDataSet, drawing, txt, r);

    // The setup above writes to the store without journaling, so this is the state that undoing
    // all groups leads back to. The snapshot has to follow the last setup call and precede the
    // first input.
    const QStringList start = content();
    SketchEditor editor(t);
    editor.setPlay(play, sequence);
    QRandomGenerator rng(GetParam());
    const std::span<const Tool> tools = allTools();

    // RS_STEPS sets the length of the session. A value that is not a number reads as 0, and then
    // no input is sent.
    const int steps = qEnvironmentVariableIsSet("RS_STEPS") ? qEnvironmentVariableIntValue("RS_STEPS") : 3000;
    for (int step = 0; step < steps; ++step) {
        // Points near the elements are more interesting than anywhere.
        const QPoint p(rng.bounded(-10, 380), rng.bounded(-10, 476));
        const KeyModifiers mods{rng.bounded(8) == 0, rng.bounded(8) == 0};
        QString what;
        EditorResponse res;
        // The sixteen draws weight the inputs: press and move get three each, release two, the
        // others one. Only 15 reaches the default, so a new case needs a larger bound.
        switch (rng.bounded(16)) {
        case 0:
            what = QStringLiteral("tool");
            res = editor.clickToolButton(tools[rng.bounded(int(tools.size()))]);
            break;
        case 1: case 2: case 3:
            what = QStringLiteral("press");
            res = editor.mousePress(p, rng.bounded(5) == 0 ? MouseButton::Right : MouseButton::Left, mods);
            break;
        case 4: case 5: case 6:
            what = QStringLiteral("move");
            res = editor.mouseMove(p, mods);
            break;
        case 7: case 8:
            what = QStringLiteral("release");
            res = editor.mouseRelease(p, MouseButton::Left, mods);
            break;
        case 9:
            what = QStringLiteral("key");
            // Casts 0 to 4 straight to the enum; a key with a higher value is not pressed here.
            res = editor.keyPress(EditorKey(rng.bounded(5)));
            break;
        case 10:
            what = QStringLiteral("drop");
            res = editor.dropSymbol(p, rng.bounded(40), rng.bounded(2) ? QStringLiteral("Circle")
                                                                       : QStringLiteral("ballf"));
            break;
        case 11:
            what = QStringLiteral("flip");
            res = editor.flipIt(rng.bounded(2) ? QStringLiteral("Flip") : QStringLiteral("Mirror"));
            break;
        case 12:
            what = QStringLiteral("undo");
            res = editor.undo();
            break;
        case 13:
            what = QStringLiteral("redo");
            res = editor.redo();
            break;
        case 14:
            what = QStringLiteral("select all");
            res = editor.selectAll();
            break;
        default:
            what = QStringLiteral("snap");
            res = editor.setSnap(rng.bounded(2) == 0, 5 * rng.bounded(1, 6));
            break;
        }
        if (res.textRequest) {
            PartRow text = SketchEditor::textDialogDefaults();
            text.tekst = QStringLiteral("T%1").arg(step);
            text.fontname = QStringLiteral("Arial");
            text.thickness = 9;
            editor.finishText(*res.textRequest, text);
        }
        // A line being drawn has stored inner segments but no end record yet, so the chain check
        // would fail on it.
        if (!editor.isDrawing())
            expectWellFormed(QStringLiteral("%1 %2 at %3,%4").arg(step).arg(what).arg(p.x()).arg(p.y()));
        // An ASSERT inside expectWellFormed returns from that function only; this check is what
        // stops the session at the first broken step.
        if (HasFailure())
            return;
    }
    // Gives up a line still in progress. Its stored segments have no journal entry, so undo could
    // not remove them and the final comparison would fail.
    editor.releaseTool();
    expectWellFormed(QStringLiteral("end"));
    // Guards against a session that passes because hardly anything was journaled. With RS_STEPS
    // set the run may be too short for 20 groups, so the check is skipped.
    if (!qEnvironmentVariableIsSet("RS_STEPS"))
        ASSERT_GT(LastUndoGroup(t, play, sequence), 20);
    UndoGroups(t, play, 1, LastUndoGroup(t, play, sequence), sequence);
    EXPECT_EQ(content(), start);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Values(20261213u, 1u, 77u, 4242u, 9001u, 31337u));

} // namespace
