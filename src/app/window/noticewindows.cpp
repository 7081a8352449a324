/*
 * Two small notice dialogs share an OK button and a timer started in showEvent, but use the timer
 * in opposite ways. In TimedNotice it fires once and accepts the dialog, just as OK does. In
 * LinesNotice it repeats and pulls the window back to the front until hideEvent stops it.
 */
#include "app/window/noticewindows.h"

#include "app/common/dialogfont.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

QDialogButtonBox *okButton(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

} // namespace

TimedNotice::TimedNotice(QWidget *parent)
    : QDialog(parent)
    , mTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(212, 95);
    auto *layout = new QVBoxLayout(this);
    // The reference to the pointer makes the loop fill mLines itself, so setLines has labels to
    // write to.
    for (QLabel *&line : mLines) {
        line = new QLabel(this);
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
    }
    layout->addWidget(okButton(this));
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &QDialog::accept);
    adaptDialogFont(this);
}

void TimedNotice::setLines(const QString &first, const QString &second)
{
    mLines[0]->setText(first);
    mLines[1]->setText(second);
}

void TimedNotice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starting a running timer restarts it, so a notice shown again gets its full delay.
    mTimer->start(closeDelay());
}

LinesNotice::LinesNotice(QWidget *parent)
    : QDialog(parent)
    , mTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(300, 128);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    for (QLabel *&line : mLines) {
        line = new QLabel(this);
        layout->addWidget(line);
    }
    layout->addWidget(okButton(this));
    mTimer->setInterval(2000);
    connect(mTimer, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    adaptDialogFont(this);
}

QStringList LinesNotice::splitLines(const QString &text)
{
    const QString separator = QStringLiteral("\n\r");
    QStringList lines;
    qsizetype from = 0;
    // Without a separator the whole text falls through to the rest: "a" gives one line, and
    // "a\n\rb" gives two.
    while (lines.size() < 4) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            break;
        lines.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    const QString rest = text.mid(from);
    if (lines.size() < 4)
        lines.append(rest);
    else if (!rest.contains(separator))
        lines.append(rest);
    return lines;
}

void LinesNotice::setText(const QString &text)
{
    const QStringList lines = splitLines(text);
    // Labels beyond the split lines are cleared, so no text of a longer earlier notice remains.
    for (int i = 0; i < 5; ++i)
        mLines[i]->setText(i < lines.size() ? lines.at(i) : QString());
}

void LinesNotice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mTimer->start();
}

void LinesNotice::hideEvent(QHideEvent *event)
{
    mTimer->stop();
    QDialog::hideEvent(event);
}

} // namespace pitchlore
