#pragma once

#include "mail/addressbook.h"

#include <QString>
#include <QStringList>

namespace pitchlore {

// The recipients and subject of a mail as the user typed them.
struct RecipientFields
{
    QString to;
    QString cc;
    QString subject;
};

// The outcome of checking the fields: on success the fields as they go out
// (groups expanded, spaces and duplicates removed, subject trimmed); on
// failure the message to show and the field to put the focus in, with the
// fields as far as they were cleaned up.
struct RecipientCheck
{
    enum class Field { None, To, Cc, Subject };
    Field field = Field::None;
    QString message;
    RecipientFields fields;
    bool ok() const { return field == Field::None; }
};

// Replaces group names by their members' addresses (each followed by ";");
// entries with an at sign and names that match no group stay.
QString expandGroups(const QString &field, const AddressBook &book);
// Removes every space and the later copies of an entry (letter case ignored).
QString removeDuplicates(const QString &field);

// Checks To and, when not empty, Cc, entry by entry; a subject with a line
// break is refused, as it would break into the mail's headers.
RecipientCheck AllOk(const RecipientFields &fields, const AddressBook &book);

// Every address of a checked field.
QStringList addressesOf(const QString &field);

} // namespace pitchlore
