#pragma once

#include "common/starthome.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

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

// Stores a play of one empty sequence under key in the play folder of db.
inline void storeOneSequencePlay(PlayDatabase &db, Tables &t, const PlayKey &key)
{
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    ASSERT_TRUE(db.DBUpdate(key).isOk());
}

// A fresh home for the test and for every pitchlore-cli it starts.
class CliHome : public StartHome
{
public:
    // Every entry below the home with its size and time, to show that a
    // command changed nothing.
    QStringList snapshot() const
    {
        QStringList entries;
        QDirIterator it(path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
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
};

} // namespace pitchlore::test
