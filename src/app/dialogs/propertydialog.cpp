/*
 * Holds the edit cycle of the property dialogs: a change goes into mEdited, and then refresh()
 * shows it. The constructor copies the caller's row twice, so the row itself is not written and
 * the caller reads edited() after closing. Derived classes place the shared buttons and colour
 * controls in their own layouts.
 */
#include "app/dialogs/propertydialog.h"

#include "app/dialogs/colourpalettewidget.h"
#include "app/window/help.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace pitchlore {

PropertyDialogBase::PropertyDialogBase(const PartRow &edited, const ColourPalette &palette, QString helpTopic,
                                       QWidget *parent)
    : QDialog(parent), mEdited(edited), mCopy(edited), mPalette(palette), mHelpTopic(std::move(helpTopic))
{
}

void PropertyDialogBase::addButtons(QHBoxLayout *row)
{
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mDefault = new QPushButton(QStringLiteral("Default"), this);
    mReset = new QPushButton(QStringLiteral("Reset"), this);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancel, &QPushButton::clicked, this, &PropertyDialogBase::reject);
    connect(mDefault, &QPushButton::clicked, this, [this] {
        // mCopy stays as it was, so Reset can still undo the defaults.
        applyDefaults();
        refresh();
    });
    connect(mReset, &QPushButton::clicked, this, [this] {
        mEdited = mCopy;
        refresh();
    });
    connect(help, &QPushButton::clicked, this, [this] { openHelpTopic(mHelpTopic); });
    for (QPushButton *b : {mOk, mCancel, mDefault, mReset, help})
        row->addWidget(b);
}

ColourPaletteWidget *PropertyDialogBase::newPalette(std::function<void(Colour)> take)
{
    auto *palette = new ColourPaletteWidget(mPalette, this);
    // take is captured by value because the connection outlives this call.
    connect(palette, &ColourPaletteWidget::colourPicked, this, [this, take](Colour c) {
        take(c);
        refresh();
    });
    return palette;
}

QPushButton *PropertyDialogBase::newMoreColours(const QString &caption, std::function<Colour()> current,
                                                std::function<void(Colour)> take)
{
    auto *button = new QPushButton(caption, this);
    connect(button, &QPushButton::clicked, this, [this, current, take] {
        // current() is called at the click, so the dialog opens on the colour of that moment. A
        // cancelled choice changes nothing.
        if (const auto c = chooseMoreColour(this, current(), mPalette)) {
            take(*c);
            refresh();
        }
    });
    return button;
}

void PropertyDialogBase::reject()
{
    // Escape and closing the window end here too, so edited() gives the original row after them as
    // well.
    mEdited = mCopy;
    QDialog::reject();
}

void PropertyDialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(mHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pitchlore
