/*
 * Sends a stored play with the mail command to an SMTP server run by the test, then looks at the
 * exit code, the error text and the messages that arrived. mailArgs builds one valid command line,
 * and the tests change or extend it so that a failure can be traced to a single difference. The
 * server has to be listening before mailArgs is called, because its address becomes part of the
 * arguments.
 */
#include "clirunner.h"

#include "common/smtptestserver.h"
#include "common/testsupport.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// Stores a play with details that are easy to recognise after a round trip: sequence 2 is for
// animation only, and one part has x1 set to 120. The first test looks for exactly these in the
// imported copy.
void storePlay(const QString &folder)
{
    Tables t;
    PlayDatabase db(t, folder);
    ClearPlayTables(t);
    AddSequence(t.SequenceDataSet, 1, 1, false);
    AddSequence(t.SequenceDataSet, 2, 2, true);
    PartRow player;
    player.Drawingnr = 2;
    player.Partnr = 1;
    player.Type = QStringLiteral("Circle");
    player.x1 = 120;
    t.PartsDataSet.insert(player);
    ASSERT_TRUE(db.DBUpdate({"Drill", "Passing", "Give and go"}).isOk());
}

// The key is written in another case than the stored one, and the recipient appears twice in
// different case, so each use also covers matching without regard to case. Positions matter: a
// test overwrites index 6, the value of --to.
QStringList mailArgs(const QString &folder, const SmtpTestServer &server, const QString &as)
{
    return {"mail", folder, "Drill", "passing", "give AND go", "--to", "ann@club.org; ANN@club.org", "--as", as,
            "--smtp", server.address(), "--from", "coach@club.org", "--text", "See the play."};
}

} // namespace

TEST(CliMail, SendsTheExchangeFileThatImportsBackAsTheSamePlay)
{
    CliHome home;
    QTemporaryDir plays, other, saved;
    storePlay(plays.path());
    SmtpTestServer server;
    ASSERT_GT(server.port(), 0) << server.error().toStdString();

    const CliResult r = runCli(mailArgs(plays.path(), server, "kvt"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    // Duplicates are dropped ignoring case: one recipient.
    EXPECT_EQ(server.session(1).value("to").toArray().size(), 1);
    // Saves the attachment into the given folder as well, which is where the exchange file below
    // comes from.
    const QJsonObject message = describeMessage(server.messages().first(), saved.path());
    EXPECT_EQ(message.value("subject").toString(), QStringLiteral("Passing, Give and go"));
    const QString kvt = saved.filePath("Give and go.kvt");
    ASSERT_TRUE(QFile::exists(kvt));

    const CliResult back = runCli({"import", kvt, "--into", other.path()});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    Tables u;
    PlayDatabase copy(u, other.path());
    // Loads the play into u, the tables that copy was constructed with, so the checks below read
    // u.
    ASSERT_TRUE(copy.FillSequenceDataset({"Drill", "Passing", "Give and go"}).isOk());
    EXPECT_EQ(u.SequenceDataSet.size(), 2);
    EXPECT_TRUE(IsAnimationOnly(u.SequenceDataSet, 2));
    ASSERT_EQ(u.PartsDataSet.size(), 1);
    EXPECT_EQ(u.PartsDataSet.at(0).x1, 120);
}

TEST(CliMail, RefusedRecipientsAndFailedSendsExitOne)
{
    CliHome home;
    QTemporaryDir plays;
    storePlay(plays.path());
    // The fourth setting lists addresses the server refuses. It holds the sole recipient of
    // mailArgs, so nobody is left to deliver to.
    SmtpTestServer server({{}, {}, {}, {"ann@club.org"}});
    ASSERT_GT(server.port(), 0) << server.error().toStdString();

    // Refused by the server.
    const CliResult rejected = runCli(mailArgs(plays.path(), server, "html"));
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_TRUE(rejected.err.contains("The program is unable to send this e-mail.")) << rejected.err.toStdString();
    // Refused before sending, with the wizard's message.
    QStringList bad = mailArgs(plays.path(), server, "pdf");
    bad[6] = "ann@localhost";
    const CliResult invalid = runCli(bad);
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_TRUE(invalid.err.contains("E-mail address after a @ is not correct: No . found")) << invalid.err.toStdString();
    QStringList subject = mailArgs(plays.path(), server, "pdf");
    // In a mail message a line break ends a header field, so the rest of this subject would become
    // a Bcc field. The command must fail instead of sending it.
    subject << "--subject" << "Hi\nBcc: victim@example.org";
    EXPECT_EQ(runCli(subject).exitCode, 1);
    // Covers the three attempts above together: neither the server's refusal nor the two local
    // ones left a message.
    EXPECT_TRUE(server.messages().isEmpty());
    // Bad usage.
    QStringList format = mailArgs(plays.path(), server, "doc");
    EXPECT_EQ(runCli(format).exitCode, 2);
    EXPECT_EQ(runCli({"mail", plays.path(), "Drill", "Passing", "Give and go", "--as", "kvt"}).exitCode, 2);
}

TEST(CliMail, LoginTakesThePasswordFromTheEnvironmentAndNeedsTlsUnlessAllowed)
{
    CliHome home;
    QTemporaryDir plays;
    storePlay(plays.path());
    SmtpTestServer server({{}, {}, "coach:s3cret", {}});
    ASSERT_GT(server.port(), 0) << server.error().toStdString();
    home.setEnv("PITCHLORE_SMTP_PASSWORD", "s3cret");
    QStringList args = mailArgs(plays.path(), server, "kvt");
    args << "--user" << "coach";
    // The account is right, but the connection is not encrypted, so the command must stop before
    // sending. Its error text must not repeat the password.
    const CliResult plain = runCli(args);
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_FALSE(plain.err.contains("s3cret"));
    EXPECT_TRUE(server.messages().isEmpty());
    // Added to the same arguments, so this option alone makes the difference between failure and
    // success.
    args << "--allow-plain-login";
    const CliResult allowed = runCli(args);
    ASSERT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.session(1).value("login").toString(), QStringLiteral("coach"));
}
