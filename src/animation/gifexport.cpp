/*
 * Writes an animation as a GIF in two passes. The first draws the still of every sequence to count
 * colours and merges them into one global palette; the second runs produceFrames(), turns each
 * picture into palette indexes and passes them to giflib, whose output is gathered and written to
 * the safe file. Each converted frame is held back until the next one arrives, because the last
 * frame has a delay of its own. The file is committed after the trailer is written, so the earlier
 * returns leave without a commit.
 */
#include "animation/gifexport.h"

#include "render/sketch.h"

#include "store/safefile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace pitchlore {

namespace {

// At most 3 * 255 * 255 = 195075, so the sum fits an int.
int squaredDistance(Colour a, Colour b)
{
    const int dr = redOf(a) - redOf(b), dg = greenOf(a) - greenOf(b), db = blueOf(a) - blueOf(b);
    return dr * dr + dg * dg + db * db;
}

// A colour list with counts, appending colours in the order they are first met.
class ColourCounter
{
public:
    void add(Colour c, qint64 count)
    {
        const auto it = mIndex.constFind(c);
        if (it != mIndex.constEnd()) {
            mList[std::size_t(*it)].count += count;
            return;
        }
        // The index stored is the colour's place in mList; entries are appended and not moved
        // while counting, so it stays valid.
        mIndex.insert(c, int(mList.size()));
        mList.push_back({c, count});
    }
    // Adds one for every pixel of the image.
    void addPixels(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            int x = 0;
            while (x < image.width()) {
                const QRgb rgb = row[x] & 0xFFFFFF;
                // Equal neighbours are added as one run to save hash lookups: a row of 369 white
                // pixels costs a single add. The mask leaves the top byte out of the comparison.
                int run = 1;
                while (x + run < image.width() && (row[x + run] & 0xFFFFFF) == rgb)
                    ++run;
                add(fromQRgb(rgb), run);
                x += run;
            }
        }
    }
    // Empties the list but not mIndex, so nothing may be added afterwards.
    std::vector<CountedColour> take() { return std::move(mList); }

private:
    std::vector<CountedColour> mList;
    QHash<Colour, int> mIndex;
};

// Everything giflib writes goes through the safe file. giflib hands over a
// few hundred bytes at a time, so they are gathered and written a megabyte at
// once; the first failed write is remembered and stops the rest.
struct GifSink
{
    static constexpr qsizetype kPiece = 1024 * 1024;

    SafeFile *file = nullptr;
    QByteArray pending;
    Status status;

    bool flush()
    {
        // After a failure the bytes are dropped and the first error is kept for the message.
        if (status && !pending.isEmpty())
            status = file->write(pending);
        pending.clear();
        return status.isOk();
    }
};

int writeToSink(GifFileType *gif, const GifByteType *data, int length)
{
    auto *sink = static_cast<GifSink *>(gif->UserData);
    // Returning fewer bytes than asked is how giflib learns that a write failed; its own call then
    // returns an error.
    if (!sink->status)
        return 0;
    sink->pending.append(reinterpret_cast<const char *>(data), length);
    if (sink->pending.size() >= GifSink::kPiece && !sink->flush())
        return 0;
    return length;
}

// One frame converted to palette indexes, waiting to learn whether it is the last.
struct PendingFrame
{
    FrameInfo info;
    bool transparent = false;
    QByteArray indexes;
};

class GifWriter
{
public:
    GifWriter(SafeFile &file, const QList<Colour> &palette, const GifOptions &options)
        : mOptions(options)
    {
        mSink.file = &file;
        int error = 0;
        // giflib keeps the address of mSink as its user data, so the writer must not be moved or
        // copied while the GIF is open.
        mGif = EGifOpen(&mSink, writeToSink, &error);
        if (!mGif)
            return;
        // The loop and graphics control extensions belong to GIF89a, and the version has to be
        // chosen before the screen descriptor is written.
        EGifSetGifVersion(mGif, true);
        GifColorType colours[256];
        for (int i = 0; i < 256; ++i) {
            const Colour c = i < palette.size() ? palette[i] : KeyColour;
            colours[i] = {GifByteType(redOf(c)), GifByteType(greenOf(c)), GifByteType(blueOf(c))};
        }
        // giflib accepts only colour maps whose size is a power of two, hence the padding to 256
        // entries. It copies the map, so this one is freed right after use.
        ColorMapObject *map = GifMakeMapObject(256, colours);
        mOk = map && EGifPutScreenDesc(mGif, Width, Height, 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
    }
    ~GifWriter()
    {
        // Reached when the export is given up before finish(), which otherwise clears mGif so that
        // the GIF is not closed twice.
        if (mGif)
            EGifCloseFile(mGif, nullptr);
    }

    bool ok() const { return mGif && mOk && mSink.status.isOk(); }
    // Why a write failed (ok when none did).
    const Status &status() const { return mSink.status; }

    bool write(const PendingFrame &frame, int delay)
    {
        if (!ok())
            return false;
        // The loop block must precede the first image. It holds the repeats after the first run,
        // with 0 for endless: times = 3 stores 2, and times = 1 needs no block at all.
        if (mFrames == 0 && mOptions.times != 1)
            writeLoopBlock(mOptions.times == 0 ? 0 : mOptions.times - 1);
        GraphicsControlBlock control{};
        // Each frame stays on the screen under the next, which is what lets transparent pixels
        // show the earlier picture.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delay;
        control.TransparentColor = frame.transparent ? 0 : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A graphics control block applies to the image that follows it, so the two are written
        // back to back. Without a local colour map the image uses the global palette.
        mOk = mOk && EGifPutExtension(mGif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK
              && EGifPutImageDesc(mGif, 0, 0, Width, Height, false, nullptr) == GIF_OK;
        auto *pixels = reinterpret_cast<GifPixelType *>(const_cast<char *>(frame.indexes.constData()));
        for (int y = 0; y < Height && mOk; ++y)
            mOk = EGifPutLine(mGif, pixels + qsizetype(y) * Width, Width) == GIF_OK;
        ++mFrames;
        return ok();
    }

    // Writes the trailer; false when anything failed.
    bool finish()
    {
        if (!mGif)
            return false;
        // Closing writes the trailer into the sink, so the flush has to come last or the end of
        // the file would stay in memory.
        const bool closed = EGifCloseFile(mGif, nullptr) == GIF_OK;
        mGif = nullptr;
        return closed && mOk && mSink.flush();
    }

    static constexpr int Width = 369;
    static constexpr int Height = 465;

private:
    void writeLoopBlock(int loops)
    {
        static const char netscape[] = "NETSCAPE2.0";
        // The sub-block identifier 1, then the loop count in 16 bits with the low byte first: 300
        // becomes 44, 1.
        const GifByteType count[3] = {1, GifByteType(loops & 0xFF), GifByteType((loops >> 8) & 0xFF)};
        mOk = mOk && EGifPutExtensionLeader(mGif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
              && EGifPutExtensionBlock(mGif, 11, netscape) == GIF_OK && EGifPutExtensionBlock(mGif, 3, count) == GIF_OK
              && EGifPutExtensionTrailer(mGif) == GIF_OK;
    }

    GifOptions mOptions;
    GifSink mSink;
    GifFileType *mGif = nullptr;
    bool mOk = false;
    int mFrames = 0;
};

} // namespace

QList<Colour> mergePalette(std::vector<CountedColour> colours, int playColours)
{
    // Each round keeps more colours and merges over a greater distance. With 12 play colours,
    // round 1 keeps 14 and merges within squared distance 1; round 2 keeps 24 and merges within 4.
    // It ends at the latest when r * r passes 195075, since then every colour beyond the at most
    // 101 kept ones is dropped.
    for (int r = 1; colours.size() > std::size_t(MaxPaletteColours); ++r) {
        std::stable_sort(colours.begin(), colours.end(),
                         [](const CountedColour &a, const CountedColour &b) { return a.count > b.count; });
        const int h = std::min(100, playColours + 10 * r - 9);
        const std::size_t kept = std::size_t(std::max(0, h) + 1);
        if (kept >= colours.size())
            continue;
        const int limit = r * r;
        std::vector<CountedColour> merged(colours.begin(), colours.begin() + std::ptrdiff_t(kept));
        // Later colours are compared with the kept ones but not with each other, so two similar
        // rare colours can both survive a round.
        for (std::size_t i = kept; i < colours.size(); ++i) {
            const bool near = std::any_of(colours.begin(), colours.begin() + std::ptrdiff_t(kept),
                                          [&](const CountedColour &p) {
                                              return squaredDistance(p.colour, colours[i].colour) <= limit;
                                          });
            if (!near)
                merged.push_back(colours[i]);
        }
        colours = std::move(merged);
    }
    QList<Colour> palette;
    palette.reserve(qsizetype(colours.size()));
    for (const CountedColour &c : colours)
        palette.append(c.colour);
    return palette;
}

QList<Colour> exportPalette(const Animation &animation, const std::function<bool()> &keepGoing)
{
    ColourCounter counter;
    // The starting counts weight the sort in mergePalette(): the key colour ahead of the play's
    // colours, and those ahead of colours met only in pixels. When no merging is needed the list
    // stays in the order of adding, which also puts the key colour first.
    counter.add(KeyColour, 9999999);
    const QList<Colour> playColours = colourList(animation.appearance(), animation.parts(), AllDrawings);
    for (Colour c : playColours)
        counter.add(c, 999999);
    // Numbered as in produceFrames(), so the stills counted here carry the same sketch numbers as
    // the exported ones.
    int sketch = 1;
    for (int i = 1; i <= animation.sequenceCount(); ++i) {
        if (i > 1 && animation.isSketch(i))
            ++sketch;
        counter.addPixels(exportStill(animation, i, sketch, 1));
        // An empty list can stand for a stop because a finished palette holds at least the key
        // colour.
        if (keepGoing && !keepGoing())
            return {};
    }
    return mergePalette(counter.take(), int(playColours.size()));
}

NearestColour::NearestColour(const QList<Colour> &palette)
{
    for (Colour c : palette) {
        mRed.push_back(redOf(c));
        mGreen.push_back(greenOf(c));
        mBlue.push_back(blueOf(c));
    }
}

uchar NearestColour::indexOf(QRgb rgb)
{
    rgb &= 0xFFFFFF;
    const auto known = mKnown.constFind(rgb);
    if (known != mKnown.constEnd())
        return *known;
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // An entry must be strictly nearer than this. One that differs by 100 in each channel is at
    // exactly 30000 and is not taken.
    int best = 30000;
    int index = 0;
    // The limit of 256 keeps the index within a uchar.
    const int n = std::min<int>(int(mRed.size()), 256);
    for (int i = 0; i < n; ++i) {
        const int dr = mRed[std::size_t(i)] - r, dg = mGreen[std::size_t(i)] - g, db = mBlue[std::size_t(i)] - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            index = i;
        }
    }
    mKnown.insert(rgb, uchar(index));
    return uchar(index);
}

Status exportGif(const Animation &animation, const QString &path, const GifOptions &options,
                 const ExportProgress &progress, const FrameShown &shown)
{
    const int n = animation.sequenceCount();
    if (n == 0)
        return Status::error(Status::Code::Invalid, QStringLiteral("The play has no sequences to animate"));
    // The palette pass reports 1 to n and the frames n + 1 to 2n. With five sequences, the first
    // still reports 6 of 10.
    const int total = 2 * n;
    auto report = [&](const QString &stage, int done) { return !progress || progress(stage, done, total); };

    SafeFile file(path);
    const auto unableToWrite = [&](const Status &why) {
        return Status::error(Status::Code::WriteFailed, QStringLiteral("Unable to write %1").arg(path),
                             why.message());
    };
    // Opened before the palette pass, so a path that cannot be written fails before the long work
    // starts.
    if (Status s = file.open(); !s)
        return unableToWrite(s);
    if (!report(InitializingText, 0))
        return Status::cancelled();

    int palettesDone = 0;
    const QList<Colour> palette =
        exportPalette(animation, [&] { return report(InitializingText, ++palettesDone); });
    if (palette.isEmpty())
        return Status::cancelled();

    NearestColour nearest(palette);
    const uchar black = nearest.indexOf(toQRgb(colours::Black));
    GifWriter writer(file, palette, options);
    if (!writer.ok())
        return unableToWrite(writer.status());

    constexpr int W = GifWriter::Width, H = GifWriter::Height;
    QImage previous;
    int previousSequence = 0;
    PendingFrame pending;
    bool havePending = false;
    int written = 0;
    bool writeOk = true;

    const bool completed = produceFrames(animation, 1, [&](const FrameInfo &info, const QImage &image) {
        PendingFrame frame;
        frame.info = info;
        // Moving frames carry the number of the sequence they start from, so they build on its
        // still. The first picture of each sequence is stored in full, whether it is a still or a
        // moving frame.
        frame.transparent = options.transparent && !previous.isNull() && info.sequence == previousSequence;
        frame.indexes.resize(qsizetype(W) * H);
        auto *out = reinterpret_cast<uchar *>(frame.indexes.data());
        for (int y = 0; y < H; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            const QRgb *before = frame.transparent ? reinterpret_cast<const QRgb *>(previous.constScanLine(y)) : nullptr;
            uchar *line = out + qsizetype(y) * W;
            for (int x = 0; x < W; ++x) {
                // The top row is black in every frame, before any test for unchanged pixels.
                if (y == 0)
                    line[x] = black;
                else if (before && ((row[x] ^ before[x]) & 0xFFFFFF) == 0)
                    line[x] = 0;
                else
                    line[x] = nearest.indexOf(row[x]);
            }
        }
        previous = image;
        previousSequence = info.sequence;
        if (havePending) {
            // The frame now arriving proves that the pending one is not the last. A count of
            // written + 2 keeps its index, written, below count - 1, so frameDelay() cannot choose
            // the last delay.
            writeOk = writer.write(pending, frameDelay(options.delays, pending.info, written, written + 2));
            ++written;
        }
        pending = std::move(frame);
        havePending = true;
        if (shown)
            shown(image);
        return writeOk && report(SavingFramesText, n + info.sequence);
    });
    // A failed write also makes produceFrames() return false, so it is tested before the run is
    // taken as cancelled.
    if (!writeOk)
        return unableToWrite(writer.status());
    if (!completed)
        return Status::cancelled();
    if (!report(CreatingAnimationText, total))
        return Status::cancelled();
    // There is a pending frame here because at least one sequence means at least one still. With
    // written + 1 as the count it gets the last delay, even when it is the only picture.
    if (!writer.write(pending, frameDelay(options.delays, pending.info, written, written + 1)) || !writer.finish())
        return unableToWrite(writer.status());
    if (Status s = file.commit(); !s)
        return unableToWrite(s);
    return Status::ok();
}

} // namespace pitchlore
