// Animation speed: a moving frame against the 20 ms tick at the editor's scale
// and at full-HD presentation scale, the export palette of a 75-sequence play,
// and the GIF export of a 10-sequence play against ImageMagick assembling the
// same frames from PNG files; the Flash movie of the same play with and
// without smoothing against that GIF, and the player bar alone; the MP4 of
// that play at full HD against the ffmpeg tool encoding the same frames from
// PNG files with the same settings.
#include "benchsupport.h"

#include "animation/animation.h"
#include "animation/frames.h"
#include "animation/gifexport.h"
#include "animation/playerbar.h"
#include "animation/swfexport.h"
#include "animation/videoexport.h"
#include "render/renderstate.h"
#include "render/sketch.h"
#include "store/elementtypes.h"
#include "store/tables.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

using namespace pitchlore;

namespace {

// The tick_ratio counter divides by this, while the budgets in main carry the same 20 ms as a
// literal, so the two must change together.
constexpr double TickSeconds = 0.020;

// Inserts one row into the parts table and advances the caller's partnr, so consecutive calls
// number the parts of a drawing without gaps. Coordinates are narrowed to 16 bits and must fit
// that range. The level is derived from the type, and color2 is set to -1 for every part.
void addPart(Tables &t, int drawing, int &partnr, const QString &type, int graphicnr, int x, int y, Colour colour = 0,
             int x2 = 0, int y2 = 0)
{
    PartRow r;
    r.Drawingnr = drawing;
    r.Partnr = partnr++;
    r.Type = type;
    r.Graphicnr = graphicnr;
    r.x1 = std::int16_t(x);
    r.y1 = std::int16_t(y);
    r.x2 = std::int16_t(x2);
    r.y2 = std::int16_t(y2);
    r.color = colour;
    r.color2 = -1;
    r.level = LevelOfType(type);
    t.PartsDataSet.insert(r);
}

// A drill as coaches draw it: field 5, eleven players of each side with
// numbers, a ball, four cones, a pass and a text per sequence; the players
// run up to 40 units between sequences; every third sequence is an
// animation step.
void makeAnimatedPlay(Tables &t, int sequences)
{
    ClearPlayTables(t);
    for (int s = 1; s <= sequences; ++s) {
        // The flag is set for sequences 2, 5, 8 and so on. A play of two sequences thus has one
        // step, its last, and a play of ten has three.
        AddSequence(t.SequenceDataSet, s, s, s % 3 == 2);
        int partnr = 1;
        addPart(t, s, partnr, QStringLiteral("Court"), 5, 0, 0);
        for (int c = 0; c < 4; ++c)
            addPart(t, s, partnr, QStringLiteral("pylon"), 1, 50 + 80 * c, 40);
        for (int n = 1; n <= 11; ++n) {
            // The run lies between 0 and 40, but s % 2 applies it in odd sequences only, so
            // players stand at their grid place in even ones. Circle 1 has run (7 + 13) % 41 = 20
            // in sequence 1 and is drawn at x = 60, then returns to x = 40 in sequence 2.
            const int run = (n * 7 + s * 13) % 41;
            // The grid holds six players to a row: numbers 1 to 6 stand at y = 120, and number 7
            // starts the second row at y = 180.
            addPart(t, s, partnr, QStringLiteral("Circle"), n, 40 + 25 * ((n - 1) % 6) + (s % 2) * run,
                    120 + 60 * ((n - 1) / 6));
            // The triangles move down instead of sideways, by half the run. The product is formed
            // before the division, so triangle 1 in sequence 1 is at y = 250 + 20 / 2 = 260.
            addPart(t, s, partnr, QStringLiteral("Triangle"), n, 50 + 25 * ((n - 1) % 6),
                    250 + 60 * ((n - 1) / 6) + (s % 2) * run / 2);
        }
        // The ball steps 10 units to the right per sequence and jumps back from x = 150 to x = 120
        // at every fourth one.
        addPart(t, s, partnr, QStringLiteral("ballf"), 0, 120 + 10 * (s % 4), 200, colours::Black);
        addPart(t, s, partnr, QStringLiteral("ppass"), 0, 60, 140, colours::Black, 200, 150);
        // The text row is filled in by hand because addPart has no parameters for the text, font
        // and thickness. It takes the last part number of the drawing.
        PartRow text;
        text.Drawingnr = s;
        text.Partnr = partnr++;
        text.Type = QStringLiteral("Text");
        text.x1 = 60;
        text.y1 = 420;
        text.tekst = QStringLiteral("Sequence %1").arg(s);
        text.fontname = QStringLiteral("Arial");
        text.thickness = 10;
        text.color2 = -1;
        text.level = LevelOfType(text.Type);
        t.PartsDataSet.insert(text);
    }
}

void BM_movingFrame(benchmark::State &st)
{
    // The benchmark argument is the scale in hundredths, as arguments are whole numbers: 225 gives
    // 2.25.
    const double s = st.range(0) / 100.0;
    Tables t;
    // Two sequences are enough, since only the movement numbered 1 is drawn below.
    makeAnimatedPlay(t, 2);
    RenderState state;
    Animation animation(t.SequenceDataSet, t.PartsDataSet, state);
    // Preparation comes before any other use of the animation and stays outside the timed loop, so
    // its cost is not part of the time per frame.
    animation.prepare();
    const int frames = animation.frameCount(1);
    QImage image = newSketchImage(s);
    double cpuSeconds = 0;
    int k = 2;
    for (auto _ : st) {
        // std::clock counts the processor time of the whole process, so waiting does not enter the
        // two counters. The canvas is destroyed after the second reading, at the end of the loop
        // body, and that part shows only in the benchmark's own time.
        const std::clock_t start = std::clock();
        Canvas canvas(image);
        animation.drawMovingFrame(canvas, 1, k, s);
        benchmark::DoNotOptimize(image.constBits());
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
        // Walks through frames 2 to the last and starts again at 2, so the average covers the
        // whole movement. With 5 frames the order is 2, 3, 4, 5, 2.
        k = k >= frames ? 2 : k + 1;
    }
    // Both counters are averages over the iterations. One second of processor time over 500
    // iterations gives 2 ms per frame and a tick ratio of 0.1.
    st.counters["ms_per_frame"] = 1000 * cpuSeconds / double(st.iterations());
    st.counters["tick_ratio"] = cpuSeconds / double(st.iterations()) / TickSeconds;
    st.SetLabel(QStringLiteral("scale %1").arg(s).toStdString());
}
// The arguments become part of the benchmark names, and main looks up its budgets as
// BM_movingFrame/100 and BM_movingFrame/225.
BENCHMARK(BM_movingFrame)->Arg(100)->Arg(225)->Unit(benchmark::kMillisecond);

void BM_exportPalette(benchmark::State &st)
{
    Tables t;
    makeAnimatedPlay(t, 75);
    RenderState state;
    Animation animation(t.SequenceDataSet, t.PartsDataSet, state);
    animation.prepare();
    for (auto _ : st) {
        const QList<Colour> palette = exportPalette(animation);
        benchmark::DoNotOptimize(palette.constData());
    }
    st.SetLabel("75 sequences");
}
// The fixed count replaces the library's own search for a number of iterations, which would repeat
// this long play more often.
BENCHMARK(BM_exportPalette)->Unit(benchmark::kMillisecond)->Iterations(2);

// Play, render state and output folder for one export benchmark. Declare it before the animation
// built on it, so that it is destroyed after it. The temporary folder goes with it, along with
// every file the benchmark wrote.
struct TenSequences
{
    Tables t;
    RenderState state;
    QTemporaryDir dir;
    TenSequences() { makeAnimatedPlay(t, 10); }
};

void BM_gifExport(benchmark::State &st)
{
    TenSequences play;
    Animation animation(play.t.SequenceDataSet, play.t.PartsDataSet, play.state);
    animation.prepare();
    const QString path = play.dir.filePath(QStringLiteral("play.gif"));
    // Each iteration draws, encodes and writes the whole file again to the same path. A failed
    // export marks the benchmark as an error and ends the loop at its next check.
    for (auto _ : st) {
        if (!exportGif(animation, path, GifOptions{}))
            st.SkipWithError("export failed");
    }
    st.SetLabel("10 sequences, frames drawn and encoded");
}
BENCHMARK(BM_gifExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ImageMagick assembling the same frames, already drawn and written as PNG.
void BM_convertGif(benchmark::State &st)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Checked before the play is built, so a machine without the tool loses no time drawing
    // frames. Main then finds no median above zero and prints the GIF time alone.
    if (convert.isEmpty()) {
        st.SkipWithError("ImageMagick convert is missing");
        return;
    }
    TenSequences play;
    Animation animation(play.t.SequenceDataSet, play.t.PartsDataSet, play.state);
    animation.prepare();
    QStringList args;
    int n = 0;
    // The frames are drawn and saved before the timed loop, so the measured time holds only the
    // tool's work: starting, reading the PNG files and assembling them.
    produceFrames(animation, 1, [&](const FrameInfo &, const QImage &image) {
        // Numbers are padded to four digits, as in frame0001.png. The order in the GIF comes from
        // the argument list, not from the names.
        const QString name = play.dir.filePath(QStringLiteral("frame%1.png").arg(++n, 4, 10, QLatin1Char('0')));
        image.save(name, "PNG");
        // The delay setting must stand before the image it applies to. It counts hundredths of a
        // second, so every frame is given 0.1 s here, whatever its delay in the program's own
        // export.
        args << QStringLiteral("-delay") << QStringLiteral("10") << name;
        return true;
    });
    args << QStringLiteral("-loop") << QStringLiteral("0") << play.dir.filePath(QStringLiteral("convert.gif"));
    for (auto _ : st) {
        QProcess process;
        process.start(convert, args);
        // The limit is ten minutes. A tool that did not start or finish in time makes the first
        // test fail, so the exit code is read only from a finished process.
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            st.SkipWithError("convert failed");
    }
    st.SetLabel(QStringLiteral("%1 PNG frames").arg(n).toStdString());
}
// Real time is essential here: the work runs in a child process, whose processor time would not
// appear in this one's.
BENCHMARK(BM_convertGif)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The Flash movie of the same play; argument 1 smooths every picture (factor 8).
void BM_swfExport(benchmark::State &st)
{
    TenSequences play;
    Animation animation(play.t.SequenceDataSet, play.t.PartsDataSet, play.state);
    animation.prepare();
    const QString path = play.dir.filePath(QStringLiteral("play.swf"));
    for (auto _ : st) {
        SwfOptions options;
        options.smoothing = st.range(0) ? 8 : 0;
        if (!exportSwf(animation, path, options))
            st.SkipWithError("export failed");
    }
    st.SetLabel(st.range(0) ? "10 sequences, smoothed by 8" : "10 sequences, with the player bar");
}
// Registered in two lines so that the smoothed movie can run once and the plain one three times.
// Main reads the results by argument, as BM_swfExport/0 and BM_swfExport/1.
BENCHMARK(BM_swfExport)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_swfExport)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_playerBar(benchmark::State &st)
{
    for (auto _ : st) {
        const PlayerBar bar = drawPlayerBar(makeColour(200, 40, 40));
        benchmark::DoNotOptimize(bar.bar.constBits());
    }
}
BENCHMARK(BM_playerBar)->Unit(benchmark::kMillisecond);

// Counts the frames by having all of them drawn at scale 1 and discarded. The expression in the
// callback both counts and returns true, which is what the other callbacks return for each frame.
// Drawing is costly, so call it outside a timed loop.
int framesOf(const Animation &animation)
{
    int n = 0;
    produceFrames(animation, 1, [&](const FrameInfo &, const QImage &) { return ++n > 0; });
    return n;
}

// The MP4 writer at full HD: frames drawn, converted and encoded (H.264, CRF 23, preset medium).
void BM_videoExportFullHd(benchmark::State &st)
{
    TenSequences play;
    Animation animation(play.t.SequenceDataSet, play.t.PartsDataSet, play.state);
    animation.prepare();
    const QString path = play.dir.filePath(QStringLiteral("play.mp4"));
    VideoOptions options;
    options.size = VideoSize::FullHd;
    for (auto _ : st) {
        if (!exportVideo(animation, path, options))
            st.SkipWithError("export failed");
    }
    const int frames = framesOf(animation);
    // A rate counter is divided by the elapsed time, which is real time here. With 200 frames, 2
    // iterations and 10 seconds it shows 40 frames per second.
    st.counters["fps"] = benchmark::Counter(double(frames) * double(st.iterations()), benchmark::Counter::kIsRate);
    st.SetLabel(QStringLiteral("10 sequences, %1 frames at %2 x %3")
                    .arg(frames)
                    .arg(videoFrameSize(VideoSize::FullHd).width())
                    .arg(videoFrameSize(VideoSize::FullHd).height())
                    .toStdString());
}
BENCHMARK(BM_videoExportFullHd)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The ffmpeg tool encoding the same frames, drawn and written as PNG beforehand,
// each shown for its delay (the concat list), with the same codec settings.
void BM_ffmpegFullHd(benchmark::State &st)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        st.SkipWithError("ffmpeg is missing");
        return;
    }
    TenSequences play;
    Animation animation(play.t.SequenceDataSet, play.t.PartsDataSet, play.state);
    animation.prepare();
    const QSize size = videoFrameSize(VideoSize::FullHd);
    const FrameDelays delays;
    QStringList frames;
    // Filled in step with the file names, so that one index finds both a frame's picture and the
    // data its delay is computed from.
    QList<FrameInfo> infos;
    produceFrames(animation, videoScale(VideoSize::FullHd), [&](const FrameInfo &info, const QImage &image) {
        const QString name = play.dir.filePath(QStringLiteral("frame%1.png").arg(frames.size() + 1, 4, 10, QLatin1Char('0')));
        // The copy gives every PNG exactly the video's size, taken from the top left corner: a
        // larger picture is cut, and a smaller one is padded.
        image.copy(QRect(QPoint(), size)).save(name, "PNG");
        frames << name;
        infos << info;
        return true;
    });
    QString list;
    // The list wants seconds, while the delays are in hundredths: a delay of 10 becomes a duration
    // of 0.1.
    for (qsizetype r = 0; r < frames.size(); ++r)
        list += QStringLiteral("file '%1'\nduration %2\n")
                    .arg(frames[r])
                    .arg(frameDelay(delays, infos[r], int(r), int(frames.size())) / 100.0);
    // The concat demuxer takes the last duration only when the file is named again.
    list += QStringLiteral("file '%1'\n").arg(frames.last());
    QFile listFile(play.dir.filePath(QStringLiteral("frames.txt")));
    listFile.open(QIODevice::WriteOnly);
    listFile.write(list.toUtf8());
    // Closing flushes the buffered text, without which the tool could read an incomplete list.
    listFile.close();
    // The concat demuxer refuses absolute paths unless safe is 0. The -y option lets the second
    // iteration overwrite the first one's output, and vfr keeps the durations of the list instead
    // of filling up to a constant rate. With -v error, the failure message below holds only
    // errors.
    const QStringList args = {"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", listFile.fileName(),
                              "-c:v", "libx264", "-preset", "medium", "-crf", "23", "-pix_fmt", "yuv420p",
                              "-fps_mode", "vfr", "-movflags", "+faststart", play.dir.filePath(QStringLiteral("ffmpeg.mp4"))};
    for (auto _ : st) {
        QProcess process;
        process.start(ffmpeg, args);
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            st.SkipWithError(("ffmpeg failed: " + process.readAllStandardError().toStdString()).c_str());
    }
    st.counters["fps"] = benchmark::Counter(double(frames.size()) * double(st.iterations()), benchmark::Counter::kIsRate);
    st.SetLabel(QStringLiteral("%1 PNG frames").arg(frames.size()).toStdString());
}
BENCHMARK(BM_ffmpegFullHd)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is made, which picks its platform plugin then. The
    // offscreen plugin lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Removes the library's own flags from the arguments; whatever is left over is reported and
    // ends the program with code 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    pitchlore::bench::MedianReporter reporter;
    // Times are in the benchmarks' unit, milliseconds.
    reporter.budget("moving frame at scale 1 per 20 ms tick", "BM_movingFrame/100", 20, 0.05);
    reporter.budget("moving frame at scale 2.25 per 20 ms tick", "BM_movingFrame/225", 20, 0.25);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("export palette of 75 sequences: %.0f ms\n", reporter.median("BM_exportPalette"));
    // The comparisons are added only after the run, since the medians show whether the outside
    // tool was there to be measured.
    if (reporter.median("BM_convertGif") > 0)
        reporter.aim("GIF export of 10 sequences against ImageMagick convert", "BM_gifExport", "BM_convertGif", 1,
                     false);
    else
        std::printf("GIF export of 10 sequences: %.0f ms; no comparison (ImageMagick convert is missing)\n",
                    reporter.median("BM_gifExport"));
    reporter.aim("Flash movie of 10 sequences against the GIF", "BM_swfExport/0", "BM_gifExport", 1, false);
    std::printf("Flash movie of 10 sequences smoothed by 8: %.0f ms; player bar: %.1f ms\n",
                reporter.median("BM_swfExport/1"), reporter.median("BM_playerBar"));
    // Without ffmpeg there is no line for the MP4 here; its time and frame rate still appear in
    // the benchmark table.
    if (reporter.median("BM_ffmpegFullHd") > 0)
        reporter.aim("MP4 of 10 sequences at full HD against the ffmpeg tool", "BM_videoExportFullHd",
                     "BM_ffmpegFullHd", 1, false);
    reporter.printAims();
    return 0;
}
