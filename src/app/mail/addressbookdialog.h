#pragma once

#include "app/window/helpdialog.h"
#include "mail/addressbook.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace pitchlore {

// "Select addresses": ticks addresses and groups for a To or Cc field, and
// edits the address book kept in the parameter table.
class AddressBookDialog : public HelpDialog
{
    Q_OBJECT

public:
    enum Tab { SelectTab, GroupsTab };

    // input: the text of the calling field.
    AddressBookDialog(ParamDataSet &params, const QString &input, QWidget *parent = nullptr);

    // The field's text after OK: the kept prefix, then the ticked entries.
    QString result() const;
    void accept() override;

    QTabWidget *tabs() const { return mTabs; }

private:
    void fillSelectList(const QStringList &ticked);
    QStringList tickedValues() const;
    void showEntry(QListWidgetItem *item);
    void addAddress();
    void updateAddress();
    void deleteAddress();
    void clearAddressFields();
    void fillGroups(int selectNumber);
    int chosenGroup() const; // -1 when none
    void showMembers();
    void saveMembers();
    void addGroup();
    void updateGroup();
    void deleteGroup();
    void enableButtons();
    void tabChanged(int index);

    AddressBook mBook;
    QStringList mPrefix;
    QString mResult;
    int mLastTab = SelectTab;

    QTabWidget *mTabs = nullptr;
    QListWidget *mEntries = nullptr;
    QLineEdit *mFirst = nullptr;
    QLineEdit *mLast = nullptr;
    QLineEdit *mEmail = nullptr;
    QPushButton *mNewAddress = nullptr;
    QPushButton *mAddAddress = nullptr;
    QPushButton *mUpdateAddress = nullptr;
    QPushButton *mDeleteAddress = nullptr;
    QComboBox *mGroups = nullptr;
    QListWidget *mMembers = nullptr;
    QLineEdit *mGroupName = nullptr;
    QPushButton *mNewGroup = nullptr;
    QPushButton *mAddGroup = nullptr;
    QPushButton *mUpdateGroup = nullptr;
    QPushButton *mDeleteGroup = nullptr;
};

} // namespace pitchlore
