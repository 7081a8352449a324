/*
 * A rich-text box with its toolbar, plus a read-only twin of the same size that shows the stored
 * text. showText cleans a sequence's RTF and loads it into both boxes; commitText turns the edited
 * document back into RTF, refreshes the twin and returns the text for the caller to keep. In
 * between, toolbar actions, the context menu and the event filter end up in small slots that emit
 * modified and then change the text at the cursor. The document's own modified flag is what
 * hasEdits reports; the modified signal is broader and also follows plain clicks and key releases.
 * mDefaults supplies the format that resetFont gives both boxes before a load.
 */
#include "app/text/sequencetexteditor.h"

#include "app/text/textfontdialog.h"
#include "render/colour.h"
#include "richtext/richdocument.h"
#include "richtext/textops.h"
#include "store/settings.h"

#include <QAction>
#include <QActionGroup>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pitchlore {

namespace {

const QSize kButtonSize(31, 30);
const QSize kBoxSize(377, 409);

// Toolbar pictures drawn from a glyph, so they need no image files.
QIcon glyphIcon(const QString &glyph, const QFont &font)
{
    // The 22 by 22 pixels match the icon size set on the toolbar, so the picture is shown
    // unscaled.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// Draws four bars standing for lines of text, 2 pixels high and 4 apart, within a margin of 3
// pixels. For the bar of width 10, x is 3 when left-aligned, (22 - 10) / 2 = 6 when centred and 19
// - 10 = 9 when right-aligned.
QIcon alignIcon(Qt::Alignment alignment)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const int widths[] = {16, 10, 16, 8};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        int x = 3;
        if (alignment & Qt::AlignHCenter)
            x = (22 - w) / 2;
        else if (alignment & Qt::AlignRight)
            x = 19 - w;
        p.fillRect(x, 4 + 4 * i, w, 2, Qt::black);
    }
    return QIcon(pm);
}

// Lists the paragraphs touched by the selection in document order, both ends included. Without a
// selection start and end are the same position, so the result is the caret's own paragraph. A
// selection that stops at the very start of a paragraph still includes that paragraph.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *doc = cursor.document();
    QTextBlock b = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    while (b.isValid()) {
        blocks.append(b);
        if (b == last)
            break;
        b = b.next();
    }
    return blocks;
}

} // namespace

QColor EditorFont::colorFromSetting(int bgr)
{
    return toQColor(bgr);
}

// An empty name or a size of zero or less leaves the value EditorFont starts with. The four style
// flags and the colour have no such check and are taken as ReadParam returns them.
EditorFont EditorFont::fromSettings(const ParamDataSet &params)
{
    EditorFont f;
    const QString name = ReadParam(params, keys::Fname1).text;
    if (!name.isEmpty())
        f.name = name;
    const int size = ReadParam(params, keys::Fsize).number;
    if (size > 0)
        f.size = size;
    f.bold = ReadParam(params, keys::Fbold).flag;
    f.italic = ReadParam(params, keys::Fitalic).flag;
    f.underline = ReadParam(params, keys::Funder).flag;
    f.strike = ReadParam(params, keys::Fstrike).flag;
    f.color = colorFromSetting(ReadParam(params, keys::Fcolor).number);
    return f;
}

SequenceTextEditor::SequenceTextEditor(QWidget *parent)
    : QWidget(parent)
{
    mEdit = new QTextEdit(this);
    mEdit->setObjectName(QStringLiteral("textEditor"));
    mEdit->setFixedSize(kBoxSize);
    mEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mEdit->setAcceptRichText(true);
    // Two filters are needed because a QTextEdit gets its key events itself, while mouse presses
    // go to its viewport.
    mEdit->installEventFilter(this);
    mEdit->viewport()->installEventFilter(this);

    // The overview's twin belongs to this editor until the main window
    // places it on its tab.
    mOverview = new QTextEdit(this);
    mOverview->setObjectName(QStringLiteral("textOverview"));
    mOverview->setReadOnly(true);
    mOverview->setFixedSize(kBoxSize);
    mOverview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mOverview->hide();

    mToolBar = new QToolBar(this);
    mToolBar->setIconSize(QSize(22, 22));
    mToolBar->setFloatable(false);
    mToolBar->setMovable(false);
    mToolBar->setContentsMargins(0, 0, 0, 0);
    mToolBar->layout()->setSpacing(0);
    QFont glyphFont(QStringLiteral("Arial"));
    glyphFont.setPixelSize(15);
    QFont bold = glyphFont;
    bold.setBold(true);
    QFont italic = glyphFont;
    italic.setItalic(true);
    QFont under = glyphFont;
    under.setUnderline(true);

    // Creates an action and files it in mActions under its Command value, which is how action()
    // finds it later. The list grows as needed, so the calls may come in any order. The button's
    // size can be set only after addAction, because the toolbar creates the button there.
    auto add = [&](Command c, const QString &hint, const QIcon &icon, bool checkable) {
        auto *a = new QAction(icon, hint, this);
        a->setToolTip(hint);
        a->setCheckable(checkable);
        mToolBar->addAction(a);
        if (QWidget *w = mToolBar->widgetForAction(a))
            w->setFixedSize(kButtonSize);
        if (mActions.size() <= c)
            mActions.resize(c + 1);
        mActions[c] = a;
        return a;
    };
    // The desktop theme's icon is preferred for these four; the drawn glyph is the fallback when
    // the theme has none.
    add(Cut, tr("Cut selected text"), QIcon::fromTheme(QStringLiteral("edit-cut"), glyphIcon(QStringLiteral("✂"), glyphFont)), false);
    add(Copy, tr("Copy selected text"), QIcon::fromTheme(QStringLiteral("edit-copy"), glyphIcon(QStringLiteral("C"), glyphFont)), false);
    add(Paste, tr("Paste contents of clipboard"), QIcon::fromTheme(QStringLiteral("edit-paste"), glyphIcon(QStringLiteral("P"), glyphFont)), false);
    add(Undo, tr("Undo"), QIcon::fromTheme(QStringLiteral("edit-undo"), glyphIcon(QStringLiteral("↶"), glyphFont)), false);
    mToolBar->addSeparator();
    add(Bold, tr("Bold"), glyphIcon(QStringLiteral("B"), bold), true);
    add(Italic, tr("Italic"), glyphIcon(QStringLiteral("I"), italic), true);
    add(Underline, tr("Underline"), glyphIcon(QStringLiteral("U"), under), true);
    mToolBar->addSeparator();
    QAction *bullets = add(Bullets, tr("Bullets"), glyphIcon(QStringLiteral("•"), bold), true);
    bullets->setStatusTip(tr("Enter bullet mode"));
    mToolBar->addSeparator();
    mAlignGroup = new QActionGroup(this);
    // Exclusive means that checking one alignment unchecks the other two, so the rest of the code
    // just checks the right one.
    mAlignGroup->setExclusive(true);
    mAlignGroup->addAction(add(AlignLeft, tr("Align Left"), alignIcon(Qt::AlignLeft), true));
    mAlignGroup->addAction(add(Center, tr("Center"), alignIcon(Qt::AlignHCenter), true));
    mAlignGroup->addAction(add(AlignRight, tr("Align Right"), alignIcon(Qt::AlignRight), true));
    action(AlignLeft)->setChecked(true);

    // The slots hang on triggered, not toggled. setChecked does not emit triggered, so
    // setStyleButtons can bring the buttons in line with the caret without formatting any text.
    connect(action(Cut), &QAction::triggered, this, &SequenceTextEditor::cut);
    connect(action(Copy), &QAction::triggered, this, &SequenceTextEditor::copy);
    connect(action(Paste), &QAction::triggered, this, &SequenceTextEditor::paste);
    connect(action(Undo), &QAction::triggered, this, &SequenceTextEditor::undo);
    connect(action(Bold), &QAction::triggered, this, &SequenceTextEditor::setBold);
    connect(action(Italic), &QAction::triggered, this, &SequenceTextEditor::setItalic);
    connect(action(Underline), &QAction::triggered, this, &SequenceTextEditor::setUnderline);
    connect(action(Bullets), &QAction::triggered, this, &SequenceTextEditor::setBullets);
    connect(action(AlignLeft), &QAction::triggered, this, &SequenceTextEditor::alignLeft);
    connect(action(Center), &QAction::triggered, this, &SequenceTextEditor::alignCenter);
    connect(action(AlignRight), &QAction::triggered, this, &SequenceTextEditor::alignRight);

    // The editor's context menu.
    const struct {
        const char *text;
        void (SequenceTextEditor::*slot)();
    } menu[] = {{"Cut", &SequenceTextEditor::cut}, {"Copy", &SequenceTextEditor::copy}, {"Paste", &SequenceTextEditor::paste}};
    for (const auto &m : menu) {
        auto *a = new QAction(tr(m.text), mEdit);
        connect(a, &QAction::triggered, this, m.slot);
        mEdit->addAction(a);
    }
    // With this policy Qt builds the context menu from the actions added to the box, in place of
    // the standard text menu.
    mEdit->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(mEdit, &QTextEdit::cursorPositionChanged, this, &SequenceTextEditor::setStyleButtons);
    // This is tied to the document object, not to the box: giving mEdit another document would
    // silently end the length limit.
    connect(mEdit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitLength(position, added); });

    // The whole toolbar stays visible, even where it is wider than the box.
    mToolBar->setMinimumWidth(mToolBar->sizeHint().width());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(mToolBar);
    layout->addWidget(mEdit);

    mSymbolFont = findSymbolFont();
    // The contract for a font chooser: font and color carry the starting values in and the choice
    // out, and they count only when it returns true.
    mFontChooser = [this](QFont &font, QColor &color) {
        TextFontDialog dialog(this);
        dialog.setCurrentFont(font);
        dialog.setColor(color);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        font = dialog.currentFont();
        color = dialog.color();
        return true;
    };
    // Has to come after both boxes and the toolbar actions exist, since it formats the boxes and
    // then sets the buttons.
    resetFont();
}

QAction *SequenceTextEditor::action(Command command) const
{
    // value() gives a null pointer for an index outside the list instead of failing.
    return mActions.value(command);
}

// Compares the whole family name without regard to case and returns it as the system spells it.
// The result is empty when the font is not installed, which turns insertSymbol into a no-op.
QString SequenceTextEditor::findSymbolFont()
{
    QString found;
    const QStringList families = QFontDatabase::families();
    for (const QString &f : families) {
        if (f.toLower() == QLatin1String("wingdings 2"))
            found = f;
    }
    return found;
}

QTextCharFormat SequenceTextEditor::defaultCharFormat() const
{
    QTextCharFormat f;
    f.setFontFamilies({mDefaults.name});
    f.setFontPointSize(mDefaults.size);
    f.setFontWeight(mDefaults.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(mDefaults.italic);
    f.setFontUnderline(mDefaults.underline);
    f.setFontStrikeOut(mDefaults.strike);
    f.setForeground(mDefaults.color);
    return f;
}

// Empties both boxes, so unsaved text is lost. The defaults are set on the widget, on the document
// and as the current character format, since text without properties of its own falls back on the
// document's font while new typing takes the current format.
void SequenceTextEditor::resetFont()
{
    QFont font(mDefaults.name);
    font.setPointSize(mDefaults.size);
    font.setBold(mDefaults.bold);
    font.setItalic(mDefaults.italic);
    font.setUnderline(mDefaults.underline);
    font.setStrikeOut(mDefaults.strike);
    const QTextCharFormat format = defaultCharFormat();
    for (QTextEdit *box : {mEdit, mOverview}) {
        box->clear();
        box->setFont(font);
        box->document()->setDefaultFont(font);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, mDefaults.color);
        box->setPalette(pal);
        QTextCursor c(box->document());
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(bf);
        // An empty paragraph has no characters to carry a format, so the block itself must hold
        // it.
        c.setBlockCharFormat(format);
        box->setCurrentCharFormat(format);
    }
    setStyleButtons();
}

QTextCharFormat SequenceTextEditor::currText() const
{
    return mEdit->currentCharFormat();
}

// Runs on caret moves and after changes that leave the caret in place. Bold, italic and underline
// come from the current character format, with the document's default font passed along for
// runFormatOf. An alignment that is neither centred nor right shows as left.
void SequenceTextEditor::setStyleButtons()
{
    const RunFormat f = runFormatOf(mEdit->currentCharFormat(), mEdit->document()->defaultFont());
    action(Bold)->setChecked(f.bold);
    action(Italic)->setChecked(f.italic);
    action(Underline)->setChecked(f.underline);
    const QTextCursor c = mEdit->textCursor();
    action(Bullets)->setChecked(c.currentList() != nullptr);
    const Qt::Alignment a = c.blockFormat().alignment();
    if (a & Qt::AlignHCenter)
        action(Center)->setChecked(true);
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        action(AlignRight)->setChecked(true);
    else
        action(AlignLeft)->setChecked(true);
}

// The text is cleaned before the boxes are reset, and empty text leaves both boxes blank and
// unmodified. Loading counts as a change to the document, so the modified flag is cleared after
// it, not before.
void SequenceTextEditor::showText(const QString &sequenceText)
{
    const QString text = remove_enter(stripBulletMarkers(sequenceText));
    resetFont();
    mEdit->document()->setModified(false);
    if (text.isEmpty())
        return;
    RunFormat base = runFormatOf(defaultCharFormat(), mEdit->document()->defaultFont());
    for (QTextEdit *box : {mEdit, mOverview}) {
        QTextDocument *doc = box->document();
        // Loading is not an edit the user can undo.
        doc->setUndoRedoEnabled(false);
        readRtfIntoDocument(doc, text, base);
        doc->setUndoRedoEnabled(true);
        box->moveCursor(QTextCursor::Start);
        doc->setModified(false);
    }
    setStyleButtons();
}

bool SequenceTextEditor::hasEdits() const
{
    return mEdit->document()->isModified();
}

void SequenceTextEditor::markEdited()
{
    mEdit->document()->setModified(true);
}

// The twin is loaded from the RTF before the bullet markers are stripped, while the returned
// string has them removed. The modified flag is cleared here, so a caller that drops the result
// loses the hint that something is unsaved.
QString SequenceTextEditor::commitText()
{
    const QString rtf = documentToRtf(*mEdit->document());
    QTextDocument *view = mOverview->document();
    view->setUndoRedoEnabled(false);
    readRtfIntoDocument(view, rtf, runFormatOf(defaultCharFormat(), mEdit->document()->defaultFont()));
    view->setUndoRedoEnabled(true);

    QString text = stripBulletMarkers(rtf);
    QString before;
    // One pass of remove_enter may leave text that another pass would shorten further, so it is
    // repeated until nothing changes.
    do {
        before = text;
        text = remove_enter(text);
    } while (text != before);
    // Swaps the last character for a fixed ending: text that ends in "goal}" comes out ending in
    // "goal\par\pard }".
    text.chop(1);
    text += QLatin1String("\\par\\pard }");
    mEdit->document()->setModified(false);
    return text;
}

// Merging touches just the properties set in the given format. That is why the style slots pass a
// format with a single property: making a mixed selection bold keeps its fonts and colours.
void SequenceTextEditor::mergeFormat(const QTextCharFormat &format)
{
    mEdit->mergeCurrentCharFormat(format);
}

void SequenceTextEditor::setBold(bool on)
{
    emit modified();
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void SequenceTextEditor::setItalic(bool on)
{
    emit modified();
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void SequenceTextEditor::setUnderline(bool on)
{
    emit modified();
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

// Applies to the paragraphs in the selection, or the caret's paragraph without one, and leaves
// their other block properties, such as list membership, alone.
void SequenceTextEditor::applyAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment);
    mEdit->textCursor().mergeBlockFormat(f);
}

void SequenceTextEditor::removeBullets()
{
    const QTextCursor cursor = mEdit->textCursor();
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        if (QTextList *list = b.textList()) {
            // Removing a block from its list adds the list's indent to the block, so the format is
            // read afterwards and the indent set back to 0. Qt deletes a list with its last block,
            // so the pointer must not be used after this call.
            list->remove(b);
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            c.setBlockFormat(f);
        }
    }
}

// Bulleted paragraphs are left-aligned, so alignment is reset first; alignCenter and alignRight
// keep the same rule by removing bullets.
void SequenceTextEditor::setBullets(bool on)
{
    emit modified();
    action(AlignLeft)->setChecked(true);
    applyAlignment(Qt::AlignLeft);
    if (on) {
        QTextCursor c = mEdit->textCursor();
        const QList<QTextBlock> blocks = selectedBlocks(c);
        // If three paragraphs are selected and one has a bullet, a new list is made across the
        // three. If they all have bullets already, their lists stay as they are.
        const bool all = std::all_of(blocks.begin(), blocks.end(), [](const QTextBlock &b) { return b.textList(); });
        if (!all)
            c.createList(QTextListFormat::ListDisc);
    } else {
        removeBullets();
    }
}

void SequenceTextEditor::alignLeft()
{
    emit modified();
    applyAlignment(Qt::AlignLeft);
}

void SequenceTextEditor::alignCenter()
{
    emit modified();
    action(Bullets)->setChecked(false);
    removeBullets();
    applyAlignment(Qt::AlignHCenter);
}

void SequenceTextEditor::alignRight()
{
    emit modified();
    action(Bullets)->setChecked(false);
    removeBullets();
    applyAlignment(Qt::AlignRight);
}

void SequenceTextEditor::chooseFont()
{
    emit modified();
    const QTextCharFormat current = mEdit->currentCharFormat();
    // The character format may hold just some font properties; resolve fills the gaps from the
    // document's default font so the dialog starts from a complete font.
    QFont font = current.font().resolve(mEdit->document()->defaultFont());
    QColor color = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color() : mDefaults.color;
    // Cancel leaves the text alone: applying the starting values would flatten
    // a selection of mixed formats into the format of its first character.
    if (!mFontChooser || !mFontChooser(font, color))
        return;
    QTextCharFormat f;
    f.setFontFamilies({font.family()});
    // A font sized in pixels reports a point size of -1, in which case the text keeps its present
    // size.
    if (font.pointSizeF() > 0)
        f.setFontPointSize(font.pointSizeF());
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    f.setForeground(color);
    mergeFormat(f);
    // Formatting does not move the caret, so cursorPositionChanged cannot be relied on to refresh
    // the buttons.
    setStyleButtons();
}

void SequenceTextEditor::cut()
{
    emit modified();
    mEdit->cut();
}

void SequenceTextEditor::copy()
{
    mEdit->copy();
}

void SequenceTextEditor::paste()
{
    emit modified();
    mEdit->paste();
}

void SequenceTextEditor::selectAll()
{
    mEdit->selectAll();
}

void SequenceTextEditor::undo()
{
    emit modified();
    mEdit->undo();
}

void SequenceTextEditor::copyOverviewText()
{
    mOverview->selectAll();
    mOverview->copy();
    // textCursor() returns a copy, so the cleared selection must be set back for the highlight to
    // go away.
    QTextCursor c = mOverview->textCursor();
    c.clearSelection();
    mOverview->setTextCursor(c);
}

void SequenceTextEditor::insertSymbol(int digit)
{
    if (mSymbolFont.isEmpty())
        return;
    // Digits 1 to 9 give codes 106 to 114, and 0 comes after 9 as 115.
    const int code = digit == 0 ? 115 : digit + 105;
    QTextCursor c = mEdit->textCursor();
    QTextCharFormat f = mEdit->currentCharFormat();
    f.setFontFamilies({mSymbolFont});
    c.insertText(QString(QChar(code)), f);
    c.clearSelection();
    mEdit->setTextCursor(c);
    // Typing goes on in the editor's own font.
    QTextCharFormat back = f;
    back.setFontFamilies({mDefaults.name});
    // Must follow setTextCursor, which would otherwise pick up the symbol's format from the text
    // before the caret. Bold, colour and size are carried over from f; just the family changes.
    mEdit->setCurrentCharFormat(back);
}

void SequenceTextEditor::limitLength(int position, int added)
{
    if (mLimiting || added <= 0)
        return;
    // characterCount includes the final paragraph mark, hence the - 1. With a limit of 100 and a
    // count of 106 the excess is 5.
    const int excess = mEdit->document()->characterCount() - 1 - mMaxLength;
    // Removing text changes the document and so calls this method again through contentsChange;
    // mLimiting makes that inner call return at once.
    if (excess <= 0)
        return;
    // Like the text box it replaces, the editor refuses what goes beyond its
    // limit: the end of what was just inserted is dropped.
    mLimiting = true;
    QTextCursor c(mEdit->document());
    const int end = position + added;
    // If 20 characters inserted at 85 bring the text to 105 with a limit of 100, positions 100 to
    // 105 are removed. max keeps the cut inside the insertion, so older text before it survives
    // even when the excess is larger than what was added.
    c.setPosition(std::max(position, end - excess));
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    mLimiting = false;
}

// Returning true swallows the event before the box sees it; other events go on to their normal
// handling.
bool SequenceTextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::ControlModifier && key->key() == Qt::Key_B) {
                // trigger() flips the button's checked state and passes the new state to setBold,
                // just as a click does.
                action(Bold)->trigger();
                return true;
            }
            if (mods == Qt::ControlModifier && key->key() == Qt::Key_U) {
                action(Underline)->trigger();
                return true;
            }
            // Alt+digit is the symbol shortcut (on release); the digit itself
            // is not typed.
            if ((mods & Qt::AltModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                return true;
            // The text knows paragraphs only: Shift+Enter starts one as well.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
                mEdit->textCursor().insertBlock();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Alt must still be down when the digit is released. Alt+4 calls insertSymbol(4),
            // which inserts code 109.
            if ((key->modifiers() & Qt::AltModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                insertSymbol(key->key() - Qt::Key_0);
            emit modified();
            setStyleButtons();
        }
    } else if (watched == mEdit->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the box handles the press, so the caret is still at its old place
        // here; cursorPositionChanged updates the buttons once it moves.
        emit modified();
        setStyleButtons();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pitchlore
