#include "store/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pitchlore {

namespace {

// Highest probe number tried before a folder counts as not writable.
constexpr int kMaxProbe = 9998;

// In read-only mode a folder that does not exist yet counts as creatable when
// its nearest existing ancestor is a writable folder.
bool canCreateFolder(const QString &folder)
{
    QFileInfo fi(folder);
    while (!fi.exists()) {
        const QString parent = fi.absolutePath();
        if (parent == fi.absoluteFilePath())
            return false;
        fi = QFileInfo(parent);
    }
    return fi.isDir() && fi.isWritable();
}

bool folderExists(const QString &folder)
{
    return QFileInfo(folder).isDir();
}

// Creates base, then base + "/" + product folder, exactly as far as missing;
// the first failure names the folder that could not be made.
Result<QString> makeProductFolder(const QString &base, DiskAccess access)
{
    const QString folder = base + '/' + QLatin1String(kProductFolder);
    if (access == DiskAccess::ReadWrite && !folderExists(folder)) {
        if (!folderExists(base) && !QDir().mkdir(base))
            return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot create ") + base);
        if (!QDir().mkdir(folder))
            return Status::error(Status::Code::WriteFailed, QStringLiteral("Cannot create ") + folder);
    }
    return folder + '/';
}

// The per-user data folder may not exist yet on a fresh account (unlike its
// Windows counterpart, which always does); it is made before it is probed.
bool localCandidateWritable(const QString &local, DiskAccess access)
{
    if (local.isEmpty())
        return false;
    if (access == DiskAccess::ReadOnly && !folderExists(local))
        return canCreateFolder(local);
    if (access == DiskAccess::ReadWrite)
        QDir().mkpath(local);
    return isFolderWritable(local, access);
}

} // namespace

QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

bool isFileAppendable(const QString &file, DiskAccess access)
{
    QFileInfo fi(file);
    if (!fi.exists() || fi.isDir())
        return false;
    if (access == DiskAccess::ReadOnly)
        return fi.isWritable();
    QFile f(file);
    // ExistingOnly: the check must never create the file it asks about.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::ExistingOnly))
        return false;
    f.close();
    return true;
}

bool isFolderWritable(const QString &folder, DiskAccess access)
{
    const QString dir = withSlash(folder);
    if (access == DiskAccess::ReadOnly) {
        const QFileInfo fi(dir.isEmpty() ? QDir::currentPath() : dir);
        if (!fi.isDir() || !fi.isWritable())
            return false;
    } else {
        int n = 1;
        while (QFileInfo::exists(dir + QStringLiteral("pb%1.tmp").arg(n))) {
            if (++n > kMaxProbe)
                return false;
        }
        QFile probe(dir + QStringLiteral("pb%1.tmp").arg(n));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        probe.close();
        probe.remove();
    }
    const QString params = dir + QLatin1String(kSharedFolder) + '/' + QLatin1String(kProductFolder) + "/sparam.xml";
    if (QFileInfo::exists(params) && !isFileAppendable(params, access))
        return false;
    return true;
}

QString programFolder()
{
    // PITCHLORE_PROGRAM_FOLDER points a run (or a test) at another copy of the
    // shipped data. Installed: <prefix>/bin/../share/pitchlore; run from the
    // build tree: the sources' data folder.
    if (const QString given = qEnvironmentVariable("PITCHLORE_PROGRAM_FOLDER"); !given.isEmpty())
        return withSlash(QDir::cleanPath(given));
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + "/../share/pitchlore";
        if (folderExists(installed))
            return withSlash(QDir::cleanPath(installed));
    }
#ifdef PITCHLORE_BUILD_DATA_DIR
    return withSlash(QDir::cleanPath(QStringLiteral(PITCHLORE_BUILD_DATA_DIR)));
#else
    return withSlash(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
#endif
}

QString temporaryFolder()
{
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? programFolder() : withSlash(temp);
}

QString documentsFolder()
{
    // A documents folder that does not exist is no fallback: saving there can
    // only fail, and a file dialog opened on it proposes a broken path.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return withSlash(QFileInfo(path).absoluteFilePath());
}

QString localAppDataFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString commonAppDataFolder()
{
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    for (const QString &d : dirs.split(':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d))
            return withSlash(QDir::cleanPath(d));
    }
    return QStringLiteral("/usr/local/share/");
}

QString commonDocumentsFolder()
{
    return QString();
}

Result<QString> resolveDataFolder(DiskAccess access)
{
    QString base;
    const QString local = localAppDataFolder();
    if (localCandidateWritable(local, access)) {
        base = local + QLatin1String(kVendorFolder);
    } else {
        for (const QString &candidate : {programFolder(), documentsFolder(), commonDocumentsFolder()}) {
            if (!candidate.isEmpty() && isFolderWritable(candidate, access)) {
                base = candidate + QLatin1String(kSharedFolder);
                break;
            }
        }
    }
    if (base.isEmpty())
        return QString();
    return makeProductFolder(base, access);
}

Result<QString> resolveControlFolder(DiskAccess access)
{
    const auto wins = [access](const QString &candidate, bool isLocal) {
        if (candidate.isEmpty())
            return false;
        const bool writable = isLocal ? localCandidateWritable(candidate, access) : isFolderWritable(candidate, access);
        if (!writable)
            return false;
        const QString control = candidate + QLatin1String(kVendorFolder) + '/' + QLatin1String(kProductFolder)
                                + "/scontrol.cds";
        return !QFileInfo::exists(control) || isFileAppendable(control, access);
    };
    QString candidate = commonAppDataFolder();
    if (!wins(candidate, false)) {
        candidate = localAppDataFolder();
        if (!wins(candidate, true))
            return resolveDataFolder(access);
    }
    return makeProductFolder(candidate + QLatin1String(kVendorFolder), access);
}

} // namespace pitchlore
