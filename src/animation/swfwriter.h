#pragma once

#include "store/status.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace pitchlore {

// A minimal Flash movie writer: lossless bitmaps, rectangles and circles
// filled with them, buttons with actions, the display list and frames. The
// movie is built in memory and compressed with zlib as a whole ("CWS").
// Coordinates are in pixels; the writer turns them into twips.
class SwfWriter
{
public:
    static constexpr int Version = 8;

    // Tag codes the writer uses.
    enum Tag : int {
        End = 0,
        ShowFrame = 1,
        DefineShape = 2,
        SetBackgroundColor = 9,
        DefineBitsLossless = 20,
        Protect = 24,
        PlaceObject2 = 26,
        DefineButton2 = 34,
        FileAttributes = 69,
    };
    // Action codes of the button actions.
    enum Action : int {
        ActionPlay = 0x06,
        ActionStop = 0x07,
        ActionGotoFrame = 0x81,
        ActionGetUrl = 0x83,
    };

    SwfWriter(int width, int height, int frameRate);

    // A lossless bitmap of the picture (24-bit colour); returns its character id.
    int defineBitmap(const QImage &picture);
    // A width x height rectangle with its top left at (0, 0), filled with the
    // bitmap at its natural size.
    int defineBitmapRectangle(int bitmap, int width, int height);
    // Rectangles of pixels (at most 255), each filled with its bitmap, whose
    // top left lies at the rectangle's top left.
    struct BitmapTile
    {
        int bitmap = 0;
        QRect area;
    };
    int defineBitmapTiles(const QList<BitmapTile> &tiles);
    // A circle of the radius around (0, 0), filled with the bitmap whose top
    // left lies at (-radius, -radius).
    int defineBitmapCircle(int bitmap, int radius);

    // Button actions.
    static QByteArray playAction();
    static QByteArray stopAction();
    // Goes to frame `frame` (the first is 0) and stops there.
    static QByteArray gotoAndStopAction(int frame);
    static QByteArray getUrlAction(const QString &url, const QString &target);

    // A button showing `up`, `over` and `down` (shapes drawn around (0, 0)),
    // `up` also being the area that takes the pointer; `actions` run when the
    // button is released.
    int defineButton(int up, int over, int down, const QByteArray &actions);

    // Places a character at a depth with its origin at `at`.
    void place(int character, int depth, QPoint at);
    void showFrame();
    int frameCount() const { return mFrames; }

    // Marks the movie as not to be imported into authoring tools; a password
    // lets its owner import it after all (empty: none can).
    void protect(const QString &password);

    // The whole compressed file (the pictures in it are compressed already, so
    // the fastest level loses little). Fails when the movie has more frames than
    // the format can count.
    Result<QByteArray> finish(int compressionLevel = 1);

private:
    void tag(int code, const QByteArray &body);

    int mWidth;
    int mHeight;
    int mFrameRate;
    int mNextId = 1;
    int mFrames = 0;
    QByteArray mTags;
};

// The MD5-based crypt of a password ("$1$" + salt + "$" + hash), the form the
// import protection keeps a password in. At most 8 characters of salt count.
QByteArray md5Crypt(const QByteArray &password, const QByteArray &salt);

} // namespace pitchlore
