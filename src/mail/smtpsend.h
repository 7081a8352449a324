#pragma once

#include "mail/mailcontent.h"
#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pitchlore {

// The outgoing server and the sender, from the mail settings.
struct SmtpSettings
{
    bool enabled = false; // send through the server (else through the mail client)
    QString host;
    int port = 25;
    bool login = false;   // the server wants a user name and password
    QString user;
    // A password may go over a connection the server does not encrypt.
    bool allowPlainLogin = false;
    QString senderMailbox; // before the at sign
    QString senderDomain;  // after it
    QString senderName;
    // Certificates to trust besides the system's (a server with its own certificate).
    QString caFile;

    QString senderAddress() const { return senderMailbox + u'@' + senderDomain; }
};
SmtpSettings readSmtpSettings(const ParamDataSet &params);

struct OutgoingMail
{
    QStringList to;
    QStringList cc;
    QString subject;
    MailContent content;
};

// Asked with the byte counts while sending; returning false stops it.
using SendProgress = std::function<bool(qint64 sent, qint64 total)>;

// The failure message of every kind of failed send.
extern const QString SendFailedText;

// Sends through the server. STARTTLS is used whenever the server offers it;
// with a login and without allowPlainLogin the connection must be encrypted,
// so the password never crosses the network in the clear. The password is
// wiped from this call's memory when it returns, and nothing of it is logged.
// Header texts (subject, names) with a line break are refused; texts beyond
// ASCII are encoded.
Status sendMail(const SmtpSettings &settings, const OutgoingMail &mail, QString password,
                const SendProgress &progress = {});

// Overwrites the characters of a secret before it is let go.
void wipe(QString &secret);
void wipe(QByteArray &secret);

// A header value as it goes out: ASCII as it is, anything else as an
// RFC 2047 encoded word.
QByteArray encodedHeaderText(const QString &text);

} // namespace pitchlore
