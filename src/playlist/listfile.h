#pragma once

#include "store/conflictresolver.h"
#include "store/playdatabase.h"
#include "store/playimport.h"
#include "store/status.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace pitchlore {

class PlayListModel;

// List files. A short list (".lst") names the plays: the version line, the
// kind ("Short"), the list name, one line per row (type, tab, category, tab,
// name) and "Nr plays = " + the number of rows. A complete list (".clt")
// has the kind "Long" and a keyed play block per row after those lines, so
// that it carries its plays to another play folder.

// True when path names a complete list (the extension ".clt" exactly).
bool isCompleteListPath(const QString &path);

// The lines of a short list (also the head of a complete one). An empty
// list writes one empty row, as the grid shows it.
QByteArray listHeadBytes(const QString &title, const QList<PlayKey> &rows, bool complete);

// Writes the list to path (short or complete by the extension) safely: a
// failed write reports why and leaves an existing file as it was. For a
// complete list every play is loaded into the play tables to write its
// block (the tables hold the last one afterwards), and a row whose play
// cannot be read fails the save.
Status saveListFile(const QString &path, const QString &title, const QList<PlayKey> &rows, PlayDatabase *db,
                    Tables &t);

// A list file as read, before anything of it reaches the grid.
struct ListFileContent
{
    QString title;
    QString kind;         // "Short" or "Long" as the file says (trimmed)
    QList<PlayKey> rows;  // every row line, split and trimmed
    // A complete list: the whole file, and where its play blocks start
    // (after the "Nr plays" line).
    QByteArray file;
    qsizetype blocksAt = 0;
    bool complete() const { return kind == u"Long"; }
};

// Reads and checks a list file; a file that is not a list, or whose
// "Nr plays" line does not match its rows, is Corrupt with the message
// "Importfile <path> is corrupt".
Result<ListFileContent> readListFile(const QString &path);

// What opening a list needs to ask the user.
struct ListOpenQuestions
{
    // A short list names a play the catalogue lacks: go on (true) or stop
    // reading with the grid unchanged (false).
    std::function<bool(const PlayKey &missing)> continueWithoutPlay;
    // The plays of a complete list that already exist: skip or replace
    // (a new name is not offered).
    ConflictResolver *conflicts = nullptr;
    ImportOptions restore;
};

struct ListOpenResult
{
    Status status;         // Cancelled when the user stopped at a missing play
    QString title;
    QList<PlayKey> rows;   // the rows for the grid
    ImportResult restored; // a complete list: what its restore did
    bool ok() const { return status.isOk(); }
};

// Opens a list file: checks it whole first, then (a complete list) restores
// its plays through the backup restore, and keeps the rows the grid takes:
// each play once, with three non-empty parts, and in the catalogue. The
// catalogue of db must be current. Nothing is restored when the file fails
// its checks.
ListOpenResult openListFile(const QString &path, PlayDatabase &db, Tables &t, const ListOpenQuestions &questions);

} // namespace pitchlore
