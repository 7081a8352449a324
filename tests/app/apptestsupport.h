#pragma once

#include "app/window/mainwindow.h"
#include "app/common/filechooser.h"
#include "app/common/messenger.h"
#include "app/window/helpdialog.h"
#include "common/scopedenv.h"
#include "common/testsupport.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

namespace pitchlore::test {

// The parameter table with every default, as a first start writes it.
inline ParamDataSet defaultParams() { return defaultParamTable(); }

// A widget of a dialog by its object name (a test failure when missing).
template <class T>
T *child(QWidget &parent, const QString &name)
{
    T *w = parent.findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// One run of the program on a scratch home: plays seeded into the play
// folder, message boxes recorded and answered from a script, the window
// started without its pauses.
class ProgramRun
{
public:
    ProgramRun();
    ~ProgramRun();

    // The play folder of the run (the data folder of the scratch home).
    QString playFolder() const { return mPlayFolder; }
    // The program folder of the run: an empty scratch folder, so shipped
    // files such as the sample plays are there only when a test puts them.
    QString programFolder() const { return mHome.file(QStringLiteral("program")) + u'/'; }
    QString playFile(const PlayKey &key) const;
    QString backupFile(const PlayKey &key) const;

    // Writes a backup of every play in the play folder.
    bool writeBackupFile(const QString &path) const;

    // Writes a play whose sequences are animation-only where the list says so.
    void seedPlay(const PlayKey &key, const QList<bool> &animationOnly = {false}, const QString &focus = {});

    // Creates the window and runs its start-up; `addPlay` answers the
    // add-play dialog when the database is empty.
    MainWindow &start(std::function<bool(AddPlayDialog &)> addPlay = {});
    MainWindow &window() { return *mWindow; }
    bool started() const { return mStarted; }

    // The command line of the next start (without the program name).
    QStringList arguments;

    // Messages shown so far; answers given to the next ones (Ok when none).
    QStringList messages;
    std::deque<QMessageBox::StandardButton> answers;

private:
    ScratchHome mHome;
    ScopedEnv mEnv;
    QString mPlayFolder;
    std::unique_ptr<MainWindow> mWindow;
    bool mStarted = false;
    Messenger mOldMessenger;
};

// Answers the program's dialogs and file choosers for one test; restores the
// defaults afterwards.
struct Scripted
{
    std::function<int(QDialog &)> dialogs;
    std::deque<QString> files;
    QList<FileRequest> requests;
    Scripted()
    {
        dialogRunner() = [this](QDialog &d) {
            if (!dialogs)
                return int(QDialog::Rejected);
            return dialogs(d);
        };
        mOldChooser = fileChooser();
        fileChooser() = [this](QWidget *, const FileRequest &r) {
            requests.append(r);
            if (files.empty())
                return QString();
            const QString f = files.front();
            files.pop_front();
            return f;
        };
    }
    ~Scripted()
    {
        dialogRunner() = {};
        fileChooser() = mOldChooser;
    }

private:
    FileChooser mOldChooser;
};

// Whether the play folder holds the play (the catalogue read afresh).
inline bool hasPlay(MainWindow &w, const PlayKey &key)
{
    w.database()->FillPlayDataset();
    return w.tables().PlayDataSet.contains(key);
}

// Lets the event loop deliver until the condition holds or a generous bound passes.
template<class Pred>
bool processUntil(Pred done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace pitchlore::test
