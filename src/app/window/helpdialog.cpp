/*
 * Gives a dialog one help topic, reached by its button and by F1, and sends modal dialogs through
 * a replaceable runner. Both help paths read mHelpTopic when used, so the topic may be set after
 * the button row is built.
 */
#include "app/window/helpdialog.h"

#include "app/window/help.h"

#include <QHBoxLayout>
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
    // Buttons in a QDialog are auto-default; without this, Enter could open the help.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { openHelpTopic(mHelpTopic); });
    return button;
}

QHBoxLayout *HelpDialog::buttonRow(std::initializer_list<QPushButton *> buttons, QPushButton **help)
{
    auto *row = new QHBoxLayout;
    QPushButton *helpButton = makeHelpButton();
    if (help)
        *help = helpButton;
    row->addWidget(helpButton);
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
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
    // Starts empty, which makes runDialog fall back to exec().
    static DialogRunner runner;
    return runner;
}

int runDialog(QDialog &dialog)
{
    if (const DialogRunner &runner = dialogRunner())
        return runner(dialog);
    return dialog.exec();
}

} // namespace pitchlore
