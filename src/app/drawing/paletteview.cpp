/*
 * Shows the current symbol of a palette as a picture to drag, with four buttons that move through
 * the palette. The position lives in the palette, not here: a button moves it and then calls
 * refresh, which redraws the picture and decides which buttons make sense. Dragging is built from
 * plain mouse events caught by an event filter on the picture; a press starts it and the release
 * reports the global position with the number and type of the symbol. Both callbacks may be left
 * unset.
 */
#include "app/drawing/paletteview.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

constexpr int kPictureSize = 44;

} // namespace

PaletteView::PaletteView(SymbolPalette &palette, const GraphDataSet &graphics, QWidget *parent)
    : QWidget(parent), mPalette(palette), mGraphics(graphics)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *picture = new QLabel(this);
    picture->setFixedSize(kPictureSize, kPictureSize);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setStyleSheet(QStringLiteral("background: white;"));
    picture->setCursor(Qt::OpenHandCursor);
    picture->setToolTip(QStringLiteral("Drag onto the sketch"));
    // With the filter, this widget sees the mouse events of the label before the label does, so no
    // subclass of QLabel is needed.
    picture->installEventFilter(this);
    mPicture = picture;
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    auto *navigator = new QHBoxLayout;
    navigator->setSpacing(0);
    // The icons, tips and moves run in parallel, and mButtons takes the same order; refresh relies
    // on it when it switches buttons by index.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const char *tips[] = {"First", "Prior", "Next", "Last"};
    void (SymbolPalette::*moves[])() = {&SymbolPalette::first, &SymbolPalette::prior, &SymbolPalette::next,
                                        &SymbolPalette::last};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setIconSize(QSize(10, 10));
        b->setFixedSize(18, 18);
        b->setToolTip(QString::fromLatin1(tips[i]));
        b->setAutoRaise(true);
        // The member pointer is captured by value, since the moves array is gone once the
        // constructor ends.
        connect(b, &QToolButton::clicked, this, [this, move = moves[i]] {
            (mPalette.*move)();
            refresh();
        });
        mButtons[i] = b;
        navigator->addWidget(b);
    }
    layout->addLayout(navigator);
    refresh();
}

void PaletteView::refresh()
{
    auto *picture = static_cast<QLabel *>(mPicture);
    const QImage image = mPalette.graphic(mGraphics);
    if (image.isNull()) {
        picture->clear();
    } else {
        // Pictures are only ever made smaller, to fit 40 pixels and leave room for the frame: 80 x
        // 60 becomes 40 x 30, while 30 x 20 stays as it is.
        const QImage shown = image.width() > kPictureSize - 4 || image.height() > kPictureSize - 4
                                 ? image.scaled(kPictureSize - 4, kPictureSize - 4, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation)
                                 : image;
        picture->setPixmap(QPixmap::fromImage(shown));
    }
    // With three symbols at position 0, only Next and Last are enabled; with a single symbol it is
    // both start and end, so all four are off. The extra test for an empty palette is needed
    // because its position need not say so.
    const bool any = !mPalette.isEmpty();
    const bool atStart = mPalette.position() <= 0;
    const bool atEnd = mPalette.position() >= mPalette.count() - 1;
    mButtons[0]->setEnabled(any && !atStart);
    mButtons[1]->setEnabled(any && !atStart);
    mButtons[2]->setEnabled(any && !atEnd);
    mButtons[3]->setEnabled(any && !atEnd);
}

bool PaletteView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mPicture)
        return QWidget::eventFilter(watched, event);
    // The picture keeps the mouse while the button is held, so the release
    // arrives here wherever it happens; the owner maps it onto the sketch.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        // An empty palette has nothing to pick up, so mDragging stays false and the later release
        // drops nothing.
        if (e->button() == Qt::LeftButton && !mPalette.isEmpty()) {
            mDragging = true;
            mPicture->setCursor(Qt::DragCopyCursor);
            if (mStarted)
                mStarted();
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && mDragging) {
            // The drag is ended before the callback runs, so the owner finds this view at rest
            // whatever it does with the drop.
            mDragging = false;
            mPicture->setCursor(Qt::OpenHandCursor);
            if (mDropped)
                mDropped(mPicture->mapToGlobal(e->position().toPoint()), mPalette.graphicnr(), mPalette.type());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pitchlore
