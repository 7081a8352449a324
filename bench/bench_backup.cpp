// Speed of backup and restore at 1,000 and at 10,000 plays (4 sequences of 25
// elements, 50 plays per category), each against its floor in the same run:
// - backup: a scan and a plain copy. The scan: the folders listed with
//   readdir and every play file's header read with one read(2), as the
//   catalogue scan a backup starts with needs. The copy: every play file read
//   with read(2) and its bytes written with write(2) into one file, which is
//   then flushed and renamed into place (as the backup's own file is). A
//   second floor writes the backup's own bytes instead (see backupFloor);
// - restore into an empty play folder: the backup file read with read(2) in
//   pieces, the category folders made and every play file written with
//   write(2), then one flush of the file system (as the restore's batch does).
// The growth from 1,000 to 10,000 plays is an aim of its own: the work is
// linear, so 10 times the plays must cost at most 12 times the time. It is
// judged twice: on the whole CPU time, and on the time spent in the program
// itself (user mode), since the file system's share of the time grows faster
// than the number of files on some machines (the floors' growth shows it).
// The repetitions of all benchmarks run interleaved in random order, and the
// aim lines come last, from medians over the repetitions. Before the timed
// runs of each repetition, a scratch file of the backup's size is written and
// removed (see reuseWrittenMemory), so that no repetition's writes depend on
// whether the benchmark before it left freshly freed memory behind; within a
// repetition, each run frees what the next one writes into.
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
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace pitchlore;
using namespace pitchlore::bench;

namespace {

constexpr int kPlaysPerCategory = 50;

// A database of `plays` plays and one backup of it, made once per run; the
// bytes of every play file are kept for the restore's floor.
struct Fixture
{
    QTemporaryDir dir;
    QString folder;
    QString backup;
    std::vector<std::string> folders;                        // relative to the play folder
    std::vector<std::pair<std::string, QByteArray>> files;   // relative path, bytes
    std::size_t headerBytes = 0;                              // the longest play header
    QByteArray backupBytes;
    std::string scratch; // the folder of the untimed writes before each run
    explicit Fixture(int plays)
    {
        scratch = QFile::encodeName(dir.path()).toStdString();
        folder = dir.path() + QStringLiteral("/db");
        QDir().mkpath(folder);
        Tables t;
        PlayDatabase db(t, folder);
        fillDatabase(db, t, plays, kPlaysPerCategory);
        backup = dir.path() + QStringLiteral("/fixture.bak");
        if (!writeBackup(db, t, backup).ok())
            std::abort();
        QFile written(backup);
        if (!written.open(QIODevice::ReadOnly))
            std::abort();
        backupBytes = written.readAll();
        const QString data = folder + QStringLiteral("/");
        QDirIterator it(folder + QStringLiteral("/data"), {QStringLiteral("*.dat")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                std::abort();
            files.emplace_back(QFile::encodeName(path.mid(data.size())).toStdString(), in.readAll());
            headerBytes = std::max(headerBytes, playHeaderLength(files.back().second));
        }
        for (const QString &pair : QDir(folder + QStringLiteral("/data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.push_back(QFile::encodeName(QStringLiteral("data/") + pair).toStdString());
        if (files.size() != std::size_t(plays))
            std::abort();
    }
};

Fixture &fixture(int plays)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto &f = fixtures[plays];
    if (!f)
        f = std::make_unique<Fixture>(plays);
    return *f;
}

void backup(benchmark::State &state, int plays)
{
    Fixture &f = fixture(plays);
    Tables t;
    PlayDatabase db(t, f.folder);
    const QString out = f.dir.path() + QStringLiteral("/bench.bak");
    // Untimed backups first (in the first repetition), so that every timed
    // one finds the backup and the older one it keeps, and deletes the
    // oldest, as it does in use.
    for (int i = 0; i < 2 && !QFileInfo::exists(olderBackupPath(out)); ++i) {
        if (!writeBackup(db, t, out).ok())
            state.SkipWithError("backup failed");
    }
    UserTime user;
    reuseWrittenMemory(f.scratch, std::size_t(f.backupBytes.size()));
    for (auto _ : state) {
        user.start();
        const BackupResult r = writeBackup(db, t, out);
        user.stop();
        if (!r.ok() || r.written != plays)
            state.SkipWithError("backup failed");
    }
    user.report(state);
}

// sameBytes: the copy writes the backup's own bytes (a share after each play
// read) instead of the play files' bytes. A backup holds every element line
// with its key, about three times the bytes of the play files, and writing
// (and flushing) them is the kernel's and the disk's work.
void backupFloor(benchmark::State &state, int plays, bool sameBytes)
{
    Fixture &f = fixture(plays);
    const std::string data = QFile::encodeName(f.folder + QStringLiteral("/data")).toStdString();
    const std::string temp = QFile::encodeName(f.dir.path() + QStringLiteral("/floor.tmp")).toStdString();
    const std::string out = QFile::encodeName(f.dir.path() + QStringLiteral("/floor.bak")).toStdString();
    std::string buf;
    std::string header(f.headerBytes, '\0');
    std::size_t copied = 0;
    const auto copy = [&] {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::vector<std::string> paths = plainListDatFiles(data);
        copied = 0;
        for (const std::string &path : paths) {
            const long n = plainReadFile(path.c_str(), buf);
            const char *bytes = buf.data();
            long size = n;
            if (sameBytes) {
                const qsizetype from = f.backupBytes.size() * qsizetype(copied) / qsizetype(paths.size());
                bytes = f.backupBytes.constData() + from;
                size = long(f.backupBytes.size() * qsizetype(copied + 1) / qsizetype(paths.size()) - from);
            }
            if (n > 0 && ::write(fd, bytes, std::size_t(size)) == size)
                ++copied;
        }
        return ::fsync(fd) == 0 && ::close(fd) == 0 && ::rename(temp.c_str(), out.c_str()) == 0;
    };
    // One untimed copy first (in the first repetition), so that every timed
    // one replaces a file, as the timed backups do.
    if (::access(out.c_str(), F_OK) != 0 && !copy())
        state.SkipWithError("write failed");
    UserTime user;
    reuseWrittenMemory(f.scratch, std::size_t(f.backupBytes.size()));
    for (auto _ : state) {
        user.start();
        // The scan.
        long headers = 0;
        for (const std::string &path : plainListDatFiles(data)) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            headers += ::read(fd, header.data(), header.size());
            ::close(fd);
        }
        benchmark::DoNotOptimize(headers);
        // The copy.
        if (!copy())
            state.SkipWithError("write failed");
        user.stop();
    }
    user.report(state);
    if (copied != std::size_t(plays))
        state.SkipWithError("the floor did not copy every play");
}

void restore(benchmark::State &state, int plays)
{
    Fixture &f = fixture(plays);
    int run = 0;
    UserTime user;
    reuseWrittenMemory(f.scratch, std::size_t(f.backupBytes.size()));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = f.dir.path() + QStringLiteral("/restore%1").arg(run++);
        QDir().mkpath(target);
        Tables t;
        PlayDatabase db(t, target);
        FixedConflictResolver resolver({ConflictAnswer::SkipAll, {}});
        state.ResumeTiming();
        user.start();
        const ImportResult r = restoreBackup(db, t, f.backup, resolver);
        user.stop();
        if (!r.ok() || r.stored != plays)
            state.SkipWithError("restore failed");
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    user.report(state);
}

void restoreFloor(benchmark::State &state, int plays)
{
    Fixture &f = fixture(plays);
    const QByteArray backupPath = QFile::encodeName(f.backup);
    // The backup is read in pieces, as the restore reads it: reading it whole
    // would time the faulting-in of a buffer of its size, which is no part
    // of the work.
    std::vector<char> piece(256 * 1024);
    const auto readPieces = [&] {
        const int fd = ::open(backupPath.constData(), O_RDONLY | O_CLOEXEC);
        long total = 0;
        for (ssize_t got; fd >= 0 && (got = ::read(fd, piece.data(), piece.size())) > 0;)
            total += got;
        if (fd >= 0)
            ::close(fd);
        return total;
    };
    int run = 0;
    reuseWrittenMemory(f.scratch, std::size_t(f.backupBytes.size()));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = f.dir.path() + QStringLiteral("/floor%1").arg(run++);
        const std::string root = QFile::encodeName(target).toStdString() + "/";
        QDir().mkpath(target);
        state.ResumeTiming();
        if (readPieces() != f.backupBytes.size())
            state.SkipWithError("read failed");
        ::mkdir((root + "data").c_str(), 0755);
        for (const std::string &folder : f.folders)
            ::mkdir((root + folder).c_str(), 0755);
        for (const auto &[path, bytes] : f.files) {
            if (!plainWriteFile((root + path).c_str(), bytes.constData(), std::size_t(bytes.size())))
                state.SkipWithError("write failed");
        }
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::syncfs(fd);
        ::close(fd);
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}

void registerAll(MedianReporter &reporter)
{
    // Both databases first, so that none is made between the repetitions
    // (which run interleaved, see main).
    fixture(1000);
    fixture(10000);
    // Ten backups or restores of 1,000 plays per repetition, so that each
    // repetition's user time (counted in scheduler ticks) is long enough to
    // be read to a few per cent.
    const auto each = [](benchmark::internal::Benchmark *b, int plays) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(plays > 1000 ? 1 : 10);
    };
    for (const auto &[name, run] : std::initializer_list<std::pair<std::string, std::function<void(benchmark::State &, int)>>>{
             {"Backup_", backup},
             {"BackupFloor_", [](benchmark::State &state, int plays) { backupFloor(state, plays, false); }},
             {"BackupSameBytesFloor_", [](benchmark::State &state, int plays) { backupFloor(state, plays, true); }},
             {"Restore_", restore},
             {"RestoreFloor_", restoreFloor},
         }) {
        for (int plays : {1000, 10000})
            each(benchmark::RegisterBenchmark((name + std::to_string(plays)).c_str(), run, plays), plays);
    }
    for (int plays : {1000, 10000}) {
        const std::string n = std::to_string(plays);
        reporter.aim("backup " + n + " plays", "Backup_" + n, "BackupFloor_" + n, 3);
        reporter.aim("restore " + n + " plays", "Restore_" + n, "RestoreFloor_" + n, 5);
        reporter.aim("backup " + n + " plays against the same bytes written", "Backup_" + n,
                     "BackupSameBytesFloor_" + n, 3);
    }
    reporter.aim("backup growth 10000/1000", "Backup_10000", "Backup_1000", 12);
    reporter.aim("restore growth 10000/1000", "Restore_10000", "Restore_1000", 12);
    reporter.aimUser("backup growth 10000/1000", "Backup_10000", "Backup_1000", 12);
    reporter.aimUser("restore growth 10000/1000", "Restore_10000", "Restore_1000", 12);
    // How the floors themselves grow: the file system's share of any growth.
    reporter.aim("backup floor growth 10000/1000", "BackupFloor_10000", "BackupFloor_1000", 12);
    reporter.aim("restore floor growth 10000/1000", "RestoreFloor_10000", "RestoreFloor_1000", 12);
    reporter.aim("backup same-bytes floor growth 10000/1000", "BackupSameBytesFloor_10000", "BackupSameBytesFloor_1000",
                 12);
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
