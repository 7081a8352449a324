/*
 * Keeps a line edit and two arrow buttons on one number. Typed text passes through mNormalise and
 * button steps through a clamp to the limits; both then end in take(), which stores the number and
 * reports it if it changed. setValue() stores and shows a number without a signal.
 */
#include "app/dialogs/numberfield.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

NumberField::NumberField(int minimum, int maximum, std::function<int(const QString &, bool)> normalise,
                         QWidget *parent)
    : QWidget(parent), mMinimum(minimum), mMaximum(maximum), mNormalise(std::move(normalise))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    mEdit = new QLineEdit(this);
    mEdit->setFixedWidth(48);
    row->addWidget(mEdit);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    mUp = new QToolButton(this);
    mUp->setArrowType(Qt::UpArrow);
    mDown = new QToolButton(this);
    mDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {mUp, mDown}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::released, this, [this] { mStep = 1; });
        arrows->addWidget(b);
    }
    connect(mUp, &QToolButton::clicked, this, [this] { step(1); });
    connect(mDown, &QToolButton::clicked, this, [this] { step(-1); });
    row->addLayout(arrows);
    row->addStretch(1);
    connect(mEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Half-typed numbers wait; a number the rule changes is shown changed at once.
        bool ok = false;
        const int typed = text.toInt(&ok);
        if (!ok)
            return;
        const int v = mNormalise(text, false);
        // setText() does not emit textEdited, so this correction does not run the handler again.
        if (v != typed)
            mEdit->setText(QString::number(v));
        take(v);
    });
    connect(mEdit, &QLineEdit::editingFinished, this, [this] {
        // Empty or unreadable text gets here as well, so the rule must return a number for it.
        const int v = mNormalise(mEdit->text(), true);
        mEdit->setText(QString::number(v));
        take(v);
    });
}

void NumberField::setValue(int value)
{
    // The value is taken as given, without the rule or the limits.
    mValue = value;
    mEdit->setText(QString::number(value));
}

void NumberField::take(int value)
{
    if (value == mValue)
        return;
    // Stored before the signal, so a receiver that asks value() gets the new number.
    mValue = value;
    emit valueChanged(value);
}

void NumberField::step(int direction)
{
    // The clamp also lifts a half-typed number: with limits 50 and 150, a step up from 5 gives 50.
    const int v = std::clamp(mValue + direction * mStep, mMinimum, mMaximum);
    // Held down, the button goes faster with every repeat.
    if (mUp->isDown() || mDown->isDown())
        mStep = std::min(mStep + 1, 10);
    mEdit->setText(QString::number(v));
    take(v);
}

} // namespace pitchlore
