/*
 * Gives dialogs F1 and a Help button that both open the topic held at that moment, and routes
 * modal execution through a replaceable runner.
 */
#include "app/helpdialog.h"

#include "app/help.h"

#include <QKeyEvent>
#include <QPushButton>

namespace pitchlore {

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
{
}

QPushButton *HelpDialog::makeHelpButton()
{
    auto *button = new QPushButton(QStringLiteral("&Help"), this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { openHelpTopic(mHelpTopic); });
    return button;
}

void HelpDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(mHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

DialogRunner &dialogRunner()
{
    static DialogRunner runner;
    return runner;
}

int runDialog(QDialog &dialog)
{
    // A runner that tests false means none has been set, so the dialog runs its own exec().
    if (const DialogRunner &runner = dialogRunner())
        return runner(dialog);
    return dialog.exec();
}

} // namespace pitchlore
