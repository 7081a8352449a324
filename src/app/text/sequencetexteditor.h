#pragma once

#include "store/tables.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QTextEdit;
class QToolBar;

namespace pitchlore {

// The user's default font for sequence texts (the settings Fname1, Fsize,
// Fbold, Fitalic, Funder, Fstrike and Fcolor).
struct EditorFont
{
    QString name = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor color = Qt::black;

    // A colour setting (0x00BBGGRR) as a QColor.
    static QColor colorFromSetting(int bgr);
    // The font from the settings; a missing name or size keeps the default.
    static EditorFont fromSettings(const ParamDataSet &params);
};

// The editor of the "Edit Text" tab: a rich text box with its formatting
// toolbar, plus the read-only twin that the "Overview" tab shows. It edits a
// QTextDocument and exchanges the sequence text as RTF in the editor's
// dialect. Every edit that changes the text (a key release, a mouse press,
// a formatting or clipboard command) emits modified().
class SequenceTextEditor : public QWidget
{
    Q_OBJECT

public:
    enum Command {
        Cut,
        Copy,
        Paste,
        Undo,
        Bold,
        Italic,
        Underline,
        Bullets,
        AlignLeft,
        Center,
        AlignRight,
    };

    explicit SequenceTextEditor(QWidget *parent = nullptr);

    QTextEdit *editor() const { return mEdit; }
    // The read-only view for the "Overview" tab; the main window places it.
    QTextEdit *overview() const { return mOverview; }
    QToolBar *toolBar() const { return mToolBar; }
    QAction *action(Command command) const;

    void setDefaultFont(const EditorFont &font) { mDefaults = font; }
    const EditorFont &defaultFont() const { return mDefaults; }

    // Clears both boxes and sets the editor to the default font.
    void resetFont();
    // Sets the toggle buttons from the selection or insertion point.
    void setStyleButtons();
    // The character format of the selection (or the insertion point).
    QTextCharFormat currText() const;

    // Shows a stored sequence text in both boxes: bullet markers stripped,
    // trailing paragraph marks removed, font reset, then the text loaded.
    void showText(const QString &sequenceText);
    // The editor's text as it is stored in the sequence; the overview shows
    // it from now on.
    QString commitText();
    // Whether the user changed the text since it was shown or committed: a
    // text that was only looked at is not rewritten (its markup would change).
    bool hasEdits() const;
    void markEdited();

    // The "wingdings 2" family that Alt+digit inserts from; empty when the
    // font is not installed, and then the shortcut does nothing.
    QString symbolFontFamily() const { return mSymbolFont; }
    void setSymbolFontFamily(const QString &family) { mSymbolFont = family; }
    static QString findSymbolFont();

    // At most this many characters (512000 unless changed).
    int maximumLength() const { return mMaxLength; }
    void setMaximumLength(int length) { mMaxLength = length; }

    // Asks for a font and colour starting from the given ones; false on Cancel.
    using FontChooser = std::function<bool(QFont &font, QColor &color)>;
    void setFontChooser(FontChooser chooser) { mFontChooser = std::move(chooser); }

public slots:
    void chooseFont();          // "&Font..."
    void cut();                 // "Cu&t"
    void copy();                // "&Copy Selected Text" on the "Edit Text" tab
    void paste();               // "&Paste"
    void selectAll();           // "Select &All"
    void undo();                // "&Undo"
    void copyOverviewText();    // "&Copy All Text" on the "Overview" tab

signals:
    void modified();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setBullets(bool on);
    void alignLeft();
    void alignCenter();
    void alignRight();
    void applyAlignment(Qt::Alignment alignment);
    void removeBullets();
    void mergeFormat(const QTextCharFormat &format);
    void insertSymbol(int digit);
    void limitLength(int position, int added);
    QTextCharFormat defaultCharFormat() const;

    QTextEdit *mEdit = nullptr;
    QTextEdit *mOverview = nullptr;
    QToolBar *mToolBar = nullptr;
    QActionGroup *mAlignGroup = nullptr;
    QList<QAction *> mActions;
    EditorFont mDefaults;
    QString mSymbolFont;
    FontChooser mFontChooser;
    bool mLimiting = false;
    int mMaxLength = 512000;
};

} // namespace pitchlore
