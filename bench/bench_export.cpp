// The web page export of a category against its floor: rendering and
// encoding the same PNG pictures alone. Five repetitions of each, interleaved
// in random order; the aim line comes from the medians.
#include "benchsupport.h"

#include "export/htmlexport.h"
#include "export/picture.h"
#include "render/renderstate.h"
#include "store/playdatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace pitchlore;

namespace {

constexpr int kPlays = 50;
constexpr int kSequences = 4;
constexpr int kElements = 30;

// A category of 50 plays of 4 sequences in a play folder of its own.
struct Category
{
    QTemporaryDir dir;
    ExportSource source;

    Category()
    {
        Tables t;
        PlayDatabase db(t, dir.path());
        source.folder = dir.path();
        source.type = QStringLiteral("Drill");
        source.category = QStringLiteral("Passing");
        source.categoryMode = true;
        for (int p = 0; p < kPlays; ++p) {
            bench::makePlay(t, kSequences, kElements);
            const QString name = QStringLiteral("Play %1").arg(p, 2, 10, QLatin1Char('0'));
            db.DBUpdate({source.type, source.category, name});
            source.plays.append(name);
        }
    }
};

Category &category()
{
    static Category c;
    return c;
}

void BM_htmlCategory(benchmark::State &st)
{
    Category &c = category();
    const QString page = c.dir.filePath(QStringLiteral("out/passing.html"));
    QDir().mkpath(c.dir.filePath(QStringLiteral("out")));
    for (auto _ : st) {
        ExportOptions options;
        options.contents = true;
        options.header = true;
        if (!exportHtml(c.source, options, page))
            st.SkipWithError("export failed");
    }
}
BENCHMARK(BM_htmlCategory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The same pictures, rendered from the same play files and encoded as PNG,
// kept in memory.
void BM_pngPictures(benchmark::State &st)
{
    Category &c = category();
    for (auto _ : st) {
        qint64 bytes = 0;
        for (const QString &name : c.source.plays) {
            Tables t;
            PlayDatabase db(t, c.source.folder);
            db.FillSequenceDataset({c.source.type, c.source.category, name});
            for (const SequenceRow &row : t.SequenceDataSet) {
                RenderState state = c.source.appearance;
                Smoothing none;
                const QImage picture = renderSequencePicture(state, t, row.Sequence, 0.9, none);
                bytes += encodeImage(picture, "png")->size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_pngPictures)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pitchlore::bench::runOnQuietestProcessor();
    // One slow second of the machine must not fall on one side only.
    std::vector<char *> args = pitchlore::bench::interleavedArguments(argc, argv);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    pitchlore::bench::MedianReporter reporter;
    reporter.aim("HTML export of 50 plays x 4 sequences against its PNG pictures", "BM_htmlCategory",
                 "BM_pngPictures", 1.3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printAims();
    return 0;
}
