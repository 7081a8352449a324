// Fuzzes the RTF reader, the writer, the document conversion and the HTML
// conversion with arbitrary bytes read as a Windows-1252 sequence text.
// Besides not crashing or hanging, what we write from what we read must read
// back as the same text.
#include "richtext/cp1252.h"
#include "richtext/richdocument.h"
#include "richtext/rtfhtml.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textops.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = pitchlore::fromCp1252(reinterpret_cast<const char *>(data), qsizetype(size));

    const pitchlore::RichText rich = pitchlore::parseRtf(text);
    const QString written = pitchlore::writeRtf(rich);
    if (pitchlore::parseRtf(written).plainText() != rich.plainText())
        std::abort();

    QTextDocument doc;
    pitchlore::setDocumentRichText(&doc, rich);
    (void)pitchlore::documentToRtf(doc);

    (void)pitchlore::createhtml_text(text);
    (void)pitchlore::createhtml_text(written);
    (void)pitchlore::remove_enter(pitchlore::stripBulletMarkers(text));
    return 0;
}
