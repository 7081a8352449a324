// The PDF document of a category against its floor: drawing and compressing
// the very pictures the document embeds, with nothing around them.
#include "benchsupport.h"

#include "export/pdfexport.h"
#include "export/reportplays.h"
#include "render/sketch.h"
#include "store/playdatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

using namespace pitchlore;

constexpr int kPlays = 50;
constexpr int kSequences = 4;

// Both benchmarks draw on this one set of play files. The source holds just the keys and the
// folder path, so the temporary folder has to live as long as the source is used.
struct Category
{
    QTemporaryDir dir;
    ReportPlays source;
    Category()
    {
        Tables t;
        PlayDatabase db(t, dir.path());
        for (int i = 0; i < kPlays; ++i) {
            bench::makePlay(t, kSequences, 40);
            // The number is padded to two digits, giving "Play 00" to "Play 49", so each play has
            // its own key.
            const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Bench"), QStringLiteral("Play %1").arg(i, 2, 10, QLatin1Char('0'))};
            db.DBUpdate(key);
            source.plays.append(key);
        }
        source.playFolder = dir.path();
    }
};

// Built on the first call. Both benchmarks call it ahead of their timing loop, which keeps the
// making of the plays out of the measured time.
Category &category()
{
    static Category c;
    return c;
}

void BM_categoryPdf(benchmark::State &st)
{
    Category &c = category();
    const QString path = c.dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : st) {
        if (!writeCategoryPdf(c.source, QStringLiteral("Bench"), PdfOptions(), path))
            st.SkipWithError("export failed");
    }
    st.SetLabel("50 plays x 4 sequences, pictures 738 x 930 lossless");
}
BENCHMARK(BM_categoryPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pictures alone: each drawn at double size and deflated as 24-bit rows,
// the way the document stores them.
void BM_picturesFloor(benchmark::State &st)
{
    Category &c = category();
    // Loaded once before the loop, so the floor's time holds no reading of play files.
    const Result<QList<LoadedPlay>> plays = loadReportPlays(c.source);
    if (!plays) {
        st.SkipWithError("plays not loaded");
        return;
    }
    for (auto _ : st) {
        qint64 bytes = 0;
        for (const LoadedPlay &play : *plays) {
            for (const SequenceRow &sequence : play.printable) {
                // A new image and state for each sequence, so nothing carries over from the
                // previous picture. The scale 2 here has to match the one passed to getimage.
                QImage image = newSketchImage(2);
                RenderState state;
                getimage(image, state, play.sequences, play.parts, 2, sequence.Sequence);
                // Three bytes per pixel, with each row padded to a multiple of four: 738 pixels
                // take 2214 bytes, stored as 2216, and the padding is compressed too.
                const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
                bytes += qCompress(QByteArrayView(rgb.constBits(), rgb.sizeInBytes()).toByteArray()).size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    st.SetLabel("200 pictures drawn and deflated");
}
BENCHMARK(BM_picturesFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first; it lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    pitchlore::bench::MedianReporter reporter;
    reporter.aim("PDF of a category of 50 plays x 4 sequences against its pictures", "BM_categoryPdf",
                 "BM_picturesFloor", 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printAims();
    return 0;
}
