#pragma once

#include <QString>
#include <QStringList>

namespace pitchlore {

// Which part of an e-mail address is wrong.
enum class AddressFault { None, NoAt, NamePart, DomainPart };

struct AddressCheck
{
    AddressFault fault = AddressFault::None;
    QString reason; // "No name given", "First character is invalid", ...
    bool ok() const { return fault == AddressFault::None; }
};

// The rules an address must meet before the program hands it to a server:
// a name part of + - . 0-9 A-Z \ _ a-z (not starting with -), an at sign,
// and a domain of letters, digits, - and . that starts with a letter or
// digit, holds a dot and has a letter or digit after every dot. Nothing else
// passes, so an address can never carry a line break into a mail header.
AddressCheck checkAddress(const QString &address);

// The entries of a field: split at ";" and trimmed, empty entries left out.
QStringList splitEntries(const QString &field);

// True when text holds a carriage return or a line feed (or another line
// separator a header could be broken with).
bool hasLineBreak(const QString &text);

} // namespace pitchlore
