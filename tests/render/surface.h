#pragma once

#include "render/colour.h"

#include <QImage>
#include <QRect>

#include <functional>

namespace pitchlore::test {

// An image to draw on in render tests, with pixel probes in the renderer's
// colour layout.
struct Surface
{
    QImage image;
    explicit Surface(int w = 20, int h = 20, Colour background = colours::White)
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(toQColor(background));
    }
    Colour at(int x, int y) const { return fromQRgb(image.pixel(x, y)) & 0xFFFFFF; }
    int count(const std::function<bool(Colour)> &pred) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += pred(at(x, y));
        return n;
    }
    int count(Colour c) const
    {
        return count([c](Colour p) { return p == c; });
    }
    // Bounding box of the pixels of colour c inside `area`.
    QRect box(Colour c, QRect area) const
    {
        QRect r;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (at(x, y) == c)
                    r = r.united(QRect(x, y, 1, 1));
        return r;
    }
};

} // namespace pitchlore::test
