/*
 * Holds the page geometry and drawing steps of printed reports, with positions in inches from the
 * paper's corner that are turned into device units only when drawing. pageStateFor and cell_size
 * work out borders and picture sizes. ReportText lays out one text and prints it in pieces,
 * remembering where the next piece starts. Report owns the painter, the page state and the current
 * height mY; begin and then init_page must run before its drawing methods, and headers and play
 * names push the page's offset down so that content starts below them.
 */
#include "export/report.h"

#include "richtext/richdocument.h"
#include "richtext/rtfreader.h"
#include "richtext/textops.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace pitchlore {

namespace {

// The smallest borders in inches; a larger unprintable border of the device replaces them.
constexpr double kMinTop = 0.5, kMinBottom = 0.5, kMinLeft = 0.75, kMinRight = 0.5;
constexpr double kBottomExtra = 0.1;

} // namespace

// Without an unprintable border this gives 0.5 at the top, 0.75 left, 0.5 right and 0.5 + 0.1 =
// 0.6 at the bottom. An unprintable left border of 1 inch gives 1.
CurrType pageStateFor(double paperWidth, double paperHeight, const QMarginsF &unprintable)
{
    CurrType page;
    page.width = paperWidth;
    page.height = paperHeight;
    page.top = std::max(unprintable.top(), kMinTop);
    page.bottom = std::max(unprintable.bottom(), kMinBottom) + kBottomExtra;
    page.left = std::max(unprintable.left(), kMinLeft);
    page.right = std::max(unprintable.right(), kMinRight);
    return page;
}

int columns_that_fit(double paperWidth, const QMarginsF &unprintable)
{
    const double usable = paperWidth - std::max(unprintable.left(), kMinLeft) - std::max(unprintable.right(), kMinRight);
    // About two inches a column: Letter leaves 8.5 - 0.75 - 0.5 = 7.25 inches, and 3.625 rounds to
    // 4 columns.
    const int n = int(std::nearbyint(usable / 2));
    return std::clamp(n, 1, 7);
}

CellSize cell_size(const CurrType &page, int columns, bool withHeader, bool withLogo)
{
    columns = std::max(columns, 1);
    double available = page.height - page.top - page.bottom - 0.6;
    // The same heights as the offsets print_header sets; change them together, or pictures sized
    // here no longer match the room below the header.
    if (withHeader)
        available -= withLogo ? 0.8 : 0.3;
    CellSize cell;
    cell.column = (page.width - page.left - page.right - (columns - 1) * 0.15) / columns;
    cell.width = cell.column;
    cell.height = cell.width * 465.0 / 369.0;
    // One column on Letter is 7.25 wide and asks for a height of 9.14. Under a header with logo
    // only 8.5 is available, so the picture becomes 6.75 wide while the column keeps its 7.25.
    if (cell.height > available) {
        cell.height = available;
        cell.width = cell.height * 369.0 / 465.0;
    }
    return cell;
}

QList<int> pageListNumbers(const QString &pageList)
{
    QList<int> numbers;
    // Empty parts are skipped, so "*3*5*" gives 3 and 5.
    for (const QString &part : pageList.split(u'*', Qt::SkipEmptyParts))
        numbers.append(part.toInt());
    return numbers;
}

// ---------------------------------------------------------------------------

ReportText::ReportText(const QString &text, bool plain, QPagedPaintDevice *device, const QFont &font)
    : mDoc(std::make_unique<QTextDocument>())
    , mDevice(device)
{
    // Makes the layout measure fonts at the device's resolution, which print relies on when it
    // turns inches into layout units.
    mDoc->documentLayout()->setPaintDevice(device);
    mDoc->setDocumentMargin(0);
    mDoc->setDefaultFont(font);
    // The tab after a bullet lands a quarter inch in. Tab distances are in
    // the layout's 96-dpi units, scaled to the device as the fonts are.
    QTextOption option = mDoc->defaultTextOption();
    option.setTabStopDistance(0.25 * 96);
    mDoc->setDefaultTextOption(option);
    if (plain) {
        QString t = rtfToPlainText(text);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (t.endsWith(u'\n'))
            t.chop(1);
        mDoc->setPlainText(t);
    } else {
        RunFormat base;
        base.fontName = font.family();
        // RTF sizes are in half points: a 10 point font gives 20.
        base.halfPoints = int(std::lround(font.pointSizeF() * 2));
        readRtfIntoDocument(mDoc.get(), bulletsForPrint(text), base);
        // The editor leaves an empty paragraph at the end of most texts.
        while (mDoc->blockCount() > 1 && mDoc->lastBlock().text().trimmed().isEmpty()) {
            // Selects from the end of the previous paragraph's text to the end of the document.
            // That takes in the paragraph break as well, so the blank paragraph disappears instead
            // of only losing its text.
            const QTextBlock previous = mDoc->lastBlock().previous();
            QTextCursor c(mDoc.get());
            c.movePosition(QTextCursor::End);
            c.setPosition(previous.position() + previous.length() - 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
    // A text of blanks alone is emptied, so that remains() is false from the start.
    if (mDoc->toPlainText().trimmed().isEmpty())
        mDoc->clear();
}

ReportText::~ReportText() = default;

bool ReportText::remains() const
{
    // characterCount includes the final paragraph break: "abc" counts 4, and a start of 3 means
    // that all of it is printed.
    return !mDoc->isEmpty() && mStart < mDoc->characterCount() - 1;
}

// Prints the whole lines that fit from mStart on, moves mStart past them and returns the height
// used in inches. A result of 0 means nothing was printed; atLeastOneLine forces the first line
// out even when it is too high, so that a caller looping over pages gets ahead.
double ReportText::print(QPainter &painter, double x, double y, double width, double height, bool atLeastOneLine)
{
    if (!remains() || width <= 0)
        return 0;
    const double dpiX = mDevice->logicalDpiX();
    const double dpiY = mDevice->logicalDpiY();
    // What is left starts a paragraph of its own, so that it flows anew at
    // this width: the printed lines of a cut paragraph are dropped (inside
    // one paragraph, so its format stays).
    QTextBlock startBlock = mDoc->findBlock(mStart);
    if (startBlock.position() < mStart) {
        QTextCursor c(mDoc.get());
        c.setPosition(startBlock.position());
        c.setPosition(mStart, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        mStart = startBlock.position();
        startBlock = mDoc->findBlock(mStart);
    }
    mDoc->setTextWidth(width * dpiX);
    QAbstractTextDocumentLayout *layout = mDoc->documentLayout();
    // Read only after the width is set, because a new width moves the paragraphs above this one
    // too.
    const double startY = layout->blockBoundingRect(startBlock).top();
    const double limit = startY + height * dpiY;

    // Whole lines that fit.
    double cut = -1;
    // Position of the first line that does not fit; still -1 after the loop when everything fits.
    // In the same way, a cut of -1 means that no line was accepted.
    int next = -1;
    for (QTextBlock block = startBlock; block.isValid() && next < 0; block = block.next()) {
        const QTextLayout *lines = block.layout();
        const double top = layout->blockBoundingRect(block).top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double bottom = top + line.y() + line.height();
            if (bottom <= limit || (cut < 0 && atLeastOneLine)) {
                cut = bottom;
            } else {
                // textStart counts from the start of the paragraph, so the paragraph's position is
                // added to get one in the document.
                next = block.position() + line.textStart();
                break;
            }
        }
    }
    if (cut < 0)
        return 0;

    painter.save();
    // Brings the first line still to print to y, however much text was printed before it.
    painter.translate(x * dpiX, y * dpiY - startY);
    // A device pixel less at each end: the lines just outside must not be
    // drawn at all, not even clipped, or a PDF would carry their text twice.
    mDoc->drawContents(&painter, QRectF(0, startY + 1, width * dpiX, cut - startY - 2));
    painter.restore();

    mStart = next < 0 ? mDoc->characterCount() - 1 : next;
    // Nothing but blank paragraphs left counts as done.
    QTextCursor rest(mDoc.get());
    rest.setPosition(mStart);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (rest.selectedText().trimmed().isEmpty())
        mStart = mDoc->characterCount() - 1;
    return (cut - startY) / dpiY;
}

// ---------------------------------------------------------------------------

Report::Report(QPagedPaintDevice *device, const QMarginsF &unprintable, PageNumbers numbers)
    : mDevice(device)
    , mUnprintable(unprintable)
    , mNumbers(numbers)
{
    setFont(QStringLiteral("Arial"), 10);
}

Report::~Report()
{
    // Ends the painting on early returns as well; end() does nothing when the painter is not
    // active.
    end();
}

bool Report::begin()
{
    if (!mPainter.begin(mDevice))
        return false;
    // Pictures are scaled from their pixels to a size in inches, and this smooths the scaling.
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

void Report::end()
{
    if (mPainter.isActive())
        mPainter.end();
}

double Report::dpiX() const
{
    return mDevice->logicalDpiX();
}

double Report::dpiY() const
{
    return mDevice->logicalDpiY();
}

QPointF Report::toDevice(double x, double y) const
{
    return {x * dpiX(), y * dpiY()};
}

void Report::init_page()
{
    mPageCounter = 0;
    const QSizeF paper = mDevice->pageLayout().fullRect(QPageLayout::Inch).size();
    // The page list is carried over the reset; the other page values are worked out anew from the
    // paper.
    const QString pages = mPage.pageList;
    mPage = pageStateFor(paper.width(), paper.height(), mUnprintable);
    mPage.pageList = pages;
    mY = mPage.top;
}

void Report::setFont(const QString &family, double points, bool bold)
{
    mFont = QFont(family);
    mFont.setPointSizeF(points);
    mFont.setBold(bold);
    mFont.setStyleStrategy(QFont::PreferOutline);
}

double Report::lineHeight() const
{
    // Measured on the device and divided by its resolution, so the result is in inches like mY.
    return QFontMetricsF(mFont, mDevice).lineSpacing() / dpiY();
}

void Report::printTab(double x, double width, const QString &text, Align align)
{
    // mY is left alone, so a left and a right text can share one line; the caller moves on with
    // newLine.
    mPainter.setFont(mFont);
    mPainter.setPen(Qt::black);
    const QRectF rect(toDevice(x, mY), QSizeF(width * dpiX(), lineHeight() * dpiY()));
    const int flags = Qt::AlignTop | Qt::TextSingleLine | (align == Align::Right ? Qt::AlignRight : Qt::AlignLeft);
    mPainter.drawText(rect, flags, text);
}

void Report::drawImage(double x, double y, double w, double h, const QImage &image)
{
    mPainter.drawImage(QRectF(toDevice(x, y), QSizeF(w * dpiX(), h * dpiY())), image);
}

void Report::drawLine(double x1, double y1, double x2, double y2, double penInches)
{
    mPainter.save();
    mPainter.setPen(QPen(Qt::black, penInches * dpiY(), Qt::SolidLine, Qt::FlatCap));
    mPainter.drawLine(toDevice(x1, y1), toDevice(x2, y2));
    mPainter.restore();
}

double Report::printText(ReportText &text, double x, double y, double width, double height, bool atLeastOneLine)
{
    return text.print(mPainter, x, y, width, height, atLeastOneLine);
}

void Report::print_header(const QString &title)
{
    const double printable = mPage.width - mPage.left - mPage.right;
    double lineAt;
    if (hasLogo()) {
        drawImage(mPage.left, mPage.top, 1.063, 0.7087, mLogo);
        setFont(QStringLiteral("Arial"), 13);
        mY = mPage.top + 0.5;
        lineAt = mPage.top + 0.73;
        // Content starts 0.8 below the top border, clear of the logo (0.7087 high) and the line at
        // 0.73.
        mPage.offset = mPage.lastOffset = 0.8;
    } else {
        setFont(QStringLiteral("Arial"), 13);
        mY = mPage.top;
        lineAt = mPage.top + 0.23;
        mPage.offset = mPage.lastOffset = 0.3;
    }
    printTab(mPage.left, printable, title, Align::Right);
    // A pen of four printer dots at 300 dpi.
    drawLine(mPage.left, lineAt, mPage.width - mPage.right, lineAt, 4.0 / 300.0);
    mY = mPage.top + mPage.offset;
    setFont(QStringLiteral("Arial"), 10);
}

void Report::print_page_number(const QString &credit)
{
    setFont(QStringLiteral("Arial"), 10);
    const double below = mNumbers == PageNumbers::Print ? 0.2 : 0.1;
    // Below the content area: on Letter with the smallest borders 9.9 + 0.2 = 10.1 inches when
    // printing, 10.0 otherwise.
    mY = mPage.height - mPage.top - mPage.bottom + below;
    const double printable = mPage.width - mPage.left - mPage.right;
    if (!credit.isEmpty())
        printTab(mPage.left, printable, credit, Align::Left);
    // The counter holds the pages already numbered, so the first page shows 1.
    printTab(mPage.left, printable, QString::number(mPageCounter + 1), Align::Right);
    ++mPageCounter;
}

void Report::new_page(const QString &title, bool withHeader)
{
    // Has to come before newPage, since the number belongs to the page being left.
    print_page_number();
    mDevice->newPage();
    mY = mPage.top;
    mPage.offset = mPage.lastOffset = 0;
    if (withHeader)
        print_header(title);
}

void Report::print_play_name(const QString &name, double x)
{
    if (x < 0)
        x = mPage.left;
    setFont(QStringLiteral("Arial"), 10, true);
    mY = mPage.top + mPage.offset;
    printTab(x, mPage.width - mPage.right - x, name);
    setFont(QStringLiteral("Arial"), 10);
    newLine();
    // Moves the start of the content below the name. After a header without logo the offset is
    // 0.3; a line of 0.16 makes it 0.48.
    mPage.offset = mPage.lastOffset = mY - mPage.top + 0.02;
}

} // namespace pitchlore
