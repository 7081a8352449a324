// pitchlore-cli export FOLDER TYPE CATEGORY [NAME] -o FILE: one play, or a
// whole category, written in the format the output's extension names
// (exchange file, picture, web page, animated GIF, Flash movie, video).
#include "cli/animationoptions.h"
#include "cli/command.h"
#include "cli/reportsource.h"
#include "cli/storedappearance.h"

#include "export/exportformat.h"
#include "store/browse.h"
#include "store/folders.h"
#include "store/playdatabase.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <optional>

namespace pitchlore::cli {
namespace {

// Writes plays in a format picked from the output's extension. parse fills a Parsed record from
// the arguments and notes the options that depend on the format in given; runExport checks these
// against the format, settles the values that differ between pictures, movies and videos, and
// passes an ExportSource to the format's writer. The source names the plays of a list file, of a
// whole category or just one play. The output path has to be known before parse runs, since it
// decides how some options are taken.
struct Parsed
{
    QStringList positional;
    QString output;
    QString listFile;
    ExportOptions options;
    // Options given, by the group a format must understand for them.
    QList<std::pair<ExportOption, QString>> given;
    // --quality: a picture quality (1 to 100) or a video's rate factor (0 to 51).
    std::optional<int> quality;
    bool videoPage = false; // --html
};

// Both limits are inclusive. Text that is no number, does not fit an int or lies outside the
// limits gives an empty result. The C locale keeps the reading independent of the user's settings.
std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int v = QLocale::c().toInt(text, &ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// "RRGGBB" or "#RRGGBB" in hexadecimal.
std::optional<Colour> parseColour(QString text)
{
    // The sign is dropped before the length is tested, so "#FF8000" and "FF8000" both give red
    // 255, green 128 and blue 0.
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    // The length is tested as well because a shorter text such as "FFF" is a valid hexadecimal
    // number too.
    if (!ok || text.size() != 6)
        return std::nullopt;
    return makeColour(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Reads the arguments; a usage complaint when they are wrong.
std::optional<QString> parse(const QStringList &args, Parsed &p)
{
    ExportOptions &o = p.options;
    // The loop and transparency options are the GIF's own; a movie always loops.
    const ExportFormat *format = formatForPath(p.output);
    // With an unknown extension both flags are false and parsing goes on; runExport reports the
    // extension afterwards.
    const bool movie = format && format->understands(ExportOption::Flash);
    const bool video = format && format->understands(ExportOption::Video);
    // Complains for a Flash movie only. A video passes here and gets its own message in runExport.
    const auto gifOnly = [&](const QString &flag) -> std::optional<QString> {
        if (movie)
            return QStringLiteral("%1 does not apply to a Flash movie").arg(flag);
        return std::nullopt;
    };
    // The web page defaults: one page per play unless --one-page.
    o.onePage = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // Reads the number after the flag, stores it, notes the flag for the format check and
        // moves the loop past the value by raising the captured i. On a bad or missing number it
        // changes none of these and returns the complaint.
        auto valued = [&](ExportOption group, int low, int high, int &target) -> std::optional<QString> {
            const auto v = hasValue ? number(args.at(i + 1), low, high) : std::nullopt;
            if (!v)
                return QStringLiteral("%1 takes a number from %2 to %3").arg(a).arg(low).arg(high);
            target = *v;
            p.given.append({group, a});
            ++i;
            return std::nullopt;
        };
        std::optional<QString> problem;
        if (a == u"-o" && hasValue) {
            p.output = args.at(++i);
        } else if (a == u"--list" && hasValue) {
            p.listFile = args.at(++i);
        } else if (a == u"--new-category-page") {
            o.newPagePerCategory = true;
            p.given.append({ExportOption::Document, a});
        } else if (a == u"--seq") {
            problem = valued(ExportOption::Sequence, 1, 32767, o.sequence);
        } else if (a == u"--scale") {
            problem = valued(ExportOption::Scale, 1, 2, o.scale);
        } else if (a == u"--quality") {
            // The range accepted here spans both meanings of the option; runExport narrows it once
            // it knows whether the output is a video. After a bad value q is still 0, but the
            // problem is returned below before p.quality is used.
            int q = 0;
            problem = valued(ExportOption::Quality, 0, 100, q);
            p.quality = q;
        } else if (a == u"--width") {
            problem = valued(ExportOption::Page, 350, 2000, o.pageWidth);
        } else if (a == u"--one-page") {
            o.onePage = true;
            p.given.append({ExportOption::CategoryPage, a});
        } else if (a == u"--contents") {
            o.contents = true;
            p.given.append({ExportOption::Contents, a});
        } else if (a == u"--header") {
            o.header = true;
            p.given.append({ExportOption::Heading, a});
        } else if (a == u"--plain") {
            o.plainText = true;
            p.given.append({ExportOption::Heading, a});
        } else if (a == u"--jpeg-pictures") {
            o.pngPictures = false;
            p.given.append({ExportOption::Page, a});
        } else if (a == u"--logo" && hasValue) {
            o.logoPath = args.at(++i);
            p.given.append({ExportOption::Heading, a});
        } else if (a == u"--new-page") {
            o.newPagePerPlay = true;
            p.given.append({ExportOption::Document, a});
        } else if (a == u"--paper" && hasValue) {
            // Lower case makes "A4" and "Letter" valid too; the complaint quotes the argument as
            // it was typed.
            const QString paper = args.at(++i).toLower();
            if (paper == u"a4")
                o.pageSize = QPageSize(QPageSize::A4);
            else if (paper == u"letter")
                o.pageSize = QPageSize(QPageSize::Letter);
            else
                problem = QStringLiteral("--paper takes a4 or letter, not '%1'").arg(args.at(i));
            p.given.append({ExportOption::Document, a});
        } else if (a == u"--delays" && hasValue) {
            if (const auto bad = parseDelays(args.at(++i), o.gif.delays))
                return *bad;
            // A movie has delays of its own, so one option sets both. A video's delays are copied
            // from the GIF's later, in runExport.
            o.swf.delays = o.gif.delays;
            p.given.append({ExportOption::Animation, a});
        } else if (a == u"--buttons" && hasValue) {
            const std::optional<Colour> colour = parseColour(args.at(++i));
            if (!colour)
                return QStringLiteral("--buttons takes a colour as RRGGBB in hexadecimal, not '%1'").arg(args.at(i));
            // Naming a colour also switches the bar on, so of --buttons and --no-buttons the later
            // one on the command line decides.
            o.swf.buttons = true;
            o.swf.barColour = *colour;
            p.given.append({ExportOption::Flash, a});
        } else if (a == u"--no-buttons") {
            o.swf.buttons = false;
            p.given.append({ExportOption::Flash, a});
        } else if (a == u"--smooth") {
            o.swf.smoothing = 8;
            p.given.append({ExportOption::Flash, a});
        } else if (a == u"--html") {
            // The page of a movie or of a video, beside it.
            o.animationPage = true;
            // Kept apart from animationPage because --animation sets that one as well; for a video
            // runExport lets this flag alone decide.
            p.videoPage = true;
            // The group follows the output, so the format check accepts --html for a movie and for
            // a video. For other outputs it is noted as a Flash option.
            p.given.append({video ? ExportOption::Video : ExportOption::Flash, a});
        } else if (a == u"--info" && hasValue) {
            o.swf.infoAddress = args.at(++i);
            p.given.append({ExportOption::Flash, a});
        } else if (a == u"--password" && hasValue) {
            o.swf.password = args.at(++i);
            p.given.append({ExportOption::Flash, a});
        } else if (a == u"--times") {
            if (const auto flash = gifOnly(a))
                return *flash;
            // The general complaint is replaced below because 0 has a meaning worth telling. After
            // a failure i has not moved, so i + 1 still points at the rejected value.
            problem = valued(ExportOption::Animation, 0, 32767, o.gif.times);
            if (problem)
                problem = QStringLiteral("--times takes 0 (for ever) to 32767, not '%1'").arg(hasValue ? args.at(i + 1) : QString());
        } else if (a == u"--animation") {
            o.animationPage = true;
            p.given.append({ExportOption::Animation, a});
        } else if (a == u"--no-transparent") {
            if (const auto flash = gifOnly(a))
                return *flash;
            o.gif.transparent = false;
            p.given.append({ExportOption::Animation, a});
        } else if (a == u"--size" && hasValue) {
            const auto size = videoSizeFromName(args.at(++i));
            if (!size)
                return QStringLiteral("--size takes normal, double or fullhd, not '%1'").arg(args.at(i));
            o.video.size = *size;
            p.given.append({ExportOption::Video, a});
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // Options that test hasValue in their condition also end here when they come last and
            // have no value.
            return QStringLiteral("unexpected argument '%1'").arg(a);
        } else {
            // A lone "-" is taken as a positional argument, since the test above asks for more
            // than one character.
            p.positional.append(a);
        }
        if (problem)
            return problem;
    }
    return std::nullopt;
}

int runExport(const QStringList &args)
{
    Parsed p;
    // The output decides which options apply, so it is found first.
    if (const qsizetype o = args.indexOf(QStringLiteral("-o")); o >= 0 && o + 1 < args.size())
        p.output = args.at(o + 1);
    if (const auto problem = parse(args, p))
        return usageError(QStringLiteral("export: ") + *problem);
    const bool list = !p.listFile.isEmpty();
    // With --list the folder is the only positional argument. Otherwise three of them name a
    // category and four name a play; an output is required in both cases.
    if (list ? p.positional.size() != 1 || p.output.isEmpty()
             : p.positional.size() < 3 || p.positional.size() > 4 || p.output.isEmpty())
        return usageError(QStringLiteral("export takes FOLDER TYPE CATEGORY [NAME] -o FILE or FOLDER --list FILE -o FILE"));
    if (!list && p.options.newPagePerCategory)
        return usageError(QStringLiteral("export: --new-category-page needs --list FILE"));
    const ExportFormat *format = formatForPath(p.output);
    if (!format)
        return usageError(QStringLiteral("export: cannot tell the format of '%1' (kvt, bmp, jpg, png, html, pdf, gif, swf, mp4, webm)")
                              .arg(p.output));
    // Refuses the first option, in the order typed, whose group the format does not understand.
    // Options that add no entry to given, such as --list, are not covered here.
    for (const auto &[group, flag] : std::as_const(p.given))
        if (!format->understands(group))
            return usageError(QStringLiteral("export: %1 does not apply to a file of type %2")
                                  .arg(flag, QFileInfo(p.output).suffix()));
    // A web page takes the animation options only when it shows the animation.
    if (format->understands(ExportOption::CategoryPage) && !p.options.animationPage)
        for (const auto &[group, flag] : std::as_const(p.given))
            if (group == ExportOption::Animation)
                return usageError(QStringLiteral("export: %1 needs --animation for a web page").arg(flag));
    // --animation is noted in the same group as --delays, so the group check cannot stop it for a
    // format that takes delays but has no page to show. This test does.
    if (p.options.animationPage && !format->understands(ExportOption::CategoryPage)
        && !format->understands(ExportOption::Flash) && !format->understands(ExportOption::Video))
        return usageError(QStringLiteral("export: --animation writes a web page (.html)"));
    if (format->understands(ExportOption::Video)) {
        // A video keeps its own delays, quality and page flag; it loops in the page's player.
        for (const auto &[group, flag] : std::as_const(p.given)) {
            // These two share the Animation group with --delays, which a video does take, so they
            // have to be told apart by name.
            if (flag == u"--times" || flag == u"--no-transparent")
                return usageError(QStringLiteral("export: %1 applies to an animated GIF, not a video").arg(flag));
            if (flag == u"--animation")
                return usageError(QStringLiteral("export: --animation writes a web page (.html)"));
            // --header, --plain and --logo are the Heading options. They shape the page around the
            // video, so without --html they would have nothing to act on.
            if (group == ExportOption::Heading && !p.videoPage)
                return usageError(QStringLiteral("export: %1 needs --html for a video").arg(flag));
        }
        // parse stores --delays in the GIF options; without the option this copies the GIF's
        // defaults.
        p.options.video.delays = p.options.gif.delays;
        // Only the upper limit needs a test, as parse has refused numbers below 0. With a limit of
        // 51, --quality 60 gets through parse and is refused here.
        if (p.quality && *p.quality > kMaxVideoQuality)
            return usageError(QStringLiteral("export: --quality of a video takes %1 (sharpest) to %2 (smallest)")
                                  .arg(kMinVideoQuality)
                                  .arg(kMaxVideoQuality));
        if (p.quality)
            p.options.video.quality = *p.quality;
        p.options.animationPage = p.videoPage;
    } else if (p.quality) {
        // Zero passed parse because it is the sharpest setting of a video; as a picture quality it
        // is out of range.
        if (*p.quality < 1)
            return usageError(QStringLiteral("export: --quality takes a number from 1 to 100"));
        p.options.jpegQuality = *p.quality;
    }
    // A list counts as a category here, so both are held to the formats that can take many plays.
    const bool category = p.positional.size() == 3 || list;
    // Tested before exportsCategory, so that someone asking for an animation page is told to name
    // a play. The flag in the message is the one that asks for the page in this format.
    if (category && p.options.animationPage)
        return usageError(QStringLiteral("export: %1 makes the page of one play; name a play")
                              .arg(format->understands(ExportOption::Flash) || format->understands(ExportOption::Video)
                                       ? QStringLiteral("--html")
                                       : QStringLiteral("--animation")));
    if (category && !format->exportsCategory())
        return usageError(QStringLiteral("export: a whole category goes to a web page or a PDF document; name a play for %1")
                              .arg(format->name()));

    const QString folder = p.positional.at(0);
    // From here on the arguments are accepted, and errors are reported by fail instead of
    // usageError.
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    if (list) {
        const Result<ListSource> plays = listSourcePlays(folder, p.listFile);
        if (!plays)
            return fail(plays.status().fullText());
        // A list fills listMode, listName and listPlays in place of type, category and plays, and
        // returns without loading the catalogue here.
        ExportSource source;
        source.folder = folder;
        source.listMode = true;
        source.listName = plays->title;
        source.listPlays = plays->plays;
        source.appearance = storedAppearance();
        const Status written = format->write(source, p.options, p.output, {});
        return written ? Ok : fail(written.fullText());
    }
    Tables tables;
    PlayDatabase db(tables, folder);
    // The search below reads the catalogue rows from tables, so this call has to come first.
    db.FillPlayDataset();

    // Keys are matched without regard to case; the pages show them as stored.
    ExportSource source;
    source.folder = folder;
    source.categoryMode = category;
    // For a whole category the name stays empty, and the search below does not compare it.
    const PlayKey wanted{p.positional.at(1), p.positional.at(2), category ? QString() : p.positional.at(3)};
    for (const PlayRow &row : tables.PlayDataSet) {
        if (sameText(row.Playtype, wanted.Playtype) && sameText(row.Category, wanted.Category)
            && (category || sameText(row.Drillname, wanted.Drillname))) {
            // The first matching row is enough. It supplies the stored spelling, so a category
            // typed as "passing" is shown as "Passing" if that is how the row has it.
            source.type = row.Playtype;
            source.category = row.Category;
            if (!category)
                source.plays = {row.Drillname};
            break;
        }
    }
    // If no row matched, category is still empty, the names are not looked up and plays stays
    // empty, which leads to the errors below.
    if (category && !source.category.isEmpty())
        source.plays = browserNames(tables.PlayDataSet, source.type, source.category);
    if (source.plays.isEmpty()) {
        if (category)
            return fail(QStringLiteral("no category %1 / %2 in %3").arg(wanted.Playtype, wanted.Category, folder));
        return fail(QStringLiteral("no play %1 / %2 / %3 in %4")
                        .arg(wanted.Playtype, wanted.Category, wanted.Drillname, folder));
    }
    source.appearance = storedAppearance();

    const Status written = format->write(source, p.options, p.output, {});
    // Warnings left in the options are printed whether or not the writing succeeded, and they do
    // not change the result.
    for (const QString &warning : std::as_const(p.options.warnings))
        std::fprintf(stderr, "pitchlore-cli: %s\n", warning.toUtf8().constData());
    return written ? Ok : fail(written.fullText());
}

const bool registered = registerCommand({
    QStringLiteral("export"),
    QStringLiteral("export FOLDER TYPE CATEGORY [NAME] | FOLDER --list FILE [--new-category-page] "
                   "-o FILE.kvt|bmp|jpg|png|html|pdf|gif|swf|mp4|webm [--seq N] [--scale 1|2] "
                   "[--quality N] [--one-page] [--contents] [--header] [--plain] [--width N] [--jpeg-pictures] "
                   "[--logo FILE] [--new-page] [--paper a4|letter] [--animation] [--delays FIRST,NORMAL,SKETCH,LAST] [--times T] [--no-transparent] "
                   "[--buttons RRGGBB|--no-buttons] [--smooth] [--info URL] [--password TEXT] [--size normal|double|fullhd] [--html]"),
    QStringLiteral("Write one play (or with HTML or PDF and no NAME, the whole category) in the format of the output's "
                   "extension: exchange file, picture of sequence N (--seq, default 1) at scale 1 or 2, web page "
                   "with pictures (one page per play unless --one-page), PDF document (with --list, the plays of a play list file, grouped by category; --new-category-page starts each category on a new page), animated GIF, Flash movie or video; a web page with --animation shows the play's animated GIF (written into the "
                   "page's picture folder) above the sequence texts; a Flash movie has a player bar in the colour of --buttons "
                   "(Info opens --info URL, shown only when given) and smoothed frames with --smooth; a video (MP4 or WebM) is "
                   "made at --size normal, double or fullhd with --quality 0 (sharpest) to 51 (default 23); with --html a movie "
                   "or video gets the page FILE.html that shows it (the movie or video goes into the page's picture folder)"),
    runExport,
});

} // namespace
} // namespace pitchlore::cli
