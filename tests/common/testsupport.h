#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace pitchlore::test {

// A scratch home for one test: HOME and the XDG folders point into a fresh
// temporary folder for the lifetime of the object and are restored afterwards.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

    QString path() const { return mDir.path(); }
    // A path inside the scratch home (no leading slash needed).
    QString file(const QString &relative) const;

private:
    QTemporaryDir mDir;
    QByteArray mOld[6];
};

// Folder of the shared test fixtures (tests/data).
QString dataPath(const QString &relative = QString());

QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

} // namespace pitchlore::test
