/*
 * Checks the form of a mail address and takes apart fields that hold several entries. The address
 * is cut at its first "@" and the name is tested before the domain, so only the first fault found
 * is reported. The two part checks return the reason as text, and an empty text means the part
 * passed.
 */
#include "mail/addresscheck.h"

namespace pitchlore {
namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isNameStart(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'+' || c == u'.' || c == u'\\' || c == u'_';
}

// A hyphen is accepted inside the name but not as its first character.
bool isNameChar(QChar c) { return isNameStart(c) || c == u'-'; }

bool isDomainChar(QChar c) { return isAsciiLetterOrDigit(c) || c == u'-' || c == u'.'; }

const QString NoNameGiven = QStringLiteral("No name given");
const QString FirstCharacterInvalid = QStringLiteral("First character is invalid");
const QString IllegalCharacter = QStringLiteral("Illigal character found");
const QString NoDot = QStringLiteral("No . found");
const QString IllegalAfterDot = QStringLiteral("Illigal character after a . ");

QString nameFault(const QString &name)
{
    if (name.isEmpty())
        return NoNameGiven;
    if (!isNameStart(name.front()))
        return FirstCharacterInvalid;
    for (QChar c : name)
        if (!isNameChar(c))
            return IllegalCharacter;
    return {};
}

QString domainFault(const QString &domain)
{
    if (domain.isEmpty())
        return NoNameGiven;
    if (!isAsciiLetterOrDigit(domain.front()))
        return FirstCharacterInvalid;
    if (!domain.contains(u'.'))
        return NoDot;
    // A dot must be followed by a letter or digit, so "club..org" and a trailing dot both fail.
    // The end is tested first to keep i + 1 inside the text.
    for (qsizetype i = 0; i < domain.size(); ++i)
        if (domain.at(i) == u'.' && (i + 1 == domain.size() || !isAsciiLetterOrDigit(domain.at(i + 1))))
            return IllegalAfterDot;
    // A second "@" ends up in the domain and is refused here at the latest.
    for (QChar c : domain)
        if (!isDomainChar(c))
            return IllegalCharacter;
    return {};
}

} // namespace

AddressCheck checkAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return {AddressFault::NoAt, {}};
    if (const QString reason = nameFault(address.left(at)); !reason.isEmpty())
        return {AddressFault::NamePart, reason};
    if (const QString reason = domainFault(address.mid(at + 1)); !reason.isEmpty())
        return {AddressFault::DomainPart, reason};
    return {};
}

QStringList splitEntries(const QString &field)
{
    QStringList entries;
    // Doubled or trailing semicolons give empty pieces, which are left out.
    for (const QString &entry : field.split(u';')) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries.append(trimmed);
    }
    return entries;
}

bool hasLineBreak(const QString &text)
{
    // Besides CR and LF this covers the Unicode separators, vertical tab, form feed and the
    // next-line control 0x85.
    for (QChar c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == u'\v' || c == u'\f' || c == QChar(0x85))
            return true;
    return false;
}

} // namespace pitchlore
