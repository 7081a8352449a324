#pragma once

#include <QString>
#include <QStringList>

namespace pitchlore {

// The checks and conversions behind the preferences dialog, kept apart from
// the widgets so they can be tested on their own.

// Why a host name (a mail domain or the SMTP server) is not acceptable, or
// an empty text when it is.
QString hostNameProblem(const QString &host);
// Why the part of an address before the at sign is not acceptable.
QString mailboxProblem(const QString &mailbox);

// The outcome of checking the mail identity before it is stored.
struct MailCheck
{
    enum class Field { None, Address, Server };
    Field field = Field::None; // the field to put the focus on
    QString message;           // empty when everything passed
    QString mailbox;           // the address before its first at sign
    QString domain;            // and after it
    bool ok() const { return message.isEmpty(); }
};
MailCheck checkMail(const QString &address, const QString &server);

// The address as shown: mailbox, then the at sign and the domain when the
// mailbox is not empty.
QString joinedAddress(const QString &mailbox, const QString &domain);
// The address split at its first at sign (all of it is the mailbox when it
// has none).
std::pair<QString, QString> splitAddress(const QString &address);

// The zoom text on leaving its field: "100" for a text that is not a whole
// number, else the number held to 50 ... 150.
QString settledZoomText(const QString &text);
// Keys the zoom field takes: digits and ".". Control keys pass elsewhere.
bool isZoomCharacter(QChar c);

// The SMTP port as stored: 25 and anything that is not a number are the
// standard port (flag clear, 25); any other number is kept with the flag set.
struct PortSetting
{
    bool flag = false;
    int number = 25;
};
PortSetting portSetting(const QString &text);

// The font names offered: each once, names with an at sign left out, a name
// of two words loses the word "Bold", all trimmed, sorted.
QStringList offeredFontNames(const QStringList &families);
// The sizes offered for a scalable font; sizes under 10 carry two leading
// blanks so that the sorted texts keep numeric order.
QStringList scalableFontSizes();
QString sizeEntry(int size);
// The entry to select for a wanted size: the first at least that size, else
// the first entry (-1 for an empty list).
int sizeIndexFor(const QStringList &entries, int size);

} // namespace pitchlore
