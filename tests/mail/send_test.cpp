/*
 * Sends real messages to a local SMTP server and examines what arrived. MailPlay stores a small
 * play on disk, prepareMail turns it into content in one of four formats inside a work folder, and
 * sendMail delivers it. describeMessage and leafParts then turn the received message into JSON
 * objects that the checks read. The play folder and the work folder are kept until the sending is
 * over. Further cases cover encryption and login, refused recipients, line breaks in header texts
 * and cancelling.
 */
#include "mail/mailcontent.h"
#include "mail/smtpsend.h"

#include "common/smtptestserver.h"
#include "common/testsupport.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// A play of two published sequences with texts and one animation-only one.
struct MailPlay
{
    // The folder is deleted together with this object, while source holds just its path. A
    // MailPlay must therefore outlive the calls that export from it.
    QTemporaryDir folder;
    ExportSource source;
    MailPlay()
    {
        Tables t;
        PlayDatabase db(t, folder.path());
        ClearPlayTables(t);
        // Each sequence points to its own drawing with one player, placed at x 140, 180 and 220,
        // so the player moves from one drawing to the next. The third is for the animation alone:
        // it must appear neither among the still pictures nor in the text.
        for (int n = 1; n <= 3; ++n) {
            SequenceRow row;
            row.Sequence = n;
            row.Drawingnr = n;
            row.Animationonly = n == 3;
            row.Text = QStringLiteral("Step %1: pass & move").arg(n);
            t.SequenceDataSet.insert(row);
            PartRow player;
            player.Drawingnr = n;
            player.Partnr = 1;
            player.Type = QStringLiteral("Circle");
            player.x1 = 100 + 40 * n;
            player.y1 = 200;
            t.PartsDataSet.insert(player);
        }
        // Type, category and name must agree with the source fields set below, since they are what
        // leads the export to this play.
        EXPECT_TRUE(db.DBUpdate({"Drill", "Passing", "Give & Go (Basic)"}).isOk());
        source.folder = folder.path();
        source.type = "Drill";
        source.category = "Passing";
        source.plays = {"Give & Go (Basic)"};
    }
};

SmtpSettings localServer(const SmtpTestServer &server)
{
    SmtpSettings s;
    s.enabled = true;
    s.host = "127.0.0.1";
    s.port = server.port();
    s.senderMailbox = "coach";
    s.senderDomain = "club.org";
    s.senderName = "Coach Öberg";
    return s;
}

OutgoingMail mailOf(const MailContent &content)
{
    // Two To addresses and one Cc address make three recipients for the server.
    return {{"ann@club.org", "bob@club.org"}, {"carl@team.net"}, "Passing, Give & Go (Basic)", content};
}

// Returns the first part with that file name, or an empty object, which callers recognise with
// isEmpty.
QJsonObject partNamed(const QList<QJsonObject> &parts, const QString &filename)
{
    for (const QJsonObject &p : parts)
        if (p.value("filename").toString() == filename)
            return p;
    return {};
}

// This is a macro because a failing ASSERT_GT returns from the function it stands in. Inside a
// helper function it would leave the helper and the test would run on without a server.
#define REQUIRE_SERVER(server) \
    ASSERT_GT((server).port(), 0) << "no SMTP server (python3-aiosmtpd): " << (server).error().toStdString()

} // namespace

// Letters become lower case, blanks become underscores and the special characters are dropped. In
// "Give & Go" the ampersand goes but the blanks on both sides stay, hence the double underscore in
// "give__go_basic".
TEST(MailContent, AttachmentNameDropsWhatAFileNameShouldNotHold)
{
    EXPECT_EQ(attachmentName("Give & Go (Basic)"), QStringLiteral("give__go_basic"));
    EXPECT_EQ(attachmentName("A/B: 100% *Win*, #1 @home^"), QStringLiteral("ab_100_win_1_home"));
}

// One server receives all four formats in turn, so the number of messages grows with each round of
// the loop.
TEST(MailSend, EachFormatArrivesWithItsParts)
{
    MailPlay play;
    SmtpTestServer server;
    REQUIRE_SERVER(server);
    struct Case
    {
        MailFormat format;
        const char *root;
        // A flat list read in steps of three; its length must stay a multiple of three.
        QStringList files; // name, type, disposition
    };
    // The kvt file keeps the play's name as it is, while the other formats use the cleaned name.
    // Html lists two pictures for three sequences because the third is animation-only;
    // HtmlAnimation puts a single GIF in their place.
    const Case cases[] = {
        {MailFormat::Kvt, "multipart/mixed", {"Give & Go (Basic).kvt", "application/kvt", "attachment"}},
        {MailFormat::Pdf, "multipart/mixed", {"give__go_basic.pdf", "application/pdf", "attachment"}},
        {MailFormat::Html,
         "multipart/related",
         {"give__go_basic.html", "text/html", "inline", "give__go_basic1.png", "image/png", "inline",
          "give__go_basic2.png", "image/png", "inline"}},
        {MailFormat::HtmlAnimation,
         "multipart/related",
         {"give__go_basic.html", "text/html", "inline", "give__go_basic.gif", "image/gif", "inline"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root + std::to_string(int(c.format)));
        QTemporaryDir work;
        ExportOptions options;
        const Result<MailContent> content =
            prepareMail(play.source, options, c.format, "Hello team,\nsee below.", work.path());
        ASSERT_TRUE(content) << content.status().fullText().toStdString();
        const Status sent = sendMail(localServer(server), mailOf(*content), QString());
        ASSERT_TRUE(sent) << sent.fullText().toStdString();
        ++n;
        ASSERT_EQ(server.messages().size(), n);
        // Sessions are counted from 1 but the list of messages from 0, so round n reads session n
        // and message n - 1.
        const QJsonObject session = server.session(n);
        EXPECT_EQ(session.value("from").toString(), QStringLiteral("coach@club.org"));
        // The envelope names the Cc recipient too, although the message headers list To and Cc
        // separately.
        EXPECT_EQ(session.value("to").toArray().size(), 3);

        const QJsonObject message = describeMessage(server.messages().at(n - 1));
        EXPECT_EQ(message.value("subject").toString(), QStringLiteral("Passing, Give & Go (Basic)"));
        EXPECT_EQ(message.value("from").toString(), QStringLiteral("Coach Öberg <coach@club.org>"));
        EXPECT_EQ(message.value("to").toString(), QStringLiteral("ann@club.org, bob@club.org"));
        EXPECT_EQ(message.value("cc").toString(), QStringLiteral("carl@team.net"));
        EXPECT_EQ(message.value("parts").toArray().first().toObject().value("type").toString(),
                  QLatin1String(c.root));
        const QList<QJsonObject> parts = leafParts(message);
        ASSERT_FALSE(parts.isEmpty());
        // The text part comes first: the message, and with HTML the plain version after an empty line.
        EXPECT_EQ(parts.first().value("type").toString(), QStringLiteral("text/plain"));
        const QString text = parts.first().value("text").toString();
        EXPECT_TRUE(text.startsWith("Hello team,\nsee below.")) << text.toStdString();
        const bool html = c.format == MailFormat::Html || c.format == MailFormat::HtmlAnimation;
        if (html) {
            EXPECT_TRUE(text.contains("\n\nPassing\nPlayname : Give & Go (Basic)\n\nSequence: 1\nStep 1: pass & move\n"))
                << text.toStdString();
            // The plain version marks where a sketch belongs by its file name. An animation has no
            // picture for a single sequence, so the marker must be absent there.
            EXPECT_EQ(text.contains("[sketch=\"give__go_basic2.png\"]"), c.format == MailFormat::Html);
            EXPECT_FALSE(text.contains("Sequence: 3"));
            ASSERT_GE(parts.size(), 2);
            EXPECT_EQ(parts.at(1).value("type").toString(), QStringLiteral("text/html"));
            // The page shown as the message body has no file name. That tells it apart from the
            // copy of the page that is sent as a named part and listed in files.
            EXPECT_TRUE(parts.at(1).value("filename").isNull());
            const QString page = parts.at(1).value("text").toString();
            EXPECT_TRUE(page.contains("<title>Soccer : Passing - Give &amp; Go (Basic)</title>"));
            EXPECT_TRUE(page.contains("<!-- Page made with Soccer Pitchlorefrom quorvane 2007 -->"));
            EXPECT_TRUE(page.contains("Hello team,<br>"));
            if (c.format == MailFormat::Html) {
                EXPECT_TRUE(page.contains(
                    "<img src=\"cid:give__go_basic2.png\" width=332 height=418 border=0 alt=\"sketch\">"));
                EXPECT_FALSE(page.contains("give__go_basic3"));
            } else {
                EXPECT_TRUE(page.contains("src=\"cid:give__go_basic.gif\""));
            }
        }
        const qsizetype fileCount = c.files.size() / 3;
        // Besides the listed files there is the text part, and with HTML the page as well. Kvt
        // gives 1 + 1 = 2 parts, Html 2 + 3 = 5 and HtmlAnimation 2 + 2 = 4.
        EXPECT_EQ(parts.size(), (html ? 2 : 1) + fileCount);
        for (qsizetype i = 0; i < c.files.size(); i += 3) {
            const QJsonObject part = partNamed(parts, c.files.at(i));
            ASSERT_FALSE(part.isEmpty()) << c.files.at(i).toStdString();
            EXPECT_EQ(part.value("type").toString(), c.files.at(i + 1));
            EXPECT_EQ(part.value("disposition").toString(), c.files.at(i + 2));
            EXPECT_GT(part.value("size").toInt(), 0);
            // Inline pictures are found by the page through their Content-ID.
            if (c.files.at(i + 1).startsWith("image/"))
                EXPECT_EQ(part.value("cid").toString(), "<" + c.files.at(i) + ">");
        }
    }
}

TEST(MailSend, PicturesOfTheHtmlMailDecodeAndTheHeaderIsInline)
{
    MailPlay play;
    SmtpTestServer server;
    REQUIRE_SERVER(server);
    QTemporaryDir work, saved;
    ExportOptions options;
    options.header = true;
    options.pngPictures = false;
    const Result<MailContent> content = prepareMail(play.source, options, MailFormat::Html, "Hi", work.path());
    ASSERT_TRUE(content) << content.status().fullText().toStdString();
    ASSERT_TRUE(sendMail(localServer(server), mailOf(*content), QString()));
    ASSERT_EQ(server.messages().size(), 1);
    // With a folder as second argument the parts are also written there as files, so that the
    // picture can be loaded and the page read below.
    const QList<QJsonObject> parts = leafParts(describeMessage(server.messages().first(), saved.path()));
    EXPECT_EQ(partNamed(parts, "black.jpg").value("cid").toString(), QStringLiteral("<black.jpg>"));
    EXPECT_EQ(partNamed(parts, "give__go_basic1.jpg").value("type").toString(), QStringLiteral("image/jpg"));
    const QImage sketch(saved.filePath("give__go_basic1.jpg"));
    // A picture that cannot be decoded gives an image of width 0, so this proves that the JPEG
    // survived the transfer as well as its size.
    EXPECT_EQ(sketch.width(), 332);
    const QString page = QString::fromUtf8(readAll(saved.filePath("message.html")));
    EXPECT_TRUE(page.contains("src=\"black.jpg\""));
}

// The same content is sent under changing settings, first to a server with a certificate and then
// to one without.
TEST(MailSend, LoginGoesOnlyOverTlsUnlessAllowed)
{
    MailPlay play;
    QTemporaryDir certs, work;
    TestCertificate certificate;
    ASSERT_TRUE(certificate.make(certs.path()));
    ExportOptions options;
    const Result<MailContent> content = prepareMail(play.source, options, MailFormat::Kvt, "Hi", work.path());
    ASSERT_TRUE(content);

    // A server that offers STARTTLS: the login goes over the encrypted connection.
    {
        // The braces hold certificate, key, the accepted login as user and password, and the
        // recipients to refuse.
        SmtpTestServer server({certificate.cert, certificate.key, "coach:s3cret", {}});
        REQUIRE_SERVER(server);
        SmtpSettings s = localServer(server);
        s.host = "localhost";
        s.login = true;
        s.user = "coach";
        // The test certificate is made on the spot, so the client can accept it only when it is
        // named here as an authority. Clearing the field below makes the same send fail.
        s.caFile = certificate.cert;
        const Status sent = sendMail(s, mailOf(*content), "s3cret");
        ASSERT_TRUE(sent) << sent.fullText().toStdString();
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_TRUE(server.session(1).value("tls").toBool());
        EXPECT_EQ(server.session(1).value("login").toString(), QStringLiteral("coach"));
        // Without a login the mail is still encrypted when the server offers it.
        s.login = false;
        ASSERT_TRUE(sendMail(s, mailOf(*content), QString()));
        ASSERT_EQ(server.messages().size(), 2);
        EXPECT_TRUE(server.session(2).value("tls").toBool());
        // A certificate nobody vouches for is not trusted.
        s.caFile.clear();
        EXPECT_FALSE(sendMail(s, mailOf(*content), QString()));
        // The count stays at 2: after the failed certificate check the mail must not go out
        // unencrypted instead.
        EXPECT_EQ(server.messages().size(), 2);
    }
    // A server without TLS: the password is not sent unless the user allowed it.
    {
        SmtpTestServer server({{}, {}, "coach:s3cret", {}});
        REQUIRE_SERVER(server);
        SmtpSettings s = localServer(server);
        s.login = true;
        s.user = "coach";
        const Status refused = sendMail(s, mailOf(*content), "s3cret");
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.message(), SendFailedText);
        // The send has to stop altogether; delivering the mail without logging in would not do
        // either.
        EXPECT_TRUE(server.messages().isEmpty());
        s.allowPlainLogin = true;
        ASSERT_TRUE(sendMail(s, mailOf(*content), "s3cret"));
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_FALSE(server.session(1).value("tls").toBool());
        EXPECT_EQ(server.session(1).value("login").toString(), QStringLiteral("coach"));
    }
}

// Each refusal must leave the server without a message, and the last send shows that the same
// setup works once the cause is removed.
TEST(MailSend, RefusedRecipientsAndHeaderTextsFail)
{
    MailPlay play;
    SmtpTestServer server({{}, {}, {}, {"bob@club.org"}});
    REQUIRE_SERVER(server);
    QTemporaryDir work;
    ExportOptions options;
    const Result<MailContent> content = prepareMail(play.source, options, MailFormat::Kvt, "Hi", work.path());
    ASSERT_TRUE(content);
    // The server refuses just Bob, yet the whole mail counts as failed and Ann and Carl get
    // nothing.
    const Status rejected = sendMail(localServer(server), mailOf(*content), QString());
    EXPECT_FALSE(rejected);
    EXPECT_EQ(rejected.message(), SendFailedText);
    EXPECT_TRUE(server.messages().isEmpty());

    // Nothing with a line break in a header reaches the server.
    OutgoingMail injected = mailOf(*content);
    // Bob and the Cc address are taken out first. Otherwise the server's refusal could hide
    // whether the line break was what stopped the mail.
    injected.to = {"ann@club.org"};
    injected.cc.clear();
    injected.subject = "Hi\r\nBcc: victim@example.org";
    EXPECT_FALSE(sendMail(localServer(server), injected, QString()));
    SmtpSettings badName = localServer(server);
    badName.senderName = "Coach\nBcc: victim@example.org";
    // The subject is made harmless again before the next attempt, so that each one has a single
    // cause to fail: subject, sender name, then recipient.
    injected.subject = "Hi";
    EXPECT_FALSE(sendMail(badName, injected, QString()));
    injected.to = {"ann@club.org>\r\nRCPT TO:<victim@example.org"};
    EXPECT_FALSE(sendMail(localServer(server), injected, QString()));
    EXPECT_TRUE(server.messages().isEmpty());
    // The same mail to an accepted recipient goes.
    injected.to = {"ann@club.org"};
    EXPECT_TRUE(sendMail(localServer(server), injected, QString()));
    EXPECT_EQ(server.messages().size(), 1);
}

TEST(MailSend, NoServerIsAFailedSendAndCancelStops)
{
    MailPlay play;
    QTemporaryDir work;
    ExportOptions options;
    const Result<MailContent> content = prepareMail(play.source, options, MailFormat::Kvt, "Hi", work.path());
    ASSERT_TRUE(content);
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = 1; // nothing listens there
    s.senderMailbox = "coach";
    s.senderDomain = "club.org";
    // An unreachable server gives the same general message as a refused login or recipient.
    EXPECT_EQ(sendMail(s, mailOf(*content), QString()).message(), SendFailedText);
    // A cancelled preparation says so and leaves the caller's folder to remove.
    const Result<MailContent> cancelled = prepareMail(play.source, options, MailFormat::Html, "Hi", work.path(),
                                                      [](const QString &, int, int) { return false; });
    // The progress callback returns false, which stops the preparation. The result must be
    // Cancelled and not an ordinary failure, so that a caller can tell the two apart.
    EXPECT_TRUE(cancelled.status().is(Status::Code::Cancelled));
}

TEST(MailSend, HeaderTextsBeyondAsciiAreEncoded)
{
    EXPECT_EQ(encodedHeaderText("Plain"), QByteArray("Plain"));
    // Text beyond ASCII becomes a Base64 encoded word. "Öl" is the bytes C3 96 6C in UTF-8, which
    // gives "=?UTF-8?B?w5Zs?=".
    EXPECT_EQ(encodedHeaderText("Öl"), QByteArray("=?UTF-8?B?") + QString("Öl").toUtf8().toBase64() + "?=");
    QString secret = "hunter2";
    wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
}
