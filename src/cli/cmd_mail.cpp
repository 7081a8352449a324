// pitchlore-cli mail FOLDER TYPE CATEGORY NAME --to ADDRS ...: sends one play
// through an SMTP server as an exchange file, a PDF or an HTML mail.
#include "cli/command.h"
#include "cli/storedappearance.h"

#include "mail/addressbook.h"
#include "mail/mailcontent.h"
#include "mail/recipients.h"
#include "mail/smtpsend.h"
#include "store/browse.h"
#include "store/playdatabase.h"
#include "store/startup.h"

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <termios.h>
#include <unistd.h>
#include <iostream>
#include <optional>
#include <string>

namespace pitchlore::cli {
namespace {

// Sends one stored play by mail, from command line to SMTP server. parse fills a Parsed without
// judging the values; runMail then lays them over the stored SMTP settings, finds the play in the
// folder's catalogue, checks the recipients, has the content prepared in a temporary folder and
// sends it. The password is asked for last, so a mistake found earlier never leads to a prompt.
// Errors in the arguments end as usage errors, later ones as failures with a message.
struct Parsed
{
    QStringList positional;
    RecipientFields fields;
    QString as;
    QString text;
    QString smtp;
    QString user;
    // Set by the presence of --user, even with an empty value; runMail turns it into the decision
    // to log in.
    bool userGiven = false;
    bool allowPlain = false;
    QString caFile;
    QString from;
    QString name;
    // Tells an empty --name, which clears the stored sender name, from no --name, which keeps it.
    bool nameGiven = false;
};

// Returns the text of the problem, or nothing when all arguments were consumed. A repeated option
// keeps its last value.
std::optional<QString> parse(const QStringList &args, Parsed &p)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        // Moves the loop's own index past the value, so the value is not read again as an
        // argument. Call it only after hasValue has been checked.
        const auto take = [&](QString &target) {
            target = args.at(++i);
        };
        if (a == u"--to" && hasValue)
            take(p.fields.to);
        else if (a == u"--cc" && hasValue)
            take(p.fields.cc);
        else if (a == u"--as" && hasValue)
            take(p.as);
        else if (a == u"--subject" && hasValue)
            take(p.fields.subject);
        else if (a == u"--text" && hasValue)
            take(p.text);
        else if (a == u"--smtp" && hasValue)
            take(p.smtp);
        else if (a == u"--user" && hasValue) {
            take(p.user);
            p.userGiven = true;
        } else if (a == u"--allow-plain-login")
            p.allowPlain = true;
        else if (a == u"--cacert" && hasValue)
            take(p.caFile);
        else if (a == u"--from" && hasValue)
            take(p.from);
        else if (a == u"--name" && hasValue) {
            take(p.name);
            p.nameGiven = true;
        } else if (a.startsWith(u'-') && a.size() > 1)
            return QStringLiteral("unexpected argument '%1'").arg(a);
        else
            p.positional.append(a);
    }
    return std::nullopt;
}

// Matches lower case only; runMail lowers the text before calling.
std::optional<MailFormat> formatNamed(const QString &name)
{
    if (name == u"kvt")
        return MailFormat::Kvt;
    if (name == u"pdf")
        return MailFormat::Pdf;
    if (name == u"html")
        return MailFormat::Html;
    if (name == u"html+gif")
        return MailFormat::HtmlAnimation;
    return std::nullopt;
}

// The password from the environment, else one line of standard input.
QString password()
{
    QByteArray fromEnv = qgetenv("PITCHLORE_SMTP_PASSWORD");
    // A variable that is set but empty counts as not given, and the password is then read from
    // standard input.
    if (!fromEnv.isEmpty()) {
        QString secret = QString::fromUtf8(fromEnv);
        wipe(fromEnv);
        // Not passed on to anything this process starts.
        qunsetenv("PITCHLORE_SMTP_PASSWORD");
        return secret;
    }
    // Typed at a terminal: asked for, and not shown.
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        // Only echo is switched off. Line editing stays as it was, and TCSAFLUSH drops anything
        // typed before the prompt.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        // The prompt goes to stderr, which keeps standard output free of it.
        std::fputs("Password: ", stderr);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    QString secret = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    // getline removes the newline but not a carriage return before it, so input with CRLF line
    // ends would otherwise add a character to the password.
    if (secret.endsWith(u'\r'))
        secret.chop(1);
    return secret;
}

// The failure on one line: the message's lines joined, the reason after it.
QString oneLine(const Status &status)
{
    // Empty parts are skipped, so "A\n\nB" becomes "A B" with a single space.
    QString text = status.message().split(u'\n', Qt::SkipEmptyParts).join(u' ');
    if (!status.detail().isEmpty())
        text += QStringLiteral(" (") + status.detail() + u')';
    return text;
}

int runMail(const QStringList &args)
{
    Parsed p;
    if (const auto problem = parse(args, p))
        return usageError(QStringLiteral("mail: ") + *problem);
    if (p.positional.size() != 4 || p.fields.to.isEmpty() || p.as.isEmpty() || p.smtp.isEmpty())
        return usageError(QStringLiteral("mail takes FOLDER TYPE CATEGORY NAME --to ADDRS --as kvt|pdf|html|html+gif "
                                         "--smtp HOST[:PORT]"));
    const std::optional<MailFormat> format = formatNamed(p.as.toLower());
    if (!format)
        return usageError(QStringLiteral("mail: --as takes kvt, pdf, html or html+gif, not '%1'").arg(p.as));

    const StoredParams stored = readStoredParams();
    // The stored settings are the base. Server, port, login and CA file are replaced below in any
    // case; the sender fields change only when --from or --name is given.
    SmtpSettings smtp = readSmtpSettings(stored.params);
    smtp.enabled = true;
    const qsizetype colon = p.smtp.lastIndexOf(u':');
    smtp.host = p.smtp;
    smtp.port = 25;
    // "relay:587" has its last colon at 5, giving host "relay" and port 587, while "relay" alone
    // keeps port 25. Text ending in "]" is a bracketed host without a port, whose inner colons
    // must not be taken as the separator.
    if (colon > 0 && !p.smtp.endsWith(u']')) {
        bool ok = false;
        smtp.port = QLocale::c().toInt(p.smtp.mid(colon + 1), &ok);
        if (!ok || smtp.port < 1 || smtp.port > 65535)
            return usageError(QStringLiteral("mail: --smtp takes HOST[:PORT], not '%1'").arg(p.smtp));
        smtp.host = p.smtp.left(colon);
    }
    smtp.login = p.userGiven;
    smtp.user = p.user;
    smtp.allowPlainLogin = p.allowPlain;
    smtp.caFile = p.caFile;
    if (!p.from.isEmpty()) {
        // Split at the first @. Without one, left(-1) yields the whole text and the domain stays
        // empty, so the check below refuses it.
        const qsizetype at = p.from.indexOf(u'@');
        smtp.senderMailbox = p.from.left(at);
        smtp.senderDomain = at < 0 ? QString() : p.from.mid(at + 1);
    }
    if (p.nameGiven)
        smtp.senderName = p.name;
    if (smtp.senderMailbox.isEmpty() || smtp.senderDomain.isEmpty())
        return usageError(QStringLiteral("mail: no sender address; set it in the preferences or give --from"));

    const QString folder = p.positional.at(0);
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    Tables tables;
    PlayDatabase db(tables, folder);
    db.FillPlayDataset();
    ExportSource source;
    source.folder = folder;
    // The catalogue matches keys without regard to case; the mail shows them as stored.
    const PlayKey wanted{p.positional.at(1), p.positional.at(2), p.positional.at(3)};
    const qsizetype found = tables.PlayDataSet.find(wanted);
    if (found < 0)
        return fail(QStringLiteral("no play %1 / %2 / %3 in %4")
                        .arg(wanted.Playtype, wanted.Category, wanted.Drillname, folder));
    const PlayRow &row = tables.PlayDataSet.at(found);
    source.type = row.Playtype;
    source.category = row.Category;
    source.plays = {row.Drillname};

    // Has to come before AllOk, which is given these fields to check.
    if (p.fields.subject.isEmpty())
        p.fields.subject = source.category + QStringLiteral(", ") + source.plays.first();
    ParamDataSet params = stored.params;
    const AddressBook book(params);
    const RecipientCheck check = AllOk(p.fields, book);
    if (!check.ok())
        return fail(check.message);

    source.appearance = storedAppearance();
    ExportOptions options = mailExportOptions(stored.params, *format);
    // The folder is removed when this object is destroyed, so it must stay in scope until sendMail
    // has returned.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("Cannot make a temporary folder: ") + work.errorString());
    const Result<MailContent> content = prepareMail(source, options, *format, p.text, work.path());
    // Warnings are printed before the result is tested, so they appear even when preparing the
    // mail fails.
    for (const QString &warning : std::as_const(options.warnings))
        std::fprintf(stderr, "pitchlore-cli: %s\n", warning.toUtf8().constData());
    if (!content)
        return fail(content.status().fullText());

    // Recipients and subject come from the checked fields, not from the raw arguments in p.
    OutgoingMail mail{addressesOf(check.fields.to), addressesOf(check.fields.cc), check.fields.subject, *content};
    // password() runs only with --user, so a mail without login neither reads standard input nor
    // prompts.
    const Status sent = sendMail(smtp, mail, smtp.login ? password() : QString());
    return sent ? Ok : fail(oneLine(sent));
}

const bool registered = registerCommand({
    QStringLiteral("mail"),
    QStringLiteral("mail FOLDER TYPE CATEGORY NAME --to ADDRS [--cc ADDRS] --as kvt|pdf|html|html+gif [--subject S] "
                   "[--text T] --smtp HOST[:PORT] [--user U] [--allow-plain-login] [--cacert FILE] [--from ADDRESS] "
                   "[--name NAME]"),
    QStringLiteral("Send one play by e-mail through an SMTP server: as an exchange file, a PDF, or an HTML mail with "
                   "its pictures (html+gif: with the animation); ADDRS are addresses or address book groups separated "
                   "by ';'. With --user the password comes from PITCHLORE_SMTP_PASSWORD or standard input; it is "
                   "sent only over an encrypted connection unless --allow-plain-login"),
    runMail,
});

} // namespace
} // namespace pitchlore::cli
