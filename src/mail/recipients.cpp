/*
 * Cleans the typed recipients and subject of a mail and decides whether they can be sent. AllOk
 * sends To and a non-blank Cc through expandGroups, removeDuplicates and checkField, then looks at
 * the subject, stopping at the first fault. The order matters: group names may contain spaces,
 * which removeDuplicates strips, and an address shared by two groups shows up twice only after
 * expansion.
 */
#include "mail/recipients.h"

#include "mail/addresscheck.h"

namespace pitchlore {
namespace {

// The ";"-terminated entries as typed, empty ones kept (trailing ";" added).
QStringList rawEntries(const QString &field)
{
    // With a ";" at the end, split always yields one empty last piece, which is dropped: "a;b"
    // becomes "a", "b", "" and then "a", "b". An empty field gives one empty entry.
    QString text = field;
    if (!text.endsWith(u';'))
        text += u';';
    QStringList entries = text.split(u';');
    entries.removeLast();
    return entries;
}

// Returns the message for the first faulty entry, or an empty string when all pass.
QString checkField(const QString &field, bool cc)
{
    const QString prefix = cc ? QStringLiteral("CC:") : QString();
    const QStringList entries = splitEntries(field);
    // A field holding only ";" also ends here, for Cc as well as To.
    if (entries.isEmpty())
        return QStringLiteral("No e-mail address");
    for (const QString &entry : entries) {
        const AddressCheck check = checkAddress(entry);
        switch (check.fault) {
        case AddressFault::None:
            break;
        case AddressFault::NoAt:
            return cc ? QStringLiteral("No @ found in CC:e-mail address")
                      : QStringLiteral("No @ found in e-mail address");
        case AddressFault::NamePart:
            return prefix + QStringLiteral("E-mail address before a @ is not correct: ") + check.reason;
        case AddressFault::DomainPart:
            return prefix + QStringLiteral("E-mail address after a @ is not correct: ") + check.reason;
        }
    }
    return {};
}

} // namespace

QString expandGroups(const QString &field, const AddressBook &book)
{
    QString result;
    for (const QString &raw : rawEntries(field.trimmed())) {
        if (raw.contains(u'@')) {
            result += raw + u';';
            continue;
        }
        QString name = raw;
        // Leading stars are dropped while more than two characters remain: "**Team" is looked up
        // as "Team", but "*A" stays "*A".
        while (name.size() > 2 && name.startsWith(u'*'))
            name.remove(0, 1);
        if (const auto group = book.findGroup(name.trimmed())) {
            for (const QString &member : book.members(group->number))
                result += member + u';';
        } else {
            // An unknown name is kept as typed, stars included, for checkField to judge.
            result += raw + u';';
        }
    }
    return result;
}

// The first spelling wins and order is kept: "Ann; bob;ann;;" gives "Ann;bob;".
QString removeDuplicates(const QString &field)
{
    QString text = field;
    text.remove(u' ');
    QStringList kept;
    for (const QString &entry : rawEntries(text)) {
        if (entry.isEmpty() || kept.contains(entry, Qt::CaseInsensitive))
            continue;
        kept.append(entry);
    }
    QString result;
    for (const QString &entry : std::as_const(kept))
        result += entry + u';';
    return result;
}

RecipientCheck AllOk(const RecipientFields &fields, const AddressBook &book)
{
    RecipientCheck check;
    // Starts from the typed fields, so after a fault in To the caller still gets Cc and subject
    // unchanged.
    check.fields = fields;
    const auto clean = [&](const QString &field) { return removeDuplicates(expandGroups(field, book)); };
    check.fields.to = fields.to.trimmed().isEmpty() ? QString() : clean(fields.to);
    if (const QString problem = checkField(check.fields.to, false); !problem.isEmpty()) {
        check.field = RecipientCheck::Field::To;
        check.message = problem;
        return check;
    }
    if (!fields.cc.trimmed().isEmpty()) {
        check.fields.cc = clean(fields.cc);
        if (const QString problem = checkField(check.fields.cc, true); !problem.isEmpty()) {
            check.field = RecipientCheck::Field::Cc;
            check.message = problem;
            return check;
        }
    } else {
        // A Cc of spaces alone is no fault and goes out empty.
        check.fields.cc.clear();
    }
    // Trimmed before the check, so a line break at either end is removed and only one inside the
    // text is refused.
    check.fields.subject = fields.subject.trimmed();
    if (hasLineBreak(check.fields.subject)) {
        check.field = RecipientCheck::Field::Subject;
        check.message = QStringLiteral("The subject may not hold a line break.");
    }
    return check;
}

QStringList addressesOf(const QString &field) { return splitEntries(field); }

} // namespace pitchlore
