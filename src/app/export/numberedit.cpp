/*
 * Limits number fields twice: while typing, and again when focus leaves. makeNumberField puts two
 * event filters on the line edit, one refusing keys and one running the field's check function.
 * Pasted text passes the key filter as a shortcut, so the check on leaving is what catches it.
 * withArrows only builds the buttons and hands their clicks to the caller's step function.
 */
#include "app/export/numberedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

// Checks a number field's text when the field is left.
class FieldExit : public QObject
{
public:
    FieldExit(QLineEdit *edit, QString (*check)(const QString &))
        : QObject(edit)
        , mCheck(check)
    {
    }

protected:
    // The filter sees the event before the field does, so the text is already corrected when the
    // field handles its own loss of focus. The event is passed on afterwards, because the field
    // still has to process it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                edit->setText(mCheck(edit->text()));
        return QObject::eventFilter(watched, event);
    }

private:
    QString (*mCheck)(const QString &);
};

} // namespace

NumberKeyFilter::NumberKeyFilter(QObject *parent)
    : QObject(parent)
{
}

bool NumberKeyFilter::accepts(int key, const QString &text)
{
    // Enter must be tested before the text, since its "\r" is a control character that the loop
    // below would have to single out.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return false;
    if (key == Qt::Key_Backspace)
        return true;
    // Keys without text (arrows, Home, Tab, Delete ...) are control keys.
    if (text.isEmpty())
        return true;
    // isDigit() also accepts digits of other scripts, so the limit of 128 keeps only 0 to 9. A
    // text with several characters fails on the first bad one.
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && !(c.unicode() < 32 && c != u'\r'))
            return false;
    return true;
}

bool NumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts (Ctrl+C and the like) are not typing.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !accepts(key->key(), key->text())) {
            QApplication::beep();
            // Returning true ends the event here, so the field never receives the key.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString checkedPageWidth(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("776");
    if (v < 350)
        return QStringLiteral("350");
    if (v > 2000)
        return QStringLiteral("2000");
    // The text goes back as typed, not as the parsed number: "350.5" stays "350.5".
    return text;
}

QString checkedTimes(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || v < 1)
        return QStringLiteral("1");
    // "32767.5" is still below the limit and stays, while "40000" becomes "32767".
    if (v >= 32768)
        return QStringLiteral("32767");
    return text;
}

void makeNumberField(QLineEdit *edit, QString (*check)(const QString &))
{
    edit->setMaximumWidth(70);
    // The field is the parent of both filters, so they are deleted with it.
    edit->installEventFilter(new NumberKeyFilter(edit));
    edit->installEventFilter(new FieldExit(edit, check));
}

QLayout *withArrows(QLineEdit *edit, const std::function<void(int)> &step, QWidget *parent)
{
    auto *up = new QToolButton(parent);
    auto *down = new QToolButton(parent);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *arrow : {up, down})
        arrow->setAutoRepeat(true);
    // The field is the context of the connection, so no step is called once it is gone. The lambda
    // holds its own copy of step, and auto-repeat makes a held arrow click repeatedly.
    QObject::connect(up, &QToolButton::clicked, edit, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, edit, [step] { step(-1); });
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addLayout(arrows);
    // The row has no parent layout yet; the caller has to add it to one.
    return row;
}

} // namespace pitchlore
