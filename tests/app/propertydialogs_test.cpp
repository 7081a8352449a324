// The property dialogs driven as a coach would, and the right click that opens them.
#include "apptestsupport.h"

#include "app/dialogs/colourpalettewidget.h"
#include "app/dialogs/linedialog.h"
#include "app/dialogs/numberfield.h"
#include "app/dialogs/playerdialog.h"
#include "app/dialogs/shapedialog.h"
#include "app/drawing/drawingtab.h"
#include "app/drawing/editsurface.h"
#include "app/drawing/formationdialogs.h"
#include "app/text/textpartdialog.h"
#include "editor/propertyedit.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest/QTest>

using namespace pitchlore;
using namespace pitchlore::test;

namespace {

// A click on a check box's own box and caption (its widget may be wider).
void tick(QAbstractButton *box)
{
    // A real mouse click, unlike setChecked(), also goes through the widget's hit test and its
    // enabled state.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Builds the smallest row the player dialog can open. For players y2 is the zoom in percent, so
// 100 is the normal size; the position stays at its default until place() sets it.
PartRow player(const char *type, int number)
{
    PartRow p;
    p.Type = QString::fromLatin1(type);
    p.Graphicnr = number;
    p.y2 = 100;
    p.color2 = -1;
    return p;
}

// Red comes first on purpose: a click at (10, 10) on the palette widget hits the first cell, and
// the tests expect red from it.
const ColourPalette kPalette({colours::Red, makeColour(0, 0, 255), makeColour(10, 20, 30)});

// Follows each input from its widget into edited(), the row as the dialog would hand it back. The
// steps build on each other, since the facing arrow has to be on before rotation can be set.
TEST(PlayerDialog, NumberZoomRotationAndArrows)
{
    RenderState appearance;
    PlayerDialog d(player("Circle", 7), kPalette, appearance);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit player"));
    EXPECT_EQ(d.numberBox()->text(), QStringLiteral("7"));

    struct Typed
    {
        const char *text;
        const char *tekst;
    };
    // A typed text is stored as it is, and a field left empty is stored as "##". Typing 7, the
    // player's own Graphicnr, stores an empty tekst, so the label comes from the number again.
    for (const Typed t : {Typed{"A", "A"}, Typed{"", "##"}, Typed{"7", ""}}) {
        d.numberBox()->clear();
        QTest::keyClicks(d.numberBox(), QString::fromLatin1(t.text));
        // keyClicks() with an empty string sends nothing, so this case needs a key pressed and
        // removed to count as an edit.
        if (!*t.text) { // typed and rubbed out again
            QTest::keyClicks(d.numberBox(), QStringLiteral("x"));
            QTest::keyClick(d.numberBox(), Qt::Key_Backspace);
        }
        EXPECT_EQ(d.edited().tekst, QString::fromLatin1(t.tekst)) << t.text;
    }
    QTest::keyClicks(d.numberBox(), QStringLiteral("|x"));
    EXPECT_FALSE(d.numberBox()->text().contains(QLatin1Char('|')));

    QLineEdit *zoom = d.zoomField()->edit();
    zoom->selectAll();
    // No editingFinished is raised here, so the cut from 200 to the upper limit of 150 has to
    // happen during typing, and y2 must follow at once.
    QTest::keyClicks(zoom, QStringLiteral("200"));
    EXPECT_EQ(zoom->text(), QStringLiteral("150"));
    EXPECT_EQ(d.edited().y2, 150);
    zoom->selectAll();
    QTest::keyClicks(zoom, QStringLiteral("abc"));
    // Without a usable number the field goes back to 100, not to the 150 it held before.
    emit zoom->editingFinished();
    EXPECT_EQ(zoom->text(), QStringLiteral("100"));

    // Rotation only once the facing arrow is on; then "Arrow" starts checked.
    EXPECT_FALSE(d.rotationField()->isEnabled());
    // The same point is clicked twice: now it must leave the rotation at 0, and after the facing
    // arrow is ticked it must give 180.
    QTest::mouseClick(d.preview(), Qt::LeftButton, {}, QPoint(80, 150));
    EXPECT_EQ(d.edited().rotation, 0);
    tick(d.facingArrowBox());
    EXPECT_TRUE(d.arrowBox()->isChecked());
    // The two boxes share the arrow field: 2 is facing with Arrow checked, 3 is facing with Arrow
    // unchecked, and 0 is no facing arrow, whatever Arrow says.
    EXPECT_EQ(d.edited().arrow, 2);
    QTest::mouseClick(d.preview(), Qt::LeftButton, {}, QPoint(80, 150));
    EXPECT_EQ(d.edited().rotation, 180);
    EXPECT_EQ(d.rotationField()->value(), 180);
    tick(d.arrowBox());
    EXPECT_EQ(d.edited().arrow, 3);
    tick(d.facingArrowBox());
    EXPECT_EQ(d.edited().arrow, 0);
}

TEST(PlayerDialog, PaletteDefaultResetAndCancel)
{
    RenderState appearance;
    // Colour, rotation and arrow all differ from the defaults, so Default has to change each of
    // them and Reset has to bring each back.
    PartRow start = player("Triangle", 30);
    start.color = makeColour(1, 2, 3);
    start.rotation = 45;
    start.arrow = 2;
    PlayerDialog d(start, kPalette, appearance);
    d.show();
    QTest::mouseClick(d.paletteWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(d.edited().color, colours::Red);
    // A click between two cells must change nothing, so the red of the click before stays in both
    // the row and the swatch.
    QTest::mouseClick(d.paletteWidget(), Qt::LeftButton, {}, QPoint(25, 10)); // frame line
    EXPECT_EQ(d.edited().color, colours::Red);
    EXPECT_EQ(d.fillSwatch()->colour(), colours::Red);

    QTest::mouseClick(d.defaultButton(), Qt::LeftButton);
    // The default colour comes from the appearance and depends on the type; this Triangle takes
    // the defense fill.
    EXPECT_EQ(d.edited().color, appearance.defense.fill);
    EXPECT_EQ(d.edited().rotation, 0);
    EXPECT_EQ(d.edited().arrow, 0);
    // For this Triangle with number 30 the box shows "Gk" instead of the digits.
    EXPECT_EQ(d.numberBox()->text(), QStringLiteral("Gk"));

    QTest::mouseClick(d.resetButton(), Qt::LeftButton);
    EXPECT_EQ(d.edited(), start);
    EXPECT_TRUE(d.facingArrowBox()->isChecked());

    // An edit is made first, so that Cancel has something to throw away: edited() must equal the
    // starting row again afterwards.
    QTest::mouseClick(d.paletteWidget(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.edited(), start);
}

TEST(PlayerDialog, ControlsFollowTheType)
{
    RenderState appearance;
    struct Case
    {
        const char *type;
        bool number, zoom, rotation;
    };
    // Each row lists which controls a type offers. Goal can be turned but not zoomed, Coach the
    // other way round, and Ball has none of the three.
    for (const Case c : {Case{"Circle", true, true, true}, Case{"Ocross", true, true, false},
                         Case{"Coach", false, true, false}, Case{"Goal", false, false, true},
                         Case{"Ball", false, false, false}}) {
        PlayerDialog d(player(c.type, 3), kPalette, appearance);
        // isVisible() is false for the children of a window that is not shown, so without this
        // call the true cases would fail.
        d.show();
        EXPECT_EQ(d.numberBox()->isVisible(), c.number) << c.type;
        EXPECT_EQ(d.zoomField()->isVisible(), c.zoom) << c.type;
        EXPECT_EQ(d.rotationField()->isVisible(), c.rotation) << c.type;
    }
}

// Lines reuse the player's fields with other meanings: Type holds the kind, arrow is 1 for a head,
// and rotation is 1 for a curve.
TEST(LineDialog, KindHeadCurveAndThickness)
{
    RenderState appearance;
    PartRow line;
    line.Type = QStringLiteral("ppass");
    line.color2 = -1;
    LineDialog d(line, kPalette, appearance);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit line"));
    EXPECT_EQ(d.edited().thickness, 1); // 0 opens as 1
    // The kind box works with numbers: 2 stands for "ppass" and 3 for "pdribbel".
    EXPECT_EQ(d.kindBox()->value(), 2);
    d.kindBox()->setValue(3);
    EXPECT_EQ(d.edited().Type, QStringLiteral("pdribbel"));
    tick(d.arrowBox());
    EXPECT_EQ(d.edited().arrow, 1);
    tick(d.arrowBox());
    EXPECT_EQ(d.edited().arrow, 0);
    tick(d.curvedBox());
    EXPECT_EQ(d.edited().rotation, 1);
    // The button's id in the group equals the thickness it sets.
    d.thicknessButtons()->button(4)->click();
    EXPECT_EQ(d.edited().thickness, 4);
    QTest::mouseClick(d.defaultButton(), Qt::LeftButton);
    EXPECT_EQ(d.edited().thickness, 1);
    EXPECT_EQ(d.edited().rotation, 0);
    EXPECT_EQ(d.edited().Type, QStringLiteral("pdribbel")); // the kind is no default
}

// Covers both modes of a shape. With transparent at 1 the sliders set color; once Solid is ticked
// the palette replaces them and the fill goes to extra4.
TEST(ShapeDialog, SlidersLockBorderAndClear)
{
    RenderState appearance;
    PartRow shape;
    shape.Type = QStringLiteral("ellipse");
    shape.transparent = 1;
    shape.color2 = 255;
    shape.extra3 = QStringLiteral("1");
    ShapeDialog d(shape, kPalette, appearance);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit ellipse"));
    // A slider value is stored as an offset from 128, so this opening colour means -20 on each
    // channel.
    EXPECT_EQ(d.edited().color, makeColour(108, 108, 108));
    EXPECT_TRUE(d.slider(0)->isVisible());
    EXPECT_FALSE(d.paletteWidget()->isVisible());

    // With the lock on, moving one slider carries the other two along; 20 then gives 128 + 20 =
    // 148 in all three channels.
    tick(d.lockBox());
    d.slider(0)->setValue(20);
    EXPECT_EQ(d.slider(1)->value(), 20);
    EXPECT_EQ(d.slider(2)->value(), 20);
    EXPECT_EQ(d.edited().color, makeColour(148, 148, 148));

    tick(d.borderBox());
    // Unticking the border only flips the sign of color2. The colour itself survives, so ticking
    // it again brings 255 back.
    EXPECT_EQ(d.edited().color2, -255);
    EXPECT_FALSE(d.thicknessButtons()->button(3)->isEnabled());
    tick(d.borderBox());
    EXPECT_EQ(d.edited().color2, 255);
    d.thicknessButtons()->button(3)->click();
    // The border thickness is kept as text, unlike the numeric thickness of a line.
    EXPECT_EQ(d.edited().extra3, QStringLiteral("3"));

    tick(d.channelBox(1)); // green applied -> not
    EXPECT_EQ(d.edited().rotation, 1);
    QTest::mouseClick(d.clearButton(), Qt::LeftButton);
    // Clear puts the sliders at offset 0, which is 128 per channel, and applies green again, so
    // rotation returns to 0.
    EXPECT_EQ(d.edited().color, makeColour(128, 128, 128));
    EXPECT_EQ(d.edited().rotation, 0);

    tick(d.solidBox());
    EXPECT_EQ(d.edited().transparent, 0);
    EXPECT_TRUE(d.paletteWidget()->isVisible());
    QTest::mouseClick(d.paletteWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    // The solid fill is written as a decimal string into extra4, not into color.
    EXPECT_EQ(d.edited().extra4, QString::number(colours::Red));
}

TEST(TextDialog, TrimsStylesAndRefusesTheBar)
{
    Tables t;
    // The new text row has no font of its own, so the dialog takes its defaults from these
    // parameters: the bold flag checks the first style button and the size arrives in thickness.
    WriteParam(t.ParamDataSet, keys::Fname1, QStringLiteral("Arial"), false, 0);
    WriteParam(t.ParamDataSet, keys::Fsize, {}, false, 12);
    WriteParam(t.ParamDataSet, keys::Fbold, {}, true, 0);
    PartRow text;
    text.Type = QStringLiteral("Text");
    text.transparent = 1;
    text.color2 = -1;
    TextPartDialog d(text, kPalette, t.ParamDataSet);
    d.show();
    EXPECT_TRUE(d.styleButton(0)->isChecked()); // the bold default
    EXPECT_EQ(d.edited().thickness, 12);
    // The bar is refused on entry, while the space and the two line breaks are accepted and cut
    // off at the end, leaving "Go".
    QTest::keyClicks(d.textEdit(), QStringLiteral("Go|"));
    QTest::keyClick(d.textEdit(), Qt::Key_Space);
    QTest::keyClick(d.textEdit(), Qt::Key_Return);
    QTest::keyClick(d.textEdit(), Qt::Key_Return);
    QTest::mouseClick(d.styleButton(2), Qt::LeftButton);
    QTest::mouseClick(d.paletteWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(d.backgroundBox()->isChecked());
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(d.edited().tekst, QStringLiteral("Go"));
    // The styles are added up as bits: 1 for button 0, checked by default, plus 4 for button 2
    // makes 5.
    EXPECT_EQ(d.edited().arrow, 5);
    // Picking a palette colour ticked the background box, which turns transparent off and stores
    // the colour in extra4.
    EXPECT_EQ(d.edited().transparent, 0);
    EXPECT_EQ(d.edited().extra4, QString::number(colours::Red));

    // Typing stops at 255 characters.
    TextPartDialog full(text, kPalette, t.ParamDataSet);
    full.textEdit()->setPlainText(QString(254, QLatin1Char('a')));
    full.textEdit()->moveCursor(QTextCursor::End);
    // Only one place is left after 254 characters, so "b" fits and "c" and "d" are dropped.
    QTest::keyClicks(full.textEdit(), QStringLiteral("bcd"));
    EXPECT_EQ(full.textEdit()->toPlainText().size(), 255);
}

// A window on the "Edit Drawing" tab of a one-sequence play.
struct EditRun
{
    ProgramRun run;
    // Points to the window that run.start() returns, so it must not be used after run is gone.
    MainWindow *w = nullptr;
    DrawingTabPage *tab = nullptr;

    EditRun()
    {
        run.seedPlay({"Drill", "Passing", "Rondo"});
        w = &run.start();
        w->show();
        w->tabs()->setCurrentIndex(MainWindow::DrawingTab);
        tab = w->drawingTab();
    }
    // Looked up on each call, so it follows the window's current sequence.
    int drawing() const { return DrawingOfSequence(w->tables().SequenceDataSet, w->currentSequence()); }
    // Writes the row straight into the table, so the sketch has to be rendered again before the
    // surface can show it or a click can find it. Returns the part number that part() needs.
    int place(PartRow r, int x, int y)
    {
        r.x1 = std::int16_t(x);
        r.y1 = std::int16_t(y);
        const int p = AddPart(w->tables().PartsDataSet, drawing(), r);
        tab->renderSketch();
        return p;
    }
    // A part that does not exist comes back as a default row.
    PartRow part(int p) const { return ReadPart(w->tables().PartsDataSet, drawing(), p).value_or(PartRow{}); }
};

TEST(RightClick, OpensTheDialogOfTheNearestElementAndOkIsOneUndoStep)
{
    EditRun e;
    const int p = e.place(player("Circle", 7), 100, 100);
    PartRow ellipse;
    ellipse.Type = QStringLiteral("ellipse");
    ellipse.x2 = 300;
    ellipse.y2 = 400;
    ellipse.transparent = 1;
    ellipse.color2 = -1;
    const int shape = e.place(ellipse, 250, 330);

    QString title;
    // Replaces the user for both dialogs: it notes the title, edits whichever type arrived and
    // returns true for OK.
    e.tab->setPropertyDialogRunner([&](PropertyDialogBase &d) {
        title = d.windowTitle();
        if (auto *pd = qobject_cast<PlayerDialog *>(&d)) {
            pd->numberBox()->clear();
            QTest::keyClicks(pd->numberBox(), QStringLiteral("Jo"));
            QTest::mouseClick(pd->paletteWidget(), Qt::LeftButton, {}, QPoint(10, 10));
        }
        if (auto *sd = qobject_cast<ShapeDialog *>(&d))
            sd->slider(0)->setValue(30);
        return true;
    });
    // The click lies 4 units off the player's position, so it also shows that an exact hit is not
    // needed.
    QTest::mouseClick(e.tab->surface(), Qt::RightButton, {}, QPoint(104, 104));
    EXPECT_EQ(title, QStringLiteral("Edit player"));
    EXPECT_EQ(e.part(p).tekst, QStringLiteral("Jo"));
    EXPECT_EQ(e.part(p).color, makeColour(164, 235, 159)); // the palette's first cell
    EXPECT_TRUE(e.w->isModified());

    // This is the middle of the ellipse, whose corners are (250, 330) and (300, 400).
    QTest::mouseClick(e.tab->surface(), Qt::RightButton, {}, QPoint(275, 365));
    EXPECT_EQ(title, QStringLiteral("Edit ellipse"));
    // Slider 0 was set to 30, and 128 + 30 = 158.
    EXPECT_EQ(redOf(e.part(shape).color), 158);

    // Undo runs backwards, so the ellipse is restored first. The second call must remove "Jo" in
    // one go, although it was typed as two keys and came with a colour change.
    e.tab->undo();
    EXPECT_EQ(e.part(shape).color, 0);
    e.tab->undo();
    EXPECT_EQ(e.part(p).tekst, QString());
}

} // namespace

namespace {

// Takes one formation through its whole life: saved from two selected players, refused under a
// name in use, then added back after the originals are deleted.
TEST(Formations, SavedFromTheEditMenuAndAddedWithTheButton)
{
    EditRun e;
    MainWindow &w = *e.w;
    const int a = e.place(player("Circle", 4), 60, 100);
    const int b = e.place(player("Circle", 5), 160, 100);
    // One selected player offers nothing; two do.
    SetSelected(w.tables().PartsDataSet, e.drawing(), a, 1);
    EXPECT_FALSE(e.tab->canSaveFormation());
    e.tab->selectAll();
    ASSERT_TRUE(e.tab->canSaveFormation());
    EXPECT_TRUE(w.saveFormationAction()->isVisible());

    QStringList shown;
    e.tab->setSaveFormationRunner([&](SaveFormationDialog &d) {
        // The category is stored trimmed and with a capital, as "Pressing".
        d.categoryBox()->setEditText(QStringLiteral("  pressing "));
        d.okClicked(); // no name yet
        // Copied between the two OK clicks, so the list shows what the first one reported. The
        // dialog stays usable after the refusal and the second click can succeed.
        shown = e.run.messages;
        // The final full stop is dropped, so the formation is stored as "High press".
        d.nameEdit()->setText(QStringLiteral("High press."));
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    w.saveFormationAction()->trigger();
    ASSERT_EQ(shown, QStringList{"Please fill in the new formation name"});
    const PlayKey key{QStringLiteral("Formation"), QStringLiteral("Pressing"), QStringLiteral("High press")};
    // A formation is saved as a play of its own, with "Formation" as the first part of its key.
    EXPECT_TRUE(QFile::exists(e.run.playFile(key)));
    EXPECT_EQ(formationNames(w.tables().PlayDataSet, QStringLiteral("Pressing")), QStringList{"High press"});

    // The same name again is refused with a warning and stores nothing new.
    e.tab->selectAll();
    e.tab->setSaveFormationRunner([&](SaveFormationDialog &d) {
        d.categoryBox()->setEditText(QStringLiteral("Pressing"));
        // Differs from the stored name only in the case of a letter, and still counts as the same.
        d.nameEdit()->setText(QStringLiteral("high press"));
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    w.saveFormationAction()->trigger();
    EXPECT_EQ(e.run.messages.last(), QStringLiteral("Formation name in this category already exists please modify"));

    // Dropped into the sketch again: two more players, selected, one Undo.
    DeletePart(w.tables().PartsDataSet, e.drawing(), a);
    // With both originals gone, the circles found below can only come from the added formation.
    DeletePart(w.tables().PartsDataSet, e.drawing(), b);
    e.tab->setAddFormationRunner([&](AddFormationDialog &d) {
        EXPECT_EQ(d.categoryBox()->currentText(), QStringLiteral("Pressing"));
        EXPECT_EQ(d.nameList()->currentItem()->text(), QStringLiteral("High press"));
        EXPECT_EQ(d.formation().PartsDataSet.size(), 3); // the field and two players
        return true;
    });
    QTest::mouseClick(e.tab->addFormationButton(), Qt::LeftButton);
    // Collected in table order and only for this drawing, because the table holds parts of more
    // than one.
    QList<QPoint> at;
    for (const PartRow &r : w.tables().PartsDataSet)
        if (r.Drawingnr == e.drawing() && r.Type == QLatin1String("Circle"))
            at << QPoint(r.x1, r.y1);
    EXPECT_EQ(at, (QList<QPoint>{{60, 100}, {160, 100}}));
    EXPECT_TRUE(e.tab->editor().hasSelection());
    // A single step must take out both players.
    e.tab->undo();
    at.clear();
    for (const PartRow &r : w.tables().PartsDataSet)
        if (r.Drawingnr == e.drawing() && r.Type == QLatin1String("Circle"))
            at << QPoint(r.x1, r.y1);
    EXPECT_TRUE(at.isEmpty());
}

} // namespace

namespace {

// Emits the button's signals directly instead of waiting for the repeat timer, so the result does
// not depend on timing.
TEST(NumberField, HeldButtonsSpeedUpAndReleaseStartsAgain)
{
    RenderState appearance;
    PlayerDialog d(player("Circle", 7), kPalette, appearance);
    NumberField *zoom = d.zoomField();
    QToolButton *up = zoom->upButton();
    // Held down: every repeat goes one step further than the one before.
    up->setDown(true);
    // From 100 the steps are 1, 2, 3 and 4.
    for (int expected : {101, 103, 106, 110}) {
        emit up->clicked();
        EXPECT_EQ(zoom->value(), expected);
    }
    up->setDown(false);
    // setDown() does not emit released(), so it is sent by hand. The next click moves by 1 again,
    // from 110 to 111.
    emit up->released();
    emit up->clicked();
    EXPECT_EQ(zoom->value(), 111);
    EXPECT_EQ(d.edited().y2, 111);
    // The range holds.
    up->setDown(true);
    // Only 39 is left up to the limit, and twenty growing steps add far more, so the value has to
    // stop at 150.
    for (int i = 0; i < 20; ++i)
        emit up->clicked();
    EXPECT_EQ(zoom->value(), 150);
}

} // namespace
