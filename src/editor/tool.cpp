/*
 * Maps the drawing tools to their stored type codes and back through one table, kTools, whose row
 * order is also the order allTools reports.
 */
#include "editor/tool.h"

#include <array>

namespace pitchlore {

namespace {

struct ToolInfo
{
    Tool tool;
    const char *code;
};

constexpr std::array<ToolInfo, 10> kTools = {{
    {Tool::Run, "loop"},
    {Tool::Pass, "pass"},
    {Tool::Dribble, "dribbel"},
    {Tool::Screen, "screen"},
    {Tool::Shot, "shot"},
    {Tool::Text, "text"},
    {Tool::Ellipse, "ellipse"},
    {Tool::Polygon, "poly"},
    {Tool::FastRun, "fast"},
    {Tool::BackRun, "back"},
}};

constexpr std::array<Tool, kTools.size()> toolOrder()
{
    std::array<Tool, kTools.size()> tools{};
    for (std::size_t i = 0; i < kTools.size(); ++i)
        tools[i] = kTools[i].tool;
    return tools;
}

constexpr std::array<Tool, kTools.size()> kToolOrder = toolOrder();

} // namespace

std::span<const Tool> allTools()
{
    // The span points into a namespace-scope constant, so it stays valid after the return.
    return kToolOrder;
}

QString toolCode(Tool tool)
{
    for (const ToolInfo &info : kTools) {
        if (info.tool == tool)
            return QString::fromLatin1(info.code);
    }
    return QString();
}

std::optional<Tool> toolOfCode(const QString &code)
{
    for (const ToolInfo &info : kTools) {
        // Whole codes are compared, case included: "loop" gives Run, but "ploop" gives nothing
        // unless the caller drops the leading "p" first.
        if (code == QLatin1String(info.code))
            return info.tool;
    }
    return std::nullopt;
}

bool isLineTool(Tool tool)
{
    // There is no default case, so compilers that check enum switches can report a Tool added
    // without a decision here.
    switch (tool) {
    case Tool::Run:
    case Tool::Pass:
    case Tool::Dribble:
    case Tool::Screen:
    case Tool::Shot:
    case Tool::FastRun:
    case Tool::BackRun:
        return true;
    case Tool::Text:
    case Tool::Ellipse:
    case Tool::Polygon:
        return false;
    }
    return false;
}

} // namespace pitchlore
