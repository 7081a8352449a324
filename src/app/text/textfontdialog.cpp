/*
 * Wraps Qt's own font chooser and a colour button in one dialog with a single OK/Cancel pair.
 * Face, style and size live inside the embedded chooser and are read back from it on demand, while
 * the colour is held in mColor and mirrored on the button. The caller sets both before showing the
 * dialog and reads both after it is accepted.
 */
#include "app/text/textfontdialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitchlore {

TextFontDialog::TextFontDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Font"));
    // The platform's font chooser, embedded without its own buttons.
    mFonts = new QFontDialog(this);
    // A native chooser could not be laid out inside this dialog, so Qt's widget version is
    // required.
    mFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // QFontDialog is a top-level window by default; plain widget flags make it a child that the
    // layout can place.
    mFonts->setWindowFlags(Qt::Widget);

    mColorButton = new QPushButton(this);
    mColorButton->setFixedWidth(60);
    connect(mColorButton, &QPushButton::clicked, this, &TextFontDialog::chooseColor);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(tr("Color:"), this));
    colorRow->addWidget(mColorButton);
    colorRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mFonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    // Paints the starting colour, so it has to run after mColorButton exists.
    setColor(mColor);
}

void TextFontDialog::setCurrentFont(const QFont &font)
{
    mFonts->setCurrentFont(font);
}

QFont TextFontDialog::currentFont() const
{
    return mFonts->currentFont();
}

void TextFontDialog::setColor(const QColor &color)
{
    mColor = color;
    mColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void TextFontDialog::chooseColor()
{
    const QColor c = QColorDialog::getColor(mColor, this);
    // Cancelling the colour dialog returns an invalid colour, and the previous one then stays.
    if (c.isValid())
        setColor(c);
}

} // namespace pitchlore
