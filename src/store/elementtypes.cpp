/*
 * Sorts element type codes into classes by looking them up in fixed lists. LevelOfType runs the
 * lookups one after another and turns the first match into the drawing-order number. Some codes
 * stand in two lists, so its result depends on the order of its tests.
 */
#include "store/elementtypes.h"

#include <array>

namespace pitchlore {

namespace {

template<std::size_t N>
bool inList(QStringView type, const std::array<QStringView, N> &list, Qt::CaseSensitivity cs)
{
    for (QStringView s : list) {
        // Only a whole code matches, so "pass" does not find "ppass".
        if (type.compare(s, cs) == 0)
            return true;
    }
    return false;
}

// Holds pylon, rack and goal as well, so isPlayerSymbol is also true for equipment.
constexpr std::array<QStringView, 20> kPlayerSymbols = {
    u"circle", u"triangle", u"circlef", u"triangf", u"otriangl", u"dcircle", u"ochair",
    u"dchair", u"osquare", u"dsquare", u"opop", u"dpop", u"ocross", u"ncross", u"cross",
    u"crossf", u"coach", u"pylon", u"rack", u"goal"};
constexpr std::array<QStringView, 3> kEquipment = {u"pylon", u"rack", u"goal"};
constexpr std::array<QStringView, 2> kBalls = {u"ball", u"ballf"};
constexpr std::array<QStringView, 14> kLineTypes = {
    u"loop", u"ploop", u"pass", u"ppass", u"dribbel", u"pdribbel", u"screen",
    u"pscreen", u"shot", u"pshot", u"back", u"pback", u"fast", u"pfast"};
// Each code here must stay in kLineTypes too, so that a line end is also a line type.
constexpr std::array<QStringView, 7> kLineEnds = {
    u"ploop", u"ppass", u"pdribbel", u"pscreen", u"pshot", u"pback", u"pfast"};

} // namespace

bool isPlayerSymbol(QStringView type) { return inList(type, kPlayerSymbols, Qt::CaseInsensitive); }
bool isEquipment(QStringView type) { return inList(type, kEquipment, Qt::CaseInsensitive); }
bool isBall(QStringView type) { return inList(type, kBalls, Qt::CaseInsensitive); }
bool isLineType(QStringView type) { return inList(type, kLineTypes, Qt::CaseSensitive); }
bool isLineEnd(QStringView type) { return inList(type, kLineEnds, Qt::CaseSensitive); }

int LevelOfType(QStringView type)
{
    if (type.compare(u"court", Qt::CaseInsensitive) == 0)
        return level::Court;
    // The level class is taken from the lower-cased code, so capitalised line
    // codes count as lines here even though the exact chain tests reject them.
    if (inList(type, kLineTypes, Qt::CaseInsensitive))
        return level::Line;
    if (isBall(type))
        return level::Ball;
    // Has to come before the player test: "goal" is in both lists and would otherwise get 4000
    // instead of 3000.
    if (isEquipment(type))
        return level::Equipment;
    if (isPlayerSymbol(type))
        return level::Player;
    if (type.compare(u"text", Qt::CaseInsensitive) == 0)
        return level::Text;
    // Any other code ends up here, an empty one included.
    return level::Shape;
}

} // namespace pitchlore
