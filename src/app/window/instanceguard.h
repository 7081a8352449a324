#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace pitchlore {

// One running program per user: a lock file in the user's runtime folder
// holds the claim, and a local socket lets a second start ask the running
// program to bring its window to the front.
class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    // The name is the program's instance name ("Soccer Pitchlore 010"); the
    // folder defaults to the user's runtime folder.
    explicit InstanceGuard(const QString &name, const QString &folder = QString(), QObject *parent = nullptr);
    ~InstanceGuard() override;

    // Claims the instance. False when another instance holds it; that
    // instance is then handed the files (absolute paths) and asked to raise
    // its window.
    bool acquire(const QStringList &files = {});
    // After a refused claim: whether the running instance took the message.
    bool handedOver() const { return mHandedOver; }

    QString lockFilePath() const { return mLockPath; }
    QString serverName() const { return mServerName; }

signals:
    // A second start asked for the window.
    void raiseRequested();
    // A second start handed over the files named on its command line.
    void openRequested(const QStringList &files);

private:
    void listen();

    QString mLockPath;
    QString mServerName;
    std::unique_ptr<QLockFile> mLock;
    QLocalServer *mServer = nullptr;
    bool mHandedOver = false;
};

} // namespace pitchlore
