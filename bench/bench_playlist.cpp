// Speed of the complete play list (.clt) of 200 plays (4 sequences of 25
// elements, 50 plays per category), against the backup and restore of the
// same 200 plays in the same run:
// - writing the list (every play read and written as a block) against the
//   backup of the folder that holds exactly those plays;
// - reading the list back into an empty play folder (its plays restored,
//   then listed) against the restore of that backup into an empty folder.
// The repetitions of all four run interleaved in random order, and the aim
// lines come last, from medians over the repetitions.
#include "playlist/listfile.h"
#include "store/backupfile.h"
#include "store/conflictresolver.h"
#include "store/playdatabase.h"
#include "store/playimport.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace pitchlore;
using namespace pitchlore::bench;

namespace {

constexpr int kPlays = 200;
constexpr int kPlaysPerCategory = 50;

struct Fixture
{
    QTemporaryDir dir;
    QString folder;
    QString backup;
    QString list;
    QList<PlayKey> rows;
    Fixture()
    {
        folder = dir.path() + QStringLiteral("/db");
        QDir().mkpath(folder);
        Tables t;
        PlayDatabase db(t, folder);
        rows = fillDatabase(db, t, kPlays, kPlaysPerCategory);
        db.FillPlayDataset();
        backup = dir.path() + QStringLiteral("/fixture.bak");
        list = dir.path() + QStringLiteral("/fixture.clt");
        if (!writeBackup(db, t, backup).ok() || !saveListFile(list, QStringLiteral("Bench"), rows, &db, t).isOk())
            std::abort();
    }
};

Fixture &fixture()
{
    static std::unique_ptr<Fixture> f;
    if (!f)
        f = std::make_unique<Fixture>();
    return *f;
}

void writeList(benchmark::State &state)
{
    Fixture &f = fixture();
    Tables t;
    PlayDatabase db(t, f.folder);
    db.FillPlayDataset();
    const QString out = f.dir.path() + QStringLiteral("/bench.clt");
    for (auto _ : state) {
        if (!saveListFile(out, QStringLiteral("Bench"), f.rows, &db, t).isOk())
            state.SkipWithError("list not written");
    }
}

void writeBackupOfThePlays(benchmark::State &state)
{
    Fixture &f = fixture();
    Tables t;
    PlayDatabase db(t, f.folder);
    const QString out = f.dir.path() + QStringLiteral("/bench.bak");
    for (auto _ : state) {
        const BackupResult r = writeBackup(db, t, out);
        if (!r.ok() || r.written != kPlays)
            state.SkipWithError("backup failed");
    }
}

// Reads `file` into a fresh empty play folder each iteration; the folder is
// made and removed outside the timing.
template <typename Read>
void intoEmptyFolder(benchmark::State &state, const Read &read)
{
    Fixture &f = fixture();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = f.dir.path() + QStringLiteral("/read%1").arg(run++);
        QDir().mkpath(target);
        auto t = std::make_unique<Tables>();
        auto db = std::make_unique<PlayDatabase>(*t, target);
        state.ResumeTiming();
        if (!read(*db, *t))
            state.SkipWithError("read failed");
        state.PauseTiming();
        db.reset();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}

void readList(benchmark::State &state)
{
    intoEmptyFolder(state, [](PlayDatabase &db, Tables &t) {
        const ListOpenResult r = openListFile(fixture().list, db, t, {});
        return r.ok() && r.restored.stored == kPlays && r.rows.size() == kPlays;
    });
}

void restoreThePlays(benchmark::State &state)
{
    intoEmptyFolder(state, [](PlayDatabase &db, Tables &t) {
        FixedConflictResolver resolver({ConflictAnswer::SkipAll, {}});
        const ImportResult r = restoreBackup(db, t, fixture().backup, resolver);
        return r.ok() && r.stored == kPlays;
    });
}

void registerAll(MedianReporter &reporter)
{
    const auto each = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3);
    };
    each(benchmark::RegisterBenchmark("CompleteListWrite_200", writeList));
    each(benchmark::RegisterBenchmark("BackupWrite_200", writeBackupOfThePlays));
    each(benchmark::RegisterBenchmark("CompleteListRead_200", readList));
    each(benchmark::RegisterBenchmark("Restore_200", restoreThePlays));
    reporter.aim("complete list write / backup", "CompleteListWrite_200", "BackupWrite_200", 1.2);
    reporter.aim("complete list read / restore", "CompleteListRead_200", "Restore_200", 1.2);
}

} // namespace

int main(int argc, char **argv)
{
    runOnQuietestProcessor();
    std::vector<char *> args = interleavedArguments(argc, argv);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    registerAll(reporter);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printAims();
    benchmark::Shutdown();
    return 0;
}
