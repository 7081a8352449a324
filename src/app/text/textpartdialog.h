#pragma once

#include "store/tables.h"

#include <QDialog>

class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace pitchlore {

// The "Edit text" dialog for a new text on the sketch: the text, its font
// and size. The other values of the text record keep the defaults given.
class TextPartDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextPartDialog(const PartRow &defaults, QWidget *parent = nullptr);

    // The record with the dialog's values (lines joined with CR LF).
    PartRow result() const;

    QPlainTextEdit *textEdit() const { return mText; }
    QFontComboBox *fontBox() const { return mFont; }
    QSpinBox *sizeBox() const { return mSize; }

private:
    PartRow mDefaults;
    QPlainTextEdit *mText = nullptr;
    QFontComboBox *mFont = nullptr;
    QSpinBox *mSize = nullptr;
};

} // namespace pitchlore
