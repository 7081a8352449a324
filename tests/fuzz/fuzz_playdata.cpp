// The data-dialect reader on arbitrary bytes. What it accepts must write back
// and read again to the same play: a file written from a play read from any
// file is a fixed point of reading and writing.
#include "store/playfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pitchlore;
    const QDateTime when(QDate(2026, 1, 1), QTime(12, 0));
    Tables t;
    LineReader in(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const Result<PlayRow> r = readPlayData(in, t, QStringLiteral("fuzz"));
    if (!r) {
        if (!t.SequenceDataSet.isEmpty() || !t.PartsDataSet.isEmpty() || r.status().message().isEmpty())
            __builtin_trap(); // a failed read leaves the play tables empty
        return 0;
    }
    t.PlayDataSet.insert(*r);
    const QByteArray once = playDataBytes(t, r->key(), when);

    Tables again;
    LineReader in2(once);
    const Result<PlayRow> r2 = readPlayData(in2, again, QStringLiteral("fuzz"));
    if (!r2)
        __builtin_trap();
    again.PlayDataSet.insert(*r2);
    if (playDataBytes(again, r2->key(), when) != once)
        __builtin_trap();
    return 0;
}
