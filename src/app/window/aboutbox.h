#pragma once

#include <QDialog>

namespace pitchlore {

// "About": the product name and its version.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);
};

// The start-up picture: borderless, on top, centred on the screen.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);
};

} // namespace pitchlore
