// The property dialogs' rules and the editor's right-click editing flow.
#include "editor/propertyedit.h"

#include "editor/colourpalette.h"
#include "editor/sketcheditor.h"
#include "editorfixture.h"

using namespace pitchlore;
using pitchlore::test::EditorFixture;

namespace {

// A palette is a grid of squares 27 pixels apart, six to a row, and only offsets 2 to 22 within a
// square pick its colour. Point (29, 10) has offset 2 in the second square and picks 22, while
// (23, 10) has offset 23 and hits a frame line.
TEST(ColourPalette, ClicksOnFrameLinesPickNothing)
{
    const QList<Colour> list{11, 22, 33, 44, 55, 66, 77};
    const ColourPalette palette(list);
    struct Case
    {
        QPoint at;
        std::optional<Colour> expected;
    };
    // Both ends of a swatch and the pixels just beyond them are listed, so a hit test that is off
    // by one fails. No colour (nullopt) differs from Black: (37, 29) lies in a swatch with index
    // 7, one past the seven colours.
    const Case cases[] = {
        {{2, 2}, 11},             // first swatch pixel
        {{22, 22}, 11},           // last swatch pixel
        {{1, 10}, std::nullopt},  // grey edge
        {{10, 0}, std::nullopt},
        {{23, 10}, std::nullopt}, // cream edge
        {{26, 10}, std::nullopt},
        {{29, 10}, 22},           // next cell
        {{10, 29}, 77},           // second row
        {{37, 29}, colours::Black}, // past the list
        {{159, 159}, std::nullopt}, // offset 24 of the last square
        {{157, 157}, colours::Black},
        {{160, 10}, std::nullopt},
        {{-1, 10}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(palette.colourAt(c.at), c.expected);
    }
    // The picture shows what a click picks.
    const QImage image = palette.image();
    // Six full steps of 27 would need 162 pixels, so the last square is cut short and its offsets
    // end at 24.
    EXPECT_EQ(image.size(), QSize(160, 160));
    EXPECT_EQ(fromQRgb(image.pixel(30, 10)), 22);
    // Column 1 of row 1 again, index 7: a square without a list entry is painted black, just as a
    // click on it picks Black.
    EXPECT_EQ(fromQRgb(image.pixel(40, 40)), colours::Black);
    EXPECT_NE(image.pixel(0, 5), image.pixel(25, 5)); // grey and cream edges
}

// The order is fixed colours, defaults, Red, colours of the records, then those of the edited
// record. The first occurrence keeps its place: the court default equals the first fixed colour,
// so nothing stands between 1 and 3.
TEST(ColourPalette, ListInItsOrderWithoutDuplicatesOrNegatives)
{
    RenderState defaults;
    defaults.border = 1;
    defaults.court = makeColour(164, 235, 159); // already a fixed colour
    defaults.third = 3;
    defaults.fourth = 4;
    defaults.offense.fill = 5;
    defaults.defense.fill = 6;
    PartsDataSet parts;
    // Numbers each record from the current size of the set, so that the keys within drawing 1 stay
    // unique.
    const auto addRow = [&](const char *type, int color, int color2) {
        PartRow r;
        r.Drawingnr = 1;
        r.Partnr = int(parts.size()) + 1;
        r.Type = QString::fromLatin1(type);
        r.color = color;
        r.color2 = color2;
        parts.insert(r);
    };
    addRow("Circle", 7, -1);
    addRow("ellipse", 8, 9);   // shapes give nothing
    // The record is skipped as a whole: its color2 of 10 is missing from the expected list too.
    addRow("Circle", 0, 10);   // nor records without a colour
    addRow("ppass", 11, 12);
    PartRow edited;
    edited.color = 13;
    // A negative second colour is dropped on its own, so 13 is still expected while -5 is not.
    edited.color2 = -5;
    EXPECT_EQ(ColourPalette::paletteList(defaults, parts, edited),
              (QList<Colour>{makeColour(164, 235, 159), makeColour(44, 101, 19), makeColour(136, 212, 224),
                             makeColour(248, 255, 208), 1, 3, 4, 5, 6, colours::Red, 7, 11, 12, 13}));
}

TEST(PlayerRules, NumberLabelsAndTheNumberBox)
{
    // 13 lies in the gap between the plain numbers and the letter labels, and 31 just past the
    // last label. Both give an empty text, not an error.
    const std::pair<int, const char *> labels[] = {{1, "1"},   {12, "12"}, {13, ""},   {14, "Rf"}, {17, "St"},
                                                   {22, "Lw"}, {25, "Ab"}, {29, "Sw"}, {30, "Gk"}, {31, ""},
                                                   {0, ""},    {99, ""}};
    for (const auto &[n, label] : labels)
        EXPECT_EQ(DefaultNumberLabel(n), QString::fromLatin1(label)) << n;

    // A box that still shows the default label is stored as an empty text. An emptied box
    // therefore needs a mark of its own, ##, because an empty text would bring the default label
    // back.
    EXPECT_EQ(tekstFromNumberBox(QStringLiteral("7"), 7), QString());
    EXPECT_EQ(tekstFromNumberBox(QString(), 7), QStringLiteral("##"));
    EXPECT_EQ(tekstFromNumberBox(QStringLiteral("A"), 7), QStringLiteral("A"));
    // The comparison with the default label Gk ignores case.
    EXPECT_EQ(tekstFromNumberBox(QStringLiteral("gk"), 30), QString());
    PartRow p;
    p.Graphicnr = 30;
    EXPECT_EQ(numberBoxText(p), QStringLiteral("Gk"));
    // The way back: ## opens as an empty box, so a number that was cleared stays cleared.
    p.tekst = QStringLiteral("##");
    EXPECT_EQ(numberBoxText(p), QString());
}

TEST(PlayerRules, ZoomRotationAndFacingArrow)
{
    // Typed values are limited to 50 to 150, and text that is not a number gives 100.
    EXPECT_EQ(zoomFromText(QStringLiteral("200")), 150);
    EXPECT_EQ(zoomFromText(QStringLiteral("20")), 50);
    EXPECT_EQ(zoomFromText(QStringLiteral("x")), 100);
    EXPECT_EQ(zoomFromText(QStringLiteral("120")), 120);
    // A stored value out of range is not limited to the nearest end but replaced: 151 opens at
    // 100, whereas typing 200 gives 150.
    EXPECT_EQ(openingZoom(0), 100);
    EXPECT_EQ(openingZoom(151), 100);
    EXPECT_EQ(openingZoom(60), 60);
    // Full turns are taken off, 725 - 2 * 360 = 5, but 360 itself is kept and does not become 0.
    EXPECT_EQ(rotationFromValue(725), 5);
    EXPECT_EQ(rotationFromValue(360), 360);

    // Degrees run clockwise from the top around (80, 80). The centre has no direction and gives
    // 90. (79, 10) is about 0.8 degrees short of a full turn, so it has to give 359 and not a
    // negative angle.
    const std::pair<QPoint, int> clicks[] = {{{80, 10}, 0},  {{150, 80}, 90}, {{80, 150}, 180},
                                             {{10, 80}, 270}, {{80, 80}, 90},  {{79, 10}, 359}};
    for (const auto &[at, degrees] : clicks)
        EXPECT_EQ(rotationFromClick(at), degrees) << at.x() << "," << at.y();

    // With the first flag off the result is 0; with it on, the second flag decides between 2 and
    // 3.
    EXPECT_EQ(facingArrowValue(false, true), 0);
    EXPECT_EQ(facingArrowValue(true, true), 2);
    EXPECT_EQ(facingArrowValue(true, false), 3);
}

TEST(PlayerRules, ControlsByType)
{
    // The control sets are compared as a whole, so one control too many fails a case just as one
    // too few does.
    const PlayerControls full{true, true, true, true, true};
    const PlayerControls cross{true, true, false, false, false};
    const PlayerControls zoomOnly{false, true, false, false, false};
    const PlayerControls chair{false, true, false, true, false};
    const PlayerControls goal{false, false, false, true, false};
    // The suffix matters: Circle has all five controls, Circlef only one.
    const std::pair<const char *, PlayerControls> cases[] = {
        {"Circle", full},  {"Dsquare", full},   {"Ocross", cross},   {"Ncross", cross}, {"Coach", zoomOnly},
        {"Circlef", zoomOnly}, {"Ochair", chair}, {"Goal", goal},    {"Ball", {}},      {"Pylon", {}},
    };
    for (const auto &[type, controls] : cases)
        EXPECT_EQ(playerControls(QString::fromLatin1(type)), controls) << type;
}

TEST(ShapeAndTextRules, TintBorderAndText)
{
    // Each channel is added to a middle grey of 128: 20 gives 148, -50 gives 78 and 0 gives 128.
    EXPECT_EQ(tintColour(20, 20, 20), makeColour(148, 148, 148));
    EXPECT_EQ(tintColour(-50, 0, 50), makeColour(78, 128, 178));
    // The sign carries the flag and the size carries the colour. Colour 0 has no sign, so it is
    // stored as 1 or -1 to keep the flag.
    EXPECT_EQ(borderColour(255, false), -255);
    EXPECT_EQ(borderColour(-255, true), 255);
    EXPECT_EQ(borderColour(0, true), 1);
    EXPECT_EQ(borderColour(0, false), -1);
    PartRow shape;
    shape.color2 = -300;
    // Clearing means a tint of zero, 128 per channel, with transparent set. The border colour
    // keeps its size and turns positive, which by the rule above switches its flag on.
    shapeClear(shape);
    EXPECT_EQ(shape.color, makeColour(128, 128, 128));
    EXPECT_EQ(shape.color2, 300);
    EXPECT_EQ(shape.transparent, 1);

    // Spaces and line breaks are removed from the end only; those inside the second text stay.
    EXPECT_EQ(trimTextEnd(QStringLiteral("Go wide \r\n\r\n")), QStringLiteral("Go wide"));
    EXPECT_EQ(trimTextEnd(QStringLiteral("a\r\n b")), QStringLiteral("a\r\n b"));
    // The first and third flags count 1 and 4, which makes 5.
    EXPECT_EQ(textStyleBits(true, false, true, false), 5);
    // Index and code use the end segment's names, with the leading p. The line test further down
    // passes 3 to get a dribble.
    EXPECT_EQ(lineKindIndex(QStringLiteral("pdribbel")), 3);
    EXPECT_EQ(lineKindIndex(QStringLiteral("pback")), 7);
    EXPECT_EQ(lineKindCode(5), QStringLiteral("pshot"));
}

class RightClickEditing : public EditorFixture
{
protected:
    // Base class members are built first, so the fixture's data exists before the editor is made
    // on it. The constructor then selects the play and sequence, and tests can click at once.
    SketchEditor editor{t};
    RenderState appearance;

    RightClickEditing() { editor.setPlay(play, sequence); }

    // Right click at p, the dialog changes the edited element with `change`
    // and is confirmed (or cancelled when `change` is empty).
    EditorResponse edit(QPoint p, const std::function<void(PartRow &)> &change)
    {
        // The order is fixed: the click finds the element, beginPropertyEdit prepares the dialog's
        // data and finishPropertyEdit ends the edit. ASSERT macros cannot be used in a function
        // that returns a value, so EXPECT is followed by an early return that keeps an empty
        // optional from being read.
        const EditorResponse r = editor.mousePress(p, MouseButton::Right);
        EXPECT_TRUE(r.propertyRequest.has_value());
        if (!r.propertyRequest)
            return r;
        const std::optional<PropertyEdit> e = editor.beginPropertyEdit(*r.propertyRequest, appearance);
        EXPECT_TRUE(e.has_value());
        if (!e)
            return r;
        if (!change)
            return editor.finishPropertyEdit(*e, std::nullopt);
        // The change is made to a copy, so e still holds the opening values when
        // finishPropertyEdit gets both.
        PartRow edited = e->edited;
        change(edited);
        return editor.finishPropertyEdit(*e, edited);
    }
};

TEST_F(RightClickEditing, NothingChangedOrCancelledJournalsNothing)
{
    EXPECT_FALSE(editor.mousePress({100, 100}, MouseButton::Right).propertyRequest.has_value());
    const int p = add(QStringLiteral("Circle"), 100, 100, 0, 100, 7);
    // The dialog opens with the default fill in place of the stored 0. Confirming it unchanged
    // must not write that colour, or the player would stop following the default.
    edit({105, 105}, [](PartRow &) {});
    edit({105, 105}, {});
    EXPECT_TRUE(t.UndoDataSet.isEmpty());
    EXPECT_EQ(part(p).color, 0); // still following the default colour
}

TEST_F(RightClickEditing, TheDialogStartsFromTheElementWithItsDefaultFill)
{
    const int p = add(QStringLiteral("Triangle"), 100, 100, 0, 100, 7);
    select(p);
    const std::optional<PartRow> found = editor.mousePress({105, 105}, MouseButton::Right).propertyRequest;
    ASSERT_TRUE(found);
    const auto e = editor.beginPropertyEdit(*found, appearance);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->dialog, PropertyDialog::Player);
    // The dialog gets a real colour where the record has none: for a Triangle this is the fill of
    // the defense.
    EXPECT_EQ(e->edited.color, appearance.defense.fill);
    EXPECT_FALSE(IsSelected(t.PartsDataSet, drawing, p)); // the selection is released
    // The marks last from beginPropertyEdit to finishPropertyEdit and must disappear after Cancel
    // as well.
    EXPECT_EQ(editor.feedback().marks.size(), 4);
    editor.finishPropertyEdit(*e, std::nullopt);
    EXPECT_TRUE(editor.feedback().marks.isEmpty());
}

TEST_F(RightClickEditing, PlayerChangesAreOneUndoStep)
{
    const int p = add(QStringLiteral("Circle"), 100, 100, 0, 100, 7);
    const EditorResponse r = edit({105, 105}, [](PartRow &e) {
        e.tekst = QStringLiteral("Jo");
        e.color = colours::Red;
        e.rotation = 90;
        e.arrow = 2;
        e.y2 = 120;
    });
    EXPECT_TRUE(r.playChanged);
    EXPECT_TRUE(r.sketchChanged);
    const PartRow changed = part(p);
    EXPECT_EQ(changed.tekst, QStringLiteral("Jo"));
    EXPECT_EQ(changed.color, colours::Red);
    EXPECT_EQ(changed.y2, 120);
    EXPECT_EQ(QPoint(changed.x1, changed.y1), QPoint(100, 100));
    // Five changed fields give a single journal row, so one undo restores them together. The final
    // 2 is the part number, as the drawing already has a record 1.
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Change player 2"});
    editor.undo();
    EXPECT_EQ(part(p).tekst, QString());
    EXPECT_EQ(part(p).y2, 100);
    EXPECT_EQ(part(p).color, 0);
}

TEST_F(RightClickEditing, ALineChangesAsAWholeChain)
{
    // Four points make three segments, parts 2 to 4, and chain returns the number of the last one.
    // Only that one has the type with the leading p.
    const int end = chain(QStringLiteral("pass"), {{20, 20}, {100, 20}, {100, 100}, {180, 100}});
    edit({180, 100}, [](PartRow &e) {
        // The dialog sets the end segment's code, pdribbel. The inner segments must get the same
        // kind without the p, since the p marks where a chain ends.
        e.rotation = 1;
        e.Type = lineKindCode(3);
        e.thickness = 3;
    });
    EXPECT_EQ(records().mid(1), (QStringList{"2:dribbel 20,20-100,20", "3:dribbel 100,20-100,100",
                                             "4:pdribbel 100,100-180,100"}));
    for (int p : {end - 2, end - 1, end}) {
        EXPECT_EQ(part(p).rotation, 1);
        EXPECT_EQ(part(p).thickness, 3);
    }
    // One row per segment, written from the end of the line to its start, yet a single undo takes
    // back all three.
    EXPECT_EQ(journal(), (QStringList{"1/1 Undo Change line 4", "1/2 Undo Change line 3", "1/3 Undo Change line 2"}));
    editor.undo();
    EXPECT_EQ(records().mid(1), (QStringList{"2:pass 20,20-100,20", "3:pass 100,20-100,100",
                                             "4:ppass 100,100-180,100"}));
    EXPECT_EQ(part(end).rotation, 0);
}

TEST_F(RightClickEditing, AnEmptiedTextIsDeleted)
{
    PartRow text = SketchEditor::textDialogDefaults();
    text.tekst = QStringLiteral("Press");
    text.x1 = 50;
    text.y1 = 50;
    const int p = AddPart(t.PartsDataSet, drawing, text);
    // Confirming an empty text removes the record, and the journal has to say Delete rather than
    // Change.
    edit({55, 55}, [](PartRow &e) { e.tekst.clear(); });
    EXPECT_FALSE(exists(p));
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Delete text 2"});
}

TEST_F(RightClickEditing, ShapeTintIsWrittenBack)
{
    const int p = add(QStringLiteral("ellipse"), 50, 50, 150, 120);
    // The click at (100, 85) is the middle of the box from (50, 50) to (150, 120). Only the
    // colours may change; the far corner is checked below.
    edit({100, 85}, [](PartRow &e) {
        e.color = tintColour(20, 20, 20);
        e.color2 = borderColour(255, true);
    });
    EXPECT_EQ(part(p).color, makeColour(148, 148, 148));
    EXPECT_EQ(part(p).color2, 255);
    EXPECT_EQ(QPoint(part(p).x2, part(p).y2), QPoint(150, 120));
    EXPECT_EQ(journal(), QStringList{"1/1 Undo Change ellipse 2"});
}

} // namespace
