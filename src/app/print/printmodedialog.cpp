/*
 * Maps four radio buttons to the mode numbers 1 to 4 and back; OK and Cancel only close the
 * dialog, and the choice stays in the buttons for mode() to read.
 */
#include "app/print/printmodedialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pitchlore {

PrintModeDialog::PrintModeDialog(QWidget *parent)
    : HelpDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose printmode"));
    setHelpTopic(QStringLiteral("printmode"));
    static const char *const hints[] = {
        "Images will be printed in default color depth",
        "Images will be printed in 24bit color depth",
        "Images will be printed in 8bit color depth",
        "Images will be printed in 4bit color depth",
    };
    auto *layout = new QVBoxLayout(this);
    // Slot i stands for mode i + 1. The buttons share this dialog as parent, so Qt keeps them
    // exclusive: checking one unchecks the others.
    for (int i = 0; i < 4; ++i) {
        mModes[i] = new QRadioButton(QStringLiteral("Printmode %1").arg(i + 1), this);
        mModes[i]->setToolTip(QLatin1String(hints[i]));
        layout->addWidget(mModes[i]);
    }
    mModes[0]->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttonRow({ok, cancel}));
}

int PrintModeDialog::mode() const
{
    for (int i = 0; i < 4; ++i)
        if (mModes[i]->isChecked())
            return i + 1;
    return 1;
}

// modeButton() clamps the number, so 0 checks the first button and 9 the fourth.
void PrintModeDialog::setMode(int mode)
{
    modeButton(mode)->setChecked(true);
}

} // namespace pitchlore
