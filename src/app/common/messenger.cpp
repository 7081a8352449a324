/*
 * Sends message boxes through one replaceable function, which by default blocks in exec() until
 * the user answers.
 */
#include "app/common/messenger.h"

#include "app/common/dialogfont.h"


namespace pitchlore {

Messenger defaultMessenger()
{
    return [](QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, buttons, parent);
        adaptDialogFont(&box);
        return QMessageBox::StandardButton(box.exec());
    };
}

Messenger &messenger()
{
    // Made on first use and returned by reference, so assigning to the result redirects later
    // showMessage() calls.
    static Messenger current = defaultMessenger();
    return current;
}

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    return messenger()(parent, icon, text, buttons);
}

} // namespace pitchlore
