#pragma once

// What the benchmarks share: the play they measure with and the reporter
// that keeps the times for the ratios printed after the table.
#include "store/playdatabase.h"
#include "store/tables.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <dirent.h>
#include <sched.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pitchlore::bench {

// `sequences` sequences of `elements` elements of the usual kinds, with a
// sequence text of a few lines.
inline void makePlay(Tables &t, int sequences, int elements)
{
    static const char *kTypes[] = {"Circle", "Triangle", "Ball", "pass", "ppass", "ellipse", "Text", "Pylon"};
    ClearPlayTables(t);
    int tag = 0;
    for (int s = 1; s <= sequences; ++s) {
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = s;
        seq.Text = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                  "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                                  "\\deflang1033\\pard\\plain\\f0\\fs20 Sequence %1: the winger passes to "
                                  "the striker, who turns and shoots at the near post.\r\n\\par }\r\n")
                       .arg(s);
        seq.Focus = QStringLiteral("Timing of the run");
        t.SequenceDataSet.insert(seq);
        for (int r = 1; r <= elements; ++r) {
            PartRow p;
            p.Drawingnr = s;
            p.Partnr = r;
            p.Type = QLatin1String(r == 1 ? "Court" : kTypes[r % 8]);
            p.Graphicnr = r % 12;
            p.x1 = qint16(r * 7 % 369);
            p.y1 = qint16(r * 11 % 465);
            p.x2 = qint16(r * 13 % 369);
            p.y2 = qint16(r * 17 % 465);
            p.thickness = 2;
            p.color = 0xFF0000;
            p.color2 = -1;
            p.tekst = r % 10 == 0 ? QStringLiteral("Note\r\nsecond line") : QString();
            p.fontname = r % 10 == 0 ? QStringLiteral("Arial") : QString();
            p.tagnr = ++tag;
            p.level = 4000;
            t.PartsDataSet.insert(p);
        }
    }
}

// The floors: the same file work done with plain system calls.

// Every "*.dat" file of the folders directly under `data`, listed with
// readdir, the cheapest listing there is.
inline std::vector<std::string> plainListDatFiles(const std::string &data)
{
    std::vector<std::string> out;
    DIR *top = ::opendir(data.c_str());
    if (!top)
        return out;
    while (const dirent *folder = ::readdir(top)) {
        if (folder->d_name[0] == '.' && (!folder->d_name[1] || (folder->d_name[1] == '.' && !folder->d_name[2])))
            continue;
        const std::string path = data + "/" + folder->d_name;
        DIR *dir = ::opendir(path.c_str());
        if (!dir)
            continue;
        while (const dirent *file = ::readdir(dir)) {
            const std::size_t n = std::strlen(file->d_name);
            if (n > 4 && std::strcmp(file->d_name + n - 4, ".dat") == 0)
                out.push_back(path + "/" + file->d_name);
        }
        ::closedir(dir);
    }
    ::closedir(top);
    return out;
}

// Reads the whole file with read(2) into buf; the number of bytes or -1.
inline long plainReadFile(const char *path, std::string &buf)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    buf.resize(std::size_t(st.st_size) + 1);
    long total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buf.data() + total, buf.size() - std::size_t(total));
        if (got <= 0)
            break;
        total += got;
        if (std::size_t(total) == buf.size())
            buf.resize(buf.size() * 2);
    }
    ::close(fd);
    buf.resize(std::size_t(total));
    return total;
}

// Writes `bytes` bytes into a scratch file in `folder` and removes it, so
// that the next writes of the page cache get memory the machine has used
// just before. On a virtual machine whose host backs the guest's memory only
// when it is first touched, writing into pages the guest has never used (or
// has given back) costs about ten times the copy: measured on the machines
// here, 250 to 315 ms of system time per 100 MB written into such pages
// against 20 to 25 ms into pages just freed. Which kind a run gets depends
// on what ran before it, so the benchmarks that write large files do this,
// untimed, before their timed runs and before those of their floors: each
// side then writes into memory that is already backed, as on a machine of
// its own.
inline void reuseWrittenMemory(const std::string &folder, std::size_t bytes)
{
    const std::string path = folder + "/memory.scratch";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    static const std::string piece(1024 * 1024, 'm');
    for (std::size_t done = 0; done < bytes; done += piece.size()) {
        if (::write(fd, piece.data(), std::min(piece.size(), bytes - done)) < 0)
            break;
    }
    ::close(fd);
    ::unlink(path.c_str());
}

// Stores `plays` copies of one play (4 sequences of 25 elements) in the
// database, `perCategory` to a category named "Category N" under the type
// "Drill", in one batch; returns their keys in the order stored.
inline QList<PlayKey> fillDatabase(PlayDatabase &db, Tables &t, int plays, int perCategory)
{
    makePlay(t, 4, 25);
    QList<PlayKey> keys;
    PlayDatabase::Batch batch(db);
    for (int i = 0; i < plays; ++i) {
        const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Category %1").arg(i / perCategory),
                          QStringLiteral("Play %1").arg(i)};
        if (!db.DBUpdate(key).isOk())
            std::abort();
        keys.append(key);
    }
    return keys;
}

// The header of a play file, the bytes the catalogue scan needs: everything
// up to the end of the last information line.
inline std::size_t playHeaderLength(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf("Nr_seq");
    for (int line = 0; line < 14 && end >= 0; ++line)
        end = bytes.indexOf('\n', end + 1);
    return std::size_t(end + 1);
}

// Writes bytes to path with one write(2); false when anything failed.
inline bool plainWriteFile(const char *path, const char *bytes, std::size_t size)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes, size) == ssize_t(size);
    return ::close(fd) == 0 && ok;
}

// Runs the rest of the program on one processor: of those it may use, the
// one that gets the most plain arithmetic done in a short probe. On a virtual
// machine a processor can be slowed for minutes by work elsewhere on its host
// (seen on a machine of two: half the arithmetic of the other, for as long
// as a program ran, while system calls and copies slowed much less). The
// aims compare our code with plain system calls, so a ratio measured there
// says more about the host than about us. The choice goes to stderr.
inline void runOnQuietestProcessor()
{
#if defined(__x86_64__)
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    // Six independent additions per step: as many as the processor can do
    // at once, so that sharing its units shows.
    const auto probe = [] {
        constexpr long kSteps = 2'000'000;
        std::uint64_t a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        timespec start, end;
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        for (long i = 0; i < kSteps; ++i)
            asm volatile("add $1, %0\n\tadd $1, %1\n\tadd $1, %2\n\tadd $1, %3\n\tadd $1, %4\n\tadd $1, %5"
                         : "+r"(a), "+r"(b), "+r"(c), "+r"(d), "+r"(e), "+r"(f));
        ::clock_gettime(CLOCK_MONOTONIC, &end);
        const double ns = double(end.tv_sec - start.tv_sec) * 1e9 + double(end.tv_nsec - start.tv_nsec);
        return 6.0 * double(kSteps) / std::max(ns, 1.0); // additions per nanosecond
    };
    int best = -1;
    double bestRate = 0;
    std::string rates;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (::sched_setaffinity(0, sizeof one, &one) != 0)
            continue;
        double rate = 0;
        for (int round = 0; round < 5; ++round) // the best of a few: the first may meet a slow start
            rate = std::max(rate, probe());
        rates += " " + std::to_string(cpu) + ": " + std::to_string(rate).substr(0, 5);
        if (rate > bestRate) {
            bestRate = rate;
            best = cpu;
        }
    }
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    if (best >= 0)
        CPU_SET(best, &chosen);
    ::sched_setaffinity(0, sizeof(best >= 0 ? chosen : allowed), best >= 0 ? &chosen : &allowed);
    std::fprintf(stderr, "Running on processor %d (additions per ns, by processor:%s)\n", best, rates.c_str());
#endif
}

// The command line with the repetitions of all benchmarks interleaved in
// random order (a later --benchmark_enable_random_interleaving=false still
// turns it off). A machine's speed may change for minutes at a time; run one
// benchmark after another, such a change falls on one side of a ratio, and
// interleaved it falls on both sides alike. (Not for benchmarks whose
// repetitions rely on caches warmed by the one before.)
inline std::vector<char *> interleavedArguments(int argc, char **argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + std::min<std::ptrdiff_t>(1, argc), interleave);
    args.push_back(nullptr);
    return args;
}

// Keeps every repetition's real and CPU time of each benchmark, so that the
// aims can be judged on medians, and prints the aim lines after the table.
// The user-mode CPU time of the timed work, for aims judged without the
// kernel's share: start() and stop() around the timed part of each iteration,
// then report() sets the counter MedianReporter reads (milliseconds per
// iteration).
inline constexpr const char *kUserCounter = "user_ms";
class UserTime
{
public:
    void start() { mStarted = now(); }
    void stop() { mTotal += now() - mStarted; }
    void report(benchmark::State &state) const
    {
        if (state.iterations() > 0)
            state.counters[kUserCounter] = mTotal * 1000 / double(state.iterations());
    }

private:
    static double now()
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    }
    double mStarted = 0;
    double mTotal = 0;
};

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // "function" or "function/args" for benchmarks with arguments.
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            mReal[name].push_back(r.GetAdjustedRealTime());
            mCpu[name].push_back(r.GetAdjustedCPUTime());
            if (const auto user = r.counters.find(kUserCounter); user != r.counters.end())
                mUser[name].push_back(user->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Which time an aim compares.
    enum class Clock { Real, Cpu, User };

    // The median over the repetitions of one benchmark; 0 when it did not run.
    double median(const std::string &name, bool cpu = false) const { return median(name, cpu ? Clock::Cpu : Clock::Real); }
    double median(const std::string &name, Clock clock) const
    {
        const auto &all = clock == Clock::User ? mUser : clock == Clock::Cpu ? mCpu : mReal;
        const auto it = all.find(name);
        if (it == all.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    // Remembers one aim: the median of `what` divided by the median of
    // `floor` must be at most `aim`. Judged on CPU time unless `cpu` is
    // false: on a machine shared with other work, real time mostly measures
    // the wait for a processor. Aims that include waiting for the disk are
    // judged on real time.
    void aim(std::string label, std::string what, std::string floor, double aim, bool cpu = true)
    {
        mAims.push_back({std::move(label), std::move(what), std::move(floor), 0, aim, cpu ? Clock::Cpu : Clock::Real});
    }
    // The same on the CPU time spent in the program itself (user mode), for
    // benchmarks that report it with UserTime: the kernel's share left out.
    void aimUser(std::string label, std::string what, std::string floor, double aim)
    {
        mAims.push_back({std::move(label), std::move(what), std::move(floor), 0, aim, Clock::User});
    }
    // The same against a fixed budget (in the benchmark's unit) instead of a
    // floor benchmark, e.g. a frame against the animation's tick.
    void budget(std::string label, std::string what, double budget, double aim, bool cpu = true)
    {
        mAims.push_back({std::move(label), std::move(what), {}, budget, aim, cpu ? Clock::Cpu : Clock::Real});
    }

    // A ratio shown for information, before the aim lines, with no aim.
    void ratio(std::string label, std::string what, std::string floor, bool cpu = true)
    {
        mRatios.push_back({std::move(label), std::move(what), std::move(floor), 0, 0, cpu ? Clock::Cpu : Clock::Real});
    }

    // One line per aim, last in the output: "name: ratio X (aim Y) met|NOT MET".
    // The times behind each ratio come first. Returns false when an aim's
    // benchmarks did not both run.
    bool printAims() const
    {
        bool complete = true;
        std::printf("\n");
        for (const Aim &a : mAims) {
            if (a.floor.empty())
                std::printf("%-22s real %10.3f ms cpu %10.3f ms   budget %g ms\n", a.what.c_str(), median(a.what),
                            median(a.what, true), a.budget);
            else
                std::printf("%-22s real %10.3f ms cpu %10.3f ms   %-22s real %10.3f ms cpu %10.3f ms\n",
                            a.what.c_str(), median(a.what), median(a.what, true), a.floor.c_str(),
                            median(a.floor), median(a.floor, true));
        }
        for (const Aim &a : mRatios) {
            const double w = median(a.what, a.clock);
            const double f = median(a.floor, a.clock);
            if (w > 0 && f > 0)
                std::printf("%s (%s): ratio %.2f (no aim)\n", a.label.c_str(), a.clock == Clock::Cpu ? "cpu" : "real",
                            w / f);
        }
        for (const Aim &a : mAims) {
            const double w = median(a.what, a.clock);
            const double f = a.floor.empty() ? a.budget : median(a.floor, a.clock);
            if (w <= 0 || f <= 0) {
                std::printf("%s: not measured (aim %g) NOT MET\n", a.label.c_str(), a.aim);
                complete = false;
                continue;
            }
            const double ratio = w / f;
            const char *clock = a.clock == Clock::User ? "user cpu" : a.clock == Clock::Cpu ? "cpu" : "real";
            std::printf("%s (%s): ratio %.2f (aim %g) %s\n", a.label.c_str(), clock, ratio,
                        a.aim, ratio <= a.aim ? "met" : "NOT MET");
        }
        std::fflush(stdout);
        return complete;
    }

private:
    struct Aim
    {
        std::string label, what, floor; // no floor: judged against `budget`
        double budget;
        double aim;
        Clock clock;
    };
    std::map<std::string, std::vector<double>> mReal, mCpu, mUser;
    std::vector<Aim> mAims;
    std::vector<Aim> mRatios;
};

} // namespace pitchlore::bench
