#pragma once

#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPainter>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace pitchlore {

// Where a report stands on its page. Every length is in inches from the
// paper's corner (margins) or from the top margin (offsets).
struct CurrType
{
    double top = 0.5, bottom = 0.6, left = 0.75, right = 0.5;
    double width = 8.5, height = 11.0;
    // First page of each play, each followed by "*", for a contents page.
    QString pageList;
    double offset = 0;
    double lastOffset = 0;
};

// The margins a report keeps whatever the device could print: at least
// 0.5 / 0.5 / 0.75 / 0.5 inch (top, bottom, left, right), plus 0.1 at the
// bottom. `unprintable` is the device's border in inches.
CurrType pageStateFor(double paperWidth, double paperHeight, const QMarginsF &unprintable);

// Columns of pictures of at least about two inches that fit across the paper.
int columns_that_fit(double paperWidth, const QMarginsF &unprintable);

struct CellSize
{
    double column = 0;  // width of a column
    double width = 0;   // picture width
    double height = 0;  // picture height
};
CellSize cell_size(const CurrType &page, int columns, bool withHeader, bool withLogo);

// The page numbers a contents page prints, in play order.
QList<int> pageListNumbers(const QString &pageList);

// Rich text laid out in a column and printed piece by piece: each call prints
// as many whole lines as fit into the given height and keeps the rest for the
// next call, which may use another width.
class ReportText
{
public:
    ReportText(const QString &rtfOrPlain, bool plain, QPagedPaintDevice *device, const QFont &font);
    ~ReportText();
    ReportText(const ReportText &) = delete;
    ReportText &operator=(const ReportText &) = delete;

    bool remains() const;
    // Prints at (x, y) inches into a column `width` wide, at most `height`
    // high; returns the height used (0 when not even one line fits, unless
    // `atLeastOneLine`, for a fresh page that must make progress).
    double print(QPainter &painter, double x, double y, double width, double height, bool atLeastOneLine = false);

private:
    std::unique_ptr<QTextDocument> mDoc;
    QPagedPaintDevice *mDevice;
    int mStart = 0; // first character not printed yet
};

// The drawing side of a report: the page state, the cursor, fonts and the
// page operations every report shares, on any paged device (a PDF file or
// a printer). Coordinates given and taken in inches.
class Report
{
public:
    enum class PageNumbers { Print, Export };

    Report(QPagedPaintDevice *device, const QMarginsF &unprintable, PageNumbers numbers);
    ~Report();

    bool begin();
    void end();
    bool isActive() const { return mPainter.isActive(); }

    // Reset page counter and the margins from the device.
    void init_page();
    void print_header(const QString &title);
    void new_page(const QString &title, bool withHeader);
    void print_page_number(const QString &credit = {});
    void print_play_name(const QString &name, double x = -1);

    CurrType &page() { return mPage; }
    const CurrType &page() const { return mPage; }
    int pageCounter() const { return mPageCounter; }
    // The number of the page being printed.
    int currentPage() const { return mPageCounter + 1; }

    void setLogo(const QImage &logo) { mLogo = logo; }
    bool hasLogo() const { return !mLogo.isNull(); }

    // Cursor and text.
    double y() const { return mY; }
    void setY(double y) { mY = y; }
    void setFont(const QString &family, double points, bool bold = false);
    const QFont &font() const { return mFont; }
    double lineHeight() const;
    void newLine() { mY += lineHeight(); }
    enum class Align { Left, Right };
    // Text in the tab from x, `width` wide, on the current line.
    void printTab(double x, double width, const QString &text, Align align = Align::Left);

    void drawImage(double x, double y, double w, double h, const QImage &image);
    void drawLine(double x1, double y1, double x2, double y2, double penInches);
    double printText(ReportText &text, double x, double y, double width, double height, bool atLeastOneLine = false);

    QPagedPaintDevice *device() const { return mDevice; }
    QPainter &painter() { return mPainter; }

private:
    QPointF toDevice(double x, double y) const;
    double dpiX() const;
    double dpiY() const;

    QPagedPaintDevice *mDevice;
    QMarginsF mUnprintable;
    PageNumbers mNumbers;
    QPainter mPainter;
    CurrType mPage;
    int mPageCounter = 0;
    QImage mLogo;
    QFont mFont;
    double mY = 0;
};

} // namespace pitchlore
