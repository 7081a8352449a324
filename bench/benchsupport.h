#pragma once

// What the benchmarks share: the play they measure with and the reporter
// that keeps the times for the ratios printed after the table.
#include "store/tables.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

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

// Remembers each benchmark's real time so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpuTimes[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace pitchlore::bench
