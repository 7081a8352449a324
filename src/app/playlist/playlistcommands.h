#pragma once

#include "app/browser/playcommands.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pitchlore {

class ConflictDialog;
class PlayListModel;
class PlayListPage;
class PlaySession;
struct Folders;

// The commands of the play list: adding the current play or its category,
// the row selection rule, clearing with the save question, the list save and
// open dialogs, and the last list kept in the play folder across runs.
class PlayListCommands
{
public:
    // What the list needs of the window besides what the play commands need.
    struct Window
    {
        PlayCommands::Host *host = nullptr;
        // True while the "Play List" tab is shown.
        std::function<bool()> listTabActive;
        std::function<void()> showListTab;
        // The names of the name selector, in its order.
        std::function<QStringList()> categoryNames;
        // The short two-line notice that closes itself.
        std::function<void(const QString &, const QString &)> notice;
    };

    PlayListCommands(Window window, PlaySession &session, Tables &tables, const Folders &folders,
                     PlayListModel &model, PlayListPage &page, ConflictDialog *conflict);

    // "Add Play to Play &List".
    void addCurrentPlay();
    // "Add Category to Play List".
    void addCategory();
    // "Clear List", "&Clear Play List", "&New List...": false when the user
    // cancelled (the list stays).
    bool clearList();
    // "&Save..." of the list; false when nothing was written.
    bool saveDialog();
    // "&Open..." of the list.
    void openDialog();
    // Reads a list file onto the tab (also for files given on the command line).
    void openFile(const QString &path);
    // A row was chosen, moved or the rows sorted: on the active tab the
    // selected row's play becomes the current play.
    void rowChosen(int row);

    // The last list of the play folder, unless the setting says not to;
    // true when it was loaded.
    bool loadLastList();
    // At shutdown: the list kept as "lastlst.lst", or that file removed when
    // the list is empty.
    Status storeLastList();
    static QString lastListPath(const QString &playFolder);

private:
    bool saveTo(const QString &path);
    // The save question of a list; false on Cancel or when saving failed.
    bool askToSave();
    void landOn(const PlayKey &key);
    QWidget *parent() const;

    Window mWindow;
    PlaySession &mSession;
    Tables &mTables;
    const Folders &mFolders;
    PlayListModel &mModel;
    PlayListPage &mPage;
    ConflictDialog *mConflict;
};

} // namespace pitchlore
