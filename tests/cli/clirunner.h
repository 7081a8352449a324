#pragma once

#include "common/scopedenv.h"
#include "common/testsupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pitchlore::test {

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

// Runs the built pitchlore-cli with this process's environment (so a
// ScratchHome in the test applies to it as well).
inline CliResult runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(PITCHLORE_CLI_PATH), args);
    CliResult result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        result.err = QStringLiteral("pitchlore-cli did not finish");
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A scratch home for the test and for every pitchlore-cli it starts; the
// all-users data folder and the program folder point at absent folders.
class CliHome
{
public:
    CliHome()
    {
        mEnv.set("XDG_DATA_DIRS", mHome.file("common").toLocal8Bit());
        mEnv.set("PITCHLORE_PROGRAM_FOLDER", mHome.file("program").toLocal8Bit());
    }
    QString file(const QString &relative) const { return mHome.file(relative); }
    QString dataFolder() const { return file(".local/share/Quorvane/Soccer Pitchlore 010/"); }

    // Every entry below the home with its size and time, to show that a
    // command changed nothing.
    QStringList snapshot() const
    {
        QStringList entries;
        QDirIterator it(mHome.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            entries << QStringLiteral("%1 %2 %3")
                           .arg(fi.filePath())
                           .arg(fi.size())
                           .arg(fi.lastModified().toMSecsSinceEpoch());
        }
        entries.sort();
        return entries;
    }

private:
    ScratchHome mHome;
    ScopedEnv mEnv;
};

} // namespace pitchlore::test
