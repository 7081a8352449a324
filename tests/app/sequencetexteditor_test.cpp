/*
 * Drives a SequenceTextEditor with simulated key and mouse events and checks its edit box, its
 * read-only overview, its toolbar actions and the RTF it hands back. Apart from one test of
 * reading a font from the settings, the tests share a fixture that shows a new editor for each.
 * showText loads a text into both boxes, typing changes the edit box, and commitText returns the
 * RTF to store and brings the overview up to date. Character formats are read from the document by
 * position, button states from the actions' checked flags.
 */
#include "app/text/sequencetexteditor.h"

#include "common/testsupport.h"
#include "richtext/cp1252.h"
#include "richtext/rtfreader.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Each test gets its own editor, so fonts, limits and choosers set in one test do not reach the
// next.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSymbolFontFamily(QString());
        editor.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test sends keys to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.editor()->setFocus();
    }

    QTextEdit *edit() { return editor.editor(); }
    QAction *act(SequenceTextEditor::Command c) { return editor.action(c); }

    // QTextCursor::charFormat describes the character before the cursor, so the cursor is moved
    // one past the wanted character: in "abcd", formatAt(1) stops at position 2 and reads the b.
    // At the end of the text the cursor cannot move on, and the last character would be read.
    QTextCharFormat formatAt(int position)
    {
        QTextCursor c(edit()->document());
        c.setPosition(position);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return c.charFormat();
    }

    // Goes through the key handling of the edit box, so the characters take the current typing
    // format, which inserting into the document directly could bypass.
    void type(const QString &text) { QTest::keyClicks(edit(), text); }

    SequenceTextEditor editor;
};

// The RTF files are read as bytes and decoded as Windows-1252, because showText takes a QString;
// decoding them as UTF-8 would spoil accented letters stored as single bytes.
QString fixture(const char *name)
{
    return fromCp1252(test::readAll(test::dataPath(QStringLiteral("rtf/") + QLatin1String(name))));
}

} // namespace

TEST_F(EditorTest, ToolbarButtonsHintsAndGroups)
{
    // A separator is recorded as an empty string, so this one list checks the order of the buttons
    // and also where the groups begin and end.
    const QStringList hints = {"Cut selected text", "Copy selected text", "Paste contents of clipboard", "Undo", "",
                               "Bold", "Italic", "Underline", "", "Bullets", "", "Align Left", "Center", "Align Right"};
    QStringList seen;
    for (QAction *a : editor.toolBar()->actions())
        seen << (a->isSeparator() ? QString() : a->toolTip());
    EXPECT_EQ(seen, hints);
    EXPECT_EQ(act(SequenceTextEditor::Bullets)->statusTip(), "Enter bullet mode");
    for (auto c : {SequenceTextEditor::Bold, SequenceTextEditor::Italic, SequenceTextEditor::Underline,
                   SequenceTextEditor::Bullets, SequenceTextEditor::AlignLeft})
        EXPECT_TRUE(act(c)->isCheckable());
    EXPECT_EQ(editor.toolBar()->widgetForAction(act(SequenceTextEditor::Bold))->size(), QSize(31, 30));
    EXPECT_EQ(edit()->size(), QSize(377, 409));
    EXPECT_TRUE(editor.overview()->isReadOnly());
}

TEST_F(EditorTest, ResetFontGivesTheDefaultTypingFont)
{
    EditorFont f;
    f.name = "Arial";
    f.size = 10;
    f.bold = true;
    f.color = EditorFont::colorFromSetting(0x0000FF); // red in 0x00BBGGRR
    editor.setDefaultFont(f);
    // Loading a text after setDefaultFont makes typing start in the new font. An empty document
    // has no character to carry a format, so one is typed before the format is read.
    editor.showText(QString());
    EXPECT_TRUE(edit()->document()->isEmpty());
    EXPECT_TRUE(act(SequenceTextEditor::Bold)->isChecked());
    type("x");
    const QTextCharFormat typed = formatAt(0);
    EXPECT_EQ(typed.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(typed.fontPointSize(), 10);
    EXPECT_EQ(typed.fontWeight(), QFont::Bold);
    EXPECT_EQ(typed.foreground().color(), QColor(255, 0, 0));
}

TEST(EditorFont, FromSettings)
{
    ParamDataSet params;
    // A parameter has a text, a flag and a number, and each key here uses just one of them: the
    // name its text, italic its flag, size and color their numbers. Bold, underline and strike are
    // not written and must come back false.
    WriteParam(params, keys::Fname1, "Times New Roman", false, 0);
    WriteParam(params, keys::Fsize, "", false, 14);
    WriteParam(params, keys::Fitalic, "", true, 0);
    // The bytes are blue 0x80, green 0x00 and red 0xFF, hence QColor(255, 0, 128) below; read in
    // RGB order, red and blue would be exchanged.
    WriteParam(params, keys::Fcolor, "", false, 0x8000FF); // 0x00BBGGRR
    const EditorFont f = EditorFont::fromSettings(params);
    EXPECT_EQ(f.name, "Times New Roman");
    EXPECT_EQ(f.size, 14);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.bold || f.underline || f.strike);
    EXPECT_EQ(f.color, QColor(255, 0, 128));
}

TEST_F(EditorTest, ShowsAStoredTextInBothBoxes)
{
    // As stored: bullet markers before \pard and a trailing mark.
    const QString stored = fixture("oldcontrol.rtf");
    editor.showText(stored);
    const QString expected = QString::fromUtf8("Pass to the winger, then shoot.\nCentred red title\nright small\n"
                                               "first point\nsecond point\nCafé naïve À la crème");
    EXPECT_EQ(edit()->toPlainText(), expected);
    EXPECT_EQ(editor.overview()->toPlainText(), expected);
    // Blocks count from 0, so block 3 is the fourth line, "first point".
    const QTextBlock bullet = edit()->document()->findBlockByNumber(3);
    EXPECT_NE(bullet.textList(), nullptr);
    // Loading is not an edit: undo leaves it.
    edit()->undo();
    EXPECT_EQ(edit()->toPlainText(), expected);
}

// Texts stored by the earlier version carry bullet markers (for any font 0
// to 20) before "\pard" and the final brace; they are not shown.
TEST_F(EditorTest, BulletMarkersAreNotShown)
{
    editor.showText(fixture("oldmarkers.rtf"));
    EXPECT_EQ(edit()->toPlainText(), "Drill:\nfirst\nsecond\nthird");
    const QTextDocument *doc = edit()->document();
    EXPECT_EQ(doc->findBlockByNumber(1).textList(), nullptr);
    EXPECT_NE(doc->findBlockByNumber(2).textList(), nullptr);
    EXPECT_NE(doc->findBlockByNumber(3).textList(), nullptr);
    // Committed, the bullets are written in the editor's own form.
    const QString stored = editor.commitText();
    // Two markers for two list paragraphs, "second" and "third"; "first" is not in a list,
    // whatever its text suggests.
    EXPECT_EQ(stored.count("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"), 2);
    EXPECT_TRUE(stored.endsWith("third\\par\\pard }"));
}

TEST_F(EditorTest, CommitGivesWhatTheSequenceStores)
{
    editor.showText(QString());
    type("Hello");
    QTest::keyClick(edit(), Qt::Key_Return);
    type("World");
    QTest::keyClick(edit(), Qt::Key_Return);
    // RTF gives font sizes in half points, so \fs20 is the 10 point default.
    EXPECT_EQ(editor.commitText(), "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                   "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                                   "\\deflang1033\\pard\\plain\\f0\\fs20 Hello\r\n\\par World\\par\\pard }");
    // commitText has also refreshed the overview. The second Return left an empty third paragraph,
    // which is why the text ends with a line break.
    EXPECT_EQ(editor.overview()->toPlainText(), "Hello\nWorld\n");

    // Showing and committing again changes nothing.
    const QString once = editor.commitText();
    editor.showText(once);
    EXPECT_EQ(editor.commitText(), once);

    // The first commit may write the RTF differently from the file, so only the plain text is
    // compared with the fixture; the exact match is required between one commit and the next.
    editor.showText(fixture("oldcontrol.rtf"));
    const QString old = editor.commitText();
    editor.showText(old);
    EXPECT_EQ(editor.commitText(), old);
    EXPECT_EQ(rtfToPlainText(old), rtfToPlainText(fixture("oldcontrol.rtf")));
}

TEST_F(EditorTest, StyleKeysAndModifiedSignal)
{
    QSignalSpy spy(&editor, &SequenceTextEditor::modified);
    type("a");
    // One key press may emit the signal more than once, so only a lower bound is checked.
    EXPECT_GE(spy.count(), 1);
    QTest::keyClick(edit(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(act(SequenceTextEditor::Bold)->isChecked());
    type("b");
    QTest::keyClick(edit(), Qt::Key_U, Qt::ControlModifier);
    type("c");
    QTest::keyClick(edit(), Qt::Key_B, Qt::ControlModifier);
    type("d");
    EXPECT_EQ(edit()->toPlainText(), "abcd"); // the keys were consumed
    // Bold is switched on before b and off before d, and underline on before c. So a is plain, b
    // bold, c bold and underlined, and d no longer bold.
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(1).fontUnderline());
    EXPECT_TRUE(formatAt(2).fontUnderline());
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(3).fontWeight(), QFont::Bold);

    // Moving the insertion point back after the bold underlined "c" sets the buttons to match.
    EXPECT_FALSE(act(SequenceTextEditor::Bold)->isChecked());
    QTest::keyClick(edit(), Qt::Key_Left);
    EXPECT_TRUE(act(SequenceTextEditor::Bold)->isChecked());
    EXPECT_TRUE(act(SequenceTextEditor::Underline)->isChecked());

    // A mouse click changes no text, yet the signal must come, so a receiver cannot take it as
    // proof that the content differs.
    const int before = spy.count();
    QTest::mouseClick(edit()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_GT(spy.count(), before);
}

TEST_F(EditorTest, CtrlBOnTheOverviewDoesNothing)
{
    editor.showText(fixture("oldcontrol.rtf"));
    const QString before = editor.commitText();
    QTextEdit *view = editor.overview();
    view->show();
    // Ctrl+A gives Ctrl+B a selection to act on; even so, neither the Bold button nor the text to
    // be stored may change.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(act(SequenceTextEditor::Bold)->isChecked());
    EXPECT_EQ(editor.commitText(), before);
}

TEST_F(EditorTest, BulletsAndAlignment)
{
    type("one");
    act(SequenceTextEditor::Center)->trigger();
    // The mask leaves only the horizontal flags, so a vertical flag in the block's alignment
    // cannot upset the comparison.
    EXPECT_EQ(edit()->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Bullets return the paragraph to the left.
    act(SequenceTextEditor::Bullets)->trigger();
    EXPECT_TRUE(act(SequenceTextEditor::Bullets)->isChecked());
    EXPECT_TRUE(act(SequenceTextEditor::AlignLeft)->isChecked());
    EXPECT_NE(edit()->textCursor().currentList(), nullptr);
    // Return within a list carries the bullet over, so "two" gets a marker of its own in the
    // stored RTF.
    QTest::keyClick(edit(), Qt::Key_Return);
    type("two");
    EXPECT_NE(edit()->textCursor().currentList(), nullptr);
    EXPECT_TRUE(editor.commitText().contains("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}two"));

    // "Align Left" keeps the bullet; "Center" raises it and removes it.
    act(SequenceTextEditor::AlignLeft)->trigger();
    EXPECT_NE(edit()->textCursor().currentList(), nullptr);
    act(SequenceTextEditor::Center)->trigger();
    EXPECT_FALSE(act(SequenceTextEditor::Bullets)->isChecked());
    EXPECT_EQ(edit()->textCursor().currentList(), nullptr);
    EXPECT_EQ(edit()->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    act(SequenceTextEditor::AlignRight)->trigger();
    EXPECT_TRUE(act(SequenceTextEditor::AlignRight)->isChecked());
    EXPECT_FALSE(act(SequenceTextEditor::Center)->isChecked());
    // The first paragraph keeps its bullet.
    EXPECT_NE(edit()->document()->firstBlock().textList(), nullptr);
}

TEST_F(EditorTest, BulletsOnASelectionOfParagraphs)
{
    type("a");
    QTest::keyClick(edit(), Qt::Key_Return);
    type("b");
    QTest::keyClick(edit(), Qt::Key_Return);
    type("c");
    edit()->selectAll();
    act(SequenceTextEditor::Bullets)->trigger();
    const QTextDocument *doc = edit()->document();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(doc->findBlockByNumber(i).textList(), nullptr) << i;
    // The selection still covers all three paragraphs, so the same action now takes every bullet
    // off again.
    act(SequenceTextEditor::Bullets)->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc->findBlockByNumber(i).textList(), nullptr) << i;
}

TEST_F(EditorTest, SymbolShortcut)
{
    type("a");
    // Without the symbol font nothing happens, not even the digit.
    QTest::keyClick(edit(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(edit()->toPlainText(), "a");

    editor.setSymbolFontFamily("DejaVu Serif");
    QTest::keyClick(edit(), Qt::Key_3, Qt::AltModifier);
    QTest::keyClick(edit(), Qt::Key_0, Qt::AltModifier);
    type("b");
    // Alt+3 inserts character 108 and Alt+0 character 115, at positions 1 and 2. The symbol font
    // belongs to such characters alone: the b typed next, at position 3, is back in Arial.
    EXPECT_EQ(edit()->toPlainText(), QString("a") + QChar(108) + QChar(115) + "b");
    EXPECT_EQ(formatAt(1).fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    EXPECT_EQ(formatAt(3).fontFamilies().toStringList(), QStringList{"Arial"});
}

TEST_F(EditorTest, FontDialogAppliesOrLeavesTheSelection)
{
    type("abc");
    edit()->selectAll();
    QFont offered;
    // Takes the place of the font dialog. The font and color come in with the current values and
    // are overwritten with the choice, so the offered font is copied first; returning true means
    // the choice is accepted.
    editor.setFontChooser([&](QFont &font, QColor &color) {
        offered = font;
        font = QFont("Liberation Serif", 14);
        font.setItalic(true);
        color = QColor(0, 128, 0);
        return true;
    });
    editor.chooseFont();
    EXPECT_EQ(offered.family(), "Arial");
    EXPECT_EQ(offered.pointSize(), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(formatAt(i).fontFamilies().toStringList(), QStringList{"Liberation Serif"});
        EXPECT_EQ(formatAt(i).fontPointSize(), 14);
        EXPECT_TRUE(formatAt(i).fontItalic());
        EXPECT_EQ(formatAt(i).foreground().color(), QColor(0, 128, 0));
    }
    const QString before = editor.commitText();
    // Returning false means cancelled: the font has been overwritten here too, but the selection
    // must not take it.
    editor.setFontChooser([](QFont &font, QColor &) {
        font = QFont("Liberation Mono", 30);
        return false;
    });
    editor.chooseFont();
    EXPECT_EQ(editor.commitText(), before);
}

TEST_F(EditorTest, ClipboardAndUndo)
{
    type("hello world");
    edit()->selectAll();
    editor.cut();
    EXPECT_TRUE(edit()->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "hello world");
    editor.paste();
    editor.paste();
    EXPECT_EQ(edit()->toPlainText(), "hello worldhello world");
    // Each paste is an undo step of its own, so one undo removes only the second copy.
    editor.undo();
    EXPECT_EQ(edit()->toPlainText(), "hello world");

    editor.showText(fixture("oldcontrol.rtf"));
    // Emptied first, so that the text found afterwards can only come from copyOverviewText, not
    // from the cut above.
    QApplication::clipboard()->clear();
    editor.copyOverviewText();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Pass to the winger"));
    EXPECT_FALSE(editor.overview()->textCursor().hasSelection());
}

TEST_F(EditorTest, ShiftEnterStartsAParagraph)
{
    type("a");
    QTest::keyClick(edit(), Qt::Key_Return, Qt::ShiftModifier);
    type("b");
    // QTextEdit by itself would put a line separator inside the same block on Shift+Enter; a count
    // of two blocks shows that a real paragraph was started.
    EXPECT_EQ(edit()->document()->blockCount(), 2);
}

TEST_F(EditorTest, RefusesTextBeyondItsLimit)
{
    EXPECT_EQ(editor.maximumLength(), 512000);
    editor.setMaximumLength(10);
    type("ab");
    edit()->moveCursor(QTextCursor::Start);
    // With "ab" present and a limit of 10, 8 of the 20 characters fit. The inserted text is cut
    // short, and the existing text is kept even though the insertion comes before it.
    edit()->insertPlainText(QString(20, QLatin1Char('x')));
    EXPECT_EQ(edit()->toPlainText(), "xxxxxxxxab");
    // The text is now exactly at the limit, so a single typed character is refused as well.
    type("y");
    EXPECT_EQ(edit()->toPlainText(), "xxxxxxxxab");
}
