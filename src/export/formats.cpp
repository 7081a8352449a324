// The formats behind the export registry. A new format is one class here and
// one line in exportFormats().
#include "export/exportformat.h"

#include "animation/animation.h"
#include "export/exportsource.h"
#include "export/flashpage.h"
#include "export/gifpage.h"
#include "export/htmlexport.h"
#include "export/pdfexport.h"
#include "export/reportplays.h"
#include "export/videopage.h"
#include "export/picture.h"
#include "store/playdatabase.h"
#include "store/playfile.h"
#include "store/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace pitchlore {
namespace {

// The mode flags are tested besides the count because a category or list that happens to hold
// exactly one play is still refused. After an ok, source.plays.first() may be used.
Status needsOnePlay(const ExportSource &source, const QString &what)
{
    if (source.categoryMode || source.listMode || source.plays.size() != 1)
        return Status::error(Status::Code::Invalid, what + QStringLiteral(" takes one play, not a category"));
    return Status::ok();
}

// Writes a play as exchange file bytes built from two reads: the catalogue first, then the
// sequences of the one play found in it. It uses no export options and reports no progress.
class ExchangeFileFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("Exchange file"); }
    QStringList extensions() const override { return {QStringLiteral("kvt")}; }
    bool exportsCategory() const override { return false; }
    unsigned options() const override { return 0; }
    Status write(const ExportSource &source, ExportOptions &, const QString &path,
                 const ExportProgress &) const override
    {
        if (const Status one = needsOnePlay(source, name()); !one)
            return one;
        // The file's header carries the catalogue row (dates, kind) of the play.
        Tables t;
        PlayDatabase db(t, source.folder);
        db.FillPlayDataset();
        // A negative index means that the catalogue has no such play. The check has to come before
        // at(i), and it gives an error that names type, category and play.
        const qsizetype i = t.PlayDataSet.find({source.type, source.category, source.plays.first()});
        if (i < 0)
            return Status::error(Status::Code::NotFound,
                                 QStringLiteral("no play %1 / %2 / %3")
                                     .arg(source.type, source.category, source.plays.first()));
        // From here on the catalogue row's own key is used, so the sequences read and the bytes
        // written belong to the same row.
        const PlayKey key = t.PlayDataSet.at(i).key();
        if (const Result<PlayRow> read = db.FillSequenceDataset(key); !read)
            return read.status();
        return writeFileSafely(path, exchangeFileBytes(t, key));
    }
};

// Renders one sequence of one play to an image file. The path's extension picks the encoding, and
// the sequence number, scale and quality come from the options.
class PictureFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("Picture"); }
    QStringList extensions() const override
    {
        return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    }
    bool exportsCategory() const override { return false; }
    unsigned options() const override { return ExportOption::Sequence | ExportOption::Scale | ExportOption::Quality; }
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &) const override
    {
        if (const Status one = needsOnePlay(source, name()); !one)
            return one;
        // Checked before anything is loaded; the choice of smoothing below relies on these two
        // values being the only ones.
        if (options.scale != 1 && options.scale != 2)
            return Status::error(Status::Code::Invalid, QStringLiteral("A picture is made at scale 1 or 2"));
        Tables t;
        if (const Status loaded = loadSourcePlay(source, source.plays.first(), t); !loaded)
            return loaded;
        // Looks the sequence up before rendering, so an unknown number ends in an error that names
        // it. Animation-only sequences are not filtered out here, unlike on the web pages.
        if (t.SequenceDataSet.find(options.sequence) < 0)
            return Status::error(Status::Code::NotFound,
                                 QStringLiteral("%1 has no sequence %2").arg(source.plays.first()).arg(options.sequence));
        const double s = options.scale;
        // Each scale has smoothing settings of its own: scale 1 is below 1.9 and takes smoothing,
        // scale 2 takes smoothing2x. The reference avoids a copy, so the renderer is given the
        // settings in the caller's options.
        Smoothing &smoothing = s < 1.9 ? options.smoothing : options.smoothing2x;
        // The source is const, so the renderer gets a copy of its appearance. The same copy then
        // goes to the encoder together with the picture drawn from it.
        RenderState state = source.appearance;
        const QImage picture = renderSequencePicture(state, t, options.sequence, s, smoothing);
        // Has to follow the rendering, because it takes the finished picture and reads
        // smoothing.succeeded, the outcome of the smoothing.
        const Result<QByteArray> bytes = encodeSequencePicture(picture, pictureKindOf(path), state, t,
                                                               options.sequence, s, smoothing.succeeded,
                                                               options.jpegQuality);
        if (!bytes)
            return bytes.status();
        return saveFileSafely(path, *bytes);
    }
};

// Chooses between two kinds of page: still pictures with their texts, or one animated GIF above
// the texts.
class HtmlFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("HTML page"); }
    QStringList extensions() const override { return {QStringLiteral("html"), QStringLiteral("htm")}; }
    bool exportsCategory() const override { return true; }
    unsigned options() const override
    {
        return ExportOption::Page | ExportOption::CategoryPage | ExportOption::Quality | ExportOption::Contents
               | ExportOption::Heading | ExportOption::Animation;
    }
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress) const override
    {
        // Although this format accepts categories, the animation page does not: exportGifPage
        // loads through loadAnimation, which refuses anything but a single play.
        if (options.animationPage)
            return exportGifPage(source, options, path, progress);
        return exportHtml(source, options, path, progress);
    }
};

// Translates the source and the general options into ReportPlays and PdfOptions, then hands them
// to the writer for a list, a category or a single play.
class PdfFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("PDF document"); }
    QStringList extensions() const override { return {QStringLiteral("pdf")}; }
    bool exportsCategory() const override { return true; }
    unsigned options() const override
    {
        return ExportOption::Quality | ExportOption::Contents | ExportOption::Heading | ExportOption::Document;
    }
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress) const override
    {
        ReportPlays plays;
        plays.playFolder = source.folder;
        plays.appearance = source.appearance;
        // In list mode these are the list's own keys, which may span categories; otherwise they
        // are the source's plays under its one type and category.
        plays.plays = source.keys();
        // The logo is loaded only when the header will show it. QImage yields a null image for a
        // file it cannot read, so a bad logo does not stop the export at this point.
        if (options.header && !options.logoPath.isEmpty())
            plays.logo = QImage(options.logoPath);
        const bool many = source.categoryMode || source.listMode;
        PdfOptions pdf;
        // Options that make sense only for several plays are masked here. With contents and
        // newPagePerPlay both set, a single play still gets neither, and a category gets both. A
        // new page per category needs a list, as a category export has just one.
        pdf.showContents = many && options.contents;
        pdf.newPagePerPlay = many && options.newPagePerPlay;
        pdf.newPagePerCategory = source.listMode && options.newPagePerCategory;
        pdf.showHeader = options.header;
        pdf.plainText = options.plainText;
        pdf.includeFonts = options.includeFonts;
        pdf.imageQuality = options.jpegQuality;
        pdf.smoothing = options.pdfSmoothing;
        pdf.pageSize = options.pageSize;
        // The list is tested before the category, so a source with both flags set is written as a
        // list under its list name.
        if (source.listMode)
            return writeListPdf(plays, source.listName, pdf, path, progress);
        if (source.categoryMode)
            return writeCategoryPdf(plays, source.category, pdf, path, progress);
        // Both modes have been dealt with above, so this now refuses only a source with no play or
        // with more than one.
        if (const Status one = needsOnePlay(source, name()); !one)
            return one;
        return writePlayPdf(plays, pdf, path, progress);
    }
};

// Needs no check of its own for a single play, since loadAnimation makes it and uses this format's
// name in the message.
class GifFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("Animated GIF"); }
    QStringList extensions() const override { return {QStringLiteral("gif")}; }
    bool exportsCategory() const override { return false; }
    unsigned options() const override { return unsigned(ExportOption::Animation); }
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress) const override
    {
        Tables t;
        std::unique_ptr<Animation> animation;
        if (const Status loaded = loadAnimation(source, name(), options, t, animation); !loaded)
            return loaded;
        return exportGif(*animation, path, options.gif, progress);
    }
};

// Writes either the bare movie to the given path or a page with the movie in its image folder,
// depending on options.animationPage.
class SwfFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("Flash movie"); }
    QStringList extensions() const override { return {QStringLiteral("swf")}; }
    bool exportsCategory() const override { return false; }
    unsigned options() const override { return ExportOption::Animation | ExportOption::Flash; }
    // With options.animationPage the page goes to `path` with the extension
    // "html" and the movie into the page's image folder.
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress) const override
    {
        if (options.animationPage) {
            // exportFlashPage would refuse the same sources, but its message would speak of an
            // animation page; checking here names this format instead.
            if (const Status one = needsOnePlay(source, name()); !one)
                return one;
            const QFileInfo movie(path);
            // completeBaseName drops only the last extension, so "corner.v2.swf" leads to
            // "corner.v2.html" in the same folder. The movie's name is then made from the play's
            // name, not from this path.
            return exportFlashPage(source, options, movie.dir().filePath(movie.completeBaseName() + QStringLiteral(".html")),
                                   progress);
        }
        Tables t;
        std::unique_ptr<Animation> animation;
        if (const Status loaded = loadAnimation(source, name(), options, t, animation); !loaded)
            return loaded;
        return exportSwf(*animation, path, options.swf, progress);
    }
};

// MP4 (H.264) or WebM (VP9) by the extension; with animationPage the page
// goes beside it (same name, .html) and the video into the page's image folder.
class VideoFormat final : public ExportFormat
{
public:
    QString name() const override { return QStringLiteral("Video"); }
    QStringList extensions() const override { return {QStringLiteral("mp4"), QStringLiteral("webm")}; }
    bool exportsCategory() const override { return false; }
    unsigned options() const override
    {
        return ExportOption::Animation | ExportOption::Quality | ExportOption::Video | ExportOption::Heading;
    }
    Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                 const ExportProgress &progress) const override
    {
        // Settled before any play is loaded, so an unsupported extension fails at once, for the
        // bare video and for the page alike.
        const std::optional<VideoContainer> container = videoContainerFor(path);
        if (!container)
            return Status::error(Status::Code::Invalid, QStringLiteral("A video is written as .mp4 or .webm"));
        if (options.animationPage) {
            if (const Status one = needsOnePlay(source, name()); !one)
                return one;
            const QFileInfo info(path);
            // The container has to be passed along, because the page path ends in .html and no
            // longer tells which kind of video was asked for.
            return exportVideoPage(source, options, *container,
                                   info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".html"),
                                   progress);
        }
        Tables t;
        std::unique_ptr<Animation> animation;
        if (const Status loaded = loadAnimation(source, name(), options, t, animation); !loaded)
            return loaded;
        return exportVideo(*animation, path, options.video, progress);
    }
};

} // namespace

// The registry is built on the first call and lives until the program ends, so pointers to its
// formats can be kept. Initialising a local static is thread-safe in C++.
const std::vector<std::unique_ptr<ExportFormat>> &exportFormats()
{
    // Filled by a lambda with push_back because a vector's initializer list copies its elements,
    // and a unique_ptr cannot be copied.
    static const std::vector<std::unique_ptr<ExportFormat>> formats = [] {
        std::vector<std::unique_ptr<ExportFormat>> list;
        list.push_back(std::make_unique<ExchangeFileFormat>());
        list.push_back(std::make_unique<PictureFormat>());
        list.push_back(std::make_unique<HtmlFormat>());
        list.push_back(std::make_unique<PdfFormat>());
        list.push_back(std::make_unique<GifFormat>());
        list.push_back(std::make_unique<SwfFormat>());
        list.push_back(std::make_unique<VideoFormat>());
        return list;
    }();
    return formats;
}

// Returns the first format that lists the path's extension; the registry keeps ownership of it. No
// extension is listed by two formats, so the order of registration does not affect the result.
const ExportFormat *formatForPath(const QString &path)
{
    // Takes what follows the last dot, in lower case: "Corner.V2.PDF" gives "pdf". Formats must
    // therefore list their extensions in lower case, or they are never found.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &format : exportFormats())
        if (format->extensions().contains(suffix))
            return format.get();
    // Also reached for a path without an extension, as no format lists an empty one. Callers must
    // test for null.
    return nullptr;
}

} // namespace pitchlore
