#pragma once

#include "store/status.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>

namespace pitchlore {

// The text of an exported page, every line ended by CR LF.
class HtmlText
{
public:
    void line(const QString &text)
    {
        mText += text;
        mText += QLatin1String("\r\n");
    }
    // Text that the next line() continues.
    void part(const QString &text) { mText += text; }
    const QString &text() const { return mText; }

private:
    QString mText;
};

// How the blocks of a page look: its width in pixels and plain text (headings)
// instead of font tags.
struct PageLook
{
    int width = 776;
    bool plainText = false;
    // A page sent as a mail: pictures carry alt="sketch", plain sequence texts
    // lose their trailing line breaks, the credit link opens no new window.
    bool mail = false;
};

// The address the credit line of every page links to.
extern const QString ProductWebAddress;

QString playPageTitle(const QString &category, const QString &play);
QString categoryPageTitle(const QString &category);

// Where the pictures of a page go and how the page refers to them: the image
// folder beside the page when it exists or can be made (created tells which),
// else the page's own folder.
struct PageImageFolder
{
    QString folder; // with a trailing "/"
    QString srcPrefix;
    bool created = false;
};
PageImageFolder pageImageFolder(const QString &pagePath);

// Doctype, comment, html, head with the title, and the body line.
void writePageStart(HtmlText &out, const QString &title);

// The pictures of the page header, written into an image folder, and how the
// page refers to them.
struct HeaderPictures
{
    QString logoSrc; // empty: no logo
    QSize logoSize;
    QString lineSrc;
};
// Writes "logo.png|jpg" (the logo halved by 2 x 2 averaging; none when
// logoPath is empty or not a picture) and "black.png|jpg" (width x 2 pixels,
// black top row) into folder; srcPrefix is put before the file names in the page.
Result<HeaderPictures> writeHeaderPictures(const QString &logoPath, int width, bool png, const QString &folder,
                                           const QString &srcPrefix);
// The logo at half size: (w / 2, h / 2) rounded, each pixel the average of a 2 x 2 block.
QImage halvedLogo(const QImage &logo);

// The page header: logo on the left, the title in bold on the right, a black line below.
void writePageHeader(HtmlText &out, const PageLook &look, const QString &title, const HeaderPictures &pictures);
// The play name heading, with an anchor before the name when anchor is not empty.
void writePlayNameBlock(HtmlText &out, const PageLook &look, const QString &playName, const QString &anchor);
// One sequence: its picture floating left, "n)" and the text (a sequence text,
// rich or plain; with plainText the rich text is first made plain).
void writeSequenceBlock(HtmlText &out, const PageLook &look, int n, const QString &sequenceText,
                        const QString &pictureSrc);
// The animation of a page: the play name's table and cell again, the picture
// (369 x 465) floating left so the sequence texts run beside it.
// `markup` are the lines that show it (a picture, a movie player).
void writeAnimationBlock(HtmlText &out, const PageLook &look, const QStringList &markup);
// One sequence's text beside the animation: "n)" on its own line, then the text.
void writeAnimationSequenceText(HtmlText &out, const PageLook &look, int n, const QString &sequenceText);

// The contents: links (href, play name) under the heading "Contents".
void writeContentsBlock(HtmlText &out, const PageLook &look, const QList<std::pair<QString, QString>> &links);
// The contents of a play list: links (href, play name, category) with a
// category heading wherever the category changes.
struct ListContentsLink
{
    QString href;
    QString name;
    QString category;
};
void writeListContentsBlock(HtmlText &out, const PageLook &look, const QList<ListContentsLink> &links);
// A link line after a play: "Top" in a one-page category, "Category Index" on a play's own page.
void writeBackLink(HtmlText &out, const PageLook &look, const QString &href, const QString &text);
// The credit line and the end of the body; without the final "</html>" when
// withEnd is false (pages that add lines of their own before it).
void writePageFooter(HtmlText &out, const PageLook &look, bool withEnd = true);

// The sequence text as page HTML; with plainText the rich text is made plain first.
QString sequenceHtml(const QString &sequenceText, bool plainText);

} // namespace pitchlore
