/*
 * Exercises the address book dialog and the send mail wizard by finding their widgets by name,
 * filling and clicking them, and reading back widgets, stored parameters and the resulting mail.
 * The parameter set is the shared state: address book, dialog and wizard are built on the same
 * one, so entries seeded before and changes made in between reach them. Two wizard tests put
 * lambdas in place of the sender, the password prompt or the mail client, and the last one sends
 * to a local test server.
 */
#include "apptestsupport.h"

#include "app/mail/addressbookdialog.h"
#include "app/mail/sendmailwizard.h"
#include "common/smtptestserver.h"
#include "mail/addressbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Message boxes recorded and answered from a list, for dialogs used on their own.
struct Messages
{
    QStringList shown;
    // Taken from the front, one for each box; once empty, boxes get Ok. With {No, Yes} the first
    // box gets No, the second Yes and a third Ok.
    std::deque<QMessageBox::StandardButton> answers;
    Messenger old = messenger();
    Messages()
    {
        // The handler keeps the address of this object, so a Messages must stay where it was built
        // until its destructor has put the old messenger back.
        messenger() = [this](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            shown.append(text);
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not call into a
    // dead object.
    ~Messages() { messenger() = old; }
};

QStringList texts(QListWidget *list, bool tickedOnly = false)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
            out.append(list->item(i)->text());
    return out;
}

// The flag alone switches between the wizard's two ways of sending: the server address is stored
// either way.
ParamDataSet smtpParams(bool smtp)
{
    ParamDataSet params = defaultParams();
    WriteParam(params, keys::Yoursmt, "127.0.0.1", smtp, 0);
    WriteParam(params, keys::Yourmai, "coach", true, 0);
    WriteParam(params, keys::Yourdns, "club.org", true, 0);
    WriteParam(params, keys::Yournam, "Coach", true, 0);
    return params;
}

// The wizard builds its subject from these: category Passing and play Rondo give "Passing, Rondo",
// without the type.
ExportSource playSource(const QString &folder)
{
    ExportSource s;
    s.folder = folder;
    s.type = "Drill";
    s.category = "Passing";
    s.plays = {"Rondo"};
    return s;
}

} // namespace

TEST(AddressBookDialog, AddsTicksAndReturnsThePrefixFirst)
{
    Messages messages;
    ParamDataSet params = defaultParams();
    // Writes through to params, so the dialog built on them below finds the address and the group.
    AddressBook seed(params);
    ASSERT_TRUE(seed.addAddress("Ann", "Smith", "ann@club.org"));
    ASSERT_TRUE(seed.addGroup("keepers"));

    AddressBookDialog d(params, " friends; ANN@club.org ");
    auto *entries = child<QListWidget>(d, "entries");
    // The group without members is not listed; the known address is ticked.
    EXPECT_EQ(texts(entries), QStringList{"Ann Smith, ann@club.org"});
    EXPECT_EQ(texts(entries, true), QStringList{"Ann Smith, ann@club.org"});

    child<QLineEdit>(d, "email")->setText("bob@club");
    child<QPushButton>(d, "addAddress")->click();
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("E-mail address after @ is not correct:\nNo . found"));
    child<QLineEdit>(d, "email")->setText("Ann@Club.org");
    child<QPushButton>(d, "addAddress")->click();
    EXPECT_EQ(messages.shown.value(1), QStringLiteral("E-mail address:\nAnn@Club.org\nalready exists."));
    child<QLineEdit>(d, "firstName")->setText("Bob");
    child<QLineEdit>(d, "email")->setText("bob@club.org");
    child<QPushButton>(d, "addAddress")->click();
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(texts(entries), (QStringList{"Ann Smith, ann@club.org", "Bob, bob@club.org"}));
    EXPECT_TRUE(child<QLineEdit>(d, "email")->text().isEmpty());

    // Bob joins the keepers on the group tab; leaving the tab saves it and
    // the group appears in the select list.
    d.tabs()->setCurrentIndex(AddressBookDialog::GroupsTab);
    EXPECT_EQ(d.helpTopic(), QStringLiteral("Selecteditmailgroups"));
    auto *members = child<QListWidget>(d, "members");
    ASSERT_EQ(members->count(), 2);
    members->item(1)->setCheckState(Qt::Checked);
    d.tabs()->setCurrentIndex(AddressBookDialog::SelectTab);
    EXPECT_EQ(d.helpTopic(), QStringLiteral("Selectemailaddresses"));
    // With a member saved the group is now listed, marked by a star and with its first letter
    // raised, and it stands above the addresses.
    ASSERT_EQ(entries->item(0)->text(), QStringLiteral("* Keepers"));
    entries->item(0)->setCheckState(Qt::Checked);
    d.accept();
    // In the order of the list: groups first.
    EXPECT_EQ(d.result(), QStringLiteral("friends;* Keepers;ann@club.org;"));
    // A fresh book on the same parameters shows that the membership was stored there and not just
    // kept in the dialog.
    EXPECT_EQ(AddressBook(params).members(0), QStringList{"bob@club.org"});
}

TEST(AddressBookDialog, GroupsAddRenameDeleteWithTheirMessages)
{
    Messages messages;
    ParamDataSet params = defaultParams();
    AddressBook seed(params);
    ASSERT_TRUE(seed.addAddress("", "", "ann@club.org"));
    AddressBookDialog d(params, QString());
    d.tabs()->setCurrentIndex(AddressBookDialog::GroupsTab);
    auto *name = child<QLineEdit>(d, "groupName");
    auto *groups = child<QComboBox>(d, "groups");
    name->setText("TEAM a");
    child<QPushButton>(d, "addGroup")->click();
    EXPECT_EQ(groups->currentText(), QStringLiteral("Team a"));
    // Names are brought to one form, first letter large and the rest small, so "team A" meets the
    // existing "Team a".
    name->setText("team A");
    child<QPushButton>(d, "addGroup")->click();
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("Group Team a already exists."));
    name->setText("");
    child<QPushButton>(d, "updateGroup")->click();
    EXPECT_EQ(messages.shown.value(1), QStringLiteral("An empty group name is not allowed."));
    // Sixteen groups: no more can be added.
    for (int i = 1; i < AddressBook::kGroupSlots; ++i) {
        // The count starts at 1 because Team a already fills a slot: g1 to g15 make it sixteen.
        name->setText(QStringLiteral("g%1").arg(i));
        child<QPushButton>(d, "addGroup")->click();
    }
    EXPECT_EQ(groups->count(), AddressBook::kGroupSlots);
    EXPECT_FALSE(child<QPushButton>(d, "addGroup")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(d, "newGroup")->isEnabled());
    // Delete asks first; No keeps the group.
    messages.answers = {QMessageBox::No, QMessageBox::Yes};
    child<QPushButton>(d, "deleteGroup")->click();
    EXPECT_EQ(groups->count(), AddressBook::kGroupSlots);
    EXPECT_TRUE(messages.shown.last().startsWith("This will delete the e-mail group\n"));
    child<QPushButton>(d, "deleteGroup")->click();
    EXPECT_EQ(groups->count(), AddressBook::kGroupSlots - 1);
    EXPECT_TRUE(child<QPushButton>(d, "addGroup")->isEnabled());
}

TEST(SendMailWizard, PagesFollowTheServerSetting)
{
    ParamDataSet params = smtpParams(false);
    SendMailWizard w(params);
    // The server setting is picked up by prepare, which is why each change of it below is followed
    // by a new call.
    w.prepare(playSource("/nonexistent"), QString());
    // Without a server: no HTML, and page 1 sends.
    EXPECT_FALSE(child<QRadioButton>(w, "html")->isVisibleTo(&w));
    // isVisibleTo asks whether the button would show if the wizard did, so the check does not
    // depend on the wizard being on screen.
    EXPECT_TRUE(w.sendButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.nextButton()->isVisibleTo(&w));
    EXPECT_TRUE(child<QTextEdit>(w, "explanation")->toPlainText().endsWith("Animations can only be viewed with a pitchlore program."));
    EXPECT_EQ(child<QLineEdit>(w, "subject")->text(), QStringLiteral("Passing, Rondo"));

    WriteParam(params, keys::Yoursmt, "127.0.0.1", true, 0);
    w.prepare(playSource("/nonexistent"), QString());
    EXPECT_TRUE(child<QRadioButton>(w, "html")->isVisibleTo(&w));
    EXPECT_FALSE(child<QCheckBox>(w, "animation")->isEnabled());
    // Choosing HTML does two things: it frees the animation box and moves sending from page 1 to
    // the last page.
    child<QRadioButton>(w, "html")->click();
    EXPECT_TRUE(child<QCheckBox>(w, "animation")->isEnabled());
    EXPECT_FALSE(w.sendButton()->isVisibleTo(&w));
    w.nextButton()->click();
    // Next goes from page 1 straight to page 3, and Back returns the same way.
    EXPECT_EQ(w.page(), 3);
    EXPECT_TRUE(w.sendButton()->isVisibleTo(&w));
    w.backButton()->click();
    EXPECT_EQ(w.page(), 1);
    // A later start without a server falls back from HTML to KVT.
    WriteParam(params, keys::Yoursmt, "127.0.0.1", false, 0);
    w.prepare(playSource("/nonexistent"), QString());
    EXPECT_TRUE(child<QRadioButton>(w, "kvt")->isChecked());
}

TEST(SendMailWizard, RecipientsAreCheckedAndFailuresKeepTheWizardOpen)
{
    ProgramRun run; // records the messages
    QStringList &shown = run.messages;
    run.seedPlay({"Drill", "Passing", "Rondo"}, {false, false});
    ParamDataSet params = smtpParams(true);
    WriteParam(params, keys::Youruse, "coach", true, 0);
    AddressBook book(params);
    ASSERT_TRUE(book.addAddress("", "", "ann@club.org"));
    ASSERT_TRUE(book.addAddress("", "", "bob@club.org"));
    ASSERT_TRUE(book.addGroup("keepers"));
    book.saveMembers(0, {"ann@club.org", "bob@club.org"});

    SendMailWizard w(params);
    int sends = 0;
    OutgoingMail last;
    // Stands in for the mail server and accepts one password, so the test can choose between
    // failure and success.
    w.setSender([&](const SmtpSettings &, const OutgoingMail &mail, QString password, const SendProgress &) {
        ++sends;
        last = mail;
        return password == "pw" ? Status::ok() : Status::failed(SendFailedText);
    });
    // No value means that the prompt was cancelled. The asker reads this variable anew at each
    // call, so assigning to it changes the next answer.
    std::optional<QString> password;
    w.setPasswordAsker([&](QWidget *, const QString &) { return password; });
    w.prepare(playSource(run.playFolder()), QString());
    w.showPage(3);
    child<QLineEdit>(w, "to")->setText("keepers; ANN@club.org");
    child<QLineEdit>(w, "cc")->setText("carl@localhost");
    w.sendButton()->click();
    EXPECT_EQ(shown.value(0), QStringLiteral("CC:E-mail address after a @ is not correct: No . found"));
    // The field is rewritten with the expanded list even though the CC address stops the sending.
    EXPECT_EQ(child<QLineEdit>(w, "to")->text(), QStringLiteral("ann@club.org;bob@club.org;"));
    EXPECT_EQ(sends, 0);

    // Cancelling the password sends nothing and says the mail did not go.
    child<QLineEdit>(w, "cc")->clear();
    w.sendButton()->click();
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(shown.value(1), SendFailedText);
    EXPECT_TRUE(w.sendButton()->isEnabled());
    // A failed send keeps the wizard on its page, ready to try again.
    password = "wrong";
    w.sendButton()->click();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(shown.value(2), SendFailedText);
    EXPECT_EQ(w.page(), 3);
    // The failed password is not reused: the next click asks again and gets this one.
    password = "pw";
    w.sendButton()->click();
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(last.to, (QStringList{"ann@club.org", "bob@club.org"}));
    EXPECT_EQ(last.subject, QStringLiteral("Passing, Rondo"));
    ASSERT_EQ(last.content.files.size(), 1);
    EXPECT_EQ(last.content.files.first().name, QStringLiteral("Rondo.kvt"));
}

TEST(SendMailWizard, WithoutServerTheMailClientGetsTheAttachment)
{
    ProgramRun run; // records the messages
    QStringList &shown = run.messages;
    run.seedPlay({"Drill", "Passing", "Rondo"}, {false});
    ParamDataSet params = smtpParams(false);
    SendMailWizard w(params);
    QString subject, attachment;
    bool clientWorks = false;
    // Receives a path and not the bytes, so the file has to outlast the click; the checks below
    // find it on disk even after the wizard was accepted.
    w.setMailClient([&](const QString &s, const QString &a) {
        subject = s;
        attachment = a;
        return clientWorks ? Status::ok() : Status::failed(SendFailedText);
    });
    w.prepare(playSource(run.playFolder()), QString());
    child<QRadioButton>(w, "pdf")->click();
    w.sendButton()->click();
    EXPECT_EQ(shown.value(0), SendFailedText);
    clientWorks = true;
    w.sendButton()->click();
    EXPECT_EQ(subject, QStringLiteral("Passing, Rondo"));
    // Rondo becomes rondo in the file made for the client, whereas the mail sent through a server
    // names it Rondo.kvt.
    EXPECT_TRUE(attachment.endsWith("/rondo.pdf")) << attachment.toStdString();
    EXPECT_TRUE(QFile::exists(attachment));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The exchange file under the play's file-name form.
    w.prepare(playSource(run.playFolder()), QString());
    child<QRadioButton>(w, "kvt")->click();
    w.sendButton()->click();
    EXPECT_TRUE(attachment.endsWith("/rondo.kvt")) << attachment.toStdString();
    EXPECT_TRUE(QFile::exists(attachment));
}

TEST(SendMailWizard, SendsAnHtmlMailWithTheAnimationToARealServer)
{
    ProgramRun run; // records the messages
    QStringList &shown = run.messages;
    run.seedPlay({"Drill", "Passing", "Rondo"}, {false, false});
    SmtpTestServer server;
    ASSERT_GT(server.port(), 0) << server.error().toStdString();
    ParamDataSet params = smtpParams(true);
    WriteParam(params, keys::Yourpor, QString(), true, server.port());
    // No sender is set, so the wizard uses its own and really speaks to the server.
    SendMailWizard w(params);
    w.prepare(playSource(run.playFolder()), QString());
    child<QRadioButton>(w, "html")->click();
    child<QCheckBox>(w, "animation")->click();
    w.nextButton()->click();
    child<QLineEdit>(w, "to")->setText("ann@club.org");
    child<QPlainTextEdit>(w, "text")->setPlainText("Tonight's drill.");
    w.sendButton()->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    // Read without waiting: the click above returns after the mail has been delivered.
    ASSERT_EQ(server.messages().size(), 1);
    const QList<QJsonObject> parts = leafParts(describeMessage(server.messages().first()));
    QStringList types;
    for (const QJsonObject &p : parts)
        types.append(p.value("type").toString());
    // The text, the page, the page again, then its pictures: the header's line and the animation.
    EXPECT_EQ(types.mid(0, 3), (QStringList{"text/plain", "text/html", "text/html"}));
    EXPECT_TRUE(types.contains("image/gif"));
    // The animation takes the place of the sketches.
    for (const QJsonObject &p : parts)
        EXPECT_FALSE(p.value("filename").toString().startsWith("rondo1")) << p.value("filename").toString().toStdString();
    // Only the start is compared, which leaves room for text that follows it.
    EXPECT_TRUE(parts.first().value("text").toString().startsWith("Tonight's drill."));
}
