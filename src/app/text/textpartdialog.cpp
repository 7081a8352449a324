/*
 * Edits the sketch text record mEdited and keeps the controls, text box and sample in step with
 * it. Font, size and style choices write to the record and then restyle the preview; refresh()
 * goes the other way, loading the record into the controls while mRefreshing mutes their handlers.
 * Text is filtered at two points: eventFilter() refuses keys before they reach the box, and the
 * textChanged handler cleans what arrives by other routes. accept() takes the final text and style
 * from the widgets, and result() then returns the record.
 */
#include "app/text/textpartdialog.h"

#include "app/dialogs/colourpalettewidget.h"
#include "editor/propertyedit.h"
#include "render/field.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The record separates lines with CR LF, the text box with LF alone: "a\r\nb" is shown as "a\nb".
QString memoText(const QString &tekst)
{
    QString text = tekst;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TextPartDialog::TextPartDialog(const PartRow &edited, const ColourPalette &palette, const ParamDataSet &params,
                               QWidget *parent)
    : PropertyDialogBase(edited, palette, QStringLiteral("editsketchtext"), parent), mParams(params)
{
    setWindowTitle(QStringLiteral("Edit text"));
    // A record without a font name gets the font defaults first, since the controls built below
    // are filled from it.
    if (mEdited.fontname.isEmpty())
        textFontDefaults(mEdited, params);

    auto *layout = new QVBoxLayout(this);
    auto *fontRow = new QHBoxLayout;
    mFont = new QFontComboBox(this);
    mSize = new QComboBox(this);
    mSize->setEditable(false);
    fontRow->addWidget(mFont, 1);
    fontRow->addWidget(mSize);
    static const char *const styles[] = {"B", "I", "U", "S"};
    static const char *const tips[] = {"Bold", "Italic", "Underline", "Strike out"};
    for (int i = 0; i < 4; ++i) {
        mStyle[i] = new QToolButton(this);
        mStyle[i]->setText(QString::fromLatin1(styles[i]));
        mStyle[i]->setToolTip(QString::fromLatin1(tips[i]));
        mStyle[i]->setCheckable(true);
        // clicked comes from the user and not from setChecked(), so refresh() can set these
        // buttons without a guard here. The style value is rebuilt from all four buttons each
        // time.
        connect(mStyle[i], &QToolButton::clicked, this, [this] {
            mEdited.arrow = textStyleBits(mStyle[0]->isChecked(), mStyle[1]->isChecked(), mStyle[2]->isChecked(),
                                          mStyle[3]->isChecked());
            styleText();
        });
        fontRow->addWidget(mStyle[i]);
    }
    // currentFontChanged also fires when refresh() sets the font, hence the guard. The sizes are
    // refilled before restyling because the new family may force another size into the record.
    connect(mFont, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (mRefreshing)
            return;
        mEdited.fontname = f.family();
        fillSizes();
        styleText();
    });
    // Clearing and refilling the list in fillSizes() fires this signal too; without the guard
    // those passing values would overwrite the stored size.
    connect(mSize, &QComboBox::currentTextChanged, this, [this](const QString &size) {
        if (mRefreshing || size.isEmpty())
            return;
        mEdited.thickness = size.toInt();
        styleText();
    });
    layout->addLayout(fontRow);

    mText = new QPlainTextEdit(this);
    mText->setMinimumSize(300, 100);
    mText->installEventFilter(this);
    connect(mText, &QPlainTextEdit::textChanged, this, [this] {
        if (mRefreshing)
            return;
        // Pasted text obeys the same limits as typed text.
        QString text = mText->toPlainText();
        // Bars are removed before the cut, so they do not use up any of the permitted length.
        const QString cleaned = text.remove(QLatin1Char('|')).left(kMaxTextLength);
        if (cleaned != mText->toPlainText()) {
            QApplication::beep();
            // Without the blocker, setPlainText() would enter this handler again. It also puts the
            // cursor at the start, so the cursor is moved to the end afterwards.
            const QSignalBlocker block(mText);
            mText->setPlainText(cleaned);
            mText->moveCursor(QTextCursor::End);
        }
        // The length limit counts a line break as one character, but it is stored as two: "ab\ncd"
        // has 5 characters in the box and 6 in the record.
        mEdited.tekst = QString(cleaned).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    });
    layout->addWidget(mText);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Text color"), this));
    mTextColour = new ColourSwatch(QSize(40, 20), this);
    colourRow->addWidget(mTextColour);
    auto *moreText = newMoreColours(QStringLiteral("More Colors..."), [this] { return mEdited.color; },
                                    [this](Colour c) { mEdited.color = c; });
    colourRow->addWidget(moreText);
    left->addLayout(colourRow);

    auto *sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    auto *sl = new QVBoxLayout(sampleBox);
    mSample = new QLabel(QStringLiteral("AaBbYyZz"), sampleBox);
    mSample->setAlignment(Qt::AlignCenter);
    mSample->setMinimumHeight(50);
    sl->addWidget(mSample);
    left->addWidget(sampleBox);

    mBorder = new QCheckBox(QStringLiteral("Border"), this);
    connect(mBorder, &QCheckBox::clicked, this, [this](bool on) {
        mEdited.color2 = borderColour(mEdited.color2, on);
        refresh();
    });
    auto *borderRow = new QHBoxLayout;
    borderRow->addWidget(mBorder);
    mBorderSample = new ColourSwatch(QSize(40, 20), this);
    borderRow->addWidget(mBorderSample);
    // The sign of color2 tells whether the border is shown and its magnitude is the colour, so the
    // chooser gets the absolute value. Zero could carry no sign, so black is stored as 1 or -1:
    // with color2 at -255, choosing 0 gives -1 and the border stays hidden.
    auto *moreBorder = newMoreColours(QStringLiteral("More Colors..."), [this] { return std::abs(mEdited.color2); },
                                      [this](Colour c) { mEdited.color2 = std::max(c, 1) * (mEdited.color2 > 0 ? 1 : -1); });
    borderRow->addWidget(moreBorder);
    left->addLayout(borderRow);
    middle->addLayout(left);

    auto *right = new QVBoxLayout;
    mBackground = new QCheckBox(QStringLiteral("Background"), this);
    connect(mBackground, &QCheckBox::clicked, this, [this](bool on) {
        mEdited.transparent = on ? 0 : 1;
        refresh();
    });
    right->addWidget(mBackground);
    // Picking a palette colour also switches the background on, as transparent 0 means it is
    // painted. The colour is kept as decimal text.
    mPaletteWidget = newPalette([this](Colour c) {
        mEdited.extra4 = QString::number(c);
        mEdited.transparent = 0;
    });
    right->addWidget(mPaletteWidget);
    auto *bgRow = new QHBoxLayout;
    mBackgroundSample = new ColourSwatch(QSize(40, 20), this);
    auto *moreBackground = newMoreColours(QStringLiteral("More Colors..."),
                                          [this] { return colourFromText(mEdited.extra4, colours::White); },
                                          [this](Colour c) { mEdited.extra4 = QString::number(c); });
    bgRow->addWidget(mBackgroundSample);
    bgRow->addWidget(moreBackground);
    right->addLayout(bgRow);
    middle->addLayout(right);
    layout->addLayout(middle);

    auto *buttons = new QHBoxLayout;
    addButtons(buttons);
    layout->addLayout(buttons);
    refresh();
    // Loaded after refresh() has cleared mRefreshing, so a stored text passes through the same
    // cleaning as a pasted one.
    mText->setPlainText(memoText(mEdited.tekst));
    mText->setFocus();
}

// Bits of arrow: 1 bold, 2 italic, 4 underline, 8 strike-out; 5 is bold and underlined. The size
// is raised to at least 1 because QFont rejects zero and negative point sizes.
QFont TextPartDialog::chosenFont() const
{
    QFont f(mEdited.fontname);
    f.setPointSize(std::max(mEdited.thickness, 1));
    f.setBold(mEdited.arrow & 1);
    f.setItalic(mEdited.arrow & 2);
    f.setUnderline(mEdited.arrow & 4);
    f.setStrikeOut(mEdited.arrow & 8);
    return f;
}

void TextPartDialog::fillSizes()
{
    // refresh() calls this with the flag already set, the font handler with it clear. Restoring
    // the old value keeps the handlers muted for the rest of refresh().
    const bool was = mRefreshing;
    mRefreshing = true;
    QList<int> sizes = QFontDatabase::pointSizes(mEdited.fontname);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    mSize->clear();
    for (int s : sizes)
        mSize->addItem(QString::number(s));
    // The first size at least as large as the current one.
    int chosen = int(sizes.size()) - 1;
    // With sizes 8, 10 and 12, a stored 11 selects 12; a stored 20 matches nothing and keeps the
    // last entry, 12.
    for (int i = 0; i < sizes.size(); ++i) {
        if (sizes.at(i) >= mEdited.thickness) {
            chosen = i;
            break;
        }
    }
    mSize->setCurrentIndex(chosen);
    // The record takes the size actually selected, so the preview and the box agree. An empty list
    // leaves the stored size unchanged.
    mEdited.thickness = sizes.value(chosen, mEdited.thickness);
    mRefreshing = was;
}

void TextPartDialog::styleText()
{
    const QFont f = chosenFont();
    mSample->setFont(f);
    mText->setFont(f);
    const QColor background = mEdited.transparent == 0 ? toQColor(colourFromText(mEdited.extra4, colours::White))
                                                       : QColor(Qt::white);
    // A hidden border is drawn in the background colour instead of being dropped, so the text area
    // keeps its size when the border is toggled.
    const QColor border = mEdited.color2 > 0 ? toQColor(mEdited.color2) : background;
    mText->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: %2; border: 2px solid %3; }")
                             .arg(toQColor(mEdited.color).name(), background.name(), border.name()));
    mSample->setStyleSheet(QStringLiteral("color: %1;").arg(toQColor(mEdited.color).name()));
}

void TextPartDialog::refresh()
{
    // Setting the font and size below fires their change signals, which must not write half-loaded
    // values back to the record. Restyling waits until everything is loaded.
    mRefreshing = true;
    mFont->setCurrentFont(QFont(mEdited.fontname));
    fillSizes();
    for (int i = 0; i < 4; ++i)
        mStyle[i]->setChecked(mEdited.arrow & (1 << i));
    mTextColour->setColour(mEdited.color);
    mBackground->setChecked(mEdited.transparent == 0);
    mBackgroundSample->setColour(colourFromText(mEdited.extra4, colours::White));
    mBorder->setChecked(mEdited.color2 > 0);
    mBorderSample->setColour(std::abs(mEdited.color2));
    mRefreshing = false;
    styleText();
}

// Changes the record alone; the controls show the defaults after the next refresh().
void TextPartDialog::applyDefaults()
{
    textDefaults(mEdited, mParams);
}

bool TextPartDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Backspace and control shortcuts carry no printable text, so they still work when the box
        // is full.
        const bool inserts = !typed.isEmpty() && typed.at(0).isPrint();
        // Typing over a selection replaces it, so it is allowed even at the limit.
        const bool full = mText->toPlainText().size() > kMaxTextLength - 1 && !mText->textCursor().hasSelection();
        // A bar is refused at any length. Enter is tested by key code because its text is not
        // printable, though it adds a character.
        if (typed == QLatin1String("|") || (inserts && full)
            || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && full)) {
            QApplication::beep();
            return true;
        }
    }
    return PropertyDialogBase::eventFilter(watched, event);
}

void TextPartDialog::accept()
{
    // The end is trimmed while the lines are still separated by LF, and only then are the breaks
    // converted for storage.
    mEdited.tekst = trimTextEnd(mText->toPlainText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    mEdited.arrow = textStyleBits(mStyle[0]->isChecked(), mStyle[1]->isChecked(), mStyle[2]->isChecked(),
                                  mStyle[3]->isChecked());
    // Runs last so that it works on the final text and style.
    cutToWidths(mEdited);
    QDialog::accept();
}

} // namespace pitchlore
