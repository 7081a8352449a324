// The keyed reader (exchange files, backup and list blocks) on arbitrary
// bytes, in the version the first line names (0.7 when it names none). A play
// it accepts must write as an exchange file that reads back, with the same
// sequences and parts, and must leave the tables alone when it fails.
#include "store/playfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pitchlore;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    LineReader in(bytes);
    QString first;
    in.readLine(first);
    int version = versionOfLine(first);
    if (version < 2 || version > 7)
        version = 7;

    Tables t;
    AddSequence(t.SequenceDataSet, 1, 1, true); // a current play the reader must not touch on failure
    const Result<PlayBlock> b = readPlayBlock(in, version, t);
    if (!b) {
        if (t.SequenceDataSet.size() != 1 || !t.SequenceDataSet.at(0).Animationonly)
            __builtin_trap();
        return 0;
    }
    t.PlayDataSet.insert(b->info);
    const QByteArray written = exchangeFileBytes(t, b->key);

    Tables again;
    LineReader in2(written);
    in2.readLine(first);
    const Result<PlayBlock> b2 = readPlayBlock(in2, versionOfLine(first), again);
    if (!b2 || again.SequenceDataSet.size() != t.SequenceDataSet.size()
        || again.PartsDataSet.size() != t.PartsDataSet.size())
        __builtin_trap();
    return 0;
}
