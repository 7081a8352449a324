#pragma once

#include "render/colour.h"

#include <QImage>

#include <array>

namespace pitchlore {

// The player bar under a Flash movie and its button pictures, drawn in the
// coach's bar colour.
struct PlayerBar
{
    static constexpr int Width = 369;
    static constexpr int Height = 30;
    static constexpr int ButtonSize = 26;

    enum Button { Play = 0, Pause = 1, Stop = 2, Info = 3 };
    enum State { Up = 0, Over = 1, Down = 2 };

    QImage bar; // Width x Height, the buttons in their "up" look
    std::array<std::array<QImage, 3>, 4> buttons; // [Button][State], ButtonSize square
};

// The colour that marks the shape being painted with the gradient: black, or
// blue for a black bar (whose gradient ends in black).
Colour playerBarKeyColour(Colour barColour);

// Draws the bar at four times its size (a rounded body with a white-to-colour
// gradient, four round buttons with a diagonal shading, gray outlines and
// black symbols), reduces it by 4 and cuts the button pictures out of it,
// once for each button state (the shading darkens for "over" and "down").
PlayerBar drawPlayerBar(Colour barColour);

} // namespace pitchlore
