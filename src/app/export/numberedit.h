#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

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

} // namespace pitchlore
