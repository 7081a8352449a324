/*
 * Builds two fixed-size windows around brandPicture(): a dialog with the product name, version and
 * purpose, closed by its OK button, and a frameless start-up window. Everything is set up in the
 * constructors, and neither class keeps state of its own.
 */
#include "app/window/aboutbox.h"

#include "app/window/brandpicture.h"
#include "app/common/dialogfont.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace pitchlore {

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    // Drawn without the version, which has its own label below.
    picture->setPixmap(brandPicture(QSize(300, 120), false));
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    auto *product = new QLabel(QStringLiteral("Soccer Pitchlore"), this);
    QFont big = product->font();
    big.setBold(true);
    // Scales the inherited size: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    product->setFont(big);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Version 010 "), this), 0, Qt::AlignHCenter);
    auto *purpose = new QLabel(QStringLiteral("Draw, animate and publish soccer plays and drills."), this);
    layout->addWidget(purpose, 0, Qt::AlignHCenter);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    adaptDialogFont(this);
    // Must come last, because the size hint depends on the labels and the adapted font.
    setFixedSize(sizeHint());
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(450, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(this);
    // size() is already 450 by 300 here, so with zero margins the picture fills the window.
    picture->setPixmap(brandPicture(size()));
    layout->addWidget(picture);
    // An available area of 1920 by 1040 at the origin puts the top left corner at (735, 370).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace pitchlore
