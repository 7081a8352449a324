/*
 * Runs the main window against a scratch home, so that tests can check what it stores and which
 * messages it shows. Construction points the environment at scratch folders and installs a
 * messenger that records; a test then seeds plays, queues answers and calls start(). Seeding and
 * backups use temporary tables of their own, so a seeded play reaches the window only through the
 * play folder.
 */
#include "apptestsupport.h"

#include "richtext/plaintextrtf.h"
#include "store/backupfile.h"
#include "store/settings.h"
#include "store/folders.h"
#include "store/playdatabase.h"

#include <QDir>

namespace pitchlore::test {

ProgramRun::ProgramRun()
{
    // The common data folder must not be a real system folder (tests may run
    // as root, for whom it would be writable).
    QDir(mHome.path()).mkpath(QStringLiteral("common"));
    mEnv.set("XDG_DATA_DIRS", mHome.file(QStringLiteral("common")).toLocal8Bit());
    QDir(mHome.path()).mkpath(QStringLiteral("program"));
    mEnv.set("PITCHLORE_PROGRAM_FOLDER", mHome.file(QStringLiteral("program")).toLocal8Bit());
    // Resolved only after the variables are set, so the lookup sees the scratch folders; a failed
    // lookup leaves the path empty.
    mPlayFolder = resolveDataFolder().valueOr({});
    mOldMessenger = messenger();
    messenger() = [this](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
        messages.append(text);
        if (answers.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

ProgramRun::~ProgramRun()
{
    // The window goes first, while the messenger capturing this object is still installed, so a
    // message raised during its destruction is still recorded here.
    mWindow.reset();
    messenger() = mOldMessenger;
}

QString ProgramRun::playFile(const PlayKey &key) const
{
    Tables t;
    return PlayDatabase(t, mPlayFolder).playFilePath(key);
}

QString ProgramRun::backupFile(const PlayKey &key) const
{
    Tables t;
    return PlayDatabase(t, mPlayFolder).playBackupPath(key);
}

void ProgramRun::seedPlay(const PlayKey &key, const QList<bool> &animationOnly, const QString &focus)
{
    Tables t;
    PlayDatabase db(t, mPlayFolder);
    int n = 0;
    for (bool a : animationOnly) {
        ++n;
        SequenceRow row;
        // Sequence and drawing share the number n, and part 1 of each drawing is its field: two
        // flags give sequences 1 and 2 on drawings 1 and 2.
        row.Sequence = n;
        row.Drawingnr = n;
        row.Animationonly = a;
        row.Text = plainTextToRtf(QStringLiteral("Sequence %1 of %2").arg(n).arg(key.Drillname),
                                  QStringLiteral("Arial"), 10);
        row.Focus = focus;
        t.SequenceDataSet.insert(row);
        PartRow court;
        court.Drawingnr = n;
        court.Partnr = 1;
        court.Type = QStringLiteral("Court");
        court.color2 = -1;
        t.PartsDataSet.insert(court);
    }
    db.DBUpdate(key);
}

bool ProgramRun::writeBackupFile(const QString &path) const
{
    Tables t;
    PlayDatabase db(t, mPlayFolder);
    return writeBackup(db, t, path).ok();
}



MainWindow &ProgramRun::start(std::function<bool(AddPlayDialog &)> addPlay)
{
    StartOptions options;
    options.firstStartPause = 0;
    options.splashMinimum = 0;
    options.showSplash = false;
    options.arguments = arguments;
    // On a second start the new window is built before the assignment destroys the old one.
    mWindow = std::make_unique<MainWindow>(options);
    if (addPlay)
        mWindow->setAddPlayRunner(std::move(addPlay));
    mStarted = mWindow->startUp();
    return *mWindow;
}

} // namespace pitchlore::test
