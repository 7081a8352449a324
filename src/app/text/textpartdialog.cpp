#include "app/text/textpartdialog.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

constexpr int kDefaultSize = 10;

} // namespace

TextPartDialog::TextPartDialog(const PartRow &defaults, QWidget *parent) : QDialog(parent), mDefaults(defaults)
{
    setWindowTitle(QStringLiteral("Edit text"));
    auto *layout = new QVBoxLayout(this);
    mText = new QPlainTextEdit(this);
    mText->setPlainText(defaults.tekst);
    mText->setMinimumSize(280, 90);
    layout->addWidget(mText);

    auto *form = new QFormLayout;
    mFont = new QFontComboBox(this);
    mFont->setCurrentFont(QFont(defaults.fontname.isEmpty() ? QStringLiteral("Arial") : defaults.fontname));
    form->addRow(QStringLiteral("Font:"), mFont);
    mSize = new QSpinBox(this);
    mSize->setRange(6, 72);
    mSize->setValue(defaults.thickness > 0 ? defaults.thickness : kDefaultSize);
    form->addRow(QStringLiteral("Size:"), mSize);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    mText->setFocus();
}

PartRow TextPartDialog::result() const
{
    PartRow row = mDefaults;
    // Texts keep Windows line ends, as the renderer splits them.
    row.tekst = mText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    row.fontname = mFont->currentFont().family();
    row.thickness = mSize->value();
    cutToWidths(row);
    return row;
}

} // namespace pitchlore
