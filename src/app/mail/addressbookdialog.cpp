/*
 * Lets the user tick addresses and groups for a mail field and edit the address book behind them,
 * on two tabs over one shared mBook. The constructor splits the caller's text into a kept prefix
 * and the ticked entries, and accept() joins the two again into mResult. Ticks live only in the
 * list widgets, so each edit reads them out, changes mBook, then rebuilds the lists from it.
 * Member ticks reach mBook only through saveMembers(), which has to run before the member list is
 * rebuilt or the choices are read.
 */
#include "app/mail/addressbookdialog.h"

#include "app/common/messenger.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pitchlore {
namespace {

// Text an entry stands for, kept apart from the shown text so that sorting or display changes
// can't affect what is saved.
constexpr int kValueRole = Qt::UserRole;
// Position of an address in the book. It is set on address rows only, and an invalid value is how
// the other methods recognise a group row.
constexpr int kSlotRole = Qt::UserRole + 1;

// Buttons in a QDialog are auto-default, so a focused one would take the Enter key away from OK.
// Switching that off keeps OK the default.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *field(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Success is silent. A failure shows its message and returns false, so callers can stop before
// they clear fields or rebuild lists, and the user's input stays in place.
bool tell(QWidget *parent, const Status &status)
{
    if (status)
        return true;
    showMessage(parent, QMessageBox::Information, status.message());
    return false;
}

} // namespace

// Signals are connected before the lists are filled, but mTabs and all widgets the slots touch
// exist by then. Cancel leaves mResult at the caller's text; nothing in this class rolls back
// edits already made to mBook.
AddressBookDialog::AddressBookDialog(ParamDataSet &params, const QString &input, QWidget *parent)
    : HelpDialog(parent)
    , mBook(params)
{
    setWindowTitle(QStringLiteral("Select addresses"));
    setHelpTopic(QStringLiteral("Selectemailaddresses"));
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabs"));

    auto *select = new QWidget;
    mEntries = new QListWidget(select);
    mEntries->setObjectName(QStringLiteral("entries"));
    mFirst = field("firstName", select);
    mLast = field("lastName", select);
    mEmail = field("email", select);
    mNewAddress = button(QStringLiteral("New"), "newAddress", select);
    mAddAddress = button(QStringLiteral("Add"), "addAddress", select);
    mUpdateAddress = button(QStringLiteral("Update"), "updateAddress", select);
    mDeleteAddress = button(QStringLiteral("Delete"), "deleteAddress", select);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("First name:"), mFirst);
    form->addRow(QStringLiteral("Last name:"), mLast);
    form->addRow(QStringLiteral("E-mail:"), mEmail);
    auto *addressButtons = new QHBoxLayout;
    for (QPushButton *b : {mNewAddress, mAddAddress, mUpdateAddress, mDeleteAddress})
        addressButtons->addWidget(b);
    auto *selectLayout = new QVBoxLayout(select);
    selectLayout->addWidget(mEntries);
    selectLayout->addLayout(form);
    selectLayout->addLayout(addressButtons);
    mTabs->addTab(select, QStringLiteral("Select"));

    auto *groups = new QWidget;
    mGroups = new QComboBox(groups);
    mGroups->setObjectName(QStringLiteral("groups"));
    auto *clear = button(QStringLiteral("Clear"), "clearMembers", groups);
    auto *reset = button(QStringLiteral("Reset"), "resetMembers", groups);
    mDeleteGroup = button(QStringLiteral("Delete"), "deleteGroup", groups);
    mMembers = new QListWidget(groups);
    mMembers->setObjectName(QStringLiteral("members"));
    mGroupName = field("groupName", groups);
    mNewGroup = button(QStringLiteral("New"), "newGroup", groups);
    mAddGroup = button(QStringLiteral("Add"), "addGroup", groups);
    mUpdateGroup = button(QStringLiteral("Update"), "updateGroup", groups);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(mGroups, 1);
    for (QPushButton *b : {clear, reset, mDeleteGroup})
        groupRow->addWidget(b);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(mGroupName, 1);
    for (QPushButton *b : {mNewGroup, mAddGroup, mUpdateGroup})
        nameRow->addWidget(b);
    auto *groupLayout = new QVBoxLayout(groups);
    groupLayout->addLayout(groupRow);
    groupLayout->addWidget(mMembers);
    groupLayout->addLayout(nameRow);
    mTabs->addTab(groups, QStringLiteral("Edit Groups"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addLayout(buttonRow({ok, cancel}));

    // Needed beside currentItemChanged, which does not fire for a click on the entry that is
    // already current. Such a click reloads the fields after they were edited or overwritten.
    connect(mEntries, &QListWidget::itemClicked, this, &AddressBookDialog::showEntry);
    connect(mEntries, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        showEntry(item);
        enableButtons();
    });
    connect(mEntries, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(mNewAddress, &QPushButton::clicked, this, &AddressBookDialog::clearAddressFields);
    connect(mAddAddress, &QPushButton::clicked, this, &AddressBookDialog::addAddress);
    connect(mUpdateAddress, &QPushButton::clicked, this, &AddressBookDialog::updateAddress);
    connect(mDeleteAddress, &QPushButton::clicked, this, &AddressBookDialog::deleteAddress);
    // activated fires only when the user picks a group, not when code sets the index, which is why
    // fillGroups() calls showMembers() itself.
    connect(mGroups, &QComboBox::activated, this, &AddressBookDialog::showMembers);
    connect(clear, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < mMembers->count(); ++i)
            mMembers->item(i)->setCheckState(Qt::Unchecked);
    });
    // Reset reads the members from the book again, which drops ticks made since the last
    // saveMembers().
    connect(reset, &QPushButton::clicked, this, &AddressBookDialog::showMembers);
    connect(mDeleteGroup, &QPushButton::clicked, this, &AddressBookDialog::deleteGroup);
    connect(mNewGroup, &QPushButton::clicked, this, [this] {
        mGroupName->clear();
        mGroupName->setFocus();
    });
    connect(mAddGroup, &QPushButton::clicked, this, &AddressBookDialog::addGroup);
    connect(mUpdateGroup, &QPushButton::clicked, this, &AddressBookDialog::updateGroup);
    connect(mTabs, &QTabWidget::currentChanged, this, &AddressBookDialog::tabChanged);

    const Preselection pre = preselect(input.trimmed(), selectEntries(mBook));
    mPrefix = pre.prefix;
    // Stored untrimmed, so a caller that reads result() without an OK gets its own text back
    // unchanged.
    mResult = input;
    fillSelectList(pre.ticked);
    fillGroups(-1);
    mTabs->setCurrentIndex(SelectTab);
    enableButtons();
    resize(460, 460);
}

QString AddressBookDialog::result() const { return mResult; }

void AddressBookDialog::fillSelectList(const QStringList &ticked)
{
    // This deletes the items, so callers must finish with any item pointer and must have read the
    // ticks before calling.
    mEntries->clear();
    for (const SelectEntry &e : selectEntries(mBook)) {
        auto *item = new QListWidgetItem(e.shown, mEntries);
        item->setData(kValueRole, e.value);
        if (!e.group)
            item->setData(kSlotRole, mBook.findAddress(e.value)->slot);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Letter case is ignored: a ticked "ANNA" ticks the entry "anna". Ticked values without an
        // entry in the book simply vanish here, as after a deletion.
        item->setCheckState(ticked.contains(e.value, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList AddressBookDialog::tickedValues() const
{
    QStringList values;
    for (int i = 0; i < mEntries->count(); ++i)
        if (mEntries->item(i)->checkState() == Qt::Checked)
            values.append(mEntries->item(i)->data(kValueRole).toString());
    return values;
}

void AddressBookDialog::showEntry(QListWidgetItem *item)
{
    // The item is null when clearAddressFields() drops the current row. Group rows have no slot
    // and leave the fields as they are.
    if (!item || !item->data(kSlotRole).isValid())
        return;
    if (const MailAddress *a = mBook.addressInSlot(item->data(kSlotRole).toInt())) {
        mFirst->setText(a->first);
        mLast->setText(a->last);
        mEmail->setText(a->address);
    }
}

void AddressBookDialog::clearAddressFields()
{
    mFirst->clear();
    mLast->clear();
    mEmail->clear();
    // Without a current row, Update and Delete have no target; the change signal also runs
    // enableButtons(), which disables them.
    mEntries->setCurrentItem(nullptr);
    mFirst->setFocus();
}

void AddressBookDialog::addAddress()
{
    // Ticks are taken before the rebuild, which would otherwise lose them. The new address itself
    // starts unticked unless its text matches a ticked value.
    const QStringList ticked = tickedValues();
    if (!tell(this, mBook.addAddress(mFirst->text(), mLast->text(), mEmail->text())))
        return;
    clearAddressFields();
    fillSelectList(ticked);
    // chosenGroup() is evaluated before fillGroups() clears the combo box, so the same group stays
    // selected. The member list is rebuilt from the book without loss, since tabChanged() saved
    // its ticks when the group tab was left.
    fillGroups(chosenGroup());
    enableButtons();
}

void AddressBookDialog::updateAddress()
{
    QListWidgetItem *item = mEntries->currentItem();
    if (!item || !item->data(kSlotRole).isValid())
        return;
    QStringList ticked = tickedValues();
    // The old value has to be copied before the rebuild deletes the item; it is needed to find the
    // tick that belongs to this address.
    const QString old = item->data(kValueRole).toString();
    if (!tell(this, mBook.updateAddress(item->data(kSlotRole).toInt(), mFirst->text(), mLast->text(), mEmail->text())))
        return;
    // Carries the tick over to the changed address. With a and b ticked and a changed to c, the
    // list becomes b, c; if a was not ticked, c isn't either.
    if (ticked.removeAll(old) > 0)
        ticked.append(mEmail->text().trimmed());
    fillSelectList(ticked);
    fillGroups(chosenGroup());
    enableButtons();
}

void AddressBookDialog::deleteAddress()
{
    QListWidgetItem *item = mEntries->currentItem();
    if (!item || !item->data(kSlotRole).isValid())
        return;
    const QString address = item->data(kValueRole).toString();
    // Any answer but Yes, including closing the box, leaves the book untouched.
    if (showMessage(this, QMessageBox::Warning,
                    QStringLiteral("This will delete the e-mail address\n") + address + QStringLiteral(".\nAre you sure?"),
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QStringList ticked = tickedValues();
    // The slot is read from the item here, before fillSelectList() deletes it. The deleted address
    // may still be in ticked, but finds no row there.
    mBook.deleteAddress(item->data(kSlotRole).toInt());
    clearAddressFields();
    fillSelectList(ticked);
    fillGroups(chosenGroup());
    enableButtons();
}

// Rebuilds the combo box from the book and selects the group with the given number. Pass -1 when
// no particular group is wanted.
void AddressBookDialog::fillGroups(int selectNumber)
{
    mGroups->clear();
    for (const MailGroup &g : mBook.groups())
        mGroups->addItem(g.name, g.number);
    const int index = mGroups->findData(selectNumber);
    // findData() gives -1 for an unknown number. With three groups left, that selects index 0;
    // with none, the index stays -1 and chosenGroup() reports no group.
    mGroups->setCurrentIndex(index >= 0 ? index : (mGroups->count() > 0 ? 0 : -1));
    showMembers();
}

int AddressBookDialog::chosenGroup() const
{
    return mGroups->currentIndex() < 0 ? -1 : mGroups->currentData().toInt();
}

void AddressBookDialog::showMembers()
{
    const int number = chosenGroup();
    // Every address of the book is listed, with the group's members ticked. Without a group the
    // rows are all unticked.
    const QStringList members = number < 0 ? QStringList() : mBook.members(number);
    mMembers->clear();
    for (const MailAddress &a : mBook.addresses()) {
        auto *item = new QListWidgetItem(displayForm(a), mMembers);
        item->setData(kValueRole, a.address);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(members.contains(a.address) ? Qt::Checked : Qt::Unchecked);
    }
    mMembers->sortItems();
    // Without a group the name field keeps its text, so a name typed for the first group survives
    // a rebuild.
    if (number >= 0)
        mGroupName->setText(mGroups->currentText());
    enableButtons();
}

void AddressBookDialog::saveMembers()
{
    // Writes to the group the combo box shows now, so it must run before the selection changes.
    // Without a group the ticks have nowhere to go and are ignored.
    const int number = chosenGroup();
    if (number < 0)
        return;
    QStringList ticked;
    for (int i = 0; i < mMembers->count(); ++i)
        if (mMembers->item(i)->checkState() == Qt::Checked)
            ticked.append(mMembers->item(i)->data(kValueRole).toString());
    mBook.saveMembers(number, ticked);
}

void AddressBookDialog::addGroup()
{
    // The ticks still belong to the group chosen so far. They are saved first because fillGroups()
    // below replaces them with those of the new group.
    saveMembers();
    if (!tell(this, mBook.addGroup(mGroupName->text())))
        return;
    // The lookup uses the form groupName() makes of the typed text rather than the raw text. If
    // nothing is found, fillGroups() falls back to the first group.
    const auto added = mBook.findGroup(AddressBook::groupName(mGroupName->text()));
    fillGroups(added ? added->number : -1);
}

void AddressBookDialog::updateGroup()
{
    const int number = chosenGroup();
    if (number < 0)
        return;
    // Saving before the rename keeps the member ticks even when the new name is refused.
    saveMembers();
    if (!tell(this, mBook.renameGroup(number, mGroupName->text())))
        return;
    fillGroups(number);
}

void AddressBookDialog::deleteGroup()
{
    const int number = chosenGroup();
    if (number < 0)
        return;
    if (showMessage(this, QMessageBox::Warning,
                    QStringLiteral("This will delete the e-mail group\n") + mGroups->currentText()
                        + QStringLiteral(".\nAre you sure?"),
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    mBook.deleteGroup(number);
    // The deleted group's ticks are not saved; the first remaining group, if there is one, is
    // shown instead.
    fillGroups(-1);
}

void AddressBookDialog::enableButtons()
{
    // A group row can be ticked on this tab but not edited, so it counts as no address. This must
    // run after each change to the book, the current row or the chosen group.
    const bool address = mEntries->currentItem() && mEntries->currentItem()->data(kSlotRole).isValid();
    mNewAddress->setEnabled(mBook.canAddAddress());
    mAddAddress->setEnabled(mBook.canAddAddress());
    mUpdateAddress->setEnabled(address);
    mDeleteAddress->setEnabled(address);
    mNewGroup->setEnabled(mBook.canAddGroup());
    mAddGroup->setEnabled(mBook.canAddGroup());
    mUpdateGroup->setEnabled(chosenGroup() >= 0);
    mDeleteGroup->setEnabled(chosenGroup() >= 0);
}

void AddressBookDialog::tabChanged(int index)
{
    // Memberships are kept when the group tab is left.
    if (mLastTab == GroupsTab && index != GroupsTab) {
        // Saving comes first because it can change which groups selectEntries() offers. The ticks
        // are read before fillSelectList() clears the rows, so the address choices survive the
        // visit to the other tab.
        saveMembers();
        fillSelectList(tickedValues());
    }
    if (index == GroupsTab)
        showMembers();
    // The signal carries only the new index, so the tab being left must be remembered here for the
    // next change.
    mLastTab = index;
    setHelpTopic(index == SelectTab ? QStringLiteral("Selectemailaddresses") : QStringLiteral("Selecteditmailgroups"));
}

void AddressBookDialog::accept()
{
    // OK pressed on the group tab causes no tab change, so tabChanged() has not saved the ticks
    // yet.
    if (mTabs->currentIndex() == GroupsTab)
        saveMembers();
    // A group that lost its last member is no longer in the list.
    QStringList ticked = tickedValues();
    const QList<SelectEntry> entries = selectEntries(mBook);
    // Compares the ticked values with the entries as they are after the save. If "friends" and
    // "anna" are ticked and "friends" has just lost its last member, only "anna" remains.
    ticked.erase(std::remove_if(ticked.begin(), ticked.end(),
                                [&](const QString &v) {
                                    return std::none_of(entries.begin(), entries.end(),
                                                        [&](const SelectEntry &e) { return e.value == v; });
                                }),
                 ticked.end());
    // Set before the dialog closes, so result() is ready when the caller sees Accepted.
    mResult = selectionText(mPrefix, ticked);
    HelpDialog::accept();
}

} // namespace pitchlore
