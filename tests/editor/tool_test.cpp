#include "editor/tool.h"

#include "editor/elementops.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace pitchlore;

// The stored codes are the file format: each tool has its own, reads back to
// the same tool, and the tools that draw chains are exactly those whose code
// the element operations treat as a chain.
TEST(Tool, CodesRoundTripAndMatchTheStoredChainCodes)
{
    QSet<QString> codes;
    for (const Tool tool : allTools()) {
        const QString code = toolCode(tool);
        SCOPED_TRACE(code.toStdString());
        ASSERT_FALSE(code.isEmpty());
        EXPECT_FALSE(codes.contains(code));
        codes.insert(code);
        EXPECT_EQ(toolOfCode(code), tool);
        EXPECT_EQ(isChainCode(code), isLineTool(tool) || tool == Tool::Polygon);
    }
    EXPECT_EQ(codes.size(), 10);
    EXPECT_EQ(toolCode(Tool::Run), "loop");
    EXPECT_EQ(toolCode(Tool::Dribble), "dribbel");
    EXPECT_EQ(toolCode(Tool::Polygon), "poly");
    for (const char *other : {"ppass", "Circle", "Court", "", "Loop"})
        EXPECT_FALSE(toolOfCode(QString::fromLatin1(other)).has_value()) << other;
}
