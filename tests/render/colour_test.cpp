/*
 * Takes known colours through each conversion between the stored form, QColor and QRgb, and
 * expects the same number back after the return trip.
 */
#include "render/colour.h"

#include <gtest/gtest.h>

using namespace pitchlore;

// Stored colours keep red in the low byte; Qt keeps it in the third byte.
TEST(Colour, StoredBgrAndQtRgbConvertBothWays)
{
    struct Case
    {
        Colour stored;
        int r, g, b;
    };
    // The colour 0x123456 has three different channels, red 0x56, green 0x34 and blue 0x12, so a
    // swap of two of them fails.
    const Case cases[] = {
        {0x0000FF, 255, 0, 0},   {0xFF0000, 0, 0, 255}, {0x00FF00, 0, 255, 0},
        {0x123456, 0x56, 0x34, 0x12}, {0xFFFFFF, 255, 255, 255}, {0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toQColor(c.stored), QColor(c.r, c.g, c.b)) << std::hex << c.stored;
        EXPECT_EQ(toQRgb(c.stored), qRgb(c.r, c.g, c.b)) << std::hex << c.stored;
        EXPECT_EQ(fromQRgb(qRgb(c.r, c.g, c.b)), c.stored) << std::hex << c.stored;
        EXPECT_EQ(makeColour(c.r, c.g, c.b), c.stored) << std::hex << c.stored;
    }
    EXPECT_EQ(fromQRgb(0xFF102030u), 0x302010) << "alpha is dropped";
}
