#pragma once

#include "editor/playsession.h"
#include "store/startup.h"
#include "store/tables.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace pitchlore {

class BackupDialog;
class ConflictDialog;
class CopyPlayDialog;
class PlayInfoDialog;
class PlayListModel;
struct EditorFont;

// The play commands of the "&File" menu: copy, rename, template, delete, play
// information, exchange files, backup and restore, and the two start-up steps
// that belong to them (backup reminder, sample plays). They work on the play
// session; the window shows the outcome through the narrow Host below.
class PlayCommands
{
public:
    // What the commands need of the window that shows the session.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual QWidget *dialogParent() = 0;
        // Takes pending edits of the text tab into the tables.
        virtual void commitText() = 0;
        virtual void storeCurrentPlay() = 0;
        // Shows the play the session wants (the selectors are filled again).
        virtual void showWantedPlay() = 0;
        virtual void clearSelection() = 0;
        // The play the selectors show and the selected category.
        virtual PlayKey selectorKey() const = 0;
        virtual QString selectedCategory() const = 0;
        virtual bool onTextTab() const = 0;
        virtual void message(int icon, const QString &text) = 0;
        // The last play was deleted: a new one is made, or the run ends.
        virtual void replaceLastPlay() = 0;
        // Adds a text file's lines and rich text to the current sequence's text.
        virtual void appendText(const TextFileContent &content) = 0;
        virtual EditorFont textFont() const = 0;
        virtual void resetTextFont() = 0;
        // A restore shows the names of the plays it reads in the overview's
        // text box.
        virtual void restoreStarted(bool showOverview) = 0;
        virtual void restoreReading(const QString &name) = 0;
        virtual int startCounter() const = 0;
    };

    struct Dialogs
    {
        CopyPlayDialog *copy = nullptr;
        PlayInfoDialog *info = nullptr;
        BackupDialog *backup = nullptr;
        ConflictDialog *conflict = nullptr;
    };

    PlayCommands(Host &host, PlaySession &session, Tables &tables, const Folders &folders, PlayListModel &playList,
                 Dialogs dialogs);

    // Adds the commands to the "&File" menu. The template command is only
    // shown for templates, the others are hidden on the "Play List" tab.
    struct MenuActions
    {
        QAction *templateAction = nullptr;
        QList<QAction *> playCommands;
    };
    MenuActions addToMenu(QMenu *fileMenu);

    void copyPlay();       // "&Copy Play..."
    void renamePlay();     // "&Rename Play..."
    void templatePlay();   // "New Play From &Template..." and the "New Play" button
    void deletePlay();     // "&Delete Play"
    void playInfo();       // "Play &Info..."
    void savePlay();       // "&Save...": the exchange file of the current play
    void openFile();       // "&Open...": exchange, backup, text or RTF file
    // Opens a play or backup file named by the caller (the command line) as
    // "&Open..." does; returns the number of plays stored.
    int openPath(const QString &path);
    void backupDatabase(); // "&Backup" -> "&Pitchlore..."
    void backupCategory(); // "&Backup" -> "&Category..."
    // Restores a backup file, showing its progress. Returns the number of
    // plays stored.
    int restoreFile(const QString &path);
    // Writes the exchange file of the play the selectors show.
    bool SaveKvtFile(const QString &path);

    // Start-up: the reminder to back up, then the offer of the sample plays
    // (which may fill an empty catalogue). `createdFiles` counts the data
    // files this start created.
    void backupReminder();
    void offerSamplePlays(bool &empty, int createdFiles);

private:
    // What "&Open..." accepts: a play or backup file, also a text or RTF
    // file for the text tab; or only a backup (restore).
    enum class ImportKind { Any, AnyOrText, Backup };
    int importFile(const QString &path, ImportKind kind);
    void loadTextFile(const QString &path);
    void runCopyDialog(int mode);
    void runBackupDialog(int mode);
    void landOn(const PlayKey &key);
    bool hasPlay() const;

    Host &mHost;
    PlaySession &mSession;
    Tables &mTables;
    const Folders &mFolders;
    PlayListModel &mPlayList;
    Dialogs mDialogs;
};

} // namespace pitchlore
