/*
 * Writes the page around a play's animation and then the animation itself. writeAnimationPage
 * builds the whole text in memory, with the parts that differ coming from an AnimationMarkup, and
 * saves it after the files it refers to, apart from the animation. It returns the animation's
 * place as a GifPageTarget, and exportAnimationPage passes that path on to the animation writer.
 * The order is therefore load, page, animation.
 */
#include "export/gifpage.h"

#include "animation/animation.h"
#include "export/exportsource.h"
#include "export/htmlpage.h"
#include "export/webnames.h"
#include "richtext/cp1252.h"
#include "store/safefile.h"

#include <QFileInfo>

namespace pitchlore {

Result<GifPageTarget> writeAnimationPage(const Tables &tables, const QString &category, const QString &playName,
                                         const ExportOptions &options, const QString &pagePath,
                                         const AnimationMarkup &markup)
{
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    const PageImageFolder images = pageImageFolder(page);
    // Only the file name is lowered: the folders are the user's and may hold capitals.
    const QString file = (web_name(playName) + u'.' + markup.extension).toLower();
    // Path and link are made from the same file name and so cannot drift apart: web name "Corner"
    // with extension "gif" gives "corner.gif" behind the folder and behind the link prefix.
    const GifPageTarget target{images.folder + file, images.srcPrefix + file};

    PageLook look;
    look.width = options.pageWidth;
    look.plainText = options.plainText;
    HtmlText out;
    writePageStart(out, playPageTitle(category, playName));
    if (options.header) {
        const Result<HeaderPictures> pictures =
            writeHeaderPictures(options.logoPath, look.width, options.pngPictures, images.folder, images.srcPrefix);
        if (!pictures)
            return pictures.status();
        writePageHeader(out, look, category, *pictures);
    }
    writePlayNameBlock(out, look, playName, QString());
    writeAnimationBlock(out, look, markup.lines(target.animationSrc));
    // Counts the published sequences only, so the numbers on the page run without gaps where an
    // animation-only sequence is left out.
    int n = 0;
    for (const SequenceRow *row : publishedSequences(tables.SequenceDataSet))
        writeAnimationSequenceText(out, look, ++n, row->Text);
    out.line(QStringLiteral("</td>"));
    out.line(QStringLiteral("</table>"));
    writePageFooter(out, look, false);
    // An empty beforeEnd is skipped, since calling an empty std::function throws. The closing html
    // tag is written after it, which keeps its lines inside the document.
    if (markup.beforeEnd)
        if (const Status s = markup.beforeEnd(out, images); !s)
            return s;
    out.line(QStringLiteral("</html>"));
    if (const Status saved = saveFileSafely(page, toCp1252(out.text())); !saved)
        return saved;
    return target;
}

Result<GifPageTarget> writeGifPage(const Tables &tables, const QString &category, const QString &playName,
                                   const ExportOptions &options, const QString &pagePath)
{
    // The GIF needs nothing after the footer, hence the empty last member.
    const AnimationMarkup gif{QStringLiteral("gif"), [](const QString &src) {
                                  return QStringList{QStringLiteral("   <img src=\"%1\" width=\"369\" height=\"465\">").arg(src)};
                              }, {}};
    return writeAnimationPage(tables, category, playName, options, pagePath, gif);
}

Status exportAnimationPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                           const std::function<Result<GifPageTarget>(const Tables &, const QString &play)> &writePage,
                           const std::function<Status(const Animation &, const QString &path)> &writeAnimation)
{
    Tables t;
    std::unique_ptr<Animation> animation;
    // Loading comes first, so a refused source or an unreadable play leaves no page behind. It
    // also ensures that there is exactly one play for plays.first() below.
    if (const Status loaded = loadAnimation(source, QStringLiteral("An animation page"), options, t, animation); !loaded)
        return loaded;
    const Result<GifPageTarget> target = writePage(t, source.plays.first());
    if (!target)
        return target.status();
    return writeAnimation(*animation, target->animationPath);
}

Status exportGifPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                     const ExportProgress &progress)
{
    // The callbacks capture by reference, which is enough as both run inside this call.
    return exportAnimationPage(
        source, options, pagePath,
        [&](const Tables &t, const QString &play) { return writeGifPage(t, source.category, play, options, pagePath); },
        [&](const Animation &animation, const QString &path) { return exportGif(animation, path, options.gif, progress); });
}

} // namespace pitchlore
