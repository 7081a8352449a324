#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pitchlore {

class PlayCommands;

// The files named on the command line (a double-click in the file manager
// ends up here too): every argument that is not an option, made absolute so
// that a running instance in another folder can open it. "-d FOLDER" is the
// play folder option and names no file.
QStringList filesFromArguments(const QStringList &arguments, const QString &workingFolder = QString());

// Opens one given file the way "&Open..." would: an exchange file is imported
// (with the name-conflict questions), a backup is restored after the user
// agreed, a list file goes to `openList` when the program has one.
struct GivenFileOpener
{
    PlayCommands *commands = nullptr;
    QWidget *parent = nullptr;
    // Loads a play list file onto the "Play List" tab; empty while the
    // program cannot read list files.
    std::function<void(const QString &path)> openList;

    void open(const QString &path) const;
};

} // namespace pitchlore
