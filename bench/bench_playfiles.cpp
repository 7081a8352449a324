// Speed of the play files and the catalogue scan, each against its floor:
// the same file work done with plain system calls in the same run.
// - The scan of 1,000 and of 10,000 play files (250 per folder) against
//   listing the same folders with readdir and reading each file's header
//   bytes with one read(2).
// - Loading one play of 75 sequences of 49 elements against read(2) of the
//   file plus finding its line ends.
// - Storing that play as a new file against writing the same bytes as it
//   does with plain system calls: write(2) into a new file under a name of
//   its own, renamed onto the target in the store's own folder (CPU time).
//   The store's rename and flush are measured apart: the plain write(2)
//   alone and the building of the bytes alone are shown for information,
//   and the whole safe store (flush and ".~at" included) is compared with
//   write, fdatasync and rename of the same bytes.
// The aim lines come last, from medians over the repetitions.
#include "store/playdatabase.h"
#include "store/playfile.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

using namespace pitchlore;
using namespace pitchlore::bench;

namespace {

constexpr int kPlaysPerFolder = 250;

// A play folder of `plays` play files, made once per run.
struct ScanFixture
{
    QTemporaryDir dir;
    std::size_t headerBytes = 0; // the longest header of the files
    explicit ScanFixture(int plays)
    {
        Tables t;
        makePlay(t, 2, 10);
        QDir().mkpath(dir.path() + "/data");
        for (int f = 0; f * kPlaysPerFolder < plays; ++f) {
            const PlayKey pair{QStringLiteral("Type%1").arg(f % 4), QStringLiteral("Category %1").arg(f), {}};
            const QString folder = dir.path() + "/data/" + PlayDatabase::pairName(pair) + "/";
            QDir().mkpath(folder);
            for (int i = 0; i < kPlaysPerFolder && f * kPlaysPerFolder + i < plays; ++i) {
                PlayRow row;
                row.Playtype = pair.Playtype;
                row.Category = pair.Category;
                row.Drillname = QStringLiteral("Play %1-%2").arg(f).arg(i);
                row.Intro = QStringLiteral("Two lines of introduction\r\nfor the coach.");
                row.Quality = 3;
                row.Nrplayers = 11;
                row.Createdby = QStringLiteral("Coach");
                t.PlayDataSet.clear();
                t.PlayDataSet.insert(row);
                const QByteArray bytes = playDataBytes(t, row.key(), QDateTime::currentDateTime());
                headerBytes = std::max(headerBytes, playHeaderLength(bytes));
                const QString path = folder + row.Drillname + ".dat";
                if (!plainWriteFile(QFile::encodeName(path).constData(), bytes.constData(), std::size_t(bytes.size())))
                    std::abort();
            }
        }
        // The new files go to the disk now, not in the middle of the runs
        // that come next; so does the access time the first read of each
        // gives it (the scan runs first and would pay for that alone).
        ::sync();
        std::string buf(headerBytes, '\0');
        for (const std::string &path : plainListDatFiles(QFile::encodeName(dir.path() + "/data").toStdString())) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            benchmark::DoNotOptimize(::read(fd, buf.data(), buf.size()));
            ::close(fd);
        }
        ::sync();
    }
};

ScanFixture &scanFixture(int plays)
{
    static std::map<int, std::unique_ptr<ScanFixture>> fixtures;
    auto &f = fixtures[plays];
    if (!f)
        f = std::make_unique<ScanFixture>(plays);
    return *f;
}

void scan(benchmark::State &state, int plays)
{
    ScanFixture &f = scanFixture(plays);
    Tables t;
    PlayDatabase db(t, f.dir.path());
    for (auto _ : state) {
        db.FillPlayDataset();
        benchmark::DoNotOptimize(t.PlayDataSet.size());
    }
    if (t.PlayDataSet.size() != plays)
        state.SkipWithError("scan did not find every play");
}

void scanFloor(benchmark::State &state, int plays)
{
    ScanFixture &f = scanFixture(plays);
    const std::string data = QFile::encodeName(f.dir.path() + "/data").toStdString();
    std::string buf(f.headerBytes, '\0');
    std::size_t files = 0;
    for (auto _ : state) {
        long total = 0;
        const std::vector<std::string> paths = plainListDatFiles(data);
        for (const std::string &path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            total += ::read(fd, buf.data(), buf.size());
            ::close(fd);
        }
        files = paths.size();
        benchmark::DoNotOptimize(total);
    }
    if (files != std::size_t(plays))
        state.SkipWithError("the floor did not find every play");
}

// One large play on disk.
struct PlayFixture
{
    QTemporaryDir dir;
    QTemporaryDir storeDir; // the database the play is stored into
    QString path;
    QByteArray bytes;
    Tables tables;
    PlayKey key{QStringLiteral("Drill"), QStringLiteral("Big"), QStringLiteral("Large play")};
    PlayFixture()
    {
        makePlay(tables, 75, 49);
        PlayRow row;
        row.Playtype = key.Playtype;
        row.Category = key.Category;
        row.Drillname = key.Drillname;
        tables.PlayDataSet.insert(row);
        path = dir.path() + "/large.dat";
        bytes = playDataBytes(tables, key, QDateTime::currentDateTime());
        if (!plainWriteFile(QFile::encodeName(path).constData(), bytes.constData(), std::size_t(bytes.size())))
            std::abort();
        ::sync();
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
        const Result<PlayRow> r = readPlayDataFile(f.path, t, f.key.Drillname);
        if (!r)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(t.PartsDataSet.size());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// read(2) of the file, then every line end found.
void BM_LoadFloor(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QByteArray path = QFile::encodeName(f.path);
    std::string buf;
    for (auto _ : state) {
        const long n = plainReadFile(path.constData(), buf);
        long lines = 0;
        for (const char *p = buf.data(), *end = p + n; (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p))));
             ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// A store of the play as a new file of the database: the bytes built and
// written, the flush left to the batch (and measured apart below).
void BM_StorePlay(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    PlayDatabase db(f.tables, f.storeDir.path());
    const QString target = db.playFilePath(f.key);
    PlayDatabase::Batch batch(db);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (!db.DBUpdate(f.key).isOk())
            state.SkipWithError("store failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The bytes of the store alone, built in memory and not written.
void BM_StoreBytes(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    for (auto _ : state) {
        bool lossless = true;
        benchmark::DoNotOptimize(playDataBytesNow(f.tables, f.key, &lossless, PlayDates::Changed));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The same bytes written as the store writes a new play, with plain system
// calls: into a new file under a name of its own, renamed onto the target
// when complete (the safe store's rename, which the store keeps, so that the
// ratio measures the building of the bytes and the lookups). Without
// `renamed`, the plain write(2) into a new file alone. The target is removed
// before each run, as the store's is.
void storeFloor(benchmark::State &state, bool renamed)
{
    PlayFixture &f = playFixture();
    // The file the store writes, in its folder.
    Tables t;
    const QString path = PlayDatabase(t, f.storeDir.path()).playFilePath(f.key);
    QDir().mkpath(QFileInfo(path).path());
    const std::string target = QFile::encodeName(path).toStdString();
    const auto write = [&] {
        if (!renamed)
            return plainWriteFile(target.c_str(), f.bytes.constData(), std::size_t(f.bytes.size()));
        std::string temp = target + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        return fd >= 0 && ::write(fd, f.bytes.constData(), std::size_t(f.bytes.size())) == f.bytes.size()
               && ::close(fd) == 0 && ::rename(temp.c_str(), target.c_str()) == 0;
    };
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(target.c_str());
        state.ResumeTiming();
        if (!write())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The flush alone: fdatasync of the freshly written bytes.
void BM_StoreFlush(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QByteArray target = QFile::encodeName(f.dir.path() + "/flushed.dat");
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, f.bytes.constData(), std::size_t(f.bytes.size())) != f.bytes.size())
            state.SkipWithError("write failed");
        state.ResumeTiming();
        ::fdatasync(fd);
        state.PauseTiming();
        ::close(fd);
        state.ResumeTiming();
    }
}

// The whole safe store over an existing play: flush and ".~at" included.
void BM_StorePlaySafe(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    QTemporaryDir folder;
    PlayDatabase db(f.tables, folder.path());
    for (auto _ : state) {
        if (!db.DBUpdate(f.key).isOk())
            state.SkipWithError("store failed");
    }
}

// Its floor: the same bytes written to a temporary name, flushed and renamed.
void BM_StoreSafeFloor(benchmark::State &state)
{
    PlayFixture &f = playFixture();
    const QByteArray temp = QFile::encodeName(f.dir.path() + "/safe.tmp");
    const QByteArray target = QFile::encodeName(f.dir.path() + "/safe.dat");
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, f.bytes.constData(), std::size_t(f.bytes.size())) != f.bytes.size()
            || ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0)
            state.SkipWithError("write failed");
    }
}

// An exchange file of `count` empty sequences: reading must stay linear in
// the number of sequences.
struct SequencesFixture
{
    QTemporaryDir dir;
    QString path;
    explicit SequencesFixture(int count)
    {
        Tables t;
        for (int s = 1; s <= count; ++s)
            AddSequence(t.SequenceDataSet, s, s, false);
        const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Long"), QStringLiteral("Many sequences")};
        const QByteArray bytes = exchangeFileBytes(t, key);
        path = dir.path() + "/many.kvt";
        if (!plainWriteFile(QFile::encodeName(path).constData(), bytes.constData(), std::size_t(bytes.size())))
            std::abort();
        ::sync();
    }
};

void readSequences(benchmark::State &state, int count)
{
    static std::map<int, std::unique_ptr<SequencesFixture>> fixtures;
    auto &f = fixtures[count];
    if (!f)
        f = std::make_unique<SequencesFixture>(count);
    Tables t;
    // One read before the timed one: the first read into fresh tables pays
    // for memory the later ones reuse, which is not the reading's cost.
    readPlayFile(f->path, t);
    for (auto _ : state) {
        const Result<PlayRow> r = readPlayFile(f->path, t);
        if (!r || t.SequenceDataSet.size() != count)
            state.SkipWithError("read failed");
    }
}

void registerAll(MedianReporter &reporter)
{
    for (int plays : {1000, 10000}) {
        const std::string n = std::to_string(plays);
        benchmark::RegisterBenchmark(("Scan_" + n).c_str(), scan, plays)->Unit(benchmark::kMillisecond)->Repetitions(5);
        benchmark::RegisterBenchmark(("ScanFloor_" + n).c_str(), scanFloor, plays)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        reporter.aim("scan " + n + " plays", "Scan_" + n, "ScanFloor_" + n, 1.5);
    }
    const auto each = [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Repetitions(5); };
    each(benchmark::RegisterBenchmark("LoadPlay", BM_LoadPlay));
    each(benchmark::RegisterBenchmark("LoadFloor", BM_LoadFloor));
    each(benchmark::RegisterBenchmark("StorePlay", BM_StorePlay));
    each(benchmark::RegisterBenchmark("StoreBytes", BM_StoreBytes));
    each(benchmark::RegisterBenchmark("StoreFloor", storeFloor, true));
    each(benchmark::RegisterBenchmark("StoreWrite", storeFloor, false));
    each(benchmark::RegisterBenchmark("StoreFlush", BM_StoreFlush));
    each(benchmark::RegisterBenchmark("StorePlaySafe", BM_StorePlaySafe));
    each(benchmark::RegisterBenchmark("StoreSafeFloor", BM_StoreSafeFloor));
    for (int count : {10000, 100000}) {
        benchmark::RegisterBenchmark(("ReadSequences_" + std::to_string(count)).c_str(), readSequences, count)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->Iterations(1);
    }
    reporter.aim("load play", "LoadPlay", "LoadFloor", 3);
    reporter.aim("read sequences growth 100000/10000", "ReadSequences_100000", "ReadSequences_10000", 12);
    reporter.ratio("store play against write(2) alone", "StorePlay", "StoreWrite");
    reporter.ratio("store's bytes alone, built in memory, against the store's floor", "StoreBytes", "StoreFloor");
    reporter.aim("store play", "StorePlay", "StoreFloor", 3);
    reporter.aim("safe store with flush", "StorePlaySafe", "StoreSafeFloor", 3, false);
}

} // namespace

int main(int argc, char **argv)
{
    runOnQuietestProcessor();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    registerAll(reporter);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printAims();
    benchmark::Shutdown();
    return 0;
}
