/*
 * Checks how typed recipients become a list of addresses that can be mailed. The lowest layer
 * judges a single address, the address book stores people and groups in numbered slots of a
 * ParamDataSet, and AllOk expands group names through the book, drops repeats and then checks what
 * is left. The selection functions go the other way: they offer the book's entries, match typed
 * text against them and build text that AllOk can expand again. Most cases start from BookFixture,
 * whose three people and three groups are entered through the book's own calls.
 */
#include "mail/addressbook.h"
#include "mail/addresscheck.h"
#include "mail/recipients.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// One row of the check table: the input, the part that is to blame and the text to show. A correct
// address goes with None and an empty reason.
struct AddressCase
{
    const char *address;
    AddressFault fault;
    const char *reason;
};

// Two members in group "Keepers", one in "Coaches", one group without members.
struct BookFixture
{
    // The book writes its entries into params, so params has to be declared first: members are
    // built in order of declaration and destroyed in reverse, which keeps the set alive for as
    // long as the book uses it.
    ParamDataSet params;
    AddressBook book{params};
    BookFixture()
    {
        EXPECT_TRUE(book.addAddress("Ann", "Smith", "ann@club.org").isOk());
        EXPECT_TRUE(book.addAddress("", "", "bob@club.org").isOk());
        EXPECT_TRUE(book.addAddress("Carl", "", "carl@team.net").isOk());
        EXPECT_TRUE(book.addGroup("keepers").isOk());
        EXPECT_TRUE(book.addGroup("COACHES").isOk());
        EXPECT_TRUE(book.addGroup("empty").isOk());
        book.saveMembers(book.findGroup("Keepers")->number, {"ANN@club.org", "bob@club.org"});
        book.saveMembers(book.findGroup("Coaches")->number, {"carl@team.net"});
    }
};

} // namespace

TEST(AddressCheck, NamePartAndDomainRules)
{
    const AddressCase cases[] = {
        {"a.b+c_d\\e-f@ex-ample.co.uk", AddressFault::None, ""},
        {"+x@a1.b2", AddressFault::None, ""},
        {"nobody.example.org", AddressFault::NoAt, ""},
        {"@example.org", AddressFault::NamePart, "No name given"},
        {"-ann@example.org", AddressFault::NamePart, "First character is invalid"},
        {"an n@example.org", AddressFault::NamePart, "Illigal character found"},
        {"ann\r\nBcc: x@y.z@example.org", AddressFault::NamePart, "Illigal character found"},
        {"ann@", AddressFault::DomainPart, "No name given"},
        {"ann@-example.org", AddressFault::DomainPart, "First character is invalid"},
        {"ann@localhost", AddressFault::DomainPart, "No . found"},
        {"ann@example.", AddressFault::DomainPart, "Illigal character after a . "},
        {"ann@example..org", AddressFault::DomainPart, "Illigal character after a . "},
        {"ann@exa_mple.org", AddressFault::DomainPart, "Illigal character found"},
        {"ann@b@example.org", AddressFault::DomainPart, "Illigal character found"},
    };
    for (const AddressCase &c : cases) {
        const AddressCheck check = checkAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(check.fault, c.fault) << c.address;
        // Reasons are compared letter for letter, including the blank at the end of "Illigal
        // character after a . ". AllOk and the book append these texts to their own messages, so a
        // change of wording also shows in the tests further down.
        EXPECT_EQ(check.reason, QString::fromLatin1(c.reason)) << c.address;
    }
}

TEST(AllOk, ExpandsGroupsAndDropsSpacesAndDuplicates)
{
    BookFixture f;
    struct Case
    {
        const char *to;
        const char *expected;
    } cases[] = {
        // A group of two members becomes both addresses, each with ";".
        {"keepers", "ann@club.org;bob@club.org;"},
        {" **Keepers ; carl@team.net", "ann@club.org;bob@club.org;carl@team.net;"},
        // The first of two addresses differing in case stays.
        {"Dan@Example.org; dan@example.ORG;", "Dan@Example.org;"},
        // An address ending with another one is a different address.
        {"ann@club.org;jo.ann@club.org;ann@club.org", "ann@club.org;jo.ann@club.org;"},
        {"d an @ex.org", "dan@ex.org;"},
        // A group and a member of it named again.
        {"bob@club.org;keepers", "bob@club.org;ann@club.org;"},
    };
    for (const Case &c : cases) {
        const RecipientCheck check = AllOk({QString::fromLatin1(c.to), {}, QStringLiteral(" Subject ")}, f.book);
        EXPECT_TRUE(check.ok()) << c.to << ": " << check.message.toStdString();
        EXPECT_EQ(check.fields.to, QString::fromLatin1(c.expected)) << c.to;
        // The subject is handed in with a blank on both sides and must come back trimmed.
        EXPECT_EQ(check.fields.subject, QStringLiteral("Subject"));
    }
}

TEST(AllOk, MessagesNameTheFieldAndTheReason)
{
    BookFixture f;
    using Field = RecipientCheck::Field;
    struct Case
    {
        const char *to;
        const char *cc;
        const char *subject;
        Field field;
        const char *message;
    } cases[] = {
        {"", "", "s", Field::To, "No e-mail address"},
        {" ; ", "", "s", Field::To, "No e-mail address"},
        {"nobody", "", "s", Field::To, "No @ found in e-mail address"},
        {"a@b.c;-x@b.c", "", "s", Field::To, "E-mail address before a @ is not correct: First character is invalid"},
        {"ann@localhost", "", "s", Field::To, "E-mail address after a @ is not correct: No . found"},
        {"a@b.c", "friends", "s", Field::Cc, "No @ found in CC:e-mail address"},
        {"a@b.c", "x y!@b.c", "s", Field::Cc, "CC:E-mail address before a @ is not correct: Illigal character found"},
        {"a@b.c", "x@b.", "s", Field::Cc, "CC:E-mail address after a @ is not correct: Illigal character after a . "},
        // A line break would let the subject write headers of its own.
        {"a@b.c", "", "Hello\r\nBcc: victim@example.org", Field::Subject, "The subject may not hold a line break."},
        {"a@b.c", "", "Hello\nthere", Field::Subject, "The subject may not hold a line break."},
    };
    for (const Case &c : cases) {
        const RecipientCheck check = AllOk({QString::fromLatin1(c.to), QString::fromLatin1(c.cc),
                                            QString::fromLatin1(c.subject)},
                                           f.book);
        EXPECT_EQ(check.field, c.field) << c.to << " / " << c.cc;
        EXPECT_EQ(check.message, QString::fromLatin1(c.message)) << c.to << " / " << c.cc;
    }
    // A name that matches no group stays and is then refused as an address.
    const RecipientCheck unknown = AllOk({"strangers", "", "s"}, f.book);
    EXPECT_EQ(unknown.fields.to, QStringLiteral("strangers;"));
    // An empty Cc is not checked and stays empty.
    const RecipientCheck noCc = AllOk({"a@b.c", "  ", "s"}, f.book);
    EXPECT_TRUE(noCc.ok());
    EXPECT_TRUE(noCc.fields.cc.isEmpty());
    // The semicolon after the last address must not produce an empty entry.
    EXPECT_EQ(addressesOf("a@b.c;d@e.f;"), (QStringList{"a@b.c", "d@e.f"}));
}

// Follows one book through adding, refusing, deleting and updating. The steps build on each other:
// the slot numbers expected later depend on the addresses added and deleted before.
TEST(AddressBook, AddsChecksAndRefusesDuplicatesIgnoringCase)
{
    ParamDataSet params;
    AddressBook book(params);
    // Blanks around the fields are trimmed and the address is split at the @, so "ann" goes under
    // Befor0 and "club.org" under After0. The digit at the end of the key is the slot.
    ASSERT_TRUE(book.addAddress(" Ann ", "Smith", " ann@club.org ").isOk());
    // Stored in slot 0 as the four entries.
    EXPECT_EQ(params.at(params.find("Befor0")).Htext, QStringLiteral("ann"));
    EXPECT_EQ(params.at(params.find("After0")).Htext, QStringLiteral("club.org"));
    EXPECT_EQ(params.at(params.find("First0")).Htext, QStringLiteral("Ann"));

    struct Case
    {
        const char *email;
        const char *message;
    } cases[] = {
        {"", "No e-mail address"},
        {"ann.club.org", "No @ found in e-mail address"},
        {"an n@club.org", "E-mail address before @ is not correct:\nIlligal character found"},
        {"ann@club", "E-mail address after @ is not correct:\nNo . found"},
        {"ANN@Club.org", "E-mail address:\nANN@Club.org\nalready exists."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(book.addAddress("x", "y", QString::fromLatin1(c.email)).message(), QString::fromLatin1(c.message))
            << c.email;
    // Five refused additions must leave just Ann, so a refusal may not store part of an entry.
    EXPECT_EQ(book.addresses().size(), 1);

    // A deleted slot is the next one filled; a reload reads the same book.
    ASSERT_TRUE(book.addAddress("", "", "bob@club.org").isOk());
    ASSERT_TRUE(book.addAddress("", "", "carl@club.org").isOk());
    // Slot 1 is Bob. Carl stays in slot 2 because slots do not move up, and the gap goes to Dora.
    book.deleteAddress(1);
    EXPECT_EQ(book.freeAddressSlot(), 1);
    // A negative index from find means that the entry is gone.
    EXPECT_LT(params.find("Befor1"), 0);
    ASSERT_TRUE(book.addAddress("Dora", "", "dora@club.org").isOk());
    EXPECT_EQ(book.findAddress("DORA@club.org")->slot, 1);

    // Updating keeps the groups and refuses another address's text.
    ASSERT_TRUE(book.addGroup("team").isOk());
    book.saveMembers(0, {"dora@club.org"});
    ASSERT_TRUE(book.updateAddress(1, "Dora", "Lee", "dora.lee@club.org").isOk());
    // groups is a set of bits, one for each group. "team" is the first group, number 0, so
    // membership in it alone gives 1.
    EXPECT_EQ(book.addressInSlot(1)->groups, 1);
    EXPECT_EQ(book.updateAddress(1, "", "", "Carl@club.org").message(),
              QStringLiteral("E-mail address:\nCarl@club.org\nalready exists."));
    // The duplicate check has to leave out the slot being updated, or an address could never be
    // changed to another spelling of itself.
    EXPECT_TRUE(book.updateAddress(1, "", "", "DORA.lee@club.org").isOk()); // itself, in other case
}

// Starts from the fixture's three groups, Keepers, Coaches and Empty. The order matters: the book
// is filled up first so that the later deletion leaves exactly one free slot.
TEST(AddressBook, GroupsNamesLimitAndMembers)
{
    BookFixture f;
    AddressBook &book = f.book;
    // Names are stored as typed in capitals and lower case: "Team a".
    ASSERT_TRUE(book.addGroup("  TEAM a ").isOk());
    EXPECT_TRUE(book.findGroup("team A"));
    EXPECT_EQ(book.findGroup("team a")->name, QStringLiteral("Team a"));
    EXPECT_EQ(book.addGroup("team A").message(), QStringLiteral("Group Team a already exists."));
    EXPECT_EQ(book.addGroup("  ").message(), QStringLiteral("An empty group name is not allowed."));
    // Renaming is refused for the same reasons as adding, but a clash has a different message,
    // which also says that nothing was changed.
    EXPECT_EQ(book.renameGroup(book.findGroup("Empty")->number, "keepers").message(),
              QStringLiteral("A group Keepers already exists.\nNo changes will be made."));
    EXPECT_EQ(book.renameGroup(book.findGroup("Empty")->number, "").message(),
              QStringLiteral("An empty group name is not allowed."));

    // A group without members is a group but not an entry of the select list.
    QStringList shown;
    for (const SelectEntry &e : selectEntries(book))
        shown.append(e.shown);
    // Groups come first, marked with a star, and Coaches stands before Keepers although it was
    // added later. People are shown as name, comma and address, or as the bare address when no
    // name is stored, as with Bob.
    EXPECT_EQ(shown, (QStringList{"* Coaches", "* Keepers", "Ann Smith, ann@club.org", "bob@club.org",
                                  "Carl, carl@team.net"}));
    EXPECT_TRUE(book.findGroup("empty"));

    // Sixteen groups fill the book.
    for (int i = int(book.groups().size()); i < AddressBook::kGroupSlots; ++i)
        ASSERT_TRUE(book.addGroup(QStringLiteral("g%1").arg(i)).isOk());
    // With "Team a" there were four groups when the loop began, so it added g4 to g15 and reached
    // sixteen.
    EXPECT_FALSE(book.canAddGroup());
    EXPECT_FALSE(book.addGroup("one more").isOk());
    EXPECT_EQ(book.groups().size(), AddressBook::kGroupSlots);

    // Deleting a group clears its bit in every member and frees its slot.
    const MailGroup keepers = *book.findGroup("keepers");
    // keepers is a copy, so its mask and slot can still be read after the group itself has been
    // deleted.
    book.deleteGroup(keepers.number);
    EXPECT_FALSE(book.findGroup("keepers"));
    EXPECT_EQ(book.findAddress("ann@club.org")->groups & keepers.mask(), 0);
    EXPECT_EQ(book.freeGroupSlot(), keepers.slot);
    EXPECT_TRUE(book.canAddGroup());
    // Coaches keeps its member.
    EXPECT_EQ(book.members(book.findGroup("coaches")->number), QStringList{"carl@team.net"});
}

// Typed text is divided into entries of the select list, which get ticked, and a remainder that
// must not be lost. The remainder is put back in front when the text is built again.
TEST(AddressBook, PreselectionKeepsWhatMatchesNothingAsPrefix)
{
    BookFixture f;
    const QList<SelectEntry> entries = selectEntries(f.book);
    const Preselection pre = preselect(" friends ; BOB@club.org;* keepers;nobody@else.org", entries);
    EXPECT_EQ(pre.prefix, (QStringList{"friends", "nobody@else.org"}));
    EXPECT_EQ(pre.ticked, (QStringList{"bob@club.org", "* Keepers"}));
    EXPECT_EQ(selectionText(pre.prefix, pre.ticked),
              QStringLiteral("friends;nobody@else.org;bob@club.org;* Keepers;"));
    // A group named without the star, and a group without members, which is not listed.
    const Preselection groups = preselect("Coaches;empty", entries);
    EXPECT_EQ(groups.ticked, QStringList{"* Coaches"});
    EXPECT_EQ(groups.prefix, QStringList{"empty"});
    // What the book returns expands again when sending.
    const RecipientCheck check = AllOk({selectionText({}, {"* Keepers", "carl@team.net"}), {}, "s"}, f.book);
    EXPECT_TRUE(check.ok()) << check.message.toStdString();
    // The star added for display does not keep the group from being recognised: Keepers expands to
    // Ann and Bob, and Carl follows.
    EXPECT_EQ(check.fields.to, QStringLiteral("ann@club.org;bob@club.org;carl@team.net;"));
}
