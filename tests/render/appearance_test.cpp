/*
 * Checks how stored parameter rows become the state that drawing uses. The tests fill a
 * ParamDataSet through one helper, pass it to LoadAppearance or renderStateFromSettings, and
 * compare the fields of the resulting RenderState. Symbol codes go one step further: symbolCodeOf
 * turns text into a number and playerSymbolType turns that number, together with the side, into a
 * palette type.
 */
#include "render/appearance.h"

#include <gtest/gtest.h>

using namespace pitchlore;

namespace {

// Which argument matters depends on the key: colours travel in number, symbol codes in text, and
// switches in flag.
void put(ParamDataSet &params, const QString &key, const QString &text, bool flag, int number)
{
    ParamRow row;
    row.Type = key;
    row.Htext = text;
    row.Filled = flag;
    row.Color = number;
    params.set(row);
}

} // namespace

TEST(Appearance, LoadCopiesTheSixSettingsAndLeavesMonochrome)
{
    ParamDataSet params;
    put(params, "BORDER", "", true, 111);
    put(params, "Court", "", true, 222);
    put(params, "Threepoi", "", true, 333);
    put(params, "Bucket", "", true, 444);
    put(params, "Offense", "7", false, 0x123456);
    put(params, "Defense", "4", true, 0x654321);
    // Both flags are set before the load, so the checks below can tell a field that LoadAppearance
    // resets from one that it leaves alone.
    RenderState st;
    st.monochrome = true;
    st.smoothing = false;
    LoadAppearance(st, params);
    EXPECT_EQ(st.border, 111);
    EXPECT_EQ(st.court, 222);
    EXPECT_EQ(st.third, 333);
    EXPECT_EQ(st.fourth, 444);
    EXPECT_EQ(st.offense.symbol, 7);
    EXPECT_FALSE(st.offense.filled);
    EXPECT_EQ(st.offense.fill, 0x123456);
    EXPECT_EQ(st.defense.symbol, 4);
    EXPECT_TRUE(st.defense.filled);
    EXPECT_EQ(st.defense.fill, 0x654321);
    EXPECT_FALSE(st.monochrome);
    EXPECT_FALSE(st.smoothing) << "the smoothing preference is not an appearance setting";
}

TEST(Appearance, MissingSettingsReadAsEmptyFalseAndZero)
{
    RenderState st;
    LoadAppearance(st, ParamDataSet{});
    EXPECT_EQ(st.border, 0);
    EXPECT_EQ(st.court, 0);
    // Missing text gives -1 rather than 0, because 0 is a valid code: for the defense it would
    // select Dcircle instead of the fallback Triangle.
    EXPECT_EQ(st.offense.symbol, -1);
    EXPECT_FALSE(st.offense.filled);
    EXPECT_EQ(st.defense.fill, 0);
    EXPECT_EQ(playerSymbolType(true, st.offense.symbol), "Circle");
    EXPECT_EQ(playerSymbolType(false, st.defense.symbol), "Triangle");
}

TEST(Appearance, SymbolCodesSelectThePaletteType)
{
    // The two sides accept different codes: 4 is Dchair for the defense but falls back to Circle
    // for the offense. Text has to match exactly, so "00" and " 2" fall back although a number
    // parser would read them as 0 and 2.
    const std::tuple<bool, QString, QString> cases[] = {
        {true, "0", "Circle"},    {true, "1", "Otriangl"}, {true, "2", "Ocross"}, {true, "3", "Ochair"},
        {true, "5", "Osquare"},   {true, "7", "Opop"},     {true, "4", "Circle"}, {true, "x", "Circle"},
        {false, "0", "Dcircle"},  {false, "1", "Triangle"}, {false, "2", "Ncross"}, {false, "4", "Dchair"},
        {false, "6", "Dsquare"},  {false, "8", "Dpop"},     {false, "3", "Triangle"}, {false, "", "Triangle"},
        {false, "00", "Triangle"}, {false, " 2", "Triangle"},
    };
    for (const auto &[offense, code, type] : cases)
        EXPECT_EQ(playerSymbolType(offense, symbolCodeOf(code)), type) << offense << " '" << code.toStdString() << "'";
}

// The program and the command-line tool both draw with this state, so every
// drawing setting has to reach it, not only the appearance.
TEST(Appearance, RenderStateFromSettingsCarriesSmoothingAndPreviewFieldSet)
{
    struct Case
    {
        const char *name;
        bool antiexp;
        bool pluginOn;
        bool smoothing;
        QString previewFieldSet;
    };
    const Case cases[] = {
        {"smoothing on, no preview set", true, false, true, QString()},
        {"smoothing off", false, false, false, QString()},
        {"preview field set chosen", true, true, true, QStringLiteral("Fields3")},
    };
    for (const Case &c : cases) {
        ParamDataSet params;
        put(params, "Court", "", true, 222);
        put(params, "Offense", "5", true, 0x123456);
        put(params, "Antiexp", "", c.antiexp, 0);
        // The row holds "Fields" and 3 in all three cases, so the flag alone decides between an
        // empty set name and "Fields3".
        put(params, "Plugin", "Fields", c.pluginOn, 3);
        const RenderState st = renderStateFromSettings(params, "/opt/pitchlore/");
        EXPECT_EQ(st.smoothing, c.smoothing) << c.name;
        EXPECT_EQ(st.previewFieldSet, c.previewFieldSet) << c.name;
        EXPECT_EQ(st.programFolder, "/opt/pitchlore/") << c.name;
        EXPECT_EQ(st.court, 222) << c.name;
        EXPECT_EQ(st.offense.symbol, 5) << c.name;
        EXPECT_FALSE(st.monochrome) << c.name;
    }
}
