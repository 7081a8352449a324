/*
 * Sends a prepared mail over SMTP with libcurl and reads the settings for it. sendMail checks
 * server, port, sender, recipients and header texts before it creates a handle, then sets the
 * options, headers and MIME parts and blocks until the transfer ends. CurlEasy owns the libcurl
 * objects and frees them on every return, while small guard objects wipe the password and its byte
 * copies. The recipient and header lists, the error buffer and the progress pointer are not copied
 * by libcurl, so they must outlive the transfer.
 */
#include "mail/smtpsend.h"

#include "mail/addresscheck.h"
#include "store/settings.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace pitchlore {
namespace {

// For input turned down before the server is contacted: the user sees the general text, and detail
// tells the cause.
Status refused(const QString &detail)
{
    return Status::error(Status::Code::Invalid, SendFailedText, detail);
}

bool isAscii(const QByteArray &bytes)
{
    // The cast matters where char is signed: byte 0xE9 would be negative there and never exceed
    // 127.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 127)
            return false;
    return true;
}

// 7bit only for ASCII with lines a server takes; everything else quoted-printable.
const char *textEncoder(const QByteArray &bytes)
{
    if (!isAscii(bytes))
        return "quoted-printable";
    // Split at the line feed, so a carriage return counts towards the 990. One longer line, such
    // as a long paragraph of HTML, switches the whole part.
    for (const QByteArray &line : bytes.split('\n'))
        if (line.size() > 990)
            return "quoted-printable";
    return "7bit";
}

// The host is pasted into the smtp URL, where "/", "@" or a space would change how the URL is
// divided. Colon and brackets let an IPv6 address through. The bound of 128 is needed because
// isLetterOrNumber accepts letters of every script.
bool validHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u':' && c != u'['
            && c != u']')
            return false;
    return true;
}

// A display name as a header phrase: quoted when it holds specials, encoded beyond ASCII.
QByteArray phrase(const QString &name)
{
    const QByteArray encoded = encodedHeaderText(name);
    // An encoded word must stay outside quotes, or mail readers would show it undecoded.
    if (encoded.startsWith("=?"))
        return encoded;
    QByteArray quoted = name.toLatin1();
    // Backslashes are doubled first; in the other order, the backslash put before a quote would
    // itself be doubled. The name a"b becomes "a\"b".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

// Owner of one transfer's libcurl objects. The lists are freed here because libcurl only borrows
// them, and the MIME tree goes before the handle it was made from. The free functions accept null,
// so a half-built object can be destroyed too. A copy would free everything twice.
struct CurlEasy
{
    CURL *handle = curl_easy_init();
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *mime = nullptr;
    ~CurlEasy()
    {
        if (handle) {
            // Out of libcurl's copies before it frees them.
            curl_easy_setopt(handle, CURLOPT_PASSWORD, "");
            curl_easy_setopt(handle, CURLOPT_USERNAME, "");
        }
        curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        if (handle)
            curl_easy_cleanup(handle);
    }
    // curl_slist_append copies the line, so a temporary may be passed.
    void header(const QByteArray &line) { headers = curl_slist_append(headers, line.constData()); }
};

// Any result other than 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which sendMail
// reports as cancelled. The total is 0 as long as libcurl does not know it.
int progressCallback(void *data, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    const auto *progress = static_cast<const SendProgress *>(data);
    return (*progress)(qint64(uploaded), qint64(uploadTotal)) ? 0 : 1;
}

// curl_mime_data copies the bytes, so the local array may go at the end. The part belongs to mime
// and is freed with it, also after a failure.
Status addTextPart(curl_mime *mime, const QString &text, const char *type)
{
    const QByteArray bytes = text.toUtf8();
    curl_mimepart *part = curl_mime_addpart(mime);
    if (curl_mime_data(part, bytes.constData(), size_t(bytes.size())) != CURLE_OK || curl_mime_type(part, type) != CURLE_OK
        || curl_mime_encoder(part, textEncoder(bytes)) != CURLE_OK)
        return Status::failed(SendFailedText, QStringLiteral("cannot build the text part"));
    return Status::ok();
}

Status addFilePart(curl_mime *mime, const MailFile &file)
{
    // The name is put into a hand-made quoted header below: a quote would end the file name early,
    // and a line break would start a new header.
    if (hasLineBreak(file.name) || hasLineBreak(file.contentId) || file.name.contains(u'"'))
        return refused(QStringLiteral("a file name with a line break or quote"));
    curl_mimepart *part = curl_mime_addpart(mime);
    const QByteArray name = file.name.toUtf8();
    QByteArray type = file.type;
    // The saved page is UTF-8, and the receiver learns that only from this parameter.
    if (type == "text/html")
        type += "; charset=utf-8";
    curl_slist *extra = nullptr;
    if (file.isInline)
        extra = curl_slist_append(extra, ("Content-Disposition: inline; filename=\"" + name + '"').constData());
    if (!file.contentId.isEmpty())
        extra = curl_slist_append(extra, ("Content-ID: <" + file.contentId.toUtf8() + '>').constData());
    // curl_mime_headers stands last because its final argument passes the list to the part. When
    // an earlier call fails, extra still belongs to this function and is freed below. libcurl
    // reads the file during the transfer, so it has to stay on disk until sendMail returns.
    if (curl_mime_filedata(part, QFile::encodeName(file.path).constData()) != CURLE_OK
        || curl_mime_filename(part, name.constData()) != CURLE_OK || curl_mime_type(part, type.constData()) != CURLE_OK
        || curl_mime_encoder(part, "base64") != CURLE_OK || (extra && curl_mime_headers(part, extra, 1) != CURLE_OK)) {
        curl_slist_free_all(extra);
        return Status::failed(SendFailedText, QStringLiteral("cannot attach ") + file.name);
    }
    return Status::ok();
}

} // namespace

const QString SendFailedText = QStringLiteral(
    "The program is unable to send this e-mail.\n\nPlease check your internet connection.\n\nAnd mail preferences "
    "under the options menu.");

SmtpSettings readSmtpSettings(const ParamDataSet &params)
{
    SmtpSettings s;
    const ParamValue smtp = ReadParam(params, keys::Yoursmt);
    s.enabled = smtp.flag;
    s.host = smtp.text.trimmed();
    const ParamValue port = ReadParam(params, keys::Yourpor);
    // Port 25 is used unless the setting is switched on and positive. A number above 65535 passes
    // here and is refused by sendMail.
    s.port = port.flag && port.number > 0 ? port.number : 25;
    const ParamValue user = ReadParam(params, keys::Youruse);
    s.login = user.flag;
    s.user = user.text;
    s.allowPlainLogin = ReadParam(params, keys::Yourpla).flag;
    s.senderMailbox = ReadParam(params, keys::Yourmai).text.trimmed();
    s.senderDomain = ReadParam(params, keys::Yourdns).text.trimmed();
    s.senderName = ReadParam(params, keys::Yournam).text.trimmed();
    return s;
}

// clear() alone would release the memory with the characters still in it. Only this object's own
// buffer is overwritten; another string sharing the text keeps it, so each holder has to wipe its
// own.
void wipe(QString &secret)
{
    secret.detach();
    secret.fill(QChar(0));
    secret.clear();
}

void wipe(QByteArray &secret)
{
    secret.detach();
    secret.fill('\0');
    secret.clear();
}

// Pure ASCII passes unchanged; anything else becomes one Base64 encoded word. "é" is the bytes C3
// A9 in UTF-8 and gives "=?UTF-8?B?w6k=?=".
QByteArray encodedHeaderText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (isAscii(utf8))
        return utf8;
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

Status sendMail(const SmtpSettings &settings, const OutgoingMail &mail, QString password,
                const SendProgress &progress)
{
    // password is this function's own copy and is wiped on every return, the refusals below
    // included.
    struct Wiper
    {
        QString &secret;
        ~Wiper() { wipe(secret); }
    } wiper{password};

    if (!validHost(settings.host))
        return refused(QStringLiteral("no usable server name"));
    if (settings.port < 1 || settings.port > 65535)
        return refused(QStringLiteral("no usable port"));
    const QString sender = settings.senderAddress();
    if (!checkAddress(sender).ok())
        return refused(QStringLiteral("the sender's address is not correct"));
    if (hasLineBreak(settings.senderName) || hasLineBreak(mail.subject) || hasLineBreak(settings.user))
        return refused(QStringLiteral("a line break in the subject, the sender's name or the user name"));
    if (mail.to.isEmpty())
        return refused(QStringLiteral("no recipient"));
    // Checked again here, whatever the caller did before, as these addresses go into both the
    // envelope and the headers. The characters allowed are all ASCII, so toLatin1 loses nothing.
    for (const QString &address : mail.to + mail.cc)
        if (!checkAddress(address).ok())
            return refused(QStringLiteral("the address %1 is not correct").arg(address));

    CurlEasy curl;
    if (!curl.handle)
        return Status::failed(SendFailedText, QStringLiteral("cannot start the mail client library"));
    CURL *h = curl.handle;
    // Zeroed so that an empty buffer can be recognised after a failure; the general text for the
    // code is used then.
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + settings.host.toLatin1() + ':' + QByteArray::number(settings.port);
    const QByteArray from = '<' + sender.toLatin1() + '>';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    // These envelope recipients decide who gets the mail, so Cc has to be included; the To and Cc
    // headers are only what readers display.
    for (const QString &address : mail.to + mail.cc)
        curl.recipients = curl_slist_append(curl.recipients, ('<' + address.toLatin1() + '>').constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, curl.recipients);
    // STARTTLS whenever offered; a login demands it unless the user allowed otherwise.
    const bool mustEncrypt = settings.login && !settings.allowPlainLogin;
    // The cast is needed because curl_easy_setopt is variadic and reads a long. CURLUSESSL_ALL
    // makes the transfer fail when the server offers no TLS, while CURLUSESSL_TRY goes on without
    // it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(mustEncrypt ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    QByteArray user = settings.user.toUtf8();
    // A second copy of the password, in bytes, which the guard on password does not cover.
    QByteArray secret = password.toUtf8();
    struct BytesWiper
    {
        QByteArray &a;
        QByteArray &b;
        ~BytesWiper()
        {
            wipe(a);
            wipe(b);
        }
    } bytesWiper{user, secret};
    if (settings.login) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, secret.constData());
    }
    const QByteArray caFile = QFile::encodeName(settings.caFile);
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // Limits the connecting phase only, not the upload.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (progress) {
        // libcurl's progress reports are off by default, so the callback would never run without
        // this.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progressCallback);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &progress);
    }

    // The space separates the name from "<"; without a name, the From header holds the address
    // alone.
    const QByteArray senderName = settings.senderName.isEmpty() ? QByteArray() : phrase(settings.senderName) + ' ';
    curl.header("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    curl.header("From: " + senderName + from);
    curl.header("To: " + mail.to.join(QStringLiteral(", ")).toLatin1());
    if (!mail.cc.isEmpty())
        curl.header("Cc: " + mail.cc.join(QStringLiteral(", ")).toLatin1());
    curl.header("Subject: " + encodedHeaderText(mail.subject));
    curl.header("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                + settings.senderDomain.toLatin1() + '>');
    // Otherwise libcurl labels the body multipart/mixed, and mail readers may not match the "cid:"
    // references to the pictures. libcurl adds the boundary itself.
    if (mail.content.related)
        curl.header("Content-Type: multipart/related");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);

    curl.mime = curl_mime_init(h);
    if (const Status text = addTextPart(curl.mime, mail.content.plainText, "text/plain; charset=utf-8"); !text)
        return text;
    if (!mail.content.html.isEmpty())
        if (const Status html = addTextPart(curl.mime, mail.content.html, "text/html; charset=utf-8"); !html)
            return html;
    for (const MailFile &file : mail.content.files)
        if (const Status added = addFilePart(curl.mime, file); !added)
            return added;
    curl_easy_setopt(h, CURLOPT_MIMEPOST, curl.mime);

    const CURLcode code = curl_easy_perform(h);
    // Tested before the general failure, so a cancel by the user is not shown as a connection
    // problem.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return Status::cancelled();
    if (code != CURLE_OK) {
        const QString detail = errors[0] ? QString::fromUtf8(errors) : QString::fromUtf8(curl_easy_strerror(code));
        return Status::failed(SendFailedText, detail);
    }
    return Status::ok();
}

} // namespace pitchlore
