#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace pitchlore {

// Font dialog of the text editor: face, style, size, underline and
// strike-out as in the platform's font dialog, plus the text colour.
class TextFontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextFontDialog(QWidget *parent = nullptr);

    void setCurrentFont(const QFont &font);
    QFont currentFont() const;
    void setColor(const QColor &color);
    QColor color() const { return mColor; }

private:
    void chooseColor();

    QFontDialog *mFonts = nullptr;
    QPushButton *mColorButton = nullptr;
    QColor mColor = Qt::black;
};

} // namespace pitchlore
