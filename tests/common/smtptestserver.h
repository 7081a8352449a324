#pragma once

// A real SMTP server on 127.0.0.1 for the mail tests: Debian's aiosmtpd run
// by Debian's own python3 (the python3 first on PATH may not see Debian's
// modules), and Python's email package to take the received messages apart.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace pitchlore::test {

inline const QString SystemPython = QStringLiteral("/usr/bin/python3");

inline QString mailHelper(const char *name)
{
    return QStringLiteral(PITCHLORE_SOURCE_DIR "/tests/mail/") + QLatin1String(name);
}

// A self-signed certificate for localhost and 127.0.0.1, made with openssl.
struct TestCertificate
{
    QString cert;
    QString key;
    bool make(const QString &folder)
    {
        cert = folder + QStringLiteral("/cert.pem");
        key = folder + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                       "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", key, "-out", cert});
        return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }
};

class SmtpTestServer
{
public:
    struct Options
    {
        QString tlsCert; // with tlsKey: offer STARTTLS
        QString tlsKey;
        QString login;   // "user:password": accept this login
        QStringList reject;
    };

    explicit SmtpTestServer(const Options &options = Options())
    {
        QStringList args{mailHelper("smtpserver.py"), "--dir", mInbox.path()};
        if (!options.tlsCert.isEmpty())
            args << "--tls" << options.tlsCert << options.tlsKey;
        if (!options.login.isEmpty())
            args << "--auth" << options.login;
        for (const QString &address : options.reject)
            args << "--reject" << address;
        mProcess.setProcessChannelMode(QProcess::SeparateChannels);
        mProcess.start(SystemPython, args);
        if (!mProcess.waitForStarted(10000))
            return;
        while (mProcess.waitForReadyRead(20000)) {
            const QByteArray line = mProcess.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                mPort = line.mid(5).toInt();
                return;
            }
            if (!line.isEmpty())
                break;
        }
    }

    ~SmtpTestServer()
    {
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(5000))
            mProcess.kill();
        mProcess.waitForFinished(2000);
    }

    // 0 when the server did not start; the reason is in error().
    int port() const { return mPort; }
    QString error() { return QString::fromUtf8(mProcess.readAllStandardError()); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }

    // The messages received so far, as their .eml paths in order.
    QStringList messages() const
    {
        QStringList list;
        for (int n = 1; QFile::exists(mInbox.filePath(QString::number(n) + ".eml")); ++n)
            list.append(mInbox.filePath(QString::number(n) + ".eml"));
        return list;
    }
    // The envelope and session of message n (from 1): from, to, tls, login.
    QJsonObject session(int n) const
    {
        QFile f(mInbox.filePath(QString::number(n) + ".json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

private:
    QTemporaryDir mInbox;
    QProcess mProcess;
    int mPort = 0;
};

// The message taken apart by Python's email package: from, to, cc, subject
// and "parts" (type, disposition, filename, cid, encoding, size, text). With
// saveFolder the named parts and the HTML part (cid: made local) are written there.
inline QJsonObject describeMessage(const QString &eml, const QString &saveFolder = QString())
{
    QStringList args{mailHelper("mailparts.py"), eml};
    if (!saveFolder.isEmpty())
        args << "--save" << saveFolder;
    QProcess python;
    python.start(SystemPython, args);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "mailparts.py failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The non-multipart parts of a described message.
inline QList<QJsonObject> leafParts(const QJsonObject &message)
{
    QList<QJsonObject> parts;
    for (const QJsonValue &v : message.value("parts").toArray()) {
        const QJsonObject part = v.toObject();
        if (!part.value("type").toString().startsWith("multipart/"))
            parts.append(part);
    }
    return parts;
}

} // namespace pitchlore::test
