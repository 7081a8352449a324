#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pitchlore::test {

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built pitchlore-cli with args and waits for it.
// Internal linkage: clirunner.h has a runCli of its own with another result type.
static inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PITCHLORE_CLI_PATH), args);
    CliRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A play file of the shared fixtures.
inline QString playFixture(const char *name)
{
    return QStringLiteral(PITCHLORE_TEST_DATA_DIR "/playfiles/") + QLatin1String(name);
}

} // namespace pitchlore::test
