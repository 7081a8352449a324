// Rendering speed of a typical sketch: getimage at the editor's scale, double
// size and a full-HD presentation, against the 20 ms animation tick, and the
// most expensive smoothed picture.
#include "render/renderstate.h"
#include "render/sketch.h"
#include "store/elementtypes.h"
#include "store/tables.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace pitchlore;

namespace {

struct Sketch
{
    SequenceDataSet sequences;
    PartsDataSet parts;
    int next = 1;

    PartRow &add(const QString &type, int x1, int y1, int x2 = 0, int y2 = 0)
    {
        PartRow r;
        r.Drawingnr = 1;
        r.Partnr = next++;
        r.Type = type;
        r.x1 = std::int16_t(x1);
        r.y1 = std::int16_t(y1);
        r.x2 = std::int16_t(x2);
        r.y2 = std::int16_t(y2);
        r.level = LevelOfType(type.toLower());
        r.color2 = -1;
        return const_cast<PartRow &>(parts.at(parts.insert(r)));
    }

    void chain(const QString &base, std::initializer_list<QPoint> points, int rotation, Colour colour)
    {
        PartRow style;
        style.Drawingnr = 1;
        style.Partnr = next;
        style.level = LevelOfType(base);
        style.rotation = rotation;
        style.color = colour;
        style.thickness = 1;
        next = appendLineChain(parts, style, base, QList<QPoint>(points));
    }
};

// Field 5; eleven players of each family with numbers; two balls; four cones;
// one goal; eight lines (two curved passes, a dribble, a shot, two runs, a
// screen and a straight pass); a tinted polygon; an ellipse; two texts.
Sketch typicalSketch()
{
    Sketch k;
    k.sequences.insert({1, false, 1, {}, {}, {}});
    k.add("Court", 0, 0).Graphicnr = 5;

    PartRow &ellipse = k.add("ellipse", 60, 280, 150, 340);
    ellipse.extra4 = QString::number(0x80C0FF);
    ellipse.color2 = 0x000080;
    k.add("poly", 220, 60);
    k.add("poly", 320, 60);
    k.add("poly", 320, 140);
    PartRow &poly = k.add("ppoly", 220, 140);
    poly.transparent = 1;
    poly.color = 0x5080FF;

    PartRow &t1 = k.add("Text", 60, 420);
    t1.tekst = "Switch the play\r\nafter three passes";
    t1.fontname = "Arial";
    t1.thickness = 10;
    t1.extra4 = QString::number(colours::White);
    PartRow &t2 = k.add("Text", 250, 420);
    t2.tekst = "Finish low";
    t2.fontname = "Arial";
    t2.thickness = 12;
    t2.arrow = 1;
    t2.transparent = 1;

    const int cones[4][2] = {{50, 40}, {300, 40}, {50, 400}, {300, 400}};
    for (const auto &c : cones)
        k.add("pylon", c[0], c[1]).Graphicnr = 1;
    k.add("goal", 173, 6).color = colours::Black;

    for (int n = 1; n <= 11; ++n) {
        PartRow &o = k.add("Circle", 40 + 25 * ((n - 1) % 6), 120 + 60 * ((n - 1) / 6));
        o.Graphicnr = n;
        PartRow &d = k.add("Triangle", 50 + 25 * ((n - 1) % 6), 250 + 60 * ((n - 1) / 6));
        d.Graphicnr = n;
    }
    k.add("ballf", 120, 200).color = colours::Black;
    k.add("ball", 210, 260).color = colours::Black;

    k.chain("pass", {{60, 140}, {120, 100}, {200, 150}}, 1, colours::Black);
    k.chain("pass", {{200, 150}, {260, 220}, {300, 180}}, 1, colours::Black);
    k.chain("dribbel", {{100, 300}, {180, 260}}, 0, colours::Black);
    k.chain("shot", {{180, 240}, {184, 40}}, 0, colours::Black);
    k.chain("loop", {{80, 260}, {60, 180}}, 0, colours::Blue);
    k.chain("loop", {{250, 300}, {300, 250}, {320, 200}}, 1, colours::Blue);
    k.chain("screen", {{150, 330}, {170, 300}}, 0, colours::Red);
    k.chain("pass", {{300, 300}, {220, 330}}, 0, colours::Black);
    return k;
}

constexpr double TickSeconds = 0.020;

void BM_getimage(benchmark::State &st)
{
    const double s = st.range(0) / 10.0;
    Sketch sketch = typicalSketch();
    RenderState appearance;
    // Smoothing of the cones and the goal (the "Antiexp" preference, on by
    // default) works between the scales 0.88 and 2.
    appearance.smoothing = st.range(1) != 0;
    QImage image = newSketchImage(s);
    double cpuSeconds = 0;
    for (auto _ : st) {
        const std::clock_t start = std::clock();
        RenderState state = appearance;
        getimage(image, state, sketch.sequences, sketch.parts, s, 1);
        benchmark::DoNotOptimize(image.constBits());
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    // The share of the animation tick one image takes (processor time, which
    // other programs on the machine disturb less than the wall clock).
    st.counters["ms_per_image"] = 1000 * cpuSeconds / double(st.iterations());
    st.counters["tick_ratio"] = cpuSeconds / double(st.iterations()) / TickSeconds;
    st.SetLabel(QStringLiteral("scale %1%2").arg(s).arg(appearance.smoothing ? "" : ", symbol smoothing off").toStdString());
}
BENCHMARK(BM_getimage)
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({23, 1})
    ->Args({10, 0})
    ->Args({20, 0})
    ->Unit(benchmark::kMillisecond);

void BM_getSmoothImage(benchmark::State &st)
{
    const int factor = int(st.range(0));
    Sketch sketch = typicalSketch();
    RenderState appearance;
    QImage image;
    for (auto _ : st) {
        if (!getSmoothImage(image, appearance, sketch.sequences, sketch.parts, 1, factor, 1))
            st.SkipWithError("out of memory");
        benchmark::DoNotOptimize(image.constBits());
    }
    st.SetLabel(QStringLiteral("scale 1, factor %1").arg(factor).toStdString());
}
BENCHMARK(BM_getSmoothImage)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
