#pragma once

#include <QString>
#include <QStringView>

namespace pitchlore {

// Element type codes of the parts table and their classes. The first three
// tests and LevelOfType compare lower-cased; the two line tests compare exactly,
// because chains of line records are grouped by their exact codes.
bool isPlayerSymbol(QStringView type);
bool isEquipment(QStringView type);
bool isBall(QStringView type);
bool isLineType(QStringView type);
bool isLineEnd(QStringView type);

// Drawing-order class of an element type: court 0, shapes 1000, text 2000,
// equipment 3000, players 4000, balls 5000, lines 6000.
int LevelOfType(QStringView type);

namespace level {
constexpr int Court = 0;
constexpr int Shape = 1000;
constexpr int Text = 2000;
constexpr int Equipment = 3000;
constexpr int Player = 4000;
constexpr int Ball = 5000;
constexpr int Line = 6000;
} // namespace level

} // namespace pitchlore
