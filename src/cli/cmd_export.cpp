// pitchlore-cli export FOLDER TYPE CATEGORY [NAME] -o FILE: one play, or a
// whole category, written in the format the output's extension names
// (exchange file, picture, web page, animated GIF).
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

struct Parsed
{
    QStringList positional;
    QString output;
    QString listFile;
    ExportOptions options;
    // Options given, by the group a format must understand for them.
    QList<std::pair<ExportOption, QString>> given;
};

std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int v = QLocale::c().toInt(text, &ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// Reads the arguments; a usage complaint when they are wrong.
std::optional<QString> parse(const QStringList &args, Parsed &p)
{
    ExportOptions &o = p.options;
    // The web page defaults: one page per play unless --one-page.
    o.onePage = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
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
            problem = valued(ExportOption::Quality, 1, 100, o.jpegQuality);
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
            p.given.append({ExportOption::Animation, a});
        } else if (a == u"--times") {
            problem = valued(ExportOption::Animation, 0, 32767, o.gif.times);
            if (problem)
                problem = QStringLiteral("--times takes 0 (for ever) to 32767, not '%1'").arg(hasValue ? args.at(i + 1) : QString());
        } else if (a == u"--animation") {
            o.animationPage = true;
            p.given.append({ExportOption::Animation, a});
        } else if (a == u"--no-transparent") {
            o.gif.transparent = false;
            p.given.append({ExportOption::Animation, a});
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return QStringLiteral("unexpected argument '%1'").arg(a);
        } else {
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
    if (const auto problem = parse(args, p))
        return usageError(QStringLiteral("export: ") + *problem);
    const bool list = !p.listFile.isEmpty();
    if (list ? p.positional.size() != 1 || p.output.isEmpty()
             : p.positional.size() < 3 || p.positional.size() > 4 || p.output.isEmpty())
        return usageError(QStringLiteral("export takes FOLDER TYPE CATEGORY [NAME] -o FILE or FOLDER --list FILE -o FILE"));
    if (!list && p.options.newPagePerCategory)
        return usageError(QStringLiteral("export: --new-category-page needs --list FILE"));
    const ExportFormat *format = formatForPath(p.output);
    if (!format)
        return usageError(QStringLiteral("export: cannot tell the format of '%1' (kvt, bmp, jpg, png, html, pdf, gif)")
                              .arg(p.output));
    for (const auto &[group, flag] : std::as_const(p.given))
        if (!format->understands(group))
            return usageError(QStringLiteral("export: %1 does not apply to a file of type %2")
                                  .arg(flag, QFileInfo(p.output).suffix()));
    // A web page takes the animation options only when it shows the animation.
    if (format->understands(ExportOption::CategoryPage) && !p.options.animationPage)
        for (const auto &[group, flag] : std::as_const(p.given))
            if (group == ExportOption::Animation)
                return usageError(QStringLiteral("export: %1 needs --animation for a web page").arg(flag));
    if (p.options.animationPage && !format->understands(ExportOption::CategoryPage))
        return usageError(QStringLiteral("export: --animation writes a web page (.html)"));
    const bool category = p.positional.size() == 3 || list;
    if (category && p.options.animationPage)
        return usageError(QStringLiteral("export: --animation makes the page of one play; name a play"));
    if (category && !format->exportsCategory())
        return usageError(QStringLiteral("export: a whole category goes to a web page or a PDF document; name a play for %1")
                              .arg(format->name()));

    const QString folder = p.positional.at(0);
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    if (list) {
        const Result<ListSource> plays = listSourcePlays(folder, p.listFile);
        if (!plays)
            return fail(plays.status().fullText());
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
    db.FillPlayDataset();

    // Keys are matched without regard to case; the pages show them as stored.
    ExportSource source;
    source.folder = folder;
    source.categoryMode = category;
    const PlayKey wanted{p.positional.at(1), p.positional.at(2), category ? QString() : p.positional.at(3)};
    for (const PlayRow &row : tables.PlayDataSet) {
        if (sameText(row.Playtype, wanted.Playtype) && sameText(row.Category, wanted.Category)
            && (category || sameText(row.Drillname, wanted.Drillname))) {
            source.type = row.Playtype;
            source.category = row.Category;
            if (!category)
                source.plays = {row.Drillname};
            break;
        }
    }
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
    for (const QString &warning : std::as_const(p.options.warnings))
        std::fprintf(stderr, "pitchlore-cli: %s\n", warning.toUtf8().constData());
    return written ? Ok : fail(written.fullText());
}

const bool registered = registerCommand({
    QStringLiteral("export"),
    QStringLiteral("export FOLDER TYPE CATEGORY [NAME] | FOLDER --list FILE [--new-category-page] "
                   "-o FILE.kvt|bmp|jpg|png|html|pdf|gif [--seq N] [--scale 1|2] "
                   "[--quality N] [--one-page] [--contents] [--header] [--plain] [--width N] [--jpeg-pictures] "
                   "[--logo FILE] [--new-page] [--paper a4|letter] [--animation] [--delays FIRST,NORMAL,SKETCH,LAST] [--times T] [--no-transparent]"),
    QStringLiteral("Write one play (or with HTML or PDF and no NAME, the whole category) in the format of the output's "
                   "extension: exchange file, picture of sequence N (--seq, default 1) at scale 1 or 2, web page "
                   "with pictures (one page per play unless --one-page), PDF document (with --list, the plays of a play list file, grouped by category; --new-category-page starts each category on a new page), or animated GIF; a web page with --animation shows the play's animated GIF (written into the "
                   "page's picture folder) above the sequence texts"),
    runExport,
});

} // namespace
} // namespace pitchlore::cli
