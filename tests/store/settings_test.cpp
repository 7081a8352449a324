#include "store/identity.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace pitchlore;

TEST(Settings, MissingKeyReadsEmptyFalseZero)
{
    ParamDataSet params;
    EXPECT_EQ(ReadParam(params, "Nothing"), ParamValue());
    WriteParam(params, "Snap", "x", true, 5);
    EXPECT_EQ(ReadParam(params, "Nothing"), ParamValue());
}

TEST(Settings, KeysIgnoreCaseAndAreCutToEightCharacters)
{
    ParamDataSet params;
    WriteParam(params, "HeadText", "Club", true, 7);
    EXPECT_EQ(ReadParam(params, "Headtext"), (ParamValue{"Club", true, 7}));
    WriteParam(params, "headtext", "Team", false, 1);
    EXPECT_EQ(params.size(), 1);
    EXPECT_EQ(ReadParam(params, "HEADTEXT"), (ParamValue{"Team", false, 1}));

    // A 9-character key is stored under its first 8 characters; reading with
    // the 9-character key finds nothing.
    WriteParam(params, "Gifwidthx", "", true, 640);
    EXPECT_EQ(ReadParam(params, "Gifwidth"), (ParamValue{"", true, 640}));
    EXPECT_EQ(ReadParam(params, "Gifwidthx"), ParamValue());
    DeleteParam(params, "Gifwidthx");
    EXPECT_EQ(ReadParam(params, "Gifwidth").number, 640);
}

TEST(Settings, DefaultNeverOverwritesAndDeleteRemoves)
{
    ParamDataSet params;
    DefaultParam(params, "Fontsize", "", true, 9);
    EXPECT_EQ(ReadParam(params, "Fontsize").number, 9);
    WriteParam(params, "Fontsize", "", true, 12);
    DefaultParam(params, "FONTSIZE", "", true, 9);
    DefaultParam(params, "Fontsizes", "", true, 9); // cut: the same key
    EXPECT_EQ(ReadParam(params, "Fontsize").number, 12);
    EXPECT_EQ(params.size(), 1);
    DeleteParam(params, "fontsize");
    EXPECT_TRUE(params.isEmpty());
    DeleteParam(params, "fontsize"); // absent: nothing happens
}

TEST(Settings, PluginIsReadOnlyWhenItsFlagIsSet)
{
    ParamDataSet params;
    WriteParam(params, "Plugin", "fields.plg", false, 3);
    EXPECT_EQ(ReadPluginParam(params).text, "");
    EXPECT_EQ(ReadPluginParam(params).number, 0);
    WriteParam(params, "plugin", "fields.plg", true, 3);
    EXPECT_EQ(ReadPluginParam(params).text, "fields.plg");
    EXPECT_EQ(ReadPluginParam(params).number, 3);
}

TEST(Settings, PrintSettingsRoundTripInOneCall)
{
    ParamDataSet params;
    const PrintSettings s{true, true, 11, 3, 1, "Under 12", true};
    WritePrintSettings(params, s);
    EXPECT_EQ(ReadPrintSettings(params), s);
    EXPECT_EQ(ReadParam(params, "Headtext").text, "Under 12");
    EXPECT_TRUE(ReadParam(params, "A4").flag);
    EXPECT_EQ(ReadParam(params, "Fontsize").number, 11);
}

TEST(Settings, LongControlTextIsStoredInPiecesOf255)
{
    ControlDataSet control;
    QString text;
    for (int i = 0; i < 600; ++i)
        text += QChar(u'a' + i % 26);
    WriteControl(control, "Address", "JDOE", "PC1", 7, text);
    ASSERT_EQ(control.size(), 3);
    EXPECT_EQ(control.at(control.find("Address", 1, "JDOE", "PC1")).InfoString.size(), 255);
    EXPECT_EQ(control.at(control.find("Address", 2, "JDOE", "PC1")).InfoString.size(), 255);
    EXPECT_EQ(control.at(control.find("Address", 3, "JDOE", "PC1")).InfoString.size(), 90);
    EXPECT_EQ(control.at(control.find("Address", 3, "JDOE", "PC1")).InfoValue, "7");
    EXPECT_EQ(ReadControlString(control, "address", "jdoe", "pc1"), text);
    EXPECT_EQ(ReadControlValue(control, "Address", "JDOE", "PC1"), 7);
    // Another user or computer sees nothing.
    EXPECT_EQ(ReadControlString(control, "Address", "JDOE", "PC2"), "");
    EXPECT_EQ(ReadControlValue(control, "Address", "ASMITH", "PC1"), 0);
}

TEST(Settings, ShorterControlTextReadsBackWithoutTheOldTail)
{
    ControlDataSet control;
    control.set({"Note", 1, "OTHER", "C", "kept", "5"});
    const QString first = QString(255, 'a') + QString(45, 'b');
    const QString second(100, 'c');
    WriteControl(control, "Note", "U", "C", 1, first);
    EXPECT_EQ(ReadControlString(control, "Note", "U", "C"), first);
    WriteControl(control, "Note", "U", "C", 2, second);
    EXPECT_EQ(ReadControlString(control, "Note", "U", "C"), second);
    EXPECT_EQ(ReadControlValue(control, "Note", "U", "C"), 2);
    EXPECT_EQ(control.size(), 2) << "the stale second piece is gone, other users keep theirs";

    // An empty text writes nothing at all.
    WriteControl(control, "Note", "U", "C", 9, QString());
    EXPECT_EQ(ReadControlValue(control, "Note", "U", "C"), 2);
    EXPECT_EQ(control.size(), 2);
}

TEST(Settings, ControlValueThatIsNotANumberReadsZero)
{
    ControlDataSet control;
    control.set({"Count", 1, "U", "C", "text", "12a"});
    EXPECT_EQ(ReadControlValue(control, "Count", "U", "C"), 0);
}

TEST(Settings, Testfield)
{
    const struct
    {
        const char *text;
        bool ok;
    } cases[] = {
        {"DatabasePath", true}, {"JDOE42", true}, {"0", true},   {"", false},
        {"j.doe", false},       {"Data path", false}, {"ÉCOLE", false}, {"a_b", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(testfield(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST(Settings, DefaultTableHasUniqueShortKeys)
{
    QSet<QString> keys;
    for (const DefaultSetting &d : defaultSettings()) {
        const QString key = QString::fromLatin1(d.key).toLower();
        EXPECT_LE(key.size(), 8) << d.key;
        EXPECT_FALSE(keys.contains(key)) << d.key;
        keys.insert(key);
    }
}

TEST(Paramupdate, MissingCounterStartsAtZeroAndRestoresEveryDefault)
{
    ParamDataSet params;
    WriteParam(params, "Snap", "", true, 5); // a user's value survives the repair
    bool repair = false;
    EXPECT_EQ(paramupdate(params, repair), 0);
    EXPECT_TRUE(repair);
    EXPECT_EQ(params.size(), qsizetype(defaultSettings().size()));
    EXPECT_EQ(ReadParam(params, "Counter"), (ParamValue{"", true, 0}));
    EXPECT_EQ(ReadParam(params, "Snap"), (ParamValue{"", true, 5}));
    EXPECT_EQ(ReadParam(params, "Headtext"), (ParamValue{"Pitchlore", true, 0}));
    EXPECT_EQ(ReadParam(params, "Fname1"), (ParamValue{"Arial", false, 0}));
    EXPECT_EQ(ReadParam(params, "Defense"), (ParamValue{"1", true, 14734472}));
    EXPECT_EQ(ReadParam(params, "Fheight"), (ParamValue{"", false, -13}));
    EXPECT_EQ(ReadParam(params, "Swfbutto"), (ParamValue{"", true, 10480548}));
    EXPECT_EQ(ReadParam(params, "pqimgqua"), (ParamValue{"", false, 2}));
}

TEST(Paramupdate, CountsTheStartWithoutTouchingOtherSettings)
{
    ParamDataSet params;
    WriteParam(params, "Counter", "", true, 4);
    bool repair = false;
    EXPECT_EQ(paramupdate(params, repair), 5);
    EXPECT_FALSE(repair);
    EXPECT_EQ(params.size(), 1);

    // A repair asked for by the file check still fills in the defaults.
    repair = true;
    EXPECT_EQ(paramupdate(params, repair), 6);
    EXPECT_EQ(params.size(), qsizetype(defaultSettings().size()));
}

TEST(Paramupdate, HewlettPackardPrintersSwitchThePrintMode)
{
    const struct
    {
        std::optional<QString> printer;
        int printmod;
    } cases[] = {
        {std::nullopt, 3},
        {QString("Brother_HL_L2350DW"), 3},
        {QString("hp-laserjet"), 1},
        {QString("Office Hewlett"), 1},
        {QString("packer"), 1},
    };
    for (const auto &c : cases) {
        ParamDataSet params;
        bool repair = false;
        paramupdate(params, repair, [&] { return c.printer; });
        EXPECT_EQ(ReadParam(params, "Printmod"), (ParamValue{"", true, c.printmod}))
            << c.printer.value_or("(none)").toStdString();
    }
}

TEST(Identity, KeysKeepOnlyDigitsAndLetters)
{
    const struct
    {
        QString name;
        QString key;
    } cases[] = {
        {"my-laptop.local", "MYLAPTOPLOCAL"},
        {"j.doe", "JDOE"},
        {"Zoë_01", "ZO01"},
        {"straße", "STRAE"},
        {"", "X"},
        {"...", "X"},
        {QString(300, 'a'), QString(255, 'A')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(identityKey(c.name), c.key) << c.name.toStdString();
    EXPECT_TRUE(testfield(computerNameKey()));
    EXPECT_TRUE(testfield(loginNameKey()));
}
