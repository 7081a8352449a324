#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace pitchlore::cli {

// Exit codes of every subcommand.
enum Exit : int { Ok = 0, BadData = 1, BadUsage = 2 };

struct Command
{
    QString name;
    QString synopsis; // one line for --help, e.g. "info [-d FOLDER]"
    QString summary;  // what it does, one line
    // Runs with the arguments after the subcommand name; returns an Exit.
    std::function<int(const QStringList &args)> run;
};

// Subcommands register themselves from their own files:
//   static const bool registered = registerCommand({...});
bool registerCommand(Command command);
const QList<Command> &commands();

// One-line messages on standard error; the return value is the exit code.
int fail(const QString &message);       // bad data: exit 1
int usageError(const QString &message); // bad usage: exit 2
void out(const QString &text);          // a line on standard output (UTF-8)

} // namespace pitchlore::cli
