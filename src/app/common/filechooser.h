#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pitchlore {

// A request for the open or save file dialog.
struct FileRequest
{
    enum Kind { Open, Save };
    Kind kind = Open;
    QString caption;
    QString folder;   // start folder
    QString fileName; // proposed name (save)
    QString filter;   // Qt form: "Soccer Pitchlore (*.kvt);;Any file (*)"
    QString defaultSuffix;
};

// How the program asks for a file; the chosen path, or empty when the user
// cancelled. Tests replace it to answer without a dialog.
using FileChooser = std::function<QString(QWidget *parent, const FileRequest &request)>;
FileChooser &fileChooser();
QString chooseFile(QWidget *parent, const FileRequest &request);

// The start folder of a dialog: the remembered folder when it exists, else
// the documents folder.
QString startFolder(const QString &remembered, const QString &documents);

// Whether the file can be opened for writing (created or, when it exists,
// opened without emptying it).
bool canCreate(const QString &path);

// The save-file check: shows the save dialog until the chosen file can be
// written, offering the documents folder when the chosen folder is not
// writable. `overwriteFirst`: the overwrite question comes before the
// permission test (play files) instead of after it (backups, whose
// permission test is that of the folder). Empty when the user gave up.
QString checkedSaveFile(QWidget *parent, FileRequest request, const QString &documents, bool overwriteFirst);

} // namespace pitchlore
