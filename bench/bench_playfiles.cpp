// Speed of the play files and the catalogue scan, each against a baseline in
// the same run that does only the plain file work:
// - the scan of 10,000 play files (4 sequences of 25 elements, 40 folders)
//   against listing the same folders and reading each file's header lines
//   with plain buffered reads;
// - loading and storing one play of 75 sequences of 49 elements against a raw
//   read and a raw write of the same bytes.
// The ratios are printed after the table.
#include "store/playdatabase.h"
#include "store/playfile.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

using namespace pitchlore;
using pitchlore::bench::makePlay;
using pitchlore::bench::RatioReporter;

namespace {

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// The play folder of the scan, made once.
struct ScanFixture
{
    QTemporaryDir dir;
    QStringList folders;
    ScanFixture()
    {
        Tables t;
        makePlay(t, 4, 25);
        QDir().mkpath(dir.path() + "/data");
        for (int f = 0; f < 40; ++f) {
            const PlayKey pair{QStringLiteral("Type%1").arg(f % 4), QStringLiteral("Category %1").arg(f), {}};
            const QString folder = dir.path() + "/data/" + PlayDatabase::pairName(pair) + "/";
            QDir().mkpath(folder);
            for (int i = 0; i < 250; ++i) {
                const PlayKey key{pair.Playtype, pair.Category, QStringLiteral("Play %1-%2").arg(f).arg(i)};
                writePlain(folder + key.Drillname + ".dat", playDataBytes(t, key, QDateTime::currentDateTime()));
            }
        }
    }
};

ScanFixture &scanFixture()
{
    static ScanFixture fixture;
    return fixture;
}

void BM_Scan(benchmark::State &state)
{
    ScanFixture &f = scanFixture();
    Tables t;
    PlayDatabase db(t, f.dir.path());
    for (auto _ : state) {
        db.FillPlayDataset();
        benchmark::DoNotOptimize(t.PlayDataSet.size());
    }
    if (t.PlayDataSet.size() != 10000)
        state.SkipWithError("scan did not find every play");
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// The same folders listed and the same 20 header lines read with QFile's
// buffered readLine, nothing interpreted.
void BM_ScanBaseline(benchmark::State &state)
{
    ScanFixture &f = scanFixture();
    const QString data = f.dir.path() + "/data/";
    for (auto _ : state) {
        qint64 total = 0;
        const QStringList folders = QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &folder : folders) {
            const QStringList files = QDir(data + folder).entryList({"*.dat"}, QDir::Files);
            for (const QString &file : files) {
                QFile in(data + folder + "/" + file);
                if (!in.open(QIODevice::ReadOnly))
                    continue;
                char line[512];
                for (int i = 0; i < 20; ++i)
                    total += in.readLine(line, sizeof line);
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ScanBaseline)->Unit(benchmark::kMillisecond);

// One large play on disk.
struct PlayFixture
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    Tables tables;
    PlayKey key{QStringLiteral("Drill"), QStringLiteral("Big"), QStringLiteral("Large play")};
    PlayFixture()
    {
        makePlay(tables, 75, 49);
        path = dir.path() + "/large.dat";
        bytes = playDataBytes(tables, key, QDateTime::currentDateTime());
        writePlain(path, bytes);
    }
};

PlayFixture &playFixture()
{
    static PlayFixture fixture;
    return fixture;
}

void BM_LoadPlay(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    Tables t;
    for (auto _ : state) {
        const PlayDataResult r = readPlayDataFile(f.path, t, f.key.Drillname);
        if (!r.ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(t.PartsDataSet.size());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_LoadPlay)->Unit(benchmark::kMillisecond);

void BM_RawRead(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    for (auto _ : state) {
        QFile in(f.path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(in.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

// The same bytes read line by line with QFile's buffered readLine, nothing
// interpreted: the floor for any reader of a line-oriented format.
void BM_RawReadLines(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    for (auto _ : state) {
        QFile in(f.path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        qint64 total = 0;
        char line[4096];
        qint64 got;
        while ((got = in.readLine(line, sizeof line)) > 0)
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_RawReadLines)->Unit(benchmark::kMillisecond);

// storeplay writes through a temporary file that is synced and renamed into
// place, so it is compared with both a plain write and a QSaveFile write of
// the same bytes.
void BM_StorePlay(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QString target = f.dir.path() + "/stored.dat";
    for (auto _ : state) {
        if (!storeplay(target, f.key, f.tables).ok)
            state.SkipWithError("store failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_StorePlay)->Unit(benchmark::kMillisecond);

void BM_RawWrite(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QString target = f.dir.path() + "/raw.dat";
    for (auto _ : state)
        writePlain(target, f.bytes);
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

void BM_RawSaveFileWrite(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QString target = f.dir.path() + "/rawsave.dat";
    for (auto _ : state) {
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() || !out.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_RawSaveFileWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *what, const char *base) {
        const auto a = reporter.times.find(what);
        const auto b = reporter.times.find(base);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        const double ca = reporter.cpuTimes[what];
        const double cb = reporter.cpuTimes[base];
        std::printf("%-13s %8.2f ms (cpu %7.2f)   %-20s %8.2f ms (cpu %7.2f)   ratio %.2f (cpu %.2f)\n", what,
                    a->second, ca, base, b->second, cb, a->second / b->second, cb > 0 ? ca / cb : 0.0);
    };
    std::printf("\n");
    ratio("BM_Scan", "BM_ScanBaseline");
    ratio("BM_LoadPlay", "BM_RawRead");
    ratio("BM_LoadPlay", "BM_RawReadLines");
    ratio("BM_StorePlay", "BM_RawWrite");
    ratio("BM_StorePlay", "BM_RawSaveFileWrite");
    benchmark::Shutdown();
    return 0;
}
