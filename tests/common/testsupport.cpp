/*
 * Gives a test a throwaway home and plain whole-file access. The constructor saves six environment
 * variables and then points them into the temporary folder or clears them; the destructor restores
 * them from the same slots. Because the environment is process-wide, overlapping scratch homes
 * must be destroyed in reverse order of creation.
 */
#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pitchlore::test {

namespace {
const char *const kVars[6] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR", "XDG_DATA_DIRS"};
}

ScratchHome::ScratchHome()
{
    for (int i = 0; i < 6; ++i)
        mOld[i] = qgetenv(kVars[i]);
    const QString home = mDir.path();
    QDir(home).mkpath(".local/share");
    QDir(home).mkpath(".config");
    QDir(home).mkpath("run");
    // Qt expects the runtime folder to be open to its owner alone.
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + "/run").toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DATA_DIRS", (home + "/common:/usr/local/share:/usr/share").toLocal8Bit());
}

ScratchHome::~ScratchHome()
{
    for (int i = 0; i < 6; ++i) {
        // A null array means the variable was not set at all, while one set to an empty string
        // reads back as empty but not null, so the two are restored differently.
        if (mOld[i].isNull())
            qunsetenv(kVars[i]);
        else
            qputenv(kVars[i], mOld[i]);
    }
}

QString ScratchHome::file(const QString &relative) const
{
    return mDir.path() + '/' + relative;
}

QString dataPath(const QString &relative)
{
    const QString base = QStringLiteral(PITCHLORE_TEST_DATA_DIR);
    return relative.isEmpty() ? base : base + '/' + relative;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace pitchlore::test
