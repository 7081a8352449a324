#include "export/gifpage.h"

#include "animation/animation.h"
#include "export/exportsource.h"
#include "export/htmlpage.h"
#include "export/webnames.h"
#include "richtext/cp1252.h"
#include "store/safefile.h"

#include <QFileInfo>

namespace pitchlore {

Result<GifPageTarget> writeGifPage(const Tables &tables, const QString &category, const QString &playName,
                                   const ExportOptions &options, const QString &pagePath)
{
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    const PageImageFolder images = pageImageFolder(page);
    // Only the file name is lowered: the folders are the user's and may hold capitals.
    const QString file = (web_name(playName) + QStringLiteral(".gif")).toLower();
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
    writeAnimationBlock(out, look, target.animationSrc);
    int n = 0;
    for (const SequenceRow *row : publishedSequences(tables.SequenceDataSet))
        writeAnimationSequenceText(out, look, ++n, row->Text);
    out.line(QStringLiteral("</td>"));
    out.line(QStringLiteral("</table>"));
    writePageFooter(out, look, false);
    out.line(QStringLiteral("</html>"));
    if (const Status saved = saveFileSafely(page, toCp1252(out.text())); !saved)
        return saved;
    return target;
}

Status exportGifPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                     const ExportProgress &progress)
{
    Tables t;
    std::unique_ptr<Animation> animation;
    if (const Status loaded = loadAnimation(source, QStringLiteral("An animation page"), options, t, animation); !loaded)
        return loaded;
    const Result<GifPageTarget> target = writeGifPage(t, source.category, source.plays.first(), options, pagePath);
    if (!target)
        return target.status();
    return exportGif(*animation, target->animationPath, options.gif, progress);
}

} // namespace pitchlore
