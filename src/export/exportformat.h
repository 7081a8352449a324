#pragma once

#include "animation/gifexport.h"
#include "animation/swfexport.h"
#include "animation/videoexport.h"
#include "export/pdfexport.h"
#include "render/renderstate.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pitchlore {

// What an export writes: one play, or the plays of one category in the order
// given, read from a play folder. Every format takes the same source.
struct ExportSource
{
    QString folder; // the play folder
    QString type;
    QString category;
    QStringList plays; // the play written in play mode; the category's plays, in order, otherwise
    bool categoryMode = false;
    // The plays of the category even when one is written: the progress of a
    // web page counts them all (0: the plays written).
    int categorySize = 0;
    RenderState appearance;
    // A play list instead: its plays in list order, each of its own type and
    // category, grouped by category in the contents; the list's name titles
    // the pages and the index.
    bool listMode = false;
    QString listName;
    QList<PlayKey> listPlays;

    // The plays written, as keys: the list's, or those of the category.
    QList<PlayKey> keys() const;
};

// A smoothing factor that the export may lower when a smoothed rendering
// fails (8, 4, 2, 1, 0); the caller stores what is left.
struct Smoothing
{
    int factor = 0;
    bool succeeded = false; // a smoothed rendering was made with `factor`
};

// The options of every format in one place; each format reads only those it
// lists in options().
struct ExportOptions
{
    // pictures
    int sequence = 1;
    int scale = 1;
    Smoothing smoothing;   // pictures below scale 1.9 and the web pictures
    Smoothing smoothing2x; // pictures at scale 1.9 and above
    int jpegQuality = 100;
    // web pages
    bool onePage = true;
    bool contents = false;
    bool header = false;
    bool plainText = false;
    int pageWidth = 776;
    bool pngPictures = true;
    QString logoPath; // empty or missing: no logo
    // animations
    GifOptions gif;
    SwfOptions swf;
    VideoOptions video;
    // A web page (one play) showing the animation above the sequence texts
    // instead of the pictures; the animation goes into the page's image folder.
    bool animationPage = false;
    // PDF documents (header, plain text, contents and the logo come from the
    // web page options above; the picture quality from jpegQuality)
    bool newPagePerPlay = false;
    bool newPagePerCategory = false; // a play list's
    bool includeFonts = true;
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    int pdfSmoothing = 0;

    // Filled by the export: things the user should hear about that did not
    // stop it (an animation cut short, say).
    QStringList warnings;
};

// The option groups a format understands (for the command line and the dialog).
enum class ExportOption : unsigned {
    Sequence = 1u << 0,
    Scale = 1u << 1,
    Quality = 1u << 2,
    Page = 1u << 3, // page width, picture format of a web page
    CategoryPage = 1u << 4, // one page or one per play
    Animation = 1u << 5,
    Contents = 1u << 6, // a category's contents
    Heading = 1u << 7, // the page header (with its logo), plain text
    Document = 1u << 8, // a new page per play, the paper size
    Flash = 1u << 9, // the player bar, smoothing, the movie's page
    Video = 1u << 10, // the size of a video, its page
};
inline constexpr unsigned operator|(ExportOption a, ExportOption b) { return unsigned(a) | unsigned(b); }
inline constexpr unsigned operator|(unsigned a, ExportOption b) { return a | unsigned(b); }

class ExportFormat
{
public:
    virtual ~ExportFormat() = default;
    // Shown to the user, e.g. "HTML page".
    virtual QString name() const = 0;
    // Lower case, without the dot; the first is the one proposed.
    virtual QStringList extensions() const = 0;
    // Whether the format can write a whole category.
    virtual bool exportsCategory() const = 0;
    // ExportOption bits.
    virtual unsigned options() const = 0;
    bool understands(ExportOption option) const { return (options() & unsigned(option)) != 0; }
    // Writes the source to path, replacing it only when everything was
    // written. progress may be empty; when it returns false the export stops
    // with Code::Cancelled and leaves nothing behind. `options` comes back
    // with the smoothing factors in effect at the end.
    virtual Status write(const ExportSource &source, ExportOptions &options, const QString &path,
                         const ExportProgress &progress) const = 0;
};

// Every format, in the order they are offered.
const std::vector<std::unique_ptr<ExportFormat>> &exportFormats();
// The format whose extensions hold the suffix of path (any case); null when none does.
const ExportFormat *formatForPath(const QString &path);

} // namespace pitchlore
