// pitchlore-cli render FILE --seq N [--scale S] [--smooth F] -o OUT: the
// picture of one sequence of a play file.
#include "cli/command.h"
#include "cli/storedappearance.h"
#include "render/appearance.h"
#include "render/bitmaps.h"
#include "render/sketch.h"
#include "store/playfile.h"
#include "store/safefile.h"
#include "store/startup.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>

#include <cstdio>

namespace pitchlore::cli {
namespace {

// Pictures beyond this scale run into gigabytes; below the smallest one a
// picture has hardly a pixel left (at 0.001 none at all).
constexpr double MinScale = 0.01;
// The picture measures Round(369 S) by Round(465 S) pixels: at 20 that is 7380 by 9300, some 275
// MB at four bytes a pixel before any smoothing, and at 0.01 still 4 by 5.
constexpr double MaxScale = 20;

struct RenderOptions
{
    QString file;
    QString output;
    QString format; // png, jpg or bmp
    int sequence = 0;
    double scale = 1;
    int smooth = 0; // 0: plain getimage
};

// Returns the message for the first problem found, or nullopt once `o` is complete. On failure `o`
// may be half filled, so its fields count only after nullopt. Options and FILE come in any order,
// and a repeated option overwrites its earlier value.
std::optional<QString> parse(const QStringList &args, RenderOptions &o)
{
    // 0 is both the default and a number a user can type, so a flag has to tell whether --seq was
    // given.
    bool haveSeq = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--seq") || a == QLatin1String("--scale") || a == QLatin1String("--smooth")
            || a == QLatin1String("-o")) {
            if (!hasValue)
                return QStringLiteral("render: %1 needs a value").arg(a);
            // Steps past the value, so whatever follows an option is taken as its value even with
            // a leading dash: `--seq -3` reads as -3 and is turned down later by the table lookup.
            const QString v = args[++i];
            bool ok = false;
            if (a == QLatin1String("--seq")) {
                o.sequence = QLocale::c().toInt(v, &ok);
                if (!ok)
                    return QStringLiteral("render: --seq takes a sequence number, not '%1'").arg(v);
                haveSeq = true;
            } else if (a == QLatin1String("--scale")) {
                o.scale = QLocale::c().toDouble(v, &ok);
                // A NaN fails every comparison, so the negated >= turns it away where a plain
                // `o.scale < MinScale` would let it through.
                if (!ok || !(o.scale >= MinScale) || o.scale > MaxScale)
                    return QStringLiteral("render: --scale takes a number from %1 up to %2, not '%3'")
                        .arg(MinScale)
                        .arg(MaxScale)
                        .arg(v);
            } else if (a == QLatin1String("--smooth")) {
                o.smooth = QLocale::c().toInt(v, &ok);
                if (!ok || (o.smooth != 1 && o.smooth != 2 && o.smooth != 4 && o.smooth != 8))
                    return QStringLiteral("render: --smooth takes 1, 2, 4 or 8, not '%1'").arg(v);
            } else {
                o.output = v;
            }
        } else if (a.startsWith(u'-') || !o.file.isEmpty()) {
            // Reached by an unknown option and also by a second FILE.
            return QStringLiteral("render: unexpected argument '%1'").arg(a);
        } else {
            o.file = a;
        }
    }
    if (o.file.isEmpty())
        return QStringLiteral("render: the play file is missing");
    if (!haveSeq)
        return QStringLiteral("render: --seq N is required");
    if (o.output.isEmpty())
        return QStringLiteral("render: -o OUT is required");
    // suffix() is what follows the last dot, so `a.b.PNG` gives png; a name without a dot gives an
    // empty suffix and ends in the error below.
    const QString ext = QFileInfo(o.output).suffix().toLower();
    if (ext == QLatin1String("png"))
        o.format = QStringLiteral("png");
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        o.format = QStringLiteral("jpg");
    else if (ext == QLatin1String("bmp"))
        o.format = QStringLiteral("bmp");
    else
        return QStringLiteral("render: OUT must end in .png, .jpg, .jpeg or .bmp");
    return std::nullopt;
}

// Empty bytes mean failure, and runRender tests for them before it touches OUT. The picture is
// built in memory, by encodeBmp24 for BMP and by QImageWriter for the other two.
QByteArray encode(const QImage &image, const QString &format)
{
    if (format == QLatin1String("bmp"))
        return encodeBmp24(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (format == QLatin1String("jpg"))
        writer.setQuality(100);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

int runRender(const QStringList &args)
{
    RenderOptions o;
    if (const auto problem = parse(args, o))
        return usageError(*problem);

    Tables tables;
    const Result<PlayRow> play = readPlayFile(o.file, tables);
    if (!play)
        return fail(play.status().message());
    // parse checks only that N is a whole number; whether the play has it, negative numbers
    // included, is settled here, before any settings are read or an image is allocated.
    if (tables.SequenceDataSet.find(o.sequence) < 0)
        return fail(QStringLiteral("%1 has no sequence %2").arg(o.file).arg(o.sequence));

    RenderState state = storedAppearance();

    QImage image;
    if (o.smooth == 0) {
        image = newSketchImage(o.scale);
        if (image.isNull())
            return fail(QStringLiteral("not enough memory for a picture at scale %1").arg(o.scale));
        getimage(image, state, tables.SequenceDataSet, tables.PartsDataSet, o.scale, o.sequence);
    } else {
        // A copy, because the call may settle for another factor and leave it here, while o.smooth
        // keeps the requested one for the messages.
        int factor = o.smooth;
        if (!getSmoothImageWithFallback(image, state, tables.SequenceDataSet, tables.PartsDataSet, o.scale, factor,
                                        o.sequence))
            return fail(QStringLiteral("not enough memory to smooth by %1 at scale %2").arg(o.smooth).arg(o.scale));
        if (factor != o.smooth)
            std::fprintf(stderr, "pitchlore-cli: smoothing by %d instead of %d at scale %s\n", factor, o.smooth,
                         QString::number(o.scale).toUtf8().constData());
    }

    const QByteArray bytes = encode(image, o.format);
    if (bytes.isEmpty())
        return fail(QStringLiteral("cannot encode the picture as %1").arg(o.format));
    if (const Status s = saveFileSafely(o.output, bytes); !s)
        return fail(s.message());
    return Ok;
}

// The constant exists for its initializer: it runs before main and puts the command into the
// registry that main searches.
const bool registered = registerCommand({
    "render",
    "render FILE --seq N [--scale S] [--smooth F] -o OUT",
    "Draw sequence N of a play file (\".dat\" data dialect, else exchange format) at scale S (default 1; "
    "Round(369 S) x Round(465 S) pixels), supersampled by F (1, 2, 4 or 8) when given, into OUT as PNG, "
    "JPEG (quality 100) or 24-bit BMP by its extension. Appearance from the stored settings, else the defaults.",
    runRender,
});

} // namespace
} // namespace pitchlore::cli
