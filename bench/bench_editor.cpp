// Speed of the sketch editor on a drawing of 60 elements (22 players, 3
// balls, cones, goals and the coach, 15 lines of 3 segments, ellipses,
// polygons and texts):
// - a drag of one player across the field as 200 mouse moves through the
//   editing controller, each followed by a full render of the sketch at
//   scale 1 in level order (what the surface repaint costs at most) and the
//   feedback the surface paints over it;
// - the same moves without the render (the controller alone);
// - NearestElement on that drawing.
// After the table the time per move is printed with its share of a 60 Hz frame.
#include "editor/feedbackpainter.h"
#include "editor/hittest.h"
#include "editor/sketcheditor.h"
#include "render/sketch.h"
#include "store/elementtypes.h"
#include "store/settings.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <map>

using namespace pitchlore;

namespace {

constexpr int kMoves = 200;
constexpr double kFrameMs = 1000.0 / 60.0;
const QPoint kGrab(31, 31); // inside the dragged player at (20, 20)
const QPoint kDrop(330, 430);

struct Drawing
{
    Tables t;
    PlayKey play{QStringLiteral("Drill"), QStringLiteral("Bench"), QStringLiteral("Sixty")};
    int elements = 0;

    void add(const char *type, int x1, int y1, int x2 = 0, int y2 = 100, int graphicnr = 0)
    {
        PartRow r;
        r.Type = QString::fromLatin1(type);
        r.x1 = qint16(x1);
        r.y1 = qint16(y1);
        r.x2 = qint16(x2);
        r.y2 = qint16(y2);
        r.Graphicnr = graphicnr;
        r.level = LevelOfType(r.Type);
        r.color2 = -1;
        AddPart(t.PartsDataSet, 1, r);
        ++elements;
    }

    void line(const char *base, int x, int y)
    {
        const QString b = QString::fromLatin1(base);
        const QPoint pts[] = {{x, y}, {x + 30, y + 20}, {x + 50, y + 60}, {x + 90, y + 70}};
        for (int i = 0; i < 3; ++i) {
            PartRow r;
            r.Type = i == 2 ? QLatin1Char('p') + b : b;
            r.x1 = qint16(pts[i].x());
            r.y1 = qint16(pts[i].y());
            r.x2 = qint16(pts[i + 1].x());
            r.y2 = qint16(pts[i + 1].y());
            r.level = level::Line;
            r.thickness = 1;
            r.rotation = i % 2;
            r.color2 = -1;
            AddPart(t.PartsDataSet, 1, r);
        }
        ++elements;
    }

    void poly(int x, int y)
    {
        const QPoint pts[] = {{x, y}, {x + 40, y}, {x + 50, y + 40}, {x, y + 30}, {x, y}};
        for (int i = 0; i < 4; ++i) {
            PartRow r;
            r.Type = QLatin1String(i == 3 ? "ppoly" : "poly");
            r.x1 = qint16(pts[i].x());
            r.y1 = qint16(pts[i].y());
            r.x2 = qint16(pts[i + 1].x());
            r.y2 = qint16(pts[i + 1].y());
            r.level = level::Shape;
            r.color = 0x00FF00;
            r.color2 = -1;
            r.transparent = 1;
            r.extra3 = QStringLiteral("1");
            AddPart(t.PartsDataSet, 1, r);
        }
        ++elements;
    }

    void text(const char *tekst, int x, int y)
    {
        PartRow r;
        r.Type = QStringLiteral("Text");
        r.tekst = QString::fromLatin1(tekst);
        r.fontname = QStringLiteral("Arial");
        r.thickness = 10;
        r.x1 = qint16(x);
        r.y1 = qint16(y);
        r.level = level::Text;
        r.color2 = -1;
        r.transparent = 1;
        AddPart(t.PartsDataSet, 1, r);
        ++elements;
    }

    Drawing()
    {
        AddSequence(t.SequenceDataSet, 1, 1, false);
        WriteParam(t.ParamDataSet, keys::Showhis, {}, true, 0);
        add("Court", 0, 0, 0, 0, 3);
        add("Circle", 20, 20, 0, 100, 1); // the one that is dragged
        for (int i = 2; i <= 11; ++i)
            add("Circle", 40 + 28 * (i % 10), 120 + 30 * (i / 5), 0, 100, i);
        for (int i = 1; i <= 11; ++i)
            add("Triangle", 30 + 29 * (i % 11), 250 + 25 * (i % 3), 0, 100, i);
        add("Ball", 180, 220, 0, 100, 1);
        add("Ballf", 100, 300, 0, 100, 1);
        add("Ball", 250, 330, 0, 100, 1);
        for (int i = 0; i < 4; ++i)
            add("Pylon", 60 + 70 * i, 60, 0, 100, 1 + i % 3);
        add("Goal", 170, 5, 0, 100, 1);
        add("Goal", 170, 440, 0, 100, 1);
        add("Coach", 340, 200, 0, 100, 1);
        const char *bases[] = {"pass", "dribbel", "loop", "screen", "shot"};
        for (int i = 0; i < 15; ++i)
            line(bases[i % 5], 30 + 20 * (i % 12), 90 + 22 * i);
        for (int i = 0; i < 3; ++i)
            add("ellipse", 40 + 100 * i, 380, 100 + 100 * i, 420);
        for (int i = 0; i < 3; ++i)
            poly(200 + 40 * (i % 2), 130 + 90 * i);
        text("Press high", 20, 200);
        text("Switch play\r\nto the weak side", 200, 20);
        text("Overlap", 280, 300);
        text("Finish", 150, 350);
        text("Rest defence", 60, 440);
        text("1 v 1", 300, 380);
    }
};

// One drag of the player from kGrab to kDrop in kMoves moves; `perMove` runs
// after each move. The drag is undone (untimed) so every run starts alike.
template<class PerMove>
void dragOnce(benchmark::State &state, SketchEditor &editor, PerMove perMove)
{
    editor.mousePress(kGrab, MouseButton::Left);
    for (int i = 1; i <= kMoves; ++i) {
        editor.mouseMove(kGrab + (kDrop - kGrab) * i / kMoves);
        perMove();
    }
    editor.mouseRelease(kDrop, MouseButton::Left);
    state.PauseTiming();
    editor.undo();
    state.ResumeTiming();
}

void BM_DragPlayerWithRepaint(benchmark::State &state)
{
    Drawing d;
    SketchEditor editor(d.t);
    editor.setPlay(d.play, 1);
    RenderState render;
    QImage surface = newSketchImage(1);
    for (auto _ : state) {
        dragOnce(state, editor, [&] {
            surface.fill(Qt::white);
            Canvas canvas(surface);
            drawDrawing(canvas, render, d.t.PartsDataSet, 1, 1, DrawOrder::Level);
            benchmark::DoNotOptimize(editor.feedback());
        });
    }
    state.counters["elements"] = d.elements;
    state.counters["records"] = double(d.t.PartsDataSet.size());
}
BENCHMARK(BM_DragPlayerWithRepaint)->Unit(benchmark::kMillisecond);

// The way the surface can repaint during a drag: the sketch rendered once,
// then per move a copy of that picture with the feedback painted over it.
void BM_DragPlayerWithCachedSketch(benchmark::State &state)
{
    Drawing d;
    SketchEditor editor(d.t);
    editor.setPlay(d.play, 1);
    RenderState render;
    for (auto _ : state) {
        QImage sketch = newSketchImage(1);
        {
            Canvas canvas(sketch);
            drawDrawing(canvas, render, d.t.PartsDataSet, 1, 1, DrawOrder::Level);
        }
        dragOnce(state, editor, [&] {
            QImage surface = sketch.copy();
            paintFeedback(surface, render, editor.feedback());
            benchmark::DoNotOptimize(surface.constBits());
        });
    }
}
BENCHMARK(BM_DragPlayerWithCachedSketch)->Unit(benchmark::kMillisecond);

void BM_DragPlayerControllerOnly(benchmark::State &state)
{
    Drawing d;
    SketchEditor editor(d.t);
    editor.setPlay(d.play, 1);
    for (auto _ : state)
        dragOnce(state, editor, [&] { benchmark::DoNotOptimize(editor.feedback()); });
}
BENCHMARK(BM_DragPlayerControllerOnly)->Unit(benchmark::kMicrosecond);

void BM_NearestElement(benchmark::State &state)
{
    Drawing d;
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % 369;
        const int y = (i * 53) % 465;
        benchmark::DoNotOptimize(NearestElement(d.t.PartsDataSet, 1, x, y));
        ++i;
    }
}
BENCHMARK(BM_NearestElement)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                // Adjusted times are in the benchmark's unit; bring them to ms.
                const double toMs = r.time_unit == benchmark::kMillisecond   ? 1.0
                                    : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                              : 1e-6;
                ms[r.run_name.function_name] = r.GetAdjustedRealTime() * toMs;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *name :
         {"BM_DragPlayerWithRepaint", "BM_DragPlayerWithCachedSketch", "BM_DragPlayerControllerOnly"}) {
        const auto it = reporter.ms.find(name);
        if (it == reporter.ms.end())
            continue;
        const double perMove = it->second / kMoves;
        std::printf("%-30s %9.4f ms per move   %.4f of a 60 Hz frame (16.7 ms)\n", name, perMove,
                    perMove / kFrameMs);
    }
    if (const auto it = reporter.ms.find("BM_NearestElement"); it != reporter.ms.end())
        std::printf("%-30s %8.2f us per call\n", "NearestElement", it->second * 1000);
    benchmark::Shutdown();
    return 0;
}
