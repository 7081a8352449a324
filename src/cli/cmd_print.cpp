// pitchlore-cli print FOLDER TYPE CATEGORY [NAME] --layout ... -o OUT.pdf:
// the printed report of a play or a category, as the pages a printer gets.
#include "cli/command.h"
#include "cli/reportsource.h"

#include "export/printreport.h"

#include <QLocale>

namespace pitchlore::cli {
namespace {

// "rows", "columns:N" or "newspaper:N" with N from 1 to 7.
std::optional<QString> parseLayout(const QString &text, PrintOptions &options)
{
    // Takes no column count, so "rows:2" is refused further down and options.columns keeps its
    // default.
    if (text == u"rows") {
        options.layout = PrintLayout::Rows;
        return std::nullopt;
    }
    const QStringList parts = text.split(u':');
    if (parts.size() == 2 && (parts.at(0) == u"columns" || parts.at(0) == u"newspaper")) {
        bool ok = false;
        const int n = QLocale::c().toInt(parts.at(1), &ok);
        // "columns:3" sets three columns. "columns:0", "columns:8" and "columns:" fail here, and
        // "columns:3:1" already failed for having three parts. Options are written only once the
        // number has passed.
        if (ok && n >= 1 && n <= 7) {
            options.layout = parts.at(0) == u"columns" ? PrintLayout::Columns : PrintLayout::Newspaper;
            options.columns = n;
            return std::nullopt;
        }
    }
    return QStringLiteral("--layout takes rows, columns:N or newspaper:N (N from 1 to 7), not '%1'").arg(text);
}

// Collects all arguments first and checks how they combine afterwards, so options may come in any
// order. Then it takes one of two routes, a play list or a type and category from the folder, and
// both end in writePrintPdf.
int runPrint(const QStringList &args)
{
    QStringList positional;
    QString output;
    PrintOptions options;
    QPageSize paper(QPageSize::Letter);
    bool layoutGiven = false;
    QString listFile;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"-o" && hasValue) {
            output = args.at(++i);
        } else if (arg == u"--layout" && hasValue) {
            if (const auto problem = parseLayout(args.at(++i), options))
                return usageError(QStringLiteral("print: ") + *problem);
            // Remembered separately because options.layout has a value even when no --layout was
            // given, and the checks below need to know the difference.
            layoutGiven = true;
        } else if (arg == u"--contents" && hasValue) {
            // One option does two things: it turns the contents on and supplies the title, which
            // may be empty.
            options.showContents = true;
            options.title = args.at(++i);
        } else if (arg == u"--paper" && hasValue) {
            const QString name = args.at(++i).toLower();
            if (name == u"a4")
                paper = QPageSize(QPageSize::A4);
            else if (name == u"letter")
                paper = QPageSize(QPageSize::Letter);
            else
                return usageError(QStringLiteral("print: --paper takes a4 or letter, not '%1'").arg(args.at(i)));
        } else if (arg == u"--no-text") {
            options.noText = true;
        } else if (arg == u"--hide-names") {
            options.hidePlayNames = true;
        } else if (arg == u"--header") {
            options.showHeader = true;
        } else if (arg == u"--new-page") {
            options.newPagePerPlay = true;
        } else if (arg == u"--list" && hasValue) {
            listFile = args.at(++i);
        } else if (arg == u"--list-only") {
            options.listOnly = true;
        } else if (arg == u"--new-category-page") {
            options.newPagePerCategory = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            // A lone "-" passes this test and is kept as a positional argument.
            return usageError(QStringLiteral("unexpected argument '%1'").arg(arg));
        } else {
            positional.append(arg);
        }
    }
    // With a list file the folder is the one positional argument, since the plays come from the
    // list. A layout is required unless only the list itself is printed.
    if (!listFile.isEmpty()) {
        if (positional.size() != 1 || output.isEmpty() || (!layoutGiven && !options.listOnly))
            return usageError(QStringLiteral("print takes FOLDER --list FILE --layout rows|columns:N|newspaper:N "
                                             "(or --list-only) -o FILE.pdf"));
        if (!output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            return usageError(QStringLiteral("print: the output is a PDF file (-o FILE.pdf)"));
        QString listTitle;
        // The header choice is passed along when the plays are gathered, not just when the pages
        // are written, so --header must be parsed by now. The call also gets listTitle to fill in.
        const Result<ReportPlays> source = reportListPlays(positional.at(0), listFile, options.showHeader, &listTitle);
        if (!source)
            return fail(source.status().fullText());
        // The title field of the list's print dialog starts as the list's name.
        if (options.title.isEmpty())
            options.title = listTitle;
        // Turned on here so that --list-only works without --contents.
        if (options.listOnly)
            options.showContents = true;
        const Status printed = writePrintPdf(*source, options, paper, output);
        return printed ? Ok : fail(printed.fullText());
    }
    // The list route has returned by now, so either option here means --list is absent. They are
    // refused, not ignored.
    if (options.listOnly || options.newPagePerCategory)
        return usageError(QStringLiteral("print: --list-only and --new-category-page need --list FILE"));
    // Three positional arguments mean a whole category and four a single play; a layout is
    // required in both cases.
    if (positional.size() < 3 || positional.size() > 4 || output.isEmpty() || !layoutGiven)
        return usageError(QStringLiteral("print takes FOLDER TYPE CATEGORY [NAME] --layout rows|columns:N|newspaper:N "
                                         "-o FILE.pdf"));
    if (!output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return usageError(QStringLiteral("print: the output is a PDF file (-o FILE.pdf)"));
    // An empty name stands for every play of the category, so giving "" as NAME has the same
    // effect as leaving it out.
    const QString name = positional.size() == 4 ? positional.at(3) : QString();
    const Result<ReportPlays> source =
        reportPlays(positional.at(0), positional.at(1), positional.at(2), name, options.showHeader);
    if (!source)
        return fail(source.status().fullText());
    const Status printed = writePrintPdf(*source, options, paper, output);
    return printed ? Ok : fail(printed.fullText());
}

// Runs during static initialisation, so the command is registered before main starts.
const bool registered = registerCommand({
    QStringLiteral("print"),
    QStringLiteral("print FOLDER TYPE CATEGORY [NAME] | FOLDER --list FILE [--list-only] [--new-category-page] "
                   "--layout rows|columns:N|newspaper:N [--no-text] "
                   "[--hide-names] [--header] [--new-page] [--contents TITLE] [--paper a4|letter] -o FILE.pdf"),
    QStringLiteral("Print one play, without NAME every play of a category, or with --list the plays of a play list "
                   "file (--list-only: only the list, grouped by category), into a PDF file: the pages a "
                   "printer would get (Letter unless --paper a4)"),
    runPrint,
});

} // namespace
} // namespace pitchlore::cli
