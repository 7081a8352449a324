#pragma once

#include "animation/gifexport.h"
#include "export/report.h"
#include "export/reportplays.h"
#include "store/status.h"

#include <functional>

namespace pitchlore {

enum class PrintLayout { Rows, Columns, Newspaper };

// Everything the layouts of a report look at.
struct RunOptions
{
    PrintLayout layout = PrintLayout::Rows;
    int columns = 2;
    bool showHeader = false;
    bool newPagePerPlay = false;
    bool newPagePerCategory = false;
    bool noText = false;
    bool plainText = false;
    bool hidePlayNames = false;
};

// The picture of one sequence of a play as a report prints it.
using PictureMaker = std::function<QImage(const LoadedPlay &play, const SequenceRow &sequence)>;

// One run of a report over loaded plays: the contents pages and the three
// layouts. Each play's first page is noted where it really lands, so a
// later run can print the numbers on its contents page.
class ReportRun
{
public:
    ReportRun(Report &report, const QList<LoadedPlay> &plays, const RunOptions &options, PictureMaker pictures,
              ExportProgress progress, QString stage);

    // The contents page of a PDF export (category name as title). A play
    // list's (`grouped`) is titled by the list and groups its entries under
    // a line for each category.
    void exportContents(const QString &title, const QList<int> &numbers, bool grouped = false);
    // The contents page of a printed report; `listOnly` leaves "Contents" out.
    void printContents(const QString &title, const QList<int> &numbers, bool listOnly);

    Status rows();
    Status columns();
    Status newspaper();
    Status layout();

    // "n*" for each play in order, the page it starts on.
    QString pageList() const;

private:
    const QString &categoryOf(qsizetype play) const { return mPlays.at(play).key.Category; }
    void newPage(const QString &title);
    void notePlayStart(qsizetype play);
    bool keepGoing(qsizetype play);
    // Whether `play` starts a page of its own after `previous` (plays, by index).
    bool startsPage(qsizetype previous, qsizetype play) const;
    // Before a play: progress (false: cancelled), the page break the
    // options ask for, and the start of a play with nothing to print.
    bool beginPlay(qsizetype play, const std::function<void(const QString &)> &pageBreak);
    // Prints one sequence text in rows: beside the picture, then below it
    // across the page and on following pages. True when a page was started.
    bool rowText(ReportText &text);
    void contentsEntry(const QString &name, qsizetype index, const QList<int> &numbers);
    void setContentsTabsFont();

    Report &mReport;
    const QList<LoadedPlay> &mPlays;
    RunOptions mOptions;
    PictureMaker mPictures;
    ExportProgress mProgress;
    QString mStage;
    QList<int> mStartPages;
    QString mCurrentCategory; // header title of new pages
};

} // namespace pitchlore
