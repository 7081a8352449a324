#include "app/export/numberedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

namespace pitchlore {

NumberKeyFilter::NumberKeyFilter(QObject *parent)
    : QObject(parent)
{
}

bool NumberKeyFilter::accepts(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return false;
    if (key == Qt::Key_Backspace)
        return true;
    // Keys without text (arrows, Home, Tab, Delete ...) are control keys.
    if (text.isEmpty())
        return true;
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
    return text;
}

} // namespace pitchlore
