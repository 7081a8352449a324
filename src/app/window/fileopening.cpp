/*
 * Turns command line arguments into absolute paths and opens a path according to the kind of file
 * found there. filesFromArguments works on the text of the arguments and does not check that a
 * file exists; GivenFileOpener::open does that first, then asks kindOf which route to take. Plays
 * and backups share one command, but a backup needs a Yes from the user before it.
 */
#include "app/window/fileopening.h"

#include "app/browser/playcommands.h"
#include "app/common/messenger.h"
#include "store/playimport.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pitchlore {

QStringList filesFromArguments(const QStringList &arguments, const QString &workingFolder)
{
    // With the base folder /home/a, the argument x/../b.kvt comes out as /home/a/b.kvt.
    const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == u"-d") {
            // When "-d" is the last argument, this extra step just ends the loop.
            ++i; // its folder
            continue;
        }
        if (arg.isEmpty() || arg.startsWith(u'-'))
            continue;
        // Some file managers hand over URLs even for a %f entry.
        const QString path = arg.startsWith(u"file:") ? QUrl(arg).toLocalFile() : arg;
        if (!path.isEmpty())
            files.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return files;
}

namespace {

enum class GivenKind { Play, Backup, List, Unknown };

GivenKind kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"lst" || suffix == u"clt")
        return GivenKind::List;
    // The first lines decide for play and backup files, whatever their name.
    const Result<PlayFileKind> kind = playFileKind(path);
    // A failed read and a negative version both fall through to the tests of the suffix below.
    if (kind && kind->version >= 0)
        return kind->backup ? GivenKind::Backup : GivenKind::Play;
    if (suffix == u"bak" || suffix == u"bk2")
        return GivenKind::Backup; // the restore reports what is wrong with it
    if (suffix == u"kvt")
        return GivenKind::Play;
    return GivenKind::Unknown;
}

} // namespace

void GivenFileOpener::open(const QString &path) const
{
    // isFile is false for a folder too, so a folder never reaches kindOf.
    if (!QFileInfo(path).isFile()) {
        showMessage(parent, QMessageBox::Warning, QStringLiteral("Cannot open ") + path + QStringLiteral(": no such file."));
        return;
    }
    switch (kindOf(path)) {
    case GivenKind::Play:
        commands->openPath(path);
        return;
    case GivenKind::Backup:
        // A backup can add or replace many plays: only with the user's consent.
        if (showMessage(parent, QMessageBox::Question,
                        QStringLiteral("Restore the plays of the backup file ") + path + QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            commands->openPath(path);
        return;
    case GivenKind::List:
        // An empty std::function tests false; calling it would throw.
        if (openList) {
            openList(path);
        } else {
            showMessage(parent, QMessageBox::Information,
                        QStringLiteral("Play list files cannot be opened by this version of the program: ") + path);
        }
        return;
    case GivenKind::Unknown:
        showMessage(parent, QMessageBox::Information, path + QStringLiteral(" is not a Soccer Pitchlore file."));
        return;
    }
}

} // namespace pitchlore
