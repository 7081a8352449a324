/*
 * Exercises the dialogs for field sets, player symbols and colours, along with the colour and
 * layout rules behind them. The dialogs on program settings work on a ParamDataSet and a
 * RenderState given by the test, so accept() is checked by what is stored and reject() by what is
 * put back. Field colours of a play take another path: FieldColourDialog yields a
 * FieldColourChange, and applyFieldColours() writes it to the play's tables with an undo entry.
 * Widgets are found by object name, and tests with a ProgramRun set a runner lambda before
 * triggering the menu action.
 */
#include "apptestsupport.h"

#include "app/drawing/drawingtab.h"
#include "app/options/colourrules.h"
#include "app/options/defaultcoloursdialog.h"
#include "app/options/fieldcolourdialog.h"
#include "app/options/fieldcolours.h"
#include "app/options/fieldsetdialog.h"
#include "app/options/symbolsdialog.h"
#include "app/window/mainwindow.h"
#include "editor/journal.h"
#include "render/appearance.h"
#include "render/colour.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <array>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// A program folder holding two field sets whose layout-0 bitmaps are one
// flat colour each, so a preview shows which set it used.
struct FieldSetFolder
{
    FieldSetFolder()
    {
        add("Red", 1, Qt::red, "a red field");
        add("Blue", 2, Qt::blue, "a blue field");
    }
    // Makes one set: for Red and 1 a folder Red1 with the bitmap Red1-00-1.bmp, and the text file
    // Red1.plg beside the folder. The ASSERT macros return without a value, which a constructor
    // does not allow, so this work is in a void function; a failure leaves only add().
    void add(const QString &text, int number, QColor colour, const char *description)
    {
        const QString name = text + QString::number(number);
        QDir(dir.path()).mkdir(name);
        QImage bitmap(40, 50, QImage::Format_RGB32);
        bitmap.fill(colour);
        ASSERT_TRUE(bitmap.save(dir.path() + '/' + name + '/' + name + "-00-1.bmp"));
        QFile plg(dir.path() + '/' + name + ".plg");
        ASSERT_TRUE(plg.open(QIODevice::WriteOnly));
        plg.write(QStringLiteral("set\n%1\n%2\n").arg(name, QLatin1String(description)).toUtf8());
    }
    // Ends in a slash because callers append names directly.
    QString path() const { return dir.path() + u'/'; }
    // Deleted with its contents at the end of the object's life, so the FieldSetFolder must
    // outlive a dialog that reads from it.
    QTemporaryDir dir;
};

// Reads the middle of the preview and masks off alpha, so expected values must be masked the same
// way. Both the label and its pixmap must exist.
QRgb previewCentre(FieldSetDialog &d)
{
    const QImage image = d.findChild<QLabel *>("preview")->pixmap().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

} // namespace

TEST(FieldSetDialog, ListsActivatesAndPreviewsTheChosenSet)
{
    FieldSetFolder program;
    RenderState state;
    state.programFolder = program.path();
    ParamDataSet params = defaultParams();
    // Text and number together name the set Red1; the false flag means it is chosen but switched
    // off.
    WriteParam(params, keys::Plugin, "Red", false, 1);

    FieldSetDialog d(params, state);
    auto *list = child<QListWidget>(d, "fieldSets");
    ASSERT_EQ(list->count(), 2);
    // Sorted by name, so Blue comes first although Red was made first and has the lower number.
    EXPECT_EQ(list->item(0)->text(), "Blue - 2");
    EXPECT_EQ(list->currentItem()->text(), "Red - 1"); // the stored set is selected
    EXPECT_TRUE(child<QRadioButton>(d, "no")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(d, "description")->toPlainText(), "a red field");
    // While browsing the set is on, so the preview shows it.
    EXPECT_EQ(ReadParam(params, keys::Plugin), (ParamValue{"Red", true, 1}));
    EXPECT_EQ(previewCentre(d), qRgb(255, 0, 0) & 0xFFFFFF);

    list->setCurrentRow(0);
    EXPECT_EQ(ReadParam(params, keys::Plugin), (ParamValue{"Blue", true, 2}));
    EXPECT_EQ(previewCentre(d), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(child<QPlainTextEdit>(d, "description")->toPlainText(), "a blue field");
    child<QToolButton>(d, "next")->click(); // layout 1 has no bitmap: the drawn template
    EXPECT_EQ(d.previewField(), 1);
    EXPECT_NE(previewCentre(d), qRgb(0, 0, 255) & 0xFFFFFF);
    child<QToolButton>(d, "last")->click();
    EXPECT_EQ(d.previewField(), 13);

    // "No" and OK keep the chosen set with the flag off.
    d.accept();
    EXPECT_EQ(ReadParam(params, keys::Plugin), (ParamValue{"Blue", false, 2}));
}

TEST(FieldSetDialog, CancelPutsTheSettingBackExactly)
{
    FieldSetFolder program;
    RenderState state;
    state.programFolder = program.path();
    ParamDataSet params = defaultParams();
    WriteParam(params, keys::Plugin, "Old", false, 9); // a set no longer there
    FieldSetDialog d(params, state);
    EXPECT_EQ(d.findChild<QListWidget *>("fieldSets")->currentRow(), 0); // none matches: the first
    // Browsing already writes to params, so reject() has real changes to take back, in text, flag
    // and number alike.
    d.findChild<QListWidget *>("fieldSets")->setCurrentRow(1);
    d.findChild<QRadioButton *>("yes")->click();
    d.reject();
    EXPECT_EQ(ReadParam(params, keys::Plugin), (ParamValue{"Old", false, 9}));
}

TEST(FieldSetDialog, PluginItemShowsOnlyWithASetAndActivates)
{
    ProgramRun run;
    run.seedPlay({"Drill", "Passing", "Rondo"});
    MainWindow &w = run.start();
    // Visibility is worked out when the menu is about to open; emitting the signal does that
    // without showing the menu.
    emit w.specialMenu()->aboutToShow();
    EXPECT_FALSE(w.pluginAction()->isVisible()); // the run's program folder holds no set

    // The sets are built in a temporary folder and copied file by file, because FieldSetFolder
    // makes its own folder and cannot be pointed at the run's.
    FieldSetFolder sets;
    for (const char *name : {"Red1", "Blue2"}) {
        QDir(run.programFolder()).mkpath(name);
        for (const QString &file : QDir(sets.path() + name).entryList(QDir::Files))
            QFile::copy(sets.path() + name + '/' + file, run.programFolder() + name + '/' + file);
        QFile::copy(sets.path() + name + ".plg", run.programFolder() + name + ".plg");
    }
    emit w.specialMenu()->aboutToShow();
    EXPECT_TRUE(w.pluginAction()->isVisible());
    w.setFieldSetRunner([](FieldSetDialog &d) {
        d.findChild<QListWidget *>("fieldSets")->setCurrentRow(1);
        d.findChild<QRadioButton *>("yes")->click();
        d.accept();
    });
    w.pluginAction()->trigger();
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Plugin), (ParamValue{"Red", true, 1}));
}

TEST(SymbolsDialog, TicksStoresAndRestoresTheFamilies)
{
    ParamDataSet params = defaultParams();
    // Differs from the defaults in symbol and filled flag, so it can be told whether Cancel,
    // Default and Reset act on each.
    WriteParam(params, keys::Offense, "3", false, 255);
    RenderState state;
    state.monochrome = true; // kept as it was
    {
        SymbolsDialog d(params, state);
        EXPECT_TRUE(state.monochrome);
        EXPECT_TRUE(child<QRadioButton>(d, "offense3")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "defense1")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "offense0")->isChecked());
        child<QRadioButton>(d, "offense7")->click();
        child<QRadioButton>(d, "defense8")->click();
        d.reject();
        EXPECT_EQ(state.offense.symbol, 3); // Cancel: back to the copies
    }
    EXPECT_EQ(ReadParam(params, keys::Offense), (ParamValue{"3", false, 255}));
    {
        SymbolsDialog d(params, state);
        child<QRadioButton>(d, "defense6")->click();
        // Default ticks offense 0 and defense 1; Reset returns to the values the dialog opened
        // with, here offense 3. Defense 4 is picked afterwards, so only that change should be
        // stored.
        child<QPushButton>(d, "default")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "offense0")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "defense1")->isChecked());
        child<QPushButton>(d, "reset")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "offense3")->isChecked());
        child<QRadioButton>(d, "defense4")->click();
        d.accept();
    }
    // The fill colour stays; the code and the filled flag are stored.
    EXPECT_EQ(ReadParam(params, keys::Offense), (ParamValue{"3", false, 255}));
    EXPECT_EQ(ReadParam(params, keys::Defense), (ParamValue{"4", true, 14734472}));
    {
        SymbolsDialog d(params, state);
        child<QPushButton>(d, "default")->click();
        d.accept();
    }
    // Default replaces the symbol code and turns filling on but keeps the colour: {3, false, 255}
    // becomes {0, true, 255}.
    EXPECT_EQ(ReadParam(params, keys::Offense), (ParamValue{"0", true, 255}));
    EXPECT_EQ(ReadParam(params, keys::Defense), (ParamValue{"1", true, 14734472}));
}

TEST(SymbolsDialog, ImagesFrameTheChoiceOnTheFieldColour)
{
    ParamDataSet params = defaultParams();
    RenderState state;
    SymbolsDialog d(params, state);
    // Samples x = 0 for the frame and (3, 3) for the ground beside the symbol. Alpha is masked off
    // before comparing.
    const QImage ticked = child<QLabel>(d, "offenseImage0")->pixmap().toImage();
    const QImage other = child<QLabel>(d, "offenseImage2")->pixmap().toImage();
    EXPECT_EQ(ticked.pixel(0, 10) & 0xFFFFFF, 0u);                             // black frame
    EXPECT_EQ(other.pixel(0, 10) & 0xFFFFFF, QColor(Qt::gray).rgb() & 0xFFFFFF); // gray frame
    EXPECT_EQ(other.pixel(3, 3) & 0xFFFFFF, toQRgb(10480548) & 0xFFFFFF);      // the default Field colour
    // A click on an image ticks its button.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so the event may live on the
    // stack. The release alone is enough to tick the button.
    QCoreApplication::sendEvent(child<QLabel>(d, "offenseImage2"), &release);
    EXPECT_TRUE(child<QRadioButton>(d, "offense2")->isChecked());
}

TEST(SymbolsDialog, OkRefiltersTheDrawingPalettes)
{
    ProgramRun run;
    run.seedPlay({"Drill", "Passing", "Rondo"});
    MainWindow &w = run.start();
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    EXPECT_TRUE(w.symbolsAction()->isVisible());
    w.setSymbolsRunner([](SymbolsDialog &d) {
        d.findChild<QRadioButton *>("offense5")->click();
        d.accept();
        return true;
    });
    w.symbolsAction()->trigger();
    EXPECT_EQ(ReadParam(w.tables().ParamDataSet, keys::Offense).text, "5");
    EXPECT_EQ(w.drawingTab()->palettes().offense.familyType(), "Osquare");
    w.tabs()->setCurrentIndex(MainWindow::OverviewTab);
    EXPECT_FALSE(w.symbolsAction()->isVisible());
}

TEST(ColourRules, AreaPickingByExactColourThenByDistance)
{
    // Border, field, third and fourth colours.
    const FieldColours f{makeColour(40, 100, 20), makeColour(160, 235, 160), makeColour(250, 250, 210),
                         makeColour(140, 210, 225)};
    // Where several areas share the clicked colour, the border is taken first.
    const FieldColours white{colours::White, colours::White, colours::White, colours::White};
    // 0 marks an unset colour; a black click then picks that area.
    const FieldColours unset{0, makeColour(160, 235, 160), 0, 0};
    struct Case
    {
        const char *what;
        Colour clicked;
        FieldColours four;
        FieldArea picked;
    };
    // Exact matches come first; red, the markings' cream, and black or white without a match give
    // None. Otherwise the expected results fit a chain of third, border, field, fourth, in which
    // an area takes over when it is nearer than the one before it. Example for the chain case,
    // with summed channel differences: third 599, border 11, field 249, fourth 121. Border beats
    // third, field does not beat border, yet fourth beats field, so the result is Fourth.
    const Case cases[] = {
        {"exact border", f.border, f, FieldArea::Border},
        {"exact field", f.court, f, FieldArea::Field},
        {"exact fourth", f.fourth, f, FieldArea::Fourth},
        {"white with no white or unset colour", colours::White, f, FieldArea::None},
        {"black with no white or unset colour", colours::Black, f, FieldArea::None},
        {"white on a white field", colours::White, white, FieldArea::Border},
        {"black where the border is unset (0)", colours::Black, unset, FieldArea::Border},
        {"pure red", colours::Red, f, FieldArea::None},
        {"the markings' cream", 13697016, f, FieldArea::None},
        {"near the border", makeColour(45, 104, 22), f, FieldArea::Border},
        {"near the field", makeColour(165, 230, 150), f, FieldArea::Field},
        {"near the fourth", makeColour(130, 200, 230), f, FieldArea::Fourth},
        // The field is nearer than the border, so it wins over the third
        // although the third is nearest of all: each step looks back one only.
        {"near the third, after the field", makeColour(245, 245, 200), f, FieldArea::Field},
        // Each step compares with the step before only: nearer to the fourth
        // than to the field wins although the border is nearer still.
        {"chain, not minimum", makeColour(1, 0, 0),
         FieldColours{makeColour(0, 0, 10), makeColour(250, 0, 0), makeColour(200, 200, 200), makeColour(0, 0, 120)},
         FieldArea::Fourth},
        // Ties keep the earlier area.
        {"tie of third and border", makeColour(10, 0, 0),
         FieldColours{makeColour(0, 0, 0), makeColour(200, 200, 200), makeColour(20, 0, 0), makeColour(210, 210, 210)},
         FieldArea::Third},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickFieldArea(c.clicked, c.four), c.picked) << c.what;
}

TEST(ColourRules, LayoutPairsAndPaletteFrames)
{
    // Black-and-white layouts on the left, coloured twins on the right. The distance is 3, except
    // for the last pair, where it is 1, so a plain + 3 would not do.
    const std::pair<int, int> pairs[] = {{0, 3}, {1, 4}, {2, 5}, {6, 9}, {7, 10}, {8, 11}, {12, 13}};
    for (const auto &[mono, coloured] : pairs) {
        EXPECT_EQ(colouredLayout(mono), coloured);
        EXPECT_EQ(monochromeLayout(coloured), mono);
        // Converting a layout that is already of the wanted kind leaves it alone; the values
        // outside 0 to 13 below also come back unchanged.
        EXPECT_EQ(colouredLayout(coloured), coloured);
        EXPECT_EQ(monochromeLayout(mono), mono);
    }
    EXPECT_EQ(colouredLayout(14), 14);
    EXPECT_EQ(monochromeLayout(-1), -1);

    // Cells repeat every 27 pixels. Here x varies over the second cell while y = 40 is inside one
    // (40 - 27 = 13), so x alone makes the point a frame point; offsets 2 to 22 are the inside.
    for (const int offset : {0, 1, 23, 24, 25, 26})
        EXPECT_TRUE(isPaletteFrameLine(27 + offset, 40)) << offset;
    for (const int offset : {2, 12, 22})
        EXPECT_FALSE(isPaletteFrameLine(27 + offset, 27 + 10)) << offset;

    RenderState state;
    // Extra colours are appended without doubling: Red occurs once, 77 ends the list and the
    // negative value is dropped.
    const QList<Colour> list = paletteColours(state, {colours::Red, 77, -5});
    EXPECT_EQ(list.first(), makeColour(164, 235, 159));
    EXPECT_EQ(list.count(colours::Red), 1);
    EXPECT_EQ(list.last(), 77);
    EXPECT_FALSE(list.contains(-5));
    const QImage image = paletteImage(list);
    // Six cells of 27 less 2 make 160. Entries fill the rows from the left, so list[1] is the
    // second cell of the top row, and the last cell is at 5 * 27 in both directions.
    EXPECT_EQ(image.size(), QSize(160, 160));
    EXPECT_EQ(fromQRgb(image.pixel(27 + 12, 12)), list[1]);
    EXPECT_EQ(fromQRgb(image.pixel(5 * 27 + 12, 5 * 27 + 12)), colours::Black); // beyond the list
}

TEST(DefaultColoursDialog, PicksAreasTakesColoursAndStores)
{
    ParamDataSet params = defaultParams();
    RenderState state;
    DefaultColoursDialog d(params, state);
    EXPECT_EQ(d.areaName(), " Border");

    // The centre of the preview is the playing area.
    d.clickPreview(QPoint(92, 116));
    EXPECT_EQ(d.areaName(), " Field");
    // A palette cell: the first holds a fixed green that equals no field colour.
    d.clickPalette(QPoint(12, 12));
    EXPECT_EQ(d.colours().court, makeColour(164, 235, 159));
    // A frame line takes nothing.
    d.clickPalette(QPoint(27 + 24, 12));
    EXPECT_EQ(d.colours().court, makeColour(164, 235, 159));
    // A colour another area has is refused silently.
    d.takeColour(d.colours().border);
    EXPECT_EQ(d.colours().court, makeColour(164, 235, 159));

    // Reset goes back to the colour at opening, so what is stored at the end comes from the later
    // takeColour() alone.
    d.findChild<QPushButton *>("reset")->click();
    EXPECT_EQ(d.colours().court, 10480548);
    d.takeColour(makeColour(1, 2, 3));
    d.accept();
    EXPECT_EQ(ReadParam(params, keys::Court), (ParamValue{"", true, makeColour(1, 2, 3)}));
    EXPECT_EQ(ReadParam(params, keys::Border), (ParamValue{"", true, 1271084}));
    // Areas that were not touched keep their values, including the players on the other tab.
    EXPECT_EQ(ReadParam(params, keys::Offense), (ParamValue{"0", true, 13697016}));
}

TEST(DefaultColoursDialog, PlayersTabNamesFamiliesAndCancelKeepsAll)
{
    ParamDataSet params = defaultParams();
    WriteParam(params, keys::Defense, "4", false, 255);
    const ParamDataSet before = params;
    RenderState state;
    {
        DefaultColoursDialog d(params, state);
        d.findChild<QTabWidget *>("tabs")->setCurrentIndex(DefaultColoursDialog::PlayersTab);
        EXPECT_EQ(d.areaName(), " Offense");
        d.clickPreview(QPoint(55, 140));
        EXPECT_EQ(d.areaName(), " Defense");
        d.takeColour(d.colours().border); // players have no such test
        // The state changes as soon as a colour is taken, so reject() must undo it; 255 returns
        // below.
        EXPECT_EQ(state.defense.fill, 1271084);
        EXPECT_TRUE(state.defense.filled);
        d.reject();
    }
    EXPECT_EQ(params.rows(), before.rows());
    EXPECT_EQ(state.defense.fill, 255);
    {
        DefaultColoursDialog d(params, state);
        d.findChild<QTabWidget *>("tabs")->setCurrentIndex(DefaultColoursDialog::PlayersTab);
        d.clickPreview(QPoint(55, 140));
        d.takeColour(makeColour(9, 9, 9));
        d.accept();
    }
    // The code text stays; the filled flags turn on with a new colour.
    EXPECT_EQ(ReadParam(params, keys::Defense), (ParamValue{"4", true, makeColour(9, 9, 9)}));
}

namespace {

// A play of three sequences whose fields are layout 5 in their own colours.
struct ThreeFields
{
    ThreeFields()
    {
        // Each number carries n, so 102 can only come from sequence 2. In a court row thickness,
        // rotation, arrow and color hold the border, field, third and fourth colours; the last two
        // stay 0 here.
        for (int n = 1; n <= 3; ++n) {
            SequenceRow row;
            row.Sequence = n;
            row.Drawingnr = n;
            t.SequenceDataSet.insert(row);
            PartRow court;
            court.Drawingnr = n;
            court.Partnr = 1;
            court.Type = QStringLiteral("Court");
            court.Graphicnr = 5;
            court.thickness = 100 + n;
            court.rotation = 200 + n;
            t.PartsDataSet.insert(court);
        }
    }
    // Returns a copy, so a row fetched earlier keeps its values after a change or undo. Part 1 of
    // the drawing must exist, as find() supplies the index directly.
    PartRow court(int n) const { return t.PartsDataSet.at(t.PartsDataSet.find(n, 1)); }
    Tables t;
    PlayKey play{"Drill", "Passing", "Rondo"};
};

} // namespace

TEST(FieldColours, ASequenceChangesOnlyWhenSomethingDiffersAndUndoRestoresIt)
{
    ThreeFields f;
    // The opening holds what sequence 2 had when the dialog opened; a change is judged against it.
    // Equal values give false and no journal entry, so no empty undo step arises.
    const FieldColourOpening opening{{102, 202, 0, 0}, false};
    FieldColourChange same{opening.colours, false, false};
    EXPECT_FALSE(applyFieldColours(f.t, f.play, 2, same, opening));
    EXPECT_FALSE(HasUndo(f.t, f.play, 2));

    // Black and white: layout 5 becomes 2, the colours stay.
    FieldColourChange mono{opening.colours, true, false};
    EXPECT_TRUE(applyFieldColours(f.t, f.play, 2, mono, opening));
    EXPECT_EQ(f.court(2).Graphicnr, 2);
    EXPECT_EQ(f.court(2).thickness, 102);
    EXPECT_EQ(f.court(1).Graphicnr, 5);
    // Back to colour with the dialog's colours: layout 5 again.
    FieldColourChange coloured{{7, 8, 9, 10}, false, false};
    EXPECT_TRUE(applyFieldColours(f.t, f.play, 2, coloured, {opening.colours, true}));
    const PartRow c = f.court(2);
    EXPECT_EQ(c.Graphicnr, 5);
    EXPECT_EQ((std::array{c.thickness, c.rotation, c.arrow, c.color}), (std::array{7, 8, 9, 10}));

    // Undo goes backwards: first layout 5 returns to 2, then 2 to 5 with the original border 102.
    ASSERT_TRUE(UndoCommand(f.t, f.play, 2, true));
    EXPECT_EQ(f.court(2).Graphicnr, 2);
    ASSERT_TRUE(UndoCommand(f.t, f.play, 2, true));
    EXPECT_EQ(f.court(2).Graphicnr, 5);
    EXPECT_EQ(f.court(2).thickness, 102);
}

TEST(FieldColours, TheWholePlayTakesTheColoursAndOneUndoRestoresEveryField)
{
    ThreeFields f;
    const FieldColourOpening opening{{102, 202, 13697016, 14734472}, false};
    // Unchanged colours still spread to every sequence, journalled.
    EXPECT_TRUE(applyFieldColours(f.t, f.play, 2, {opening.colours, false, true}, opening));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(f.court(n).thickness, 102) << n;
        EXPECT_EQ(f.court(n).rotation, 202) << n;
        EXPECT_EQ(f.court(n).arrow, 13697016) << n;
    }
    // One call restores all three, although it is made for sequence 2; sequence 3, for example,
    // goes back to 103 and 203.
    ASSERT_TRUE(UndoCommand(f.t, f.play, 2, true));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(f.court(n).thickness, 100 + n) << n;
        EXPECT_EQ(f.court(n).rotation, 200 + n) << n;
        EXPECT_EQ(f.court(n).arrow, 0) << n;
    }
}

TEST(FieldColourDialog, BoxesPickingDefaultAndReset)
{
    RenderState state;
    const FieldColourOpening opening{{102, 202, 13697016, 14734472}, false};
    FieldColourDialog d(opening, state, {});
    auto *blackWhite = child<QCheckBox>(d, "blackWhiteField");
    auto *players = child<QCheckBox>(d, "blackWhitePlayers");
    EXPECT_FALSE(blackWhite->isChecked());
    EXPECT_EQ(d.areaName(), " Border");

    // Picking on the preview ends on the border or the field only.
    d.clickPreview(QPoint(92, 116));
    EXPECT_EQ(d.areaName(), " Field");
    d.takeColour(makeColour(1, 2, 3));
    EXPECT_EQ(d.change().colours.court, makeColour(1, 2, 3));
    d.takeColour(102); // the border's colour: refused
    EXPECT_EQ(d.change().colours.court, makeColour(1, 2, 3));

    blackWhite->click();
    // Ticking the box turns the colours white and puts the chosen ones aside, which is why (1, 2,
    // 3) can return later.
    EXPECT_EQ(d.change().colours.border, colours::White);
    EXPECT_FALSE(child<QLineEdit>(d, "area")->isEnabled());
    d.takeColour(makeColour(4, 5, 6)); // locked while black and white
    d.clickPalette(QPoint(12, 12));
    EXPECT_EQ(d.change().colours.court, colours::White);
    blackWhite->click(); // the colours put aside come back
    EXPECT_EQ(d.change().colours.court, makeColour(1, 2, 3));

    // The two boxes exclude each other. Black-and-white players stand for the monochrome layout,
    // while a black-and-white field only uses white colours, so monochrome ends up false.
    players->click();
    EXPECT_TRUE(d.change().monochrome);
    blackWhite->click();
    EXPECT_FALSE(players->isChecked());
    EXPECT_FALSE(d.change().monochrome);

    // Default takes the colours of state, Reset those of the opening, and Reset clears both boxes
    // as well.
    d.findChild<QPushButton *>("default")->click();
    EXPECT_EQ(d.change().colours.border, state.border);
    EXPECT_EQ(d.change().colours.court, state.court);
    d.findChild<QPushButton *>("reset")->click();
    EXPECT_EQ(d.change().colours.court, 202);
    EXPECT_FALSE(blackWhite->isChecked());
    EXPECT_FALSE(d.change().monochrome);
}

TEST(FieldColourDialog, OkAppliesToTheSequenceAndUndoRestores)
{
    ProgramRun run;
    run.seedPlay({"Drill", "Passing", "Rondo"}, {false, false});
    MainWindow &w = run.start();
    w.tabs()->setCurrentIndex(MainWindow::DrawingTab);
    EXPECT_TRUE(w.fieldColourAction()->isVisible());
    // The lambda's auto return type yields a copy, so before is not altered when the table
    // changes.
    const auto court = [&w](int drawing) {
        return w.tables().PartsDataSet.at(w.tables().PartsDataSet.find(drawing, 1));
    };
    const PartRow before = court(1);

    // Cancel changes nothing and journals nothing.
    w.setFieldColourRunner([](FieldColourDialog &d) {
        d.takeColour(makeColour(9, 9, 9));
        d.reject();
        return false;
    });
    w.fieldColourAction()->trigger();
    EXPECT_EQ(court(1), before);
    EXPECT_FALSE(HasUndo(w.tables(), w.currentPlay(), 1));

    // The seeded field is the black-and-white layout 0: the dialog opens in
    // black and white; leaving it and giving the border a colour makes the
    // sequence's field the coloured twin, layout 3.
    ASSERT_EQ(before.Graphicnr, 0);
    w.setFieldColourRunner([](FieldColourDialog &d) {
        EXPECT_TRUE(d.findChild<QCheckBox *>("blackWhitePlayers")->isChecked());
        // Limits the change to the current sequence, so drawing 2 must keep layout 0.
        d.findChild<QRadioButton *>("sequence")->click();
        d.findChild<QCheckBox *>("blackWhitePlayers")->click();
        d.takeColour(makeColour(9, 9, 9));
        d.accept();
        return true;
    });
    w.fieldColourAction()->trigger();
    EXPECT_EQ(court(1).Graphicnr, 3);
    EXPECT_EQ(court(1).thickness, makeColour(9, 9, 9));
    EXPECT_EQ(court(2).Graphicnr, 0);
    w.undoAction()->trigger();
    EXPECT_EQ(court(1), before);
}
