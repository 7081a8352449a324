// The header read of the catalogue scan on arbitrary bytes.
#include "store/playfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pitchlore;
    LineReader in(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const std::optional<PlayRow> row = readPlayHeader(in);
    if (row && (row->Playtype.isEmpty() || row->Category.isEmpty() || row->Drillname.isEmpty()))
        __builtin_trap(); // a header without a full key must never be usable
    return 0;
}
