/*
 * Lays loaded plays out on the pages of a report: contents lists first, then pictures with their
 * texts as rows, as side-by-side columns or as newspaper columns. The layouts share the Report's
 * page state, move down the page by its offset and break pages through newPage. On the way they
 * record the page where each play starts, so pageList() is meaningful only after a layout has run.
 * Contents pages have to be printed before the layout, since they push the plays to later pages.
 * The progress callback can cancel a run between plays, or between rows of pictures in columns().
 */
#include "export/reportrun.h"

#include <algorithm>

namespace pitchlore {

namespace {

// All in inches. Text beside a picture starts 0.2 right of its edge (2.4 - 2.2), and text below it
// starts 0.1 under it (2.8 - 2.7).
constexpr double kPictureWidth = 2.2;
constexpr double kPictureHeight = 2.7;
constexpr double kTextBeside = 2.4;  // text column starts this far right of the margin
constexpr double kFirstNeed = 2.95;  // room a play's first sequence needs, with its heading
constexpr double kNextNeed = 2.8;    // room any further sequence needs
constexpr double kBelowPicture = 2.8;
constexpr double kAfterPicture = 0.15;
constexpr double kColumnGap = 0.15;

QFont textFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    return font;
}

} // namespace

// The report and the plays are held by reference and must outlive the run; the options are copied,
// so the clamp below leaves the caller's untouched.
ReportRun::ReportRun(Report &report, const QList<LoadedPlay> &plays, const RunOptions &options, PictureMaker pictures,
                     ExportProgress progress, QString stage)
    : mReport(report)
    , mPlays(plays)
    , mOptions(options)
    , mPictures(std::move(pictures))
    , mProgress(std::move(progress))
    , mStage(std::move(stage))
    , mStartPages(plays.size(), 0)
{
    // At least one column is needed for columns() to advance: with 0 a row would take no item and
    // its loop would never end. A value of 9 becomes 7.
    mOptions.columns = std::clamp(mOptions.columns, 1, 7);
}

// Start pages 1, 3 and 3 give "1*3*3*". A play that no layout has reached yet shows as 0.
QString ReportRun::pageList() const
{
    QString list;
    for (int page : mStartPages)
        list += QString::number(page) + u'*';
    return list;
}

void ReportRun::newPage(const QString &title)
{
    mReport.new_page(title, mOptions.showHeader);
}

// The play itself is always written, then the loop walks back over plays still at 0 and stops at
// the first one that has a page. With pages 2, 0 and 0, noting play 2 on page 4 gives 2, 4, 4.
void ReportRun::notePlayStart(qsizetype play)
{
    // Plays without a printable sequence start where the next one does.
    for (qsizetype i = play; i >= 0 && (i == play || mStartPages[i] == 0); --i)
        mStartPages[i] = mReport.currentPage();
}

// Without a callback the run never cancels. The callback gets the zero-based index of the play and
// the total count.
bool ReportRun::keepGoing(qsizetype play)
{
    return !mProgress || mProgress(mStage, int(play), int(mPlays.size()));
}

bool ReportRun::startsPage(qsizetype previous, qsizetype play) const
{
    // Needed because newPagePerPlay would otherwise break the page between two sequences of one
    // play.
    if (previous == play)
        return false;
    return mOptions.newPagePerPlay || (mOptions.newPagePerCategory && categoryOf(previous) != categoryOf(play));
}

// The page break is passed in because newspaper() must reset its column along with the page, while
// rows() only needs newPage.
bool ReportRun::beginPlay(qsizetype play, const std::function<void(const QString &)> &pageBreak)
{
    if (!keepGoing(play))
        return false;
    // Set before any break, so that pages started from here on carry this play's category.
    mCurrentCategory = categoryOf(play);
    if (play > 0 && startsPage(play - 1, play))
        pageBreak(mCurrentCategory);
    // The caller's loop over sequences has nothing to do for such a play, so its page is noted
    // here.
    if (mPlays.at(play).printable.isEmpty())
        notePlayStart(play);
    return true;
}

// ---------------------------------------------------------------------------
// Contents pages

void ReportRun::setContentsTabsFont()
{
    mReport.setFont(QStringLiteral("Arial"), 10);
}

// Name and number use tabs of equal width, the second shifted half an inch right. With the default
// page, 7.25 inches are printable and each tab is 5.75 wide: the name starts at 1.25 and the
// number ends at 7.5. When numbers has no entry for the index the number is left out but the line
// is still used up, so a run without numbers breaks its pages like one with them.
void ReportRun::contentsEntry(const QString &name, qsizetype index, const QList<int> &numbers)
{
    const CurrType &p = mReport.page();
    const double printable = p.width - p.left - p.right;
    mReport.printTab(p.left + 0.5, printable - 1.5, name);
    if (index < numbers.size())
        mReport.printTab(p.left + 1.0, printable - 1.5, QString::number(numbers.at(index)), Report::Align::Right);
    mReport.newLine();
}

void ReportRun::exportContents(const QString &title, const QList<int> &numbers, bool grouped)
{
    CurrType &p = mReport.page();
    // A list's pages carry the category of their plays in the header.
    const QString firstHeader = grouped && !mPlays.isEmpty() ? categoryOf(0) : title;
    if (mOptions.showHeader) {
        mReport.print_header(firstHeader);
    } else {
        // No header is printed to place the cursor, so the page state and the cursor are put at
        // the top margin by hand.
        p.offset = p.lastOffset = 0;
        mReport.setY(p.top);
    }
    const double printable = p.width - p.left - p.right;
    mReport.setFont(QStringLiteral("Arial"), 12, true);
    mReport.printTab(p.left, printable, QStringLiteral("Contents"));
    mReport.setFont(QStringLiteral("Arial"), 12);
    mReport.newLine();
    mReport.newLine();
    mReport.printTab(p.left, printable, title);
    mReport.newLine();
    setContentsTabsFont();
    const auto left = [&] { return p.height - p.top - p.bottom - mReport.y(); };
    QString header = firstHeader;
    QString category;
    for (qsizetype i = 0; i < mPlays.size(); ++i) {
        // A heading is printed whenever the category differs from the entry before, so plays
        // ordered A, B, A give A two headings.
        if (grouped && (i == 0 || categoryOf(i) != category)) {
            category = header = categoryOf(i);
            // Breaks early so that a heading is not left at the foot of a page without its
            // entries.
            if (left() < 0.4)
                newPage(header);
            mReport.setFont(QStringLiteral("Arial"), 12);
            mReport.printTab(p.left, printable, category);
            mReport.newLine();
            // The heading switched to 12 points; the entries are set in 10.
            setContentsTabsFont();
        }
        if (mReport.y() > p.height - p.top - p.bottom) {
            newPage(header);
            setContentsTabsFont();
        }
        contentsEntry(mPlays.at(i).key.Drillname, i, numbers);
        // Not after the last entry, because the break that ends the contents would then leave an
        // empty page.
        if (grouped && left() < 0.2 && i + 1 < mPlays.size()) {
            newPage(header);
            setContentsTabsFont();
        }
    }
    // The plays begin on a page of their own, headed by the first category of a grouped list or
    // else by the title.
    newPage(firstHeader);
}

void ReportRun::printContents(const QString &title, const QList<int> &numbers, bool listOnly)
{
    CurrType &p = mReport.page();
    const QString firstCategory = mPlays.isEmpty() ? QString() : categoryOf(0);
    if (mOptions.showHeader) {
        mReport.print_header(title);
    } else {
        p.offset = p.lastOffset = 0;
        mReport.setY(p.top);
    }
    const double printable = p.width - p.left - p.right;
    mReport.setFont(QStringLiteral("Arial"), 16, true);
    mReport.printTab(p.left, printable, title);
    mReport.setFont(QStringLiteral("Arial"), 12, true);
    mReport.newLine();
    mReport.newLine();
    if (!listOnly) {
        mReport.printTab(p.left, printable, QStringLiteral("Contents"));
        mReport.newLine();
    }
    const auto left = [&] { return p.height - p.top - p.bottom - mReport.y(); };
    const auto categoryLine = [&](const QString &category) {
        mReport.setFont(QStringLiteral("Arial"), 12);
        mReport.printTab(p.left, printable, category);
        mReport.newLine();
        setContentsTabsFont();
    };
    QString category;
    for (qsizetype i = 0; i < mPlays.size(); ++i) {
        if (i == 0 || categoryOf(i) != category) {
            category = categoryOf(i);
            if (left() < 0.4)
                newPage(category);
            categoryLine(category);
        }
        contentsEntry(mPlays.at(i).key.Drillname, i, numbers);
        // The category line is repeated on the new page, so entries that continue there still
        // stand under their category.
        if (left() < 0.3 && i + 1 < mPlays.size()) {
            newPage(category);
            categoryLine(category);
        }
    }
    // A bare list ends on its own page; with the contents heading, the plays follow on a new one.
    if (!listOnly && !mPlays.isEmpty())
        newPage(firstCategory);
}

// ---------------------------------------------------------------------------
// Rows: picture on the left, text beside it and then below.

bool ReportRun::rowText(ReportText &text)
{
    CurrType &p = mReport.page();
    // First the column beside the picture, no higher than the picture. With the default margins on
    // 8.5 inch paper it is 8.5 - 0.5 - 0.75 - 2.4 = 4.85 wide.
    double y = p.top + p.offset;
    y += mReport.printText(text, p.left + kTextBeside, y, p.width - p.right - p.left - kTextBeside, kPictureHeight);
    mReport.setY(y);
    if (!text.remains())
        return false;
    bool broke = false;
    // The rest continues below the picture at full width; ReportText keeps its position, so only
    // the width changes.
    y = p.top + kBelowPicture + p.offset;
    if (y > p.height - p.bottom) {
        newPage(mCurrentCategory);
        broke = true;
        y = p.top + p.offset;
    }
    // Below the picture it is fine if no line fits, as the loop then moves to a new page. There at
    // least one line is forced, or a line too tall for the page would keep the loop going forever.
    bool fresh = broke;
    for (;;) {
        const double height = p.height - p.bottom - p.top - y;
        y += mReport.printText(text, p.left, y, p.width - p.right - p.left, height, fresh);
        if (!text.remains())
            break;
        newPage(mCurrentCategory);
        broke = fresh = true;
        y = p.top + p.offset;
    }
    mReport.setY(y);
    return broke;
}

Status ReportRun::rows()
{
    CurrType &p = mReport.page();
    for (qsizetype i = 0; i < mPlays.size(); ++i) {
        if (!beginPlay(i, [this](const QString &title) { newPage(title); }))
            return Status::cancelled();
        const LoadedPlay &play = mPlays.at(i);
        for (qsizetype s = 0; s < play.printable.size(); ++s) {
            const SequenceRow &sequence = play.printable.at(s);
            // With the default page the limit is 11.0 - 0.6 = 10.4. At offset 7.0 a first sequence
            // reaches 10.45 and moves to a new page, while a further one reaches 10.3 and stays.
            if (p.top + p.offset + (s == 0 ? kFirstNeed : kNextNeed) > p.height - p.bottom)
                newPage(play.key.Category);
            if (s == 0) {
                // Noted after the possible break above, so the recorded page is the one the
                // picture lands on.
                notePlayStart(i);
                if (!mOptions.hidePlayNames)
                    mReport.print_play_name(play.key.Drillname);
            }
            mReport.drawImage(p.left, p.top + p.offset, kPictureWidth, kPictureHeight, mPictures(play, sequence));
            bool broke = false;
            // With noText nothing else moves the cursor, and the offset is worked out from it
            // below.
            mReport.setY(p.top + p.offset);
            if (!mOptions.noText) {
                ReportText text(sequence.Text, mOptions.plainText, mReport.device(), textFont());
                broke = rowText(text);
            }
            mReport.setFont(QStringLiteral("Arial"), 10);
            if (!broke)
                mReport.newLine();
            p.offset = mReport.y() - p.top;
            // Text shorter than the picture must not let the next row overlap it: from lastOffset
            // 1.0, text ending at 2.0 gives 1.0 + 2.7 + 0.15 = 3.85. After a break the picture is
            // on an earlier page, so the text alone counts.
            if (!broke && p.lastOffset + kPictureHeight > p.offset)
                p.offset = p.lastOffset + kPictureHeight + kAfterPicture;
            p.lastOffset = p.offset;
        }
    }
    return Status::ok();
}

// ---------------------------------------------------------------------------
// Columns: rows of up to n pictures side by side, texts below them.

Status ReportRun::columns()
{
    CurrType &p = mReport.page();
    const int n = mOptions.columns;
    const CellSize cell = cell_size(p, n, mOptions.showHeader, mReport.hasLogo());
    struct Item
    {
        qsizetype play;
        qsizetype sequence;
    };
    // Flattened across plays, so that one row can hold sequences of several plays.
    QList<Item> items;
    for (qsizetype i = 0; i < mPlays.size(); ++i)
        for (qsizetype s = 0; s < mPlays.at(i).printable.size(); ++s)
            items.append({i, s});
    // With a left margin of 0.75 and columns 3.5 wide, column 1 starts at 0.75 + 3.5 + 0.15 = 4.4.
    const auto columnX = [&](int k) { return p.left + k * (cell.column + kColumnGap); };

    qsizetype done = 0;
    qsizetype lastPlay = -1;
    while (done < items.size()) {
        qsizetype end = done;
        // A row closes at n items or before an item that starts a page. With three columns and
        // newPagePerPlay, items of plays 0, 0, 1 give a row of two.
        while (end < items.size() && end - done < n) {
            if (end > done && startsPage(items.at(end - 1).play, items.at(end).play))
                break;
            ++end;
        }
        const bool cutShort = end - done < n && end < items.size();
        if (!keepGoing(items.at(done).play))
            return Status::cancelled();
        mCurrentCategory = categoryOf(items.at(done).play);

        if (!mOptions.hidePlayNames) {
            bool any = false;
            mReport.setY(p.top + p.offset);
            for (qsizetype k = done; k < end; ++k) {
                // The name stands only above a play's first sequence.
                if (items.at(k).sequence != 0)
                    continue;
                const double x = columnX(int(k - done));
                mReport.setFont(QStringLiteral("Arial"), 10, true);
                mReport.printTab(x, p.width - p.right - x, mPlays.at(items.at(k).play).key.Drillname);
                any = true;
            }
            mReport.setFont(QStringLiteral("Arial"), 10);
            if (any) {
                mReport.newLine();
                // The name line moves the whole row down, so the pictures stay level even where
                // just one column has a name.
                p.offset = mReport.y() - p.top + 0.02;
            }
        }
        for (qsizetype k = done; k < end; ++k) {
            const Item &item = items.at(k);
            // Noted once per play; a play whose pictures reach a second page would otherwise have
            // its start overwritten with the later one.
            if (item.play != lastPlay) {
                notePlayStart(item.play);
                lastPlay = item.play;
            }
            const LoadedPlay &play = mPlays.at(item.play);
            // Centres the picture: 3.0 wide in a 3.5 column it moves 0.25 right.
            const double x = columnX(int(k - done)) + (cell.column - cell.width) / 2;
            mReport.drawImage(x, p.top + p.offset, cell.width, cell.height,
                              mPictures(play, play.printable.at(item.sequence)));
        }
        p.offset += cell.height + 0.1;

        const bool more = end < items.size();
        const QString nextCategory = more ? categoryOf(items.at(end).play) : mCurrentCategory;
        // Pictures alone can stack several rows on a page. With texts, each row is followed by a
        // new page as long as items remain.
        if (mOptions.noText) {
            if (more && (cutShort || p.top + p.offset + cell.height + 0.25 > p.height - p.bottom))
                newPage(nextCategory);
        } else {
            // The texts live across page breaks because each remembers how far it has been
            // printed; they are held by pointer since ReportText cannot be copied.
            std::vector<std::unique_ptr<ReportText>> texts;
            for (qsizetype k = done; k < end; ++k) {
                const LoadedPlay &play = mPlays.at(items.at(k).play);
                texts.push_back(std::make_unique<ReportText>(play.printable.at(items.at(k).sequence).Text,
                                                             mOptions.plainText, mReport.device(), textFont()));
            }
            bool fresh = false;
            for (;;) {
                const double height = p.height - p.top - p.bottom - p.offset - 0.3;
                // The tallest piece decides how far the offset moves: 1.2 and 2.0 inches used give
                // 2.0.
                double used = 0;
                for (size_t k = 0; k < texts.size(); ++k)
                    if (texts[k]->remains())
                        used = std::max(used, mReport.printText(*texts[k], columnX(int(k)), p.top + p.offset,
                                                                cell.column, height, fresh));
                if (std::none_of(texts.begin(), texts.end(), [](const auto &t) { return t->remains(); })) {
                    p.offset += used;
                    break;
                }
                // Reached only after each unfinished text had its turn on this page, so all of
                // them go on in their own columns on the next.
                newPage(mCurrentCategory);
                fresh = true;
            }
            if (more)
                newPage(nextCategory);
        }
        done = end;
    }
    // Noting a play fills gaps before it but not after it, so trailing plays with nothing to print
    // get the last page here.
    for (qsizetype i = 0; i < mPlays.size(); ++i)
        if (mStartPages[i] == 0)
            mStartPages[i] = mReport.currentPage();
    return Status::ok();
}

// ---------------------------------------------------------------------------
// Newspaper: pictures and texts flow down one column after the other.

Status ReportRun::newspaper()
{
    CurrType &p = mReport.page();
    const int n = mOptions.columns;
    const CellSize cell = cell_size(p, n, mOptions.showHeader, mReport.hasLogo());
    int column = 0;
    // Height at which each column of the current page begins; it is taken again after a page
    // break.
    double columnsTop = p.offset;
    const auto columnX = [&] { return p.left + column * (cell.column + kColumnGap); };
    const auto pageBreak = [&](const QString &title) {
        newPage(title);
        column = 0;
        columnsTop = p.offset;
    };
    // With two columns, the first call moves from column 0 to 1 and back up to columnsTop; the
    // second starts a page at column 0.
    const auto nextColumn = [&] {
        if (++column >= n) {
            pageBreak(mCurrentCategory);
        } else {
            p.offset = columnsTop;
        }
    };
    const auto roomFor = [&](double need) { return p.top + p.offset + need <= p.height - p.bottom; };

    for (qsizetype i = 0; i < mPlays.size(); ++i) {
        if (!beginPlay(i, pageBreak))
            return Status::cancelled();
        const LoadedPlay &play = mPlays.at(i);
        for (qsizetype s = 0; s < play.printable.size(); ++s) {
            const bool heading = s == 0 && !mOptions.hidePlayNames;
            // Keeps the name, the picture and the start of its text together: a picture 2.0 high
            // needs 2.6 inches with a heading and 2.3 without.
            if (!roomFor(cell.height + (heading ? 0.3 : 0) + 0.3))
                nextColumn();
            if (s == 0) {
                notePlayStart(i);
                if (heading)
                    mReport.print_play_name(play.key.Drillname, columnX());
            }
            mReport.drawImage(columnX() + (cell.column - cell.width) / 2, p.top + p.offset, cell.width, cell.height,
                              mPictures(play, play.printable.at(s)));
            p.offset += cell.height + 0.1;
            if (!roomFor(0.3))
                nextColumn();
            if (!mOptions.noText) {
                ReportText text(play.printable.at(s).Text, mOptions.plainText, mReport.device(), textFont());
                bool fresh = false;
                for (;;) {
                    // The offset counts from the top margin, so that margin is taken off too. At
                    // offset 3.0 on the default page, 11.0 - 0.5 - 0.6 - 3.0 - 0.3 leaves 6.6
                    // inches.
                    const double height = p.height - p.top - p.bottom - p.offset - 0.3;
                    p.offset += mReport.printText(text, columnX(), p.top + p.offset, cell.column, height, fresh);
                    if (!text.remains())
                        break;
                    nextColumn();
                    // From the second column on at least one line is forced, so the text moves on
                    // even where a column is too low for it.
                    fresh = true;
                }
                // The gap after a text is one 10 point line: the cursor is set to the offset,
                // moved by a line and read back.
                mReport.setY(p.top + p.offset);
                mReport.setFont(QStringLiteral("Arial"), 10);
                mReport.newLine();
                p.offset = mReport.y() - p.top;
            }
        }
    }
    return Status::ok();
}

Status ReportRun::layout()
{
    switch (mOptions.layout) {
    case PrintLayout::Columns:
        return columns();
    case PrintLayout::Newspaper:
        return newspaper();
    case PrintLayout::Rows:
        break;
    }
    // Rows is also the fallback for a layout value outside the enum.
    return rows();
}

} // namespace pitchlore
