// pitchlore-cli: the headless door into the same core the program uses.
#include "cli/command.h"

#include <QGuiApplication>

#include <cstdio>

namespace pitchlore::cli {

namespace {
// The list is created on the first call. Commands register from initializers in several source
// files, whose order is not fixed, so a plain global list might be used before it was constructed.
QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}
} // namespace

// The result is always true; it gives callers a value with which to initialize a constant, which
// is what makes the call run before main.
bool registerCommand(Command command)
{
    registry().append(std::move(command));
    return true;
}

const QList<Command> &commands()
{
    return registry();
}

// Returns the exit code so that a command can print and leave in one step: `return fail(...)`.
int fail(const QString &message)
{
    std::fprintf(stderr, "pitchlore-cli: %s\n", message.toUtf8().constData());
    return BadData;
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "pitchlore-cli: %s\nTry 'pitchlore-cli --help'.\n", message.toUtf8().constData());
    return BadUsage;
}

void out(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Writes by length, so a null character inside the text does not cut the line short.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace pitchlore::cli

namespace {

void printHelp()
{
    using namespace pitchlore::cli;
    out("Usage: pitchlore-cli COMMAND [ARGS]");
    out("");
    out("Commands:");
    // Sorted in a copy, since the registry is read-only here and its order depends on how the
    // files' initializers ran.
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const Command &a, const Command &b) { return a.name < b.name; });
    for (const Command &c : sorted)
        out(QStringLiteral("  %1\n      %2").arg(c.synopsis, c.summary));
    out("");
    out("Exit status: 0 success, 1 bad data, 2 bad usage.");
}

} // namespace

int main(int argc, char **argv)
{
    using namespace pitchlore::cli;
    // Rendering needs a GUI application for fonts; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must follow the environment change above, because the platform plugin is chosen while the
    // application object is constructed.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Soccer Pitchlore");

    // Read from Qt after construction, so options that Qt handles itself are already gone; mid(1)
    // drops the program name.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usageError("no command given");
    const QString name = args.takeFirst();
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp();
        return Ok;
    }
    for (const Command &c : commands()) {
        if (c.name == name) {
            // --help anywhere after the command name wins, even where it would be an option's
            // value, and the command does not run.
            if (args.contains("--help")) {
                out("Usage: pitchlore-cli " + c.synopsis);
                out(c.summary);
                return Ok;
            }
            return c.run(args);
        }
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}
