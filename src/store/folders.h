#pragma once

#include "store/status.h"

#include <QString>

namespace pitchlore {

// How folder checks may touch the disk. The program probes by creating and
// deleting a file and creates the folders it settles on; inspection tools
// (pitchlore-cli info) judge from permissions only and create nothing.
enum class DiskAccess { ReadWrite, ReadOnly };

// Names of the folders the program keeps its files in, below a winning candidate.
inline constexpr char kVendorFolder[] = "Quorvane";
inline constexpr char kSharedFolder[] = "Plays and Drills";
inline constexpr char kProductFolder[] = "Soccer Pitchlore 010";

// Adds the trailing "/" every folder value carries (empty stays empty).
QString withSlash(const QString &folder);

// True when the existing file can be opened for appending (nothing is written).
bool isFileAppendable(const QString &file, DiskAccess access = DiskAccess::ReadWrite);

// True when a file can be created in the folder and an existing
// "Plays and Drills/Soccer Pitchlore 010/sparam.xml" below it is appendable.
bool isFolderWritable(const QString &folder, DiskAccess access = DiskAccess::ReadWrite);

// The platform folders, each ending with "/" (empty when there is none).
QString programFolder();       // shipped read-only data ($PITCHLORE_PROGRAM_FOLDER when set)
QString temporaryFolder();     // system temporary folder, else the program folder
QString documentsFolder();     // XDG documents folder, when it exists
QString localAppDataFolder();  // $XDG_DATA_HOME (~/.local/share)
QString commonAppDataFolder(); // first entry of $XDG_DATA_DIRS (/usr/local/share)
QString commonDocumentsFolder(); // none on Linux: the candidate simply drops out

// Folder of "sgraphic.xml" and "sparam.xml", and the first play folder. Empty
// folder when no candidate is writable; fails with "Cannot create " + path
// when a folder could not be made.
Result<QString> resolveDataFolder(DiskAccess access = DiskAccess::ReadWrite);
// Folder of "scontrol.cds"; falls back to the data folder.
Result<QString> resolveControlFolder(DiskAccess access = DiskAccess::ReadWrite);

} // namespace pitchlore
