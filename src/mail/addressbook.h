#pragma once

#include "store/status.h"
#include "store/tables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pitchlore {

// One stored address: slot n of "First", "Last", "Befor" and "After".
struct MailAddress
{
    int slot = 0;
    QString first;
    QString last;
    QString address; // before + "@" + after
    int groups = 0;  // bit g: member of the group numbered g
};

// One stored group: slot g of "Group".
struct MailGroup
{
    int slot = 0;
    QString name;
    int number = 0;
    int mask() const { return 1 << number; }
};

// "First name Last name, address", or the address alone without names.
QString displayForm(const MailAddress &address);
// "* " + the group name.
QString groupEntry(const QString &name);

// The address book kept in the parameter table: up to 1000 addresses and 16
// groups, each a fixed slot. The book edits the table it was given; the
// table is written out with the rest of the settings.
class AddressBook
{
public:
    static constexpr int kAddressSlots = 1000;
    static constexpr int kGroupSlots = 16;

    explicit AddressBook(ParamDataSet &params);

    // Reads the addresses (slots 0 to 999) and groups (0 to 15) again.
    void load();

    const QList<MailAddress> &addresses() const { return mAddresses; }
    const QList<MailGroup> &groups() const { return mGroups; }
    // 1000 / 16 when full.
    int freeAddressSlot() const { return mFreeAddress; }
    int freeGroupSlot() const { return mFreeGroup; }
    bool canAddAddress() const { return mFreeAddress < kAddressSlots; }
    bool canAddGroup() const { return mFreeGroup < kGroupSlots; }

    // Adding and updating check the address and refuse a duplicate (letter
    // case ignored); the message is the one to show.
    Status addAddress(const QString &first, const QString &last, const QString &email);
    Status updateAddress(int slot, const QString &first, const QString &last, const QString &email);
    void deleteAddress(int slot);
    const MailAddress *addressInSlot(int slot) const;
    const MailAddress *findAddress(const QString &email) const; // letter case ignored

    Status addGroup(const QString &name);
    Status renameGroup(int number, const QString &name);
    // Clears the group's bit in every address and frees its slot.
    void deleteGroup(int number);
    // By name, letter case ignored, looked for from slot 15 down to 0.
    std::optional<MailGroup> findGroup(const QString &name) const;
    // The addresses of the group's members, in slot order.
    QStringList members(int number) const;
    // Sets the group's bit in every address whose address is in `ticked`
    // (letter case ignored) and clears it in the others.
    void saveMembers(int number, const QStringList &ticked);

    // The normalized group name: trimmed, lower case, the first letter upper case.
    static QString groupName(const QString &typed);

private:
    Status checkNew(const QString &email, int keepSlot) const;
    void writeAddress(int slot, const QString &first, const QString &last, const QString &email, int groups);
    void writeGroupMask(int slot, int groups);

    ParamDataSet &mParams;
    QList<MailAddress> mAddresses;
    QList<MailGroup> mGroups;
    int mFreeAddress = 0;
    int mFreeGroup = 0;
};

// One entry of the "Select" list: a group with members ("* name") or an address.
struct SelectEntry
{
    bool group = false;
    QString shown; // "* name" or the display form
    QString value; // "* name" or the address: what the result carries
};
// The groups with at least one member, sorted, then every address, sorted.
QList<SelectEntry> selectEntries(const AddressBook &book);

// What the calling field's text preselects: the entries to tick (values of
// `entries`) and the entries that match nothing, kept in order as the prefix.
struct Preselection
{
    QStringList prefix;
    QStringList ticked;
};
Preselection preselect(const QString &field, const QList<SelectEntry> &entries);

// The field text after OK: the prefix, then the ticked values, each followed by ";".
QString selectionText(const QStringList &prefix, const QStringList &ticked);

} // namespace pitchlore
