/*
 * Checks the rules behind the preferences first by themselves, then through the dialogs, the
 * started program and the logo files. A dialog test fills a ParamDataSet, opens the dialog on it,
 * works controls found by object name, and reads the stored values back with ReadParam. OK and
 * Apply store the tab in front, so the tab has to be chosen before the button is pressed.
 * MessageLog catches message boxes for its lifetime, and LogoFixture supplies real folders and
 * pictures.
 */
#include "apptestsupport.h"

#include "app/options/preferencerules.h"
#include "app/options/preferencesdialog.h"
#include "app/options/smtpsettingsdialog.h"
#include "app/window/mainwindow.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Tests that do not look at the play folder setting.
ControlDataSet noControl;

// Takes the first button box found in the dialog. The result is null when that box has no such
// button, so a caller must ask for one the dialog offers.
QPushButton *button(QDialog &d, QDialogButtonBox::StandardButton which)
{
    return d.findChild<QDialogButtonBox *>()->button(which);
}

// Messages shown while the test runs, answered with OK.
struct MessageLog
{
    // Swaps the program-wide messenger for one that records the text and returns at once, so no
    // box waits for a click. The replacement holds a pointer to this object, which must therefore
    // stay where it is while messages can arrive.
    MessageLog()
        : old(messenger())
    {
        messenger() = [this](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            texts << text;
            return QMessageBox::Ok;
        };
    }
    // Puts the former messenger back; without this a later message would write into a log that no
    // longer exists.
    ~MessageLog() { messenger() = old; }
    QStringList texts;
    Messenger old;
};

} // namespace

TEST(PreferenceRules, HostNamesAndMailboxes)
{
    struct Case
    {
        const char *text;
        const char *host;    // the host name check
        const char *mailbox; // the part before the at sign
    };
    // The same texts go through both checks because the rules differ. For "na me" the host check
    // stops at the missing dot, while the mailbox check, which asks for no dot, names the blank. A
    // minus in front is refused by both.
    const Case cases[] = {
        {"", "No name given", "No name given"},
        {"mail.example.com", "", ""},
        {"-mail.example.com", "First character is invalid", "First character is invalid"},
        {"localhost", "No . found", ""},
        {"mail.-example.com", "Illigal character after a . ", ""},
        {"mail.example.", "Illigal character after a . ", ""},
        {"mail_x.example.com", "Illigal character found", ""},
        {"+first.last", "First character is invalid", ""},
        {"na me", "No . found", "Illigal character found"},
    };
    for (const Case &c : cases) {
        // The text is added to the failure output, since a failed EXPECT lets the loop run on and
        // would not tell which case it was.
        EXPECT_EQ(hostNameProblem(c.text), QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(mailboxProblem(c.text), QString::fromUtf8(c.mailbox)) << c.text;
    }
}

TEST(PreferenceRules, MailCheckNamesTheFieldAndTheReason)
{
    struct Case
    {
        const char *address;
        const char *server;
        // Tells whether the address or the server is at fault.
        MailCheck::Field field;
        const char *message;
    };
    // Each faulty case has one fault: the server is good while the address is wrong, and the other
    // way round. The message joins a lead text with the reason from the host or mailbox check,
    // including the blank at the end of "after a . ".
    const Case cases[] = {
        {"", "smtp.club.org", MailCheck::Field::Address, "No e-mail address"},
        {"coach", "smtp.club.org", MailCheck::Field::Address, "No @ found in e-mail address"},
        {"@club.org", "smtp.club.org", MailCheck::Field::Address,
         "E-mail address before @ is not correct:\rNo name given"},
        {"coach@club", "smtp.club.org", MailCheck::Field::Address,
         "E-mail address after @ is not correct:\rNo . found"},
        {"coach@club.-org", "smtp.club.org", MailCheck::Field::Address,
         "E-mail address after @ is not correct:\rIlligal character after a . "},
        {"coach@club.org", "", MailCheck::Field::Server, "Server name is not correct:\rNo name given"},
        {"coach@club.org", "smtp.club.org", MailCheck::Field::None, ""},
    };
    for (const Case &c : cases) {
        const MailCheck check = checkMail(c.address, c.server);
        EXPECT_EQ(check.field, c.field) << c.address;
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.address;
    }
    // Split at the first at sign.
    const MailCheck two = checkMail("a@b.org@c", "smtp.b.org");
    EXPECT_EQ(two.mailbox, "a");
    EXPECT_EQ(two.domain, "b.org@c");
    EXPECT_EQ(two.message, "E-mail address after @ is not correct:\rIlligal character found");
}

TEST(PreferenceRules, ZoomPortAndFontLists)
{
    // Whole numbers are held between 50 and 150, so 49 becomes 50 and 200 becomes 150. Text that
    // is no whole number gives 100: "1.5" is not raised to 50, although its dot may be typed.
    const std::pair<const char *, const char *> zooms[] = {
        {"200", "150"}, {"1.5", "100"}, {"", "100"}, {"49", "50"}, {"50", "50"}, {"150", "150"}, {"75", "75"},
    };
    for (const auto &[text, settled] : zooms)
        EXPECT_EQ(settledZoomText(text), QString::fromUtf8(settled)) << text;
    EXPECT_TRUE(isZoomCharacter(u'7'));
    EXPECT_TRUE(isZoomCharacter(u'.'));
    EXPECT_FALSE(isZoomCharacter(u'a'));
    EXPECT_FALSE(isZoomCharacter(u'-'));

    // The flag says that the port differs from the usual 25; text that is no number falls back to
    // 25.
    EXPECT_EQ(portSetting("25").flag, false);
    EXPECT_EQ(portSetting("x").number, 25);
    EXPECT_EQ(portSetting("587").flag, true);
    EXPECT_EQ(portSetting("587").number, 587);

    // Six names shrink to three: the second Verdana is merged, the name with a leading at sign and
    // "Arial Bold" are dropped, the blanks around Times New Roman are cut off, and the rest is
    // sorted.
    EXPECT_EQ(offeredFontNames({"Verdana", "@MS Gothic", "Arial Bold", "Arial", " Times New Roman ", "Verdana"}),
              (QStringList{"Arial", "Times New Roman", "Verdana"}));
    const QStringList sizes = scalableFontSizes();
    EXPECT_EQ(sizes.first(), "  8");
    EXPECT_EQ(sizes.last(), "60");
    QStringList sorted = sizes;
    sorted.sort();
    EXPECT_EQ(sorted, sizes); // the blanks keep numeric order in a sorted list
    // A size that is not listed takes the next larger one, so 13 gives 14. 99 lies above the last
    // size, 60, and falls back to the first entry.
    EXPECT_EQ(sizeIndexFor(sizes, 13), sizes.indexOf("14"));
    EXPECT_EQ(sizeIndexFor(sizes, 9), 1);
    EXPECT_EQ(sizeIndexFor(sizes, 99), 0);
}

TEST(Preferences, ControlsShowTheSettingsAndEachTabStoresItsOwn)
{
    ParamDataSet params = defaultParams();
    WriteParam(params, keys::Yournam, "Pat Coach", true, 0);
    WriteParam(params, keys::Yourmai, "pat", true, 0);
    WriteParam(params, keys::Yourdns, "club.org", true, 0);
    // The flag on the server name is what ticks the box for the internal mail client.
    WriteParam(params, keys::Yoursmt, "smtp.club.org", true, 0);
    WriteParam(params, keys::Htmlpng, "", true, 0);
    WriteParam(params, keys::Antiexp2, "", true, 8);
    WriteParam(params, keys::Showall, "", true, 0);
    WriteParam(params, keys::Zfactor, "", false, 120);

    // The controls are filled from params on construction, so settings written later would not
    // show. "me" and "pc" are the pair under which the control data is looked up; noControl holds
    // no entry for them.
    PreferencesDialog d(params, noControl, "me", "pc");
    auto *tabs = child<QTabWidget>(d, "tabs");
    EXPECT_EQ(tabs->tabText(0), "Default Font");
    EXPECT_EQ(tabs->tabText(3), "Miscellaneous");
    EXPECT_EQ(child<QLineEdit>(d, "name")->text(), "Pat Coach");
    EXPECT_EQ(child<QLineEdit>(d, "address")->text(), "pat@club.org");
    EXPECT_EQ(child<QLineEdit>(d, "server")->text(), "smtp.club.org");
    EXPECT_TRUE(child<QCheckBox>(d, "useMail")->isChecked());
    EXPECT_EQ(child<QLineEdit>(d, "name")->maxLength(), 100);
    EXPECT_EQ(child<QLineEdit>(d, "address")->maxLength(), 151);
    EXPECT_EQ(child<QLineEdit>(d, "server")->maxLength(), 100);
    EXPECT_TRUE(child<QRadioButton>(d, "png")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "antiAliasExport")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "showAll")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "history")->isChecked());   // Showhis defaults on
    EXPECT_TRUE(child<QCheckBox>(d, "antiAlias")->isChecked()); // Antiexp defaults on
    EXPECT_TRUE(child<QCheckBox>(d, "lastPlay")->isChecked());  // on by default
    EXPECT_FALSE(child<QCheckBox>(d, "autoMove")->toolTip().isEmpty());
    EXPECT_EQ(child<QLineEdit>(d, "zoom")->text(), "120");
    // Filling the controls does not count as a change by the user.
    EXPECT_FALSE(button(d, QDialogButtonBox::Apply)->isEnabled());

    // A font change, then every Miscellaneous control changed and OK on that
    // tab: only the Miscellaneous settings are stored.
    tabs->setCurrentIndex(PreferencesDialog::FontTab);
    child<QToolButton>(d, "bold")->click();
    tabs->setCurrentIndex(PreferencesDialog::MiscTab);
    // Each click reverses the state that was loaded, so the boxes checked as ticked above end up
    // off and the others on.
    for (const char *box : {"showAll", "autoMove", "history", "keepDown", "noPlayList", "antiAlias", "lastPlay"})
        child<QCheckBox>(d, box)->click();
    EXPECT_TRUE(button(d, QDialogButtonBox::Apply)->isEnabled());
    child<QLineEdit>(d, "zoom")->setText("90");
    // The button counts from the text in the field, 90, so 91 is what gets stored.
    child<QToolButton>(d, "zoomUp")->click();
    button(d, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // The box "noPlayList" goes to Loadlist, where true means that the last list is not loaded.
    const std::pair<SettingKey, bool> flags[] = {
        {keys::Showall, false}, {keys::Automove, true}, {keys::Showhis, false}, {keys::Keepdown, true},
        {keys::Loadlist, true}, {keys::Antiexp, false}, {keys::Lastopen, false},
    };
    for (const auto &[key, flag] : flags)
        EXPECT_EQ(ReadParam(params, key), (ParamValue{"", flag, 0})) << key.view();
    EXPECT_EQ(ReadParam(params, keys::Zfactor), (ParamValue{"", false, 91}));
    EXPECT_FALSE(ReadParam(params, keys::Fbold).flag); // the font tab was not on top
    // lastTab() is static, so its value outlives this dialog and is seen by dialogs opened later.
    EXPECT_EQ(PreferencesDialog::lastTab(), PreferencesDialog::MiscTab);
}

TEST(Preferences, ExportAndFontTabsStoreTheirShapes)
{
    ParamDataSet params = defaultParams();
    {
        PreferencesDialog d(params, noControl, "me", "pc");
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::ExportTab);
        child<QRadioButton>(d, "png")->click();
        child<QCheckBox>(d, "antiAliasExport")->click();
        child<QCheckBox>(d, "oldPrint")->click();
        button(d, QDialogButtonBox::Apply)->click();
        EXPECT_FALSE(button(d, QDialogButtonBox::Apply)->isEnabled());
        // Closing with reject() after Apply must not take back what Apply has stored.
        d.reject();
    }
    EXPECT_EQ(ReadParam(params, keys::Htmlpng), (ParamValue{"", true, 0}));
    // One check box writes two settings, Antiexp2 and Antiexp3, each with the flag and the number
    // 8.
    EXPECT_EQ(ReadParam(params, keys::Antiexp2), (ParamValue{"", true, 8}));
    EXPECT_EQ(ReadParam(params, keys::Antiexp3), (ParamValue{"", true, 8}));
    EXPECT_EQ(ReadParam(params, keys::Oldprint), (ParamValue{"", true, 0}));

    {
        PreferencesDialog d(params, noControl, "me", "pc");
        auto *tabs = child<QTabWidget>(d, "tabs");
        tabs->setCurrentIndex(PreferencesDialog::ExportTab);
        // This dialog was filled from the values stored above, so the box starts ticked and one
        // click turns it off.
        child<QCheckBox>(d, "antiAliasExport")->click(); // off again: number 0
        button(d, QDialogButtonBox::Ok)->click();
    }
    EXPECT_EQ(ReadParam(params, keys::Antiexp2), (ParamValue{"", false, 0}));

    {
        PreferencesDialog d(params, noControl, "me", "pc");
        auto *tabs = child<QTabWidget>(d, "tabs");
        tabs->setCurrentIndex(PreferencesDialog::FontTab);
        auto *names = child<QListWidget>(d, "fontNames");
        // With an empty list the row would be -1 and currentItem() null, so the test stops here
        // instead.
        ASSERT_GT(names->count(), 0);
        names->setCurrentRow(names->count() - 1);
        const QString name = names->currentItem()->text();
        // Looked at after the font is chosen, so that a list of sizes that depends on the font is
        // read in its final state.
        auto *sizes = child<QListWidget>(d, "fontSizes");
        ASSERT_GT(sizes->count(), 0);
        sizes->setCurrentRow(sizes->count() - 1);
        // The sizes are shown with blanks in front for sorting, while the setting holds the plain
        // number.
        const int size = sizes->currentItem()->text().trimmed().toInt();
        child<QToolButton>(d, "italic")->click();
        child<QToolButton>(d, "strikethrough")->click();
        EXPECT_TRUE(button(d, QDialogButtonBox::Apply)->isEnabled());
        button(d, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(ReadParam(params, keys::Fname1).text, name);
        EXPECT_EQ(ReadParam(params, keys::Fsize), (ParamValue{"", false, size}));
    }
    EXPECT_TRUE(ReadParam(params, keys::Fitalic).flag);
    EXPECT_TRUE(ReadParam(params, keys::Fstrike).flag);
    // Bold was not touched, so each style is shown to have a flag of its own.
    EXPECT_FALSE(ReadParam(params, keys::Fbold).flag);
}

TEST(Preferences, CancelStoresNothing)
{
    ParamDataSet params = defaultParams();
    // A full copy, so that the comparison at the end catches a write to any setting and not just
    // to those changed here.
    const ParamDataSet before = params;
    PreferencesDialog d(params, noControl, "me", "pc");
    auto *tabs = child<QTabWidget>(d, "tabs");
    // Bringing each tab to the front shows that merely changing tabs stores nothing either.
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setCurrentIndex(tab);
    child<QCheckBox>(d, "showAll")->click();
    child<QLineEdit>(d, "zoom")->setText("60");
    child<QCheckBox>(d, "useMail")->click();
    child<QLineEdit>(d, "name")->setText("Someone");
    child<QToolButton>(d, "underline")->click();
    button(d, QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(params.rows(), before.rows());
}

TEST(Preferences, MailIsCheckedOnlyWhenTheInternalClientIsUsed)
{
    ParamDataSet params = defaultParams();
    WriteParam(params, keys::Yourmai, "old", true, 0);
    WriteParam(params, keys::Yourdns, "club.org", true, 0);
    MessageLog log;
    {
        PreferencesDialog d(params, noControl, "me", "pc");
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::MailTab);
        EXPECT_FALSE(child<QLineEdit>(d, "name")->isEnabled()); // no server stored: box off
        // setText() works on a disabled field too; being disabled keeps out the keyboard and
        // mouse, not the program.
        child<QLineEdit>(d, "name")->setText("Pat");
        // Neither this domain nor the server below has a dot, so checkMail() would refuse both.
        // That no message appears proves that the check is skipped while the box is off.
        child<QLineEdit>(d, "address")->setText("new@elsewhere");
        child<QLineEdit>(d, "server")->setText("smtp");
        button(d, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(log.texts.isEmpty());
    EXPECT_EQ(ReadParam(params, keys::Yournam), (ParamValue{"Pat", true, 0}));
    // The server name is kept even with the box off; the false flag records that the internal
    // client is not in use.
    EXPECT_EQ(ReadParam(params, keys::Yoursmt), (ParamValue{"smtp", false, 0}));
    EXPECT_EQ(ReadParam(params, keys::Yourmai).text, "old"); // the address as it was
    EXPECT_EQ(ReadParam(params, keys::Yourdns).text, "club.org");

    const ParamDataSet before = params;
    {
        PreferencesDialog d(params, noControl, "me", "pc");
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::MailTab);
        child<QCheckBox>(d, "useMail")->click();
        EXPECT_TRUE(child<QLineEdit>(d, "name")->isEnabled());
        // Once the blanks are cut off, "coach@club" still fails because there is no dot after the
        // at sign.
        child<QLineEdit>(d, "address")->setText("  coach@club  ");
        child<QLineEdit>(d, "server")->setText("smtp.club.org");
        button(d, QDialogButtonBox::Ok)->click();
        // The dialog stays open after a failed check, so the user can correct the field and press
        // OK again, as is done below.
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(log.texts, QStringList{"E-mail address after @ is not correct:\rNo . found"});
        EXPECT_EQ(child<QLineEdit>(d, "address")->text(), "coach@club"); // trimmed in place
        // The name and server are not stored either: one faulty field holds back the whole tab.
        EXPECT_EQ(params.rows(), before.rows());

        child<QLineEdit>(d, "address")->setText("coach@club.org");
        button(d, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The accepted address is split again at the at sign, and the server now carries a true flag
    // because the box is ticked.
    EXPECT_EQ(ReadParam(params, keys::Yourmai), (ParamValue{"coach", true, 0}));
    EXPECT_EQ(ReadParam(params, keys::Yourdns), (ParamValue{"club.org", true, 0}));
    EXPECT_EQ(ReadParam(params, keys::Yoursmt), (ParamValue{"smtp.club.org", true, 0}));
}

TEST(Preferences, ZoomFieldFiltersKeysAndSettlesOnLeaving)
{
    ParamDataSet params = defaultParams();
    PreferencesDialog d(params, noControl, "me", "pc");
    // Keys and focus need a visible dialog.
    d.show();
    child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::MiscTab);
    auto *zoom = child<QLineEdit>(d, "zoom");
    zoom->setFocus();
    zoom->clear();
    // The letter and the minus are refused one key at a time, which leaves "200". The limit of 150
    // is not applied while typing.
    QTest::keyClicks(zoom, "2a0-0");
    EXPECT_EQ(zoom->text(), "200");
    QTest::keyClick(zoom, Qt::Key_Return); // refused: does not close the dialog
    EXPECT_TRUE(d.isVisible());
    // Sent by hand in place of moving the focus away; this is the point where the text is settled,
    // from 200 to 150.
    emit zoom->editingFinished();
    EXPECT_EQ(zoom->text(), "150");
    zoom->setText("1.5");
    emit zoom->editingFinished();
    EXPECT_EQ(zoom->text(), "100");
    // Counts down from the settled 100.
    child<QToolButton>(d, "zoomDown")->click();
    EXPECT_EQ(zoom->text(), "99");
}

TEST(Preferences, SmtpSettingsStoreUserAndPort)
{
    // Text typed, then the flag and number expected. An empty port is stored just like 25.
    const std::tuple<const char *, bool, int> ports[] = {{"587", true, 587}, {"25", false, 25}, {"", false, 25}};
    for (const auto &[text, flag, number] : ports) {
        // New settings for each port, so nothing stored in one round shows up in the next.
        ParamDataSet params = defaultParams();
        SmtpSettingsDialog d(params);
        EXPECT_EQ(child<QLineEdit>(d, "port")->text(), "25");
        EXPECT_FALSE(child<QLineEdit>(d, "userName")->isEnabled());
        // A password over an unencrypted connection is off until ticked.
        EXPECT_FALSE(child<QCheckBox>(d, "allowPlainLogin")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "allowPlainLogin")->isEnabled());
        // Ticking authentication is what enables the box for plain login; it is not ticked along
        // with it.
        child<QCheckBox>(d, "authentication")->click();
        EXPECT_TRUE(child<QCheckBox>(d, "allowPlainLogin")->isEnabled());
        child<QLineEdit>(d, "userName")->setText("pat");
        child<QLineEdit>(d, "port")->setText(text);
        // Called directly instead of through OK; storing happens in accept().
        d.accept();
        EXPECT_EQ(ReadParam(params, keys::Youruse), (ParamValue{"pat", true, 0}));
        EXPECT_FALSE(ReadParam(params, keys::Yourpla).flag);
        EXPECT_EQ(ReadParam(params, keys::Yourpor), (ParamValue{"", flag, number})) << text;
    }
}

TEST(Preferences, SmtpSettingsKeepTheChoiceOfPlainLogin)
{
    ParamDataSet params = defaultParams();
    {
        SmtpSettingsDialog d(params);
        child<QCheckBox>(d, "authentication")->click();
        child<QCheckBox>(d, "allowPlainLogin")->click();
        d.accept();
    }
    EXPECT_TRUE(ReadParam(params, keys::Yourpla).flag);
    // A second dialog on the same settings must show the choice made in the first.
    SmtpSettingsDialog again(params);
    EXPECT_TRUE(child<QCheckBox>(again, "allowPlainLogin")->isChecked());
    child<QCheckBox>(again, "allowPlainLogin")->click();
    again.reject();
    // The click above is dropped by reject(), so the value from the first dialog still stands.
    EXPECT_TRUE(ReadParam(params, keys::Yourpla).flag);
}

TEST(Preferences, ShowAllRefillsTheSequenceCounterAtOnce)
{
    ProgramRun run;
    // One flag for each of four sequences. The two marked true are passed over until Showall is
    // set, so the counter reads "1 of 2" before and "1 of 4" after.
    run.seedPlay({"Drill", "Passing", "Rondo"}, {false, true, true, false});
    MainWindow &w = run.start();
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 2"));
    // The runner works the dialog in place of the user and must be set before the action is
    // triggered.
    w.setPreferencesRunner([](PreferencesDialog &d) {
        // Showall belongs to this tab and would not be stored by accept() with another tab in
        // front.
        d.findChild<QTabWidget *>(QStringLiteral("tabs"))->setCurrentIndex(PreferencesDialog::MiscTab);
        d.findChild<QCheckBox *>(QStringLiteral("showAll"))->click();
        d.accept();
    });
    w.preferencesAction()->trigger();
    EXPECT_TRUE(ReadParam(w.tables().ParamDataSet, keys::Showall).flag);
    // The counter follows in the same window, without a restart or a new choice of play.
    EXPECT_EQ(w.sequenceDisplay()->text(), QStringLiteral("1 of 4"));
}

TEST(Preferences, StartsWhereTheCoachLeftOffWhenAsked)
{
    const PlayKey rondo{"Drill", "Passing", "Rondo"};
    const PlayKey wall{"Drill", "Passing", "Wall pass"};
    // Both rounds leave the program in the same place, so the difference after the restart comes
    // from the option alone.
    for (const bool option : {true, false}) {
        ProgramRun run;
        run.seedPlay(rondo, {false, false});
        run.seedPlay(wall, {false, false, false});
        MainWindow &w = run.start();
        EXPECT_EQ(w.nameSelector()->currentText(), "Rondo");
        // Written before close(), so that it is among the settings the next start reads.
        WriteParam(w.tables().ParamDataSet, keys::Lastopen, QString(), option, 0);
        w.nameSelector()->setCurrentIndex(w.nameSelector()->findText("Wall pass"));
        w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
        // A play starts on its first sequence, so two steps lead to sequence 3, the last of Wall
        // pass.
        w.sequenceForward()->click();
        w.sequenceForward()->click();
        ASSERT_EQ(w.currentSequence(), 3);
        w.close();

        MainWindow &again = run.start();
        if (option) {
            EXPECT_EQ(again.nameSelector()->currentText(), "Wall pass");
            EXPECT_EQ(again.currentSequence(), 3);
            EXPECT_EQ(again.tabs()->currentIndex(), MainWindow::DrawingTab);
        } else {
            // With the option off the first play, the first sequence and the overview tab come up,
            // although the program was left elsewhere.
            EXPECT_EQ(again.nameSelector()->currentText(), "Rondo");
            EXPECT_EQ(again.currentSequence(), 1);
            EXPECT_EQ(again.tabs()->currentIndex(), MainWindow::OverviewTab);
        }
    }
}

TEST(Preferences, StartsOnTheFirstPlayWhenTheLastOneIsGone)
{
    const PlayKey rondo{"Drill", "Passing", "Rondo"};
    ProgramRun run;
    run.seedPlay(rondo, {false, false});
    MainWindow &w = run.start();
    // Records a play that was never seeded, together with sequence 2 and the text tab.
    storeLastShown(w.tables().ParamDataSet, {{"Drill", "Passing", "Deleted"}, 2, MainWindow::TextTab});
    // Saved directly rather than by closing the window, since closing records the play on display,
    // which here is Rondo.
    saveSettingsAtShutdown(w.tables(), SettingsFiles(w.folders().data, w.folders().control));
    MainWindow &again = run.start();
    // The stored sequence and tab are dropped along with the play; neither is applied to Rondo.
    EXPECT_EQ(again.nameSelector()->currentText(), "Rondo");
    EXPECT_EQ(again.currentSequence(), 1);
    EXPECT_EQ(again.tabs()->currentIndex(), MainWindow::OverviewTab);
}

TEST(Preferences, HiddenDatabasePathTakesOnlyAWritableFolder)
{
    ScratchHome home;
    ParamDataSet params = defaultParams();
    ControlDataSet control;
    // Stored under the same "me" and "pc" that the dialog is given, as the path is looked up by
    // that pair.
    WriteControl(control, controlKeys::DatabasePath, "me", "pc", 0, "/old/plays/");
    MessageLog log;
    PreferencesDialog d(params, control, "me", "pc");
    auto *group = child<QGroupBox>(d, "databaseGroup");
    // isHidden() tells whether the group itself was hidden, so unlike isVisible() it has a meaning
    // before the dialog is shown.
    EXPECT_TRUE(group->isHidden());
    auto *tabs = child<QTabWidget>(d, "tabs");
    d.show();
    tabs->setCurrentIndex(PreferencesDialog::MiscTab);
    // The point lies in the corner of the page, so the click lands on the page itself and not on
    // one of its controls.
    QTest::mouseClick(tabs->widget(PreferencesDialog::MiscTab), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(group->isHidden()); // a plain click does nothing
    // The same click with Ctrl held down reveals the group.
    QTest::mouseClick(tabs->widget(PreferencesDialog::MiscTab), Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
    EXPECT_FALSE(group->isHidden());
    EXPECT_EQ(child<QLineEdit>(d, "databasePath")->text(), "/old/plays/");

    QString started;
    // Replaces the folder dialog and notes the folder it would start in. The folder returned does
    // not exist, so it cannot be written to.
    d.setFolderChooser([&](QWidget *, const QString &start) {
        started = start;
        return home.file("missing/deeper");
    });
    child<QPushButton>(d, "databaseBrowse")->click();
    EXPECT_EQ(started, "/old/plays/");
    EXPECT_TRUE(log.texts.isEmpty()); // not writable: passed over in silence
    EXPECT_EQ(ReadControlString(control, controlKeys::DatabasePath, "me", "pc"), "/old/plays/");

    // The folder has to exist before it is chosen, or it would be passed over like the one above.
    QDir().mkpath(home.file("new"));
    d.setFolderChooser([&](QWidget *, const QString &) { return home.file("new"); });
    child<QPushButton>(d, "databaseBrowse")->click();
    EXPECT_EQ(log.texts, QStringList{"Restart the program to make change effective"});
    // Stored as soon as it is chosen, without OK or Apply, and with a slash added at the end.
    EXPECT_EQ(ReadControlString(control, controlKeys::DatabasePath, "me", "pc"), home.file("new") + "/");
    EXPECT_EQ(ReadControlValue(control, controlKeys::DatabasePath, "me", "pc"), 0);
    EXPECT_EQ(child<QLineEdit>(d, "databasePath")->text(), home.file("new") + "/");
}

namespace {

// A play folder, a program folder with its own "logo.bmp", and pictures the
// coach might pick from elsewhere.
struct LogoFixture
{
    // Deletes the whole folder with its contents when the fixture goes, so files a test leaves
    // behind do not reach the next one.
    QTemporaryDir root;
    QString play, program, pictures;
    LogoFixture()
    {
        for (const char *sub : {"play", "program", "pictures"})
            QDir(root.path()).mkpath(QLatin1String(sub));
        play = root.filePath("play");
        program = root.filePath("program");
        pictures = root.filePath("pictures");
        picture(program + "/logo.bmp", Qt::green);
    }
    // Writes a picture in one colour and returns its path, so a call can stand where a path is
    // wanted. The file type follows from the ending of the name.
    static QString picture(const QString &path, QColor colour)
    {
        // 60 x 40 has the same 3 to 2 shape as the 270 x 180 logo and its 135 x 90 preview, so
        // scaling does not distort it.
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Sorted by name, so a test can compare the whole folder with a fixed list.
    QStringList playFiles() const { return QDir(play).entryList(QDir::Files, QDir::Name); }
};

// Reads the colour depth from the header of a BMP file. A file that cannot be opened or is shorter
// than 30 bytes gives -1.
int bitsPerPixel(const QString &bmp)
{
    QFile f(bmp);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(30);
    // The 14-byte file header is followed by the info header, whose depth field starts at its byte
    // 14, hence bytes 28 and 29 with the low byte first. The bytes 24 and 0 give 24. The casts to
    // quint8 keep a byte above 127 from turning negative.
    return head.size() < 30 ? -1 : quint8(head[28]) | quint8(head[29]) << 8;
}

} // namespace

TEST(LogoChoice, BrowsedCopiesLiveInThePlayFolderUntilStoredOrDropped)
{
    LogoFixture fx;
    const QString defaultLogo = fx.program + "/logo.bmp";
    // The logo in use comes first, then the default, then the folder for copies. The first two are
    // the same here, so the choice starts out unchanged.
    LogoChoice logo(defaultLogo, defaultLogo, fx.play);

    // A chosen picture becomes a 270 x 180 bitmap, lower-case name, with an 8-bit twin.
    ASSERT_TRUE(logo.browse(LogoFixture::picture(fx.pictures + "/Club Crest.PNG", Qt::red)).isOk());
    EXPECT_EQ(logo.proposed(), QDir(fx.play).filePath("club crest.bmp"));
    // The twin has the same name with 256 before the ending. Both files are there before anything
    // is committed.
    EXPECT_EQ(fx.playFiles(), (QStringList{"club crest.bmp", "club crest256.bmp"}));
    EXPECT_EQ(QImage(logo.proposed()).size(), QSize(270, 180));
    EXPECT_EQ(QImage(logo.proposed()).pixelColor(135, 90), QColor(Qt::red));
    EXPECT_EQ(bitsPerPixel(logo.proposed()), 24);
    // twinOf() derives the path of the twin from that of the copy, so the two must stay side by
    // side.
    EXPECT_EQ(bitsPerPixel(LogoChoice::twinOf(logo.proposed())), 8);
    EXPECT_EQ(QImage(LogoChoice::twinOf(logo.proposed())).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_TRUE(logo.changed());

    // A second choice replaces the first copy; a picture that cannot be read changes nothing.
    ASSERT_TRUE(logo.browse(LogoFixture::picture(fx.pictures + "/away.bmp", Qt::blue)).isOk());
    // The first copy was never committed, so it and its twin go when the second picture is taken.
    EXPECT_EQ(fx.playFiles(), (QStringList{"away.bmp", "away256.bmp"}));
    // The ending promises a picture but the content is none, so the failure arises from reading
    // the file and not from its name.
    QFile broken(fx.pictures + "/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(logo.browse(broken.fileName()).is(Status::Code::ReadFailed));
    EXPECT_EQ(logo.proposed(), QDir(fx.play).filePath("away.bmp"));

    // Stored: the copy is in use. Then the default is stored: our copy goes,
    // the program's logo stays.
    logo.commit();
    // commit() makes the proposed logo the one in use, so there is no longer a difference to
    // report.
    EXPECT_FALSE(logo.changed());
    // Choosing the default deletes nothing yet; the copy in use goes with the commit() that
    // follows.
    logo.chooseDefault();
    logo.commit();
    EXPECT_TRUE(fx.playFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(defaultLogo));

    // Dropped: a browsed copy goes, the logo in use stays.
    ASSERT_TRUE(logo.browse(fx.pictures + "/away.bmp").isOk());
    // Without a commit() the choice falls back to the logo in use, which is the default again
    // since the last commit.
    logo.discard();
    EXPECT_TRUE(fx.playFiles().isEmpty());
    EXPECT_EQ(logo.proposed(), defaultLogo);
}

TEST(LogoChoice, ALogoOutsideThePlayFolderIsNeverDeleted)
{
    LogoFixture fx;
    // This logo is used straight from the pictures folder and is not a copy made by browse().
    const QString own = LogoFixture::picture(fx.pictures + "/own.bmp", Qt::yellow);
    LogoChoice logo(own, fx.program + "/logo.bmp", fx.play);
    logo.chooseDefault();
    logo.commit();
    // The logo is replaced just as in the test above, but it lies outside the play folder, so it
    // is left alone.
    EXPECT_TRUE(QFileInfo::exists(own));
}

TEST(LogoChoice, PreviewAndCaption)
{
    LogoFixture fx;
    const QString path = LogoFixture::picture(fx.pictures + "/CLUB.bmp", Qt::red);
    const QImage preview = logoPreview(path);
    // Half of 270 x 180 in each direction.
    EXPECT_EQ(preview.size(), QSize(135, 90));
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::gray));   // the frame
    EXPECT_EQ(preview.pixelColor(60, 45), QColor(Qt::red));  // the picture, halved
    // The caption is the file name without its ending, with one capital in front and the rest in
    // lower case.
    EXPECT_EQ(logoCaption(path), QStringLiteral("Club"));

    const QImage none = logoPreview(fx.pictures + "/missing.bmp");
    // A picture that cannot be read still gives a preview of full size with its frame, so the
    // layout does not depend on the file.
    EXPECT_EQ(none.size(), QSize(135, 90));
    EXPECT_EQ(none.pixelColor(0, 0), QColor(Qt::gray));
    bool lettering = false; // "No logo" "selected" in gray
    // Where the strokes fall depends on the font, so the area is searched for any pixel that is
    // not white instead of testing a fixed one. Both loops end at the first one found.
    for (int y = 20; y < 60 && !lettering; ++y)
        for (int x = 38; x < 100 && !lettering; ++x)
            lettering = none.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(lettering);
    EXPECT_TRUE(logoCaption(fx.pictures + "/missing.bmp").isEmpty());
}

TEST(Preferences, LogoGroupBrowsesStoresAndCleansUp)
{
    LogoFixture fx;
    const QString chosen = LogoFixture::picture(fx.pictures + "/Crest.png", Qt::red);
    ParamDataSet params = defaultParams();
    MessageLog messages;
    {
        // Browsed, then the dialog closes with OK on another tab: nothing stored, no copy left.
        PreferencesDialog d(params, noControl, "me", "pc");
        // Gives the program folder with the default logo, then the play folder for the copies. It
        // has to come before browsing, which writes into the play folder.
        d.setLogoFolders(fx.program, fx.play, fx.root.path());
        d.setPictureChooser([&](QWidget *, const QString &) { return chosen; });
        // No logo is stored yet, so this is the caption of the default "logo.bmp".
        EXPECT_EQ(child<QLabel>(d, "logoName")->text(), QStringLiteral("Logo"));
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::ExportTab);
        child<QPushButton>(d, "browseLogo")->click();
        EXPECT_EQ(child<QLabel>(d, "logoName")->text(), QStringLiteral("Crest"));
        EXPECT_TRUE(button(d, QDialogButtonBox::Apply)->isEnabled());
        // The folder of the picked picture is stored while browsing, before OK or Apply, so it is
        // kept even if the logo itself is not.
        EXPECT_EQ(ReadParam(params, keys::Openlogo), (ParamValue{fx.pictures, true, 0}));
        // Moves the logo's tab out of front, so OK does not store the path and the copy has to be
        // cleared away.
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::MiscTab);
        button(d, QDialogButtonBox::Ok)->click();
    }
    EXPECT_TRUE(fx.playFiles().isEmpty());
    EXPECT_TRUE(ReadParam(params, keys::Logopath).text.isEmpty());
    {
        PreferencesDialog d(params, noControl, "me", "pc");
        d.setLogoFolders(fx.program, fx.play, fx.root.path());
        d.setPictureChooser([&](QWidget *, const QString &) { return chosen; });
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::ExportTab);
        child<QPushButton>(d, "browseLogo")->click();
        button(d, QDialogButtonBox::Ok)->click();
    }
    const QString copy = QDir(fx.play).filePath("crest.bmp");
    // The setting names the bitmap in the play folder and not the picture that was picked, so the
    // original may go later.
    EXPECT_EQ(ReadParam(params, keys::Logopath), (ParamValue{copy, true, 0}));
    EXPECT_EQ(fx.playFiles(), (QStringList{"crest.bmp", "crest256.bmp"}));
    {
        // "Default" stored: the copy and its twin go.
        PreferencesDialog d(params, noControl, "me", "pc");
        d.setLogoFolders(fx.program, fx.play, fx.root.path());
        // The caption now comes from the stored "crest.bmp", so the capital is put back by the
        // caption and not taken from the file.
        EXPECT_EQ(child<QLabel>(d, "logoName")->text(), QStringLiteral("Crest"));
        child<QTabWidget>(d, "tabs")->setCurrentIndex(PreferencesDialog::ExportTab);
        child<QPushButton>(d, "defaultLogo")->click();
        EXPECT_TRUE(button(d, QDialogButtonBox::Apply)->isEnabled());
        button(d, QDialogButtonBox::Apply)->click();
        // Apply has already stored the default and removed the copy; rejecting must leave both as
        // they are.
        d.reject();
    }
    // The default is stored as a full path and not by clearing the setting.
    EXPECT_EQ(ReadParam(params, keys::Logopath).text, fx.program + "/logo.bmp");
    EXPECT_TRUE(fx.playFiles().isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
}
