/*
 * Asks the user for file names and settles where a save may go. Requests pass through chooseFile()
 * to the replaceable function held by fileChooser(), which starts out as a real Qt dialog.
 * checkedSaveFile() repeats such requests and combines them with a write test and the overwrite
 * question. An empty path means that the user gave up.
 */
#include "app/common/filechooser.h"

#include "app/common/messenger.h"
#include "store/folders.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace pitchlore {

namespace {

QString defaultChoice(QWidget *parent, const FileRequest &request)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(request.kind == FileRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileRequest::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool canCreate(const QString &path)
{
    QFile file(path);
    // Must be read before open(), which creates a missing file. WriteOnly would empty an existing
    // file, hence ReadWrite for that case.
    const bool existed = file.exists();
    if (!file.open(existed ? QIODevice::ReadWrite : QIODevice::WriteOnly))
        return false;
    file.close();
    // A file made only to find out goes again: nothing is left if the
    // writing never comes.
    if (!existed)
        file.remove();
    return true;
}

// Returns a reference to the one shared chooser, so assigning to the result changes all later
// requests.
FileChooser &fileChooser()
{
    static FileChooser chooser = defaultChoice;
    return chooser;
}

QString chooseFile(QWidget *parent, const FileRequest &request)
{
    return fileChooser()(parent, request);
}

QString startFolder(const QString &remembered, const QString &documents)
{
    // A remembered path that is now a plain file, or is gone, falls through to the documents
    // folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return documents;
}

QString checkedSaveFile(QWidget *parent, FileRequest request, const QString &documents, bool overwriteFirst)
{
    request.kind = FileRequest::Save;
    for (;;) {
        const QString path = chooseFile(parent, request);
        if (path.isEmpty())
            return {};
        const QFileInfo info(path);
        const QString name = info.fileName();
        // A new file needs no question, and an answer other than Yes counts as a refusal.
        const auto overwriteRefused = [&] {
            return info.exists()
                   && showMessage(parent, QMessageBox::Question,
                                  QStringLiteral("OK to overwrite ") + name + QStringLiteral("?"),
                                  QMessageBox::Yes | QMessageBox::No)
                          != QMessageBox::Yes;
        };
        // A refusal ends the whole save like a cancel; the file dialog does not come back.
        if (overwriteFirst && overwriteRefused())
            return {};
        // Play files test the file itself, backups only the folder around it.
        const bool writable = overwriteFirst ? canCreate(path) : isFolderWritable(withSlash(info.absolutePath()));
        if (writable) {
            if (!overwriteFirst && overwriteRefused())
                return {};
            return path;
        }
        const QString why = name + QStringLiteral("\rYou do not have permission to save in this directory.\r");
        if (!documents.isEmpty()) {
            if (showMessage(parent, QMessageBox::Warning,
                            why + QStringLiteral("See the administrator to obtain permission\r\r"
                                                 "Would you like to save in the My Documents folder instead?"),
                            QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes) {
                // Yes only changes the proposal: the dialog opens again and the new choice is
                // tested afresh. The name is joined on directly, so documents must end in a slash:
                // "/docs/" and "a.kvt" give "/docs/a.kvt".
                request.folder = documents;
                request.fileName = documents + name;
            } else {
                request.folder = info.absolutePath();
                request.fileName = name;
            }
        } else {
            showMessage(parent, QMessageBox::Warning,
                        why + QStringLiteral("Please change to another folder or see the administrator to obtain "
                                             "permission"));
            request.folder = info.absolutePath();
            request.fileName = name;
        }
    }
}

} // namespace pitchlore
