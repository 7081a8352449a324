#pragma once

#include "export/exportformat.h"
#include "store/status.h"
#include "store/tables.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pitchlore {

// What the mail carries.
enum class MailFormat { Kvt, Pdf, Html, HtmlAnimation };

// The file name a play is sent under: the play name without the characters a
// file name cannot hold, spaces as "_", without ! # $ % & ( ) * , ^ @, lower case.
QString attachmentName(const QString &playName);

// One file of the mail.
struct MailFile
{
    QString path;        // where it was written
    QString name;        // the name it is sent under
    QByteArray type;     // MIME type
    bool isInline = false;
    QString contentId;   // without the angle brackets; empty: none
};

// The text and files of one mail, written into a folder of the caller.
struct MailContent
{
    bool related = false; // multipart/related (HTML) rather than multipart/mixed
    QString plainText;    // the text part
    QString html;         // the HTML part (empty: none)
    QList<MailFile> files;
};

// The page sent as an HTML mail: the message text first, then the page of
// the play with its pictures referred to as "cid:" + file name. Written to
// folder/<attachment name>.html with the pictures in folder/fig/.
struct MailPage
{
    QString pagePath;
    QString html;
    QList<MailFile> pictures;
};
Result<MailPage> CreateHTML(const ExportSource &source, ExportOptions &options, const QString &messageText,
                            const QString &folder, const ExportProgress &progress = {});
// The plain-text version of the page of the play loaded from source.
Result<QString> CreatePlain(const ExportSource &source, const ExportOptions &options, bool withSketches);
// The PDF sent for a play: quality 100, fonts not embedded, the last page
// with its page number only.
Status CreatePDF(const ExportSource &source, const ExportOptions &options, const QString &path,
                 const ExportProgress &progress = {});

// The page and document options of a mail from the export dialog's stored
// settings: the web page's (or with the animation the GIF page's) header,
// plain text and width, the picture format, the logo, the GIF's delays and
// transparency; the PDF's header and plain text.
ExportOptions mailExportOptions(const ParamDataSet &params, MailFormat format);

// Writes everything the format needs into folder and describes the mail.
// A cancel (progress returning false) gives Code::Cancelled; the caller
// removes the folder in every case.
Result<MailContent> prepareMail(const ExportSource &source, ExportOptions &options, MailFormat format,
                                const QString &messageText, const QString &folder,
                                const ExportProgress &progress = {});

// Stage texts of the progress window.
inline const QString CreatingHtmlMailText = QStringLiteral("Creating html mail");
inline const QString CreatingPdfMailText = QStringLiteral("Creating pdf mail");

} // namespace pitchlore
