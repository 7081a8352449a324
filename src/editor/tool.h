#pragma once

#include <QString>

#include <optional>
#include <span>

namespace pitchlore {

// The drawing tools of the "Edit Drawing" tab. Each one draws records of one
// stored type code; the code is written in one place, toolCode.
enum class Tool { Run, Pass, Dribble, Screen, Shot, Text, Ellipse, Polygon, FastRun, BackRun };

// Every tool in the order of the tool buttons (FastRun and BackRun have
// hidden buttons: they are kept for plays that hold such lines).
std::span<const Tool> allTools();

// The stored type code of the tool's records ("loop", "pass", "dribbel",
// "screen", "shot", "text", "ellipse", "poly", "fast", "back"); a chain's
// last record carries it with a leading "p".
QString toolCode(Tool tool);
// The tool of a stored code; nothing for codes no tool draws.
std::optional<Tool> toolOfCode(const QString &code);

// Tools that draw a chain of line records.
bool isLineTool(Tool tool);

} // namespace pitchlore
