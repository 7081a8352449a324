#include "app/window/instanceguard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>
#include <utility>

namespace pitchlore {

namespace {

// The message of a second start: one "open <path>" line per file, then
// "raise", which ends it.
const QByteArray kOpenLine = QByteArrayLiteral("open ");
const QByteArray kRaiseLine = QByteArrayLiteral("raise");

QString runtimeFolder(const QString &given)
{
    if (!given.isEmpty())
        return given;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

InstanceGuard::InstanceGuard(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent)
{
    const QString dir = runtimeFolder(folder);
    mLockPath = QDir(dir).filePath(name + QStringLiteral(".lock"));
    // Socket names must be short and free of blanks; tie the name to the lock
    // file so that each runtime folder (each user) has its own.
    const QByteArray hash = QCryptographicHash::hash(mLockPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    mServerName = QStringLiteral("pitchlore-") + QString::fromLatin1(hash);
}

InstanceGuard::~InstanceGuard()
{
    if (mServer)
        mServer->close();
}

bool InstanceGuard::acquire(const QStringList &files)
{
    mLock = std::make_unique<QLockFile>(mLockPath);
    // A crashed run leaves a stale lock; QLockFile takes it over when the
    // process named in it is gone.
    mLock->setStaleLockTime(0);
    if (!mLock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(mServerName);
        if (socket.waitForConnected(1000)) {
            QByteArray message;
            for (const QString &file : files)
                message += kOpenLine + file.toUtf8() + '\n';
            message += kRaiseLine + '\n';
            socket.write(message);
            mHandedOver = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        mLock.reset();
        return false;
    }
    listen();
    return true;
}

void InstanceGuard::listen()
{
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock proves no other instance runs, so a leftover socket is stale.
    QLocalServer::removeServer(mServerName);
    if (!mServer->listen(mServerName))
        return; // the guard still holds; only raising the window is lost
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = mServer->nextPendingConnection()) {
            // The message may come in pieces: lines are taken as they complete.
            auto pending = std::make_shared<QByteArray>();
            auto files = std::make_shared<QStringList>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending, files] {
                *pending += socket->readAll();
                qsizetype end;
                while ((end = pending->indexOf('\n')) >= 0) {
                    const QByteArray line = pending->left(end);
                    pending->remove(0, end + 1);
                    if (line.startsWith(kOpenLine)) {
                        files->append(QString::fromUtf8(line.mid(kOpenLine.size())));
                    } else if (line == kRaiseLine) {
                        if (!files->isEmpty())
                            emit openRequested(std::exchange(*files, {}));
                        emit raiseRequested();
                        socket->disconnectFromServer();
                        return;
                    }
                }
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace pitchlore
