// Speed of backup and restore: a backup of 1,000 plays (4 sequences of 25
// elements) and the restore of that file into an empty play folder, each
// against a baseline in the same run: the catalogue scan of the same
// database plus a plain copy of all its play files' bytes into one file.
// The ratios are printed after the table.
#include "store/backupfile.h"
#include "store/conflictresolver.h"
#include "store/playdatabase.h"
#include "store/playfile.h"
#include "store/playimport.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace pitchlore;
using pitchlore::bench::makePlay;
using pitchlore::bench::RatioReporter;

namespace {

constexpr int kPlays = 1000;

// The database of 1,000 plays in 20 categories, and one backup of it.
struct Fixture
{
    QTemporaryDir dir;
    QString folder;
    QString backup;
    QStringList files;
    Fixture()
    {
        folder = dir.path() + QStringLiteral("/db");
        QDir().mkpath(folder);
        Tables t;
        PlayDatabase db(t, folder);
        makePlay(t, 4, 25);
        for (int i = 0; i < kPlays; ++i) {
            const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Category %1").arg(i % 20),
                              QStringLiteral("Play %1").arg(i)};
            if (!db.DBUpdate(key).ok)
                std::abort();
        }
        backup = dir.path() + QStringLiteral("/fixture.bak");
        if (!writeBackup(db, t, backup).ok)
            std::abort();
        QDirIterator it(folder, {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Backup(benchmark::State &state)
{
    Fixture &f = fixture();
    Tables t;
    PlayDatabase db(t, f.folder);
    const QString out = f.dir.path() + QStringLiteral("/bench.bak");
    for (auto _ : state) {
        const BackupResult r = writeBackup(db, t, out);
        if (!r.ok || r.written != kPlays)
            state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State &state)
{
    Fixture &f = fixture();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = f.dir.path() + QStringLiteral("/restore%1").arg(run++);
        QDir().mkpath(target);
        Tables t;
        PlayDatabase db(t, target);
        FixedConflictResolver resolver({ConflictAnswer::SkipAll, {}});
        state.ResumeTiming();
        const ImportResult r = restoreBackup(db, t, f.backup, resolver);
        if (!r.ok() || r.stored != kPlays)
            state.SkipWithError("restore failed");
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

// The plain work: the scan, then every play file's bytes copied into one file.
void BM_ScanAndCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    Tables t;
    PlayDatabase db(t, f.folder);
    const QString out = f.dir.path() + QStringLiteral("/copy.bin");
    for (auto _ : state) {
        db.FillPlayDataset();
        QFile target(out);
        if (!target.open(QIODevice::WriteOnly))
            std::abort();
        for (const QString &path : f.files) {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                std::abort();
            target.write(in.readAll());
        }
        benchmark::DoNotOptimize(t.PlayDataSet.size());
    }
    if (t.PlayDataSet.size() != kPlays)
        state.SkipWithError("scan did not find every play");
}
BENCHMARK(BM_ScanAndCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *what, const char *base, double aim) {
        const auto a = reporter.times.find(what);
        const auto b = reporter.times.find(base);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        const double ca = reporter.cpuTimes[what];
        const double cb = reporter.cpuTimes[base];
        std::printf("%-11s %8.1f ms (cpu %7.1f)   %-15s %7.1f ms (cpu %6.1f)   ratio %.2f (cpu %.2f; aim at most %.0f)\n",
                    what, a->second, ca, base, b->second, cb, a->second / b->second, cb > 0 ? ca / cb : 0.0, aim);
    };
    std::printf("\n");
    ratio("BM_Backup", "BM_ScanAndCopy", 3);
    ratio("BM_Restore", "BM_ScanAndCopy", 5);
    benchmark::Shutdown();
    return 0;
}
