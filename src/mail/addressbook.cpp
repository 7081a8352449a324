/*
 * Keeps mail addresses and groups as numbered rows of a parameter table and edits them in place.
 * The rows are read into two lists, and each public editing method changes rows first and then
 * reloads, so the lists follow the table and pointers into them end with the change. A group
 * doesn't list its members: membership is a bit in each address's number. The functions at the end
 * turn the book into a pick list, match a field's text against it and join the choice into text
 * again.
 */
#include "mail/addressbook.h"

#include "mail/addresscheck.h"

#include <algorithm>

namespace pitchlore {
namespace {

// The number has no leading zeros: "Befor" and 7 give "Befor7".
QString slotKey(const char *word, int slot) { return QLatin1String(word) + QString::number(slot); }

struct Row
{
    bool present = false;
    QString text;
    bool flag = false;
    int number = 0;
};

Row readRow(const ParamDataSet &params, const QString &key)
{
    const qsizetype i = params.find(key);
    // A missing row reads as empty text, a false flag and 0, so callers can treat it like an
    // unused slot without a check of their own.
    if (i < 0)
        return {};
    const ParamRow &r = params.at(i);
    return {true, r.Htext, r.Filled, r.Color};
}

void writeRow(ParamDataSet &params, const QString &key, const QString &text, bool flag, int number)
{
    ParamRow row;
    row.Type = key;
    row.Htext = text;
    row.Filled = flag;
    row.Color = number;
    params.set(row);
}

bool lessText(const QString &a, const QString &b)
{
    // Letter case decides only between texts that are otherwise equal, which gives them a fixed
    // order: "Anna" comes before "anna".
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QString displayForm(const MailAddress &address)
{
    // Trimming removes the joining space when one of the names is missing, and leaves nothing when
    // both are.
    const QString names = (address.first + u' ' + address.last).trimmed();
    return names.isEmpty() ? address.address : names + QStringLiteral(", ") + address.address;
}

QString groupEntry(const QString &name) { return QStringLiteral("* ") + name; }

AddressBook::AddressBook(ParamDataSet &params)
    : mParams(params)
{
    load();
}

void AddressBook::load()
{
    mAddresses.clear();
    mGroups.clear();
    // Starts at the slot count, which means full; the minimum taken below then keeps the lowest
    // unused slot. With 0, 1 and 3 in use the result is 2.
    mFreeAddress = kAddressSlots;
    mFreeGroup = kGroupSlots;
    for (int n = 0; n < kAddressSlots; ++n) {
        const Row after = readRow(mParams, slotKey("After", n));
        // The "After" row alone decides whether a slot is in use; the other three are read only
        // when it has text and its flag is set.
        if (after.text.isEmpty() || !after.flag) {
            mFreeAddress = std::min(mFreeAddress, n);
            continue;
        }
        const Row before = readRow(mParams, slotKey("Befor", n));
        MailAddress a;
        a.slot = n;
        a.first = readRow(mParams, slotKey("First", n)).text;
        a.last = readRow(mParams, slotKey("Last", n)).text;
        a.address = before.text + u'@' + after.text;
        // The group bits are stored as the number of the "Befor" row.
        a.groups = before.number;
        mAddresses.append(a);
    }
    for (int g = 0; g < kGroupSlots; ++g) {
        const Row group = readRow(mParams, slotKey("Group", g));
        if (!group.flag || group.text.isEmpty()) {
            mFreeGroup = std::min(mFreeGroup, g);
            continue;
        }
        // Slot and number are kept apart: the slot finds the row, the number picks the bit in the
        // addresses.
        mGroups.append({g, group.text, group.number});
    }
}

// The pointer leads into mAddresses and is valid only until the next load().
const MailAddress *AddressBook::addressInSlot(int slot) const
{
    for (const MailAddress &a : mAddresses)
        if (a.slot == slot)
            return &a;
    return nullptr;
}

const MailAddress *AddressBook::findAddress(const QString &email) const
{
    for (const MailAddress &a : mAddresses)
        if (a.address.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// keepSlot is the slot whose own address doesn't count as a duplicate, so an entry can be saved
// again with the same address. A new address passes -1, which matches no slot.
Status AddressBook::checkNew(const QString &email, int keepSlot) const
{
    if (email.isEmpty())
        return Status::error(Status::Code::Invalid, QStringLiteral("No e-mail address"));
    const AddressCheck check = checkAddress(email);
    switch (check.fault) {
    case AddressFault::None:
        break;
    case AddressFault::NoAt:
        return Status::error(Status::Code::Invalid, QStringLiteral("No @ found in e-mail address"));
    case AddressFault::NamePart:
        return Status::error(Status::Code::Invalid,
                             QStringLiteral("E-mail address before @ is not correct:\n") + check.reason);
    case AddressFault::DomainPart:
        return Status::error(Status::Code::Invalid,
                             QStringLiteral("E-mail address after @ is not correct:\n") + check.reason);
    }
    if (const MailAddress *same = findAddress(email); same && same->slot != keepSlot)
        return Status::error(Status::Code::Conflict,
                             QStringLiteral("E-mail address:\n") + email + QStringLiteral("\nalready exists."));
    return Status::ok();
}

void AddressBook::writeAddress(int slot, const QString &first, const QString &last, const QString &email,
                               int groups)
{
    // Expects an address that passed checkNew, so an "@" exists. The split is at the first one, as
    // in checkAddress, and load() puts the "@" back between the halves.
    const qsizetype at = email.indexOf(u'@');
    writeRow(mParams, slotKey("First", slot), first, true, 0);
    writeRow(mParams, slotKey("Last", slot), last, true, 0);
    writeRow(mParams, slotKey("Befor", slot), email.left(at), true, groups);
    writeRow(mParams, slotKey("After", slot), email.mid(at + 1), true, 0);
}

Status AddressBook::addAddress(const QString &first, const QString &last, const QString &email)
{
    const QString address = email.trimmed();
    if (const Status checked = checkNew(address, -1); !checked)
        return checked;
    // Comes after the check, so a bad or duplicate address gets its own message even when the book
    // is full.
    if (!canAddAddress())
        return Status::error(Status::Code::TooLarge, QStringLiteral("The address book is full."));
    writeAddress(mFreeAddress, first.trimmed(), last.trimmed(), address, 0);
    load();
    return Status::ok();
}

Status AddressBook::updateAddress(int slot, const QString &first, const QString &last, const QString &email)
{
    const MailAddress *old = addressInSlot(slot);
    if (!old)
        return Status::error(Status::Code::NotFound, QStringLiteral("No e-mail address"));
    const QString address = email.trimmed();
    if (const Status checked = checkNew(address, slot); !checked)
        return checked;
    // `old` points into the list that load() clears, so its groups must be read before the reload.
    // Passing them on keeps the memberships.
    writeAddress(slot, first.trimmed(), last.trimmed(), address, old->groups);
    load();
    return Status::ok();
}

void AddressBook::deleteAddress(int slot)
{
    // The group bits go with the "Befor" row. Other addresses keep their slots, and the gap can be
    // filled by a later addition.
    for (const char *word : {"First", "Last", "Befor", "After"})
        mParams.remove(slotKey(word, slot));
    load();
}

QString AddressBook::groupName(const QString &typed)
{
    QString name = typed.trimmed().toLower();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

std::optional<MailGroup> AddressBook::findGroup(const QString &name) const
{
    // If several groups share a name, the one in the highest slot wins. The result is a copy and
    // stays valid after a reload.
    for (auto it = mGroups.crbegin(); it != mGroups.crend(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return std::nullopt;
}

Status AddressBook::addGroup(const QString &typed)
{
    const QString name = groupName(typed);
    if (name.isEmpty())
        return Status::error(Status::Code::Invalid, QStringLiteral("An empty group name is not allowed."));
    if (findGroup(name))
        return Status::error(Status::Code::Conflict, QStringLiteral("Group ") + name + QStringLiteral(" already exists."));
    if (!canAddGroup())
        return Status::error(Status::Code::TooLarge, QStringLiteral("There can be no more than 16 groups."));
    // The slot also becomes the group's number, and so its bit in the addresses.
    writeRow(mParams, slotKey("Group", mFreeGroup), name, true, mFreeGroup);
    load();
    return Status::ok();
}

Status AddressBook::renameGroup(int number, const QString &typed)
{
    const QString name = groupName(typed);
    if (name.isEmpty())
        return Status::error(Status::Code::Invalid, QStringLiteral("An empty group name is not allowed."));
    // The group being renamed is left out, so giving it its present name again is no conflict.
    for (const MailGroup &g : std::as_const(mGroups))
        if (g.number != number && g.name.compare(name, Qt::CaseInsensitive) == 0)
            return Status::error(Status::Code::Conflict, QStringLiteral("A group ") + name
                                                             + QStringLiteral(" already exists.\nNo changes will be made."));
    for (const MailGroup &g : std::as_const(mGroups))
        if (g.number == number) {
            // The number stays the same, so the members stay too. load() replaces the list this
            // loop walks, which is why the method returns right after it.
            writeRow(mParams, slotKey("Group", g.slot), name, true, g.number);
            load();
            return Status::ok();
        }
    return Status::error(Status::Code::NotFound, QStringLiteral("No such group"));
}

// Reads the row first because writing sets all its values, and the text before the "@" must
// survive. It doesn't reload, since its callers are still walking mAddresses; they do so after
// their loops.
void AddressBook::writeGroupMask(int slot, int groups)
{
    const QString key = slotKey("Befor", slot);
    const Row before = readRow(mParams, key);
    writeRow(mParams, key, before.text, true, groups);
}

void AddressBook::deleteGroup(int number)
{
    // Group 3 has the mask 8, so an address with groups 13 (8 + 4 + 1) is left with 5.
    const int mask = 1 << number;
    for (const MailAddress &a : std::as_const(mAddresses))
        if (a.groups & mask)
            writeGroupMask(a.slot, a.groups & ~mask);
    for (const MailGroup &g : std::as_const(mGroups))
        if (g.number == number)
            mParams.remove(slotKey("Group", g.slot));
    load();
}

QStringList AddressBook::members(int number) const
{
    QStringList list;
    for (const MailAddress &a : mAddresses)
        if (a.groups & (1 << number))
            list.append(a.address);
    return list;
}

void AddressBook::saveMembers(int number, const QStringList &ticked)
{
    const int mask = 1 << number;
    for (const MailAddress &a : std::as_const(mAddresses)) {
        // `ticked` is the complete membership: an address missing from it loses the bit, and a
        // ticked text that isn't in the book has no effect.
        const bool member = ticked.contains(a.address, Qt::CaseInsensitive);
        const int groups = member ? (a.groups | mask) : (a.groups & ~mask);
        if (groups != a.groups)
            writeGroupMask(a.slot, groups);
    }
    load();
}

QList<SelectEntry> selectEntries(const AddressBook &book)
{
    QList<SelectEntry> groups;
    for (const MailGroup &g : book.groups())
        if (!book.members(g.number).isEmpty())
            groups.append({true, groupEntry(g.name), groupEntry(g.name)});
    QList<SelectEntry> addresses;
    for (const MailAddress &a : book.addresses())
        addresses.append({false, displayForm(a), a.address});
    const auto byShown = [](const SelectEntry &a, const SelectEntry &b) { return lessText(a.shown, b.shown); };
    // Groups and addresses are sorted apart, so groups stay ahead of addresses whatever their
    // names.
    std::stable_sort(groups.begin(), groups.end(), byShown);
    std::stable_sort(addresses.begin(), addresses.end(), byShown);
    return groups + addresses;
}

Preselection preselect(const QString &field, const QList<SelectEntry> &entries)
{
    Preselection result;
    for (const QString &entry : splitEntries(field)) {
        // A bare name is taken as a group: "Team" becomes "* Team". Below, the star and spaces are
        // cut off again on both sides, so "Team", "*Team" and "* team" all find the same group. An
        // entry with "@" can match only an address.
        QString wanted = entry;
        if (!entry.contains(u'@') && !entry.startsWith(u'*'))
            wanted = groupEntry(entry);
        bool found = false;
        for (const SelectEntry &e : entries) {
            const bool same = e.group ? (!entry.contains(u'@')
                                         && e.value.mid(2).compare(wanted.mid(1).trimmed(), Qt::CaseInsensitive) == 0)
                                      : e.value.compare(entry, Qt::CaseInsensitive) == 0;
            if (same) {
                // An entry that occurs twice in the field is ticked once, but still counts as
                // found and stays out of the prefix.
                if (!result.ticked.contains(e.value))
                    result.ticked.append(e.value);
                found = true;
                break;
            }
        }
        if (!found)
            result.prefix.append(entry);
    }
    return result;
}

QString selectionText(const QStringList &prefix, const QStringList &ticked)
{
    QString text;
    // The last entry gets its ";" too; splitEntries drops the empty piece after it when the text
    // is read again.
    for (const QString &entry : prefix + ticked)
        text += entry + u';';
    return text;
}

} // namespace pitchlore
