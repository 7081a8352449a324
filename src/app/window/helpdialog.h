#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace pitchlore {

// A dialog with a help topic: F1 and its "&Help" button open that topic.
class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr);

    QString helpTopic() const { return mHelpTopic; }
    void setHelpTopic(const QString &topic) { mHelpTopic = topic; }
    // A "&Help" button wired to the topic.
    QPushButton *makeHelpButton();
    // The dialog's button row: "&Help" on the left, the buttons on the right.
    QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons, QPushButton **help = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString mHelpTopic;
};

// How the program runs its modal dialogs. Tests replace it to answer a
// dialog by driving its controls, without a modal loop; the default runs exec().
using DialogRunner = std::function<int(QDialog &)>;
DialogRunner &dialogRunner();
int runDialog(QDialog &dialog);

} // namespace pitchlore
