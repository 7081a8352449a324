/*
 * Checks and converts the texts typed into the preferences and builds the font and size lists
 * offered there, without keeping any state. The problem functions answer with a message, empty for
 * success; checkMail() splits the address and runs them over mailbox, domain and server, stopping
 * at the first problem. Size entries are padded by sizeEntry(), so sizeIndexFor() trims them
 * before it compares numbers.
 */
#include "app/options/preferencerules.h"

#include <algorithm>

namespace pitchlore {

namespace {

// Plain ASCII ranges, because QChar's own letter test would also accept accented letters.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The hyphen is missing here on purpose of the rule: a mailbox may contain one but not begin with
// it.
bool isMailboxStart(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'+' || c == u'.' || c == u'\\' || c == u'_';
}

} // namespace

QString hostNameProblem(const QString &host)
{
    if (host.isEmpty())
        return QStringLiteral("No name given");
    if (!isAsciiLetterOrDigit(host.front()))
        return QStringLiteral("First character is invalid");
    if (!host.contains(u'.'))
        return QStringLiteral("No . found");
    for (qsizetype i = 0; i < host.size(); ++i) {
        // The end is tested first, so host[i + 1] is not read past the last character. "club."
        // fails on that test, "a..b" on the character after its first dot.
        if (host[i] == u'.' && (i + 1 == host.size() || !isAsciiLetterOrDigit(host[i + 1])))
            return QStringLiteral("Illigal character after a . ");
    }
    for (const QChar c : host) {
        if (!isAsciiLetterOrDigit(c) && c != u'-' && c != u'.')
            return QStringLiteral("Illigal character found");
    }
    return {};
}

QString mailboxProblem(const QString &mailbox)
{
    if (mailbox.isEmpty())
        return QStringLiteral("No name given");
    if (!isMailboxStart(mailbox.front()))
        return QStringLiteral("First character is invalid");
    for (const QChar c : mailbox) {
        if (!isMailboxStart(c) && c != u'-')
            return QStringLiteral("Illigal character found");
    }
    return {};
}

// "a@b@c" gives "a" and "b@c"; hostNameProblem() then refuses the second at sign in the domain.
std::pair<QString, QString> splitAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return {address, QString()};
    return {address.left(at), address.mid(at + 1)};
}

QString joinedAddress(const QString &mailbox, const QString &domain)
{
    if (mailbox.isEmpty())
        return mailbox;
    return mailbox + u'@' + domain;
}

// On success the field stays None. Mailbox and domain are filled as soon as the address is split,
// so they are also set when a later check fails.
MailCheck checkMail(const QString &address, const QString &server)
{
    MailCheck check;
    if (!address.contains(u'@')) {
        check.field = MailCheck::Field::Address;
        check.message = address.isEmpty() ? QStringLiteral("No e-mail address")
                                          : QStringLiteral("No @ found in e-mail address");
        return check;
    }
    std::tie(check.mailbox, check.domain) = splitAddress(address);
    if (const QString why = mailboxProblem(check.mailbox); !why.isEmpty()) {
        check.field = MailCheck::Field::Address;
        check.message = QStringLiteral("E-mail address before @ is not correct:\r") + why;
        return check;
    }
    if (const QString why = hostNameProblem(check.domain); !why.isEmpty()) {
        check.field = MailCheck::Field::Address;
        check.message = QStringLiteral("E-mail address after @ is not correct:\r") + why;
        return check;
    }
    if (const QString why = hostNameProblem(server); !why.isEmpty()) {
        check.field = MailCheck::Field::Server;
        check.message = QStringLiteral("Server name is not correct:\r") + why;
    }
    return check;
}

QString settledZoomText(const QString &text)
{
    bool ok = false;
    // "30" becomes 50 and "200" becomes 150; "72.5" and an empty text are not whole numbers and
    // give 100.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("100");
    return QString::number(std::clamp(value, 50, 150));
}

bool isZoomCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

PortSetting portSetting(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // "587" gives {true, 587}; "25", "abc" and an empty text give {false, 25}.
    if (!ok || port == 25)
        return {false, 25};
    return {true, port};
}

QStringList offeredFontNames(const QStringList &families)
{
    QStringList names;
    for (QString name : families) {
        if (name.contains(u'@'))
            continue;
        // "Arial Bold" becomes "Arial" and merges with the plain entry below; "Arial Bold Narrow"
        // has two blanks and stays whole.
        if (name.count(u' ') == 1)
            name.remove(QStringLiteral("Bold"));
        name = name.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

QString sizeEntry(int size)
{
    return size < 10 ? QStringLiteral("  ") + QString::number(size) : QString::number(size);
}

QStringList scalableFontSizes()
{
    QStringList sizes;
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 60})
        sizes << sizeEntry(size);
    return sizes;
}

// Relies on ascending entries: with 8, 10, 12 a wanted 11 selects 12, while 72 finds nothing and
// selects the first.
int sizeIndexFor(const QStringList &entries, int size)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].trimmed().toInt() >= size)
            return int(i);
    }
    return entries.isEmpty() ? -1 : 0;
}

} // namespace pitchlore
