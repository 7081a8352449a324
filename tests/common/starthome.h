#pragma once

#include "common/scopedenv.h"
#include "common/testsupport.h"

namespace pitchlore::test {

// A scratch home in which the program's folders resolve as on a fresh
// account: the all-users data folder and the program folder point at absent
// folders, so only the user's own data folder is writable.
class StartHome
{
public:
    StartHome()
    {
        mEnv.set("XDG_DATA_DIRS", mHome.file("common").toLocal8Bit());
        mEnv.set("PITCHLORE_PROGRAM_FOLDER", mHome.file("program").toLocal8Bit());
    }

    QString path() const { return mHome.path(); }
    QString file(const QString &relative) const { return mHome.file(relative); }
    QString dataFolder() const { return file(".local/share/Quorvane/Soccer Pitchlore 010/"); }
    // More variables for this test, restored with the others.
    void setEnv(const QByteArray &name, const QString &value) { mEnv.set(name, value.toLocal8Bit()); }

private:
    ScratchHome mHome;
    ScopedEnv mEnv;
};

} // namespace pitchlore::test
