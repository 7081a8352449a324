/*
 * Supplies the Flash-specific parts of an animation page and leaves the rest to the shared page
 * writer. writeFlashPage fills an AnimationMarkup with the tags and the script step, and
 * exportFlashPage hands both the page writer and the movie writer to exportAnimationPage as
 * callbacks, which run before it returns. The page and the movie work from the same options.swf,
 * which keeps the height in the tags in step with the player bar.
 */
#include "export/flashpage.h"

#include "export/webnames.h"
#include "store/safefile.h"

namespace pitchlore {

const QString FlashPlayerDownload =
    QStringLiteral("https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab");
const QString FlashPlayerPage = QStringLiteral("https://www.adobe.com/go/getflashplayer");

// Assigning outerHTML to itself makes the browser build each object element anew, now from a
// script file instead of from the page's own markup.
QByteArray flashScript()
{
    return QByteArrayLiteral("theObjects = document.getElementsByTagName(\"object\");\r\n"
                             "for (var i = 0; i < theObjects.length; i++) {\r\n"
                             "theObjects[i].outerHTML = theObjects[i].outerHTML;\r\n"
                             "}\r\n");
}

Result<GifPageTarget> writeFlashPage(const Tables &tables, const QString &category, const QString &playName,
                                     const ExportOptions &options, const QString &pagePath, bool buttons)
{
    const int h = swfMovieHeight(buttons);
    const QString name = web_name(playName);
    AnimationMarkup flash;
    flash.extension = QStringLiteral("swf");
    // Captures h and name by reference, which holds because writeAnimationPage calls it before
    // this function returns.
    flash.lines = [&](const QString &src) {
        return QStringList{
            QStringLiteral("  <object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                           "codebase=\"%1#version=7,0,19,0\" width=\"369\" height=\"%2\" title=\"%3\">")
                .arg(FlashPlayerDownload)
                .arg(h)
                .arg(name),
            QStringLiteral("  <param name=\"movie\" value=\"%1\" />").arg(src),
            QStringLiteral("  <param name=\"quality\" value=\"high\" />"),
            QStringLiteral("  <param name=\"menu\" value=\"false\" />"),
            QStringLiteral("  <embed src=\"%1\" quality=\"high\" pluginspage=\"%2\" "
                           "type=\"application/x-shockwave-flash\" width=\"369\" height=\"%3\"></embed>")
                .arg(src, FlashPlayerPage)
                .arg(h),
            QStringLiteral("  </object>"),
        };
    };
    // Runs before the page is saved, so when the script cannot be written no page is saved either.
    // The script is stored under the image folder's path but linked through srcPrefix, as the page
    // refers to it.
    flash.beforeEnd = [](HtmlText &out, const PageImageFolder &images) {
        if (const Status s = saveFileSafely(images.folder + FlashScriptName, flashScript()); !s)
            return s;
        out.line(QStringLiteral("<script type=\"text/javascript\" src=\"%1\"></script>")
                     .arg(images.srcPrefix + FlashScriptName));
        return Status::ok();
    };
    return writeAnimationPage(tables, category, playName, options, pagePath, flash);
}

Status exportFlashPage(const ExportSource &source, ExportOptions &options, const QString &pagePath,
                       const ExportProgress &progress)
{
    return exportAnimationPage(
        source, options, pagePath,
        [&](const Tables &t, const QString &play) {
            return writeFlashPage(t, source.category, play, options, pagePath, options.swf.buttons);
        },
        [&](const Animation &animation, const QString &path) {
            return exportSwf(animation, path, options.swf, progress);
        });
}

} // namespace pitchlore
