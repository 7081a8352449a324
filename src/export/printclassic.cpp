/*
 * Prints plays on fixed pages of one, two or three sequences, each in a slot with a caption, a
 * picture and its text. printClassic loads the plays, walks their printable sequences and opens a
 * page whenever the current one is full; pageSlots divides the room under the header. For each
 * sequence the picture is drawn, brought to the print mode's colour depth and placed, and the RTF
 * text is scaled to the chosen font size and printed beside or below it. The Report object holds
 * the page state that these steps share.
 */
#include "export/printclassic.h"

#include "export/report.h"
#include "render/bitmaps.h"
#include "render/sketch.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pitchlore {

int classicFontSize(ClassicLayout layout, bool a4)
{
    switch (layout) {
    case ClassicLayout::Rows:
        return a4 ? 9 : 8;
    case ClassicLayout::Columns:
        return 10;
    case ClassicLayout::FullPage:
        break;
    }
    return 8;
}

int classicRowsPerPage(ClassicLayout layout)
{
    switch (layout) {
    case ClassicLayout::Rows:
        return 3;
    case ClassicLayout::Columns:
        return 2;
    case ClassicLayout::FullPage:
        break;
    }
    return 1;
}

QString scaleRtfFontSizes(const QString &rtf, int fontSize)
{
    // Needed as a case of its own: at size 10 the formula below would turn \fs20 into \fs22
    // instead of leaving it.
    if (fontSize == 10)
        return rtf;
    static const QRegularExpression size(QStringLiteral("\\\\fs(\\d+)"));
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = size.globalMatch(rtf); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(rtf).mid(at, m.capturedStart() - at);
        const int n = m.captured(1).toInt();
        // RTF counts half points, hence the halving and doubling. With fontSize 12, \fs20 gives 2
        // x 12 + 2 = 26; with fontSize 8 it gives 18. An odd size loses its half point first, so
        // \fs21 comes out like \fs20.
        const int scaled = n == 0 ? 0 : 2 * int(std::nearbyint(fontSize / 10.0 * (n / 2))) + 2;
        out += QStringLiteral("\\fs") + QString::number(scaled);
        at = m.capturedEnd();
    }
    out += QStringView(rtf).mid(at);
    return out;
}

QImage printModePicture(const QImage &picture, int printMode, const QList<Colour> &colourList, bool fieldPicture)
{
    if (fieldPicture)
        return picture;
    switch (printMode) {
    case 2:
        return picture.convertToFormat(QImage::Format_RGB888);
    case 3:
    case 4: {
        // Writing a reduced bitmap and reading it back gives the picture the palette's colours. If
        // the reading fails, the picture is used as drawn.
        const Result<QImage> reduced =
            decodeBmp(encodeBmpReduced(picture, colourList, printMode == 3 ? 8 : 4));
        return reduced ? *reduced : picture;
    }
    default:
        return picture;
    }
}

QString classicLogo(const QString &logo, const QString &programFolder)
{
    if (logo.isEmpty() || !logo.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return logo;
    QString own = programFolder;
    if (!own.endsWith(u'/'))
        own += u'/';
    // Comparing as files rather than as text lets two spellings of the same path match.
    if (QFileInfo(logo) == QFileInfo(own + QStringLiteral("logo.bmp")))
        return logo;
    // The last four characters are the extension checked above, so team.bmp looks for team256.bmp
    // beside it.
    const QString variant = logo.left(logo.size() - 4) + QStringLiteral("256.bmp");
    return QFileInfo::exists(variant) ? variant : logo;
}

namespace {

bool drawsFieldPicture(const PartsDataSet &parts, int drawing)
{
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &row = parts.at(i);
        // The first Court row settles it, by whether it names anything; the disk is not consulted
        // here.
        if (row.Type.compare(QStringLiteral("Court"), Qt::CaseInsensitive) == 0)
            return !row.tekst.trimmed().isEmpty();
    }
    return false;
}

struct Slot
{
    double x, y, w, h;
};

// Where the sequences of one page go: the picture and text areas of slot k.
QList<Slot> pageSlots(const CurrType &p, ClassicLayout layout, double contentTop)
{
    const double width = p.width - p.left - p.right;
    // The line under which print_page_number puts the number. On Letter with the smallest borders
    // it is 11 - 0.5 - 0.6 = 9.9 inches, and the number starts at 10.1.
    const double bottom = p.height - p.top - p.bottom;
    const double height = bottom - contentTop;
    QList<Slot> cells;
    switch (layout) {
    case ClassicLayout::Rows:
        for (int k = 0; k < 3; ++k)
            cells.append({p.left, contentTop + k * height / 3, width, height / 3});
        break;
    case ClassicLayout::Columns:
        // Leaves 0.2 inches between the columns: a width of 7.25 gives two of 3.525, the second
        // starting 3.725 to the right of the first.
        for (int k = 0; k < 2; ++k)
            cells.append({p.left + k * (width + 0.2) / 2, contentTop, (width - 0.2) / 2, height});
        break;
    case ClassicLayout::FullPage:
        cells.append({p.left, contentTop, width, height});
        break;
    }
    return cells;
}

} // namespace

Status printClassic(QPagedPaintDevice *device, const QMarginsF &unprintable, const ReportPlays &source,
                    const ClassicPrintOptions &options, const ExportProgress &progress)
{
    const Result<QList<LoadedPlay>> plays = loadReportPlays(source);
    if (!plays)
        return plays.status();
    Report report(device, unprintable, Report::PageNumbers::Print);
    report.setLogo(source.logo);
    if (!report.begin())
        return Status::failed(QStringLiteral("Printing failed."));
    report.init_page();
    CurrType &p = report.page();

    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSizeF(options.fontSize);
    const int quality = std::clamp(options.quality, 1, 4);
    const int perPage = classicRowsPerPage(options.layout);
    int onPage = 0;
    QList<Slot> cells;
    int running = 0;
    for (qsizetype i = 0; i < plays->size(); ++i) {
        const LoadedPlay &play = plays->at(i);
        for (const SequenceRow &sequence : play.printable) {
            ++running;
            const QString where = play.key.Category + u'|' + play.key.Drillname + u'|' + QString::number(running);
            if (progress && !progress(where, int(i), int(plays->size())))
                return Status::cancelled();
            // The page is changed only when another sequence is waiting, so no blank page follows
            // the last one. The number goes on before newPage, while the full page is still the
            // current one.
            if (onPage == perPage) {
                report.print_page_number();
                device->newPage();
                onPage = 0;
            }
            if (onPage == 0) {
                report.print_header(options.headerText);
                // Must come after print_header, which sets the offset to 0.8 inches with a logo
                // and 0.3 without; p refers to the report's own page state and sees the change.
                cells = pageSlots(p, options.layout, p.top + p.offset + 0.1);
            }
            const Slot slot = cells.at(onPage++);

            // The caption: the play's names and the running sequence number.
            report.setFont(QStringLiteral("Arial"), 9, true);
            report.setY(slot.y);
            report.printTab(slot.x, slot.w, play.key.Playtype + QStringLiteral(" - ") + play.key.Category +
                                                QStringLiteral(" - ") + play.key.Drillname);
            report.printTab(slot.x, slot.w, QString::number(running), Report::Align::Right);
            report.newLine();
            const double top = report.y() + 0.05;
            const double room = slot.y + slot.h - top - 0.1;

            QImage picture = newSketchImage(quality);
            // A fresh copy for each sequence, since drawing changes the state; colourList below
            // then reads it as this drawing left it.
            RenderState state = source.appearance;
            getimage(picture, state, play.sequences, play.parts, quality, sequence.Sequence);
            picture = printModePicture(picture, options.printMode, colourList(state, play.parts, sequence.Drawingnr),
                                       drawsFieldPicture(play.parts, sequence.Drawingnr));

            const QString text = scaleRtfFontSizes(sequence.Text, options.fontSize);
            // Lives for this one slot, so lines that do not fit its height are not carried on to
            // another.
            ReportText memo(text, false, device, textFont);
            if (options.layout == ClassicLayout::Rows) {
                // Picture on the left, text beside it.
                const double h = room;
                const double w = h * 369 / 465;
                report.drawImage(slot.x, top, w, h, picture);
                report.printText(memo, slot.x + w + 0.2, top, slot.w - w - 0.2, h);
            } else {
                // Picture on top across the slot, text below.
                double w = slot.w;
                double h = w * 465 / 369;
                // Keeps room for the text. In the full page layout a slot 7.25 wide asks for a
                // height of 9.14; with a room of 8 the height is held to 5.2 and the width shrinks
                // to 4.13.
                const double most = room * (options.layout == ClassicLayout::FullPage ? 0.65 : 0.6);
                if (h > most) {
                    h = most;
                    w = h * 369 / 465;
                }
                report.drawImage(slot.x + (slot.w - w) / 2, top, w, h, picture);
                report.printText(memo, slot.x, top + h + 0.1, slot.w, room - h - 0.1);
            }
        }
    }
    // The loop numbers a page only on leaving it, so the last one is numbered here.
    report.print_page_number();
    return Status::ok();
}

} // namespace pitchlore
