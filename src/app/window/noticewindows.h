#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QTimer;

namespace pitchlore {

// The short notice: two lines that close themselves 1200 ms after showing.
class TimedNotice : public QDialog
{
    Q_OBJECT

public:
    explicit TimedNotice(QWidget *parent = nullptr);
    void setLines(const QString &first, const QString &second);
    int closeDelay() const { return 1200; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *mLines[2];
    QTimer *mTimer;
};

// The notice of up to five lines; it keeps itself in front while it is open.
class LinesNotice : public QDialog
{
    Q_OBJECT

public:
    explicit LinesNotice(QWidget *parent = nullptr);
    void setText(const QString &text);

    // The lines of a notice text: split at each line feed + carriage return
    // into at most four lines; the rest becomes a fifth line only when there
    // were exactly four separators.
    static QStringList splitLines(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *mLines[5];
    QTimer *mTimer;
};

} // namespace pitchlore
