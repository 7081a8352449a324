#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace pitchlore {

// A typed number with up and down buttons. The buttons accelerate: every
// repeat while one is held raises the step by 1 up to 10; releasing it
// starts again at 1. `normalise` turns what was typed into the value shown.
class NumberField : public QWidget
{
    Q_OBJECT

public:
    NumberField(int minimum, int maximum, std::function<int(const QString &, bool finished)> normalise,
                QWidget *parent = nullptr);

    int value() const { return mValue; }
    void setValue(int value);
    QLineEdit *edit() const { return mEdit; }
    QToolButton *upButton() const { return mUp; }
    QToolButton *downButton() const { return mDown; }

signals:
    void valueChanged(int value);

private:
    void step(int direction);
    void take(int value);

    int mMinimum, mMaximum;
    std::function<int(const QString &, bool)> mNormalise;
    int mValue = 0;
    int mStep = 1;
    QLineEdit *mEdit = nullptr;
    QToolButton *mUp = nullptr;
    QToolButton *mDown = nullptr;
};

} // namespace pitchlore
