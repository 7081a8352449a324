#pragma once

#include "app/dialogs/propertydialog.h"
#include "store/tables.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace pitchlore {

class ColourPaletteWidget;
class ColourSwatch;

// "Edit text": the text of a sketch text with its font, size, style, colour,
// background and border. Opened for a new text by the text tool and for an
// existing one by a right click.
class TextPartDialog : public PropertyDialogBase
{
    Q_OBJECT

public:
    TextPartDialog(const PartRow &edited, const ColourPalette &palette, const ParamDataSet &params,
                   QWidget *parent = nullptr);

    // The record with the dialog's values (lines joined with CR LF).
    PartRow result() const { return mEdited; }
    void accept() override;

    QPlainTextEdit *textEdit() const { return mText; }
    QFontComboBox *fontBox() const { return mFont; }
    QComboBox *sizeBox() const { return mSize; }
    QToolButton *styleButton(int i) const { return mStyle[i]; } // bold, italic, underline, strike-out
    QCheckBox *backgroundBox() const { return mBackground; }
    QCheckBox *borderBox() const { return mBorder; }
    ColourPaletteWidget *paletteWidget() const { return mPaletteWidget; }
    QLabel *sample() const { return mSample; }

protected:
    void refresh() override;
    void applyDefaults() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillSizes();
    void styleText();
    QFont chosenFont() const;

    const ParamDataSet &mParams;
    QPlainTextEdit *mText = nullptr;
    QFontComboBox *mFont = nullptr;
    QComboBox *mSize = nullptr;
    QToolButton *mStyle[4] = {};
    ColourSwatch *mTextColour = nullptr;
    QCheckBox *mBackground = nullptr;
    ColourPaletteWidget *mPaletteWidget = nullptr;
    ColourSwatch *mBackgroundSample = nullptr;
    QCheckBox *mBorder = nullptr;
    ColourSwatch *mBorderSample = nullptr;
    QLabel *mSample = nullptr;
};

} // namespace pitchlore
