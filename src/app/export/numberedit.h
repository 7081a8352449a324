#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLayout;
class QLineEdit;
class QWidget;

namespace pitchlore {

// Number fields of the export dialog take only digits, ".", backspace and
// control keys other than Enter; any other key is dropped with a beep.
class NumberKeyFilter : public QObject
{
public:
    explicit NumberKeyFilter(QObject *parent = nullptr);
    // Whether a typed text (one key's text) may go into a number field.
    static bool accepts(int key, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The page width as it stands when the field is left: not a number gives
// "776", below 350 "350", above 2000 "2000"; anything else stays.
QString checkedPageWidth(const QString &text);
// The number of plays of an animation as it stands when the field is left:
// not a number gives "1", below 1 "1", 32768 or more "32767"; anything else stays.
QString checkedTimes(const QString &text);

// Makes a number field: digits only, `check` applied to its text whenever the
// field is left.
void makeNumberField(QLineEdit *edit, QString (*check)(const QString &));
// The field with up and down arrows beside it; each click calls step with +1 or -1.
QLayout *withArrows(QLineEdit *edit, const std::function<void(int)> &step, QWidget *parent);

} // namespace pitchlore
