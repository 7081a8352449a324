#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace pitchlore {

// The application's title: the caption of its message boxes.
inline constexpr char kApplicationTitle[] = "Soccer Pitchlore 010";

// Every message box of the program goes through one function, so tests can
// answer them without a modal loop. The default shows a QMessageBox.
using Messenger = std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon icon,
                                                            const QString &text, QMessageBox::StandardButtons buttons)>;

Messenger defaultMessenger();

// The application's messenger (the default one unless replaced).
Messenger &messenger();

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace pitchlore
