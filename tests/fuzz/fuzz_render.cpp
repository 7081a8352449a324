// Draws every sequence of a play read by the keyed reader from arbitrary
// bytes, at the usual scale and at a tiny one. Element coordinates, widths
// and shapes come straight from the file: nothing may hang, and nothing may
// allocate beyond the picture (the fuzzer's memory limit catches that).
#include "render/sketch.h"
#include "store/playfile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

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
    if (!readPlayBlock(in, version, t))
        return 0;
    RenderState state;
    for (const double s : {1.0, 0.1}) {
        for (const SequenceRow &seq : t.SequenceDataSet) {
            QImage image = newSketchImage(s);
            if (image.isNull())
                __builtin_trap();
            getimage(image, state, t.SequenceDataSet, t.PartsDataSet, s, seq.Sequence);
        }
    }
    return 0;
}
