// The settings file readers on arbitrary bytes: they must never crash, and
// whatever they accept must come back unchanged after a save and a reload.
#include "store/settingsfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace pitchlore;

namespace {

// A function-local static is built on the first call and lives to the end of the process, so one
// folder serves every input. The fixed names input.xml and copy.xml are overwritten rather than
// piling up.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Row appears in no parameter, so callers name it and the compiler deduces the rest. Input the
// reader refuses ends the trip quietly; once it is accepted, a failed write, a failed reload or a
// changed row aborts.
template<class Row, class Read, class Write, class Same>
void roundTrip(const QString &input, Read read, Write write, Same same)
{
    const auto first = read(input);
    if (!first)
        return;
    const std::vector<Row> &rows = *first;
    const QString copy = workDir().filePath("copy.xml");
    check(write(copy, rows).isOk());
    const auto reread = read(copy);
    check(reread.isOk());
    const std::vector<Row> &again = *reread;
    check(again.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        check(same(rows[i], again[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these must
    // be static like the application itself.
    static int argc = 1;
    static char name[] = "fuzz_settingsfiles";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QString input = workDir().filePath("input.xml");
    {
        // The inner block closes the file, which flushes the buffered bytes, before the readers
        // open it by name.
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    roundTrip<ParamRow>(input, readParamFile, writeParamFile, [](const ParamRow &a, const ParamRow &b) {
        return a.Type == b.Type && a.Htext == b.Htext && a.Filled == b.Filled && a.Color == b.Color;
    });
    roundTrip<ControlRow>(input, readControlFile, writeControlFile, [](const ControlRow &a, const ControlRow &b) {
        return a.Type == b.Type && a.TypeCount == b.TypeCount && a.LoginName == b.LoginName
               && a.ComputerName == b.ComputerName && a.InfoString == b.InfoString && a.InfoValue == b.InfoValue;
    });
    // Pictures are compared only by presence, not pixel by pixel.
    roundTrip<GraphRow>(input, readGraphicFile, writeGraphicFile, [](const GraphRow &a, const GraphRow &b) {
        return a.Graphicnr == b.Graphicnr && a.Type == b.Type && a.Graphic.isNull() == b.Graphic.isNull();
    });
    return 0;
}
