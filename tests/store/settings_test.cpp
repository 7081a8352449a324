/*
 * Checks the settings kept as parameter rows and control rows, the start-up update of the
 * parameters, and the keys made from user and computer names. Parameters are found by a named key
 * and hold a text, a flag and a number. Control values also depend on a user and a computer, and
 * long texts are spread over numbered rows. paramupdate works on the parameter rows, counting
 * starts and filling in missing defaults. The identity keys must pass testfield, the same check
 * for letters and digits that is tested here.
 */
#include "store/identity.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QSet>

#include <type_traits>

using namespace pitchlore;

// A key can only be one of the named ones: no key is made from a text at a
// call site, at run time or at compile time.
static_assert(!std::is_constructible_v<SettingKey, const char *>);
static_assert(!std::is_constructible_v<SettingKey, QString>);
static_assert(!std::is_constructible_v<ControlKey, const char *>);
// Convertible covers the implicit case, such as passing a literal straight to ReadParam.
static_assert(!std::is_convertible_v<const char *, SettingKey>);
// Being a static_assert, this also requires the key's text to be readable at compile time.
static_assert(keys::Zfactor.view() == "Zfactor");

TEST(Settings, MissingKeyReadsEmptyFalseZero)
{
    ParamDataSet params;
    EXPECT_EQ(ReadParam(params, keys::Gifwidth), ParamValue());
    WriteParam(params, keys::Snap, "x", true, 5);
    // Writing one key must not make another appear, so the read is repeated once the table is no
    // longer empty.
    EXPECT_EQ(ReadParam(params, keys::Gifwidth), ParamValue());
    EXPECT_EQ(ReadParam(params, keys::Snap), (ParamValue{"x", true, 5}));
}

TEST(Settings, StoredKeysMatchWhateverTheirCase)
{
    // Files written by hand or by older versions spell keys in any case.
    ParamDataSet params;
    // set stores the spelling as given, which puts a row in the table that the named key does not
    // match letter for letter.
    params.set({"HEADTEXT", "Club", true, 7});
    EXPECT_EQ(ReadParam(params, keys::Headtext), (ParamValue{"Club", true, 7}));
    WriteParam(params, keys::Headtext, "Team", false, 1);
    // One row means the write found the capitalised key and replaced its values instead of adding
    // a second row.
    EXPECT_EQ(params.size(), 1);
    EXPECT_EQ(ReadParam(params, keys::Headtext), (ParamValue{"Team", false, 1}));

    // A stored 9-character key is cut to its first 8 characters on loading.
    params.set({"Gifwidthx", "", true, 640});
    EXPECT_EQ(ReadParam(params, keys::Gifwidth), (ParamValue{"", true, 640}));
    DeleteParam(params, keys::Gifwidth);
    EXPECT_EQ(ReadParam(params, keys::Gifwidth), ParamValue());
}

TEST(Settings, DefaultNeverOverwritesAndDeleteRemoves)
{
    ParamDataSet params;
    DefaultParam(params, keys::Fontsize, "", true, 9);
    EXPECT_EQ(ReadParam(params, keys::Fontsize).number, 9);
    WriteParam(params, keys::Fontsize, "", true, 12);
    DefaultParam(params, keys::Fontsize, "", true, 9);
    EXPECT_EQ(ReadParam(params, keys::Fontsize).number, 12);
    // set replaces the row spelled "Fontsize", so the size stays 1, and the default must respect
    // this spelling too.
    params.set({"fontsize", "", true, 13}); // another spelling: the same row
    DefaultParam(params, keys::Fontsize, "", true, 9);
    EXPECT_EQ(ReadParam(params, keys::Fontsize).number, 13);
    EXPECT_EQ(params.size(), 1);
    DeleteParam(params, keys::Fontsize);
    EXPECT_TRUE(params.isEmpty());
    DeleteParam(params, keys::Fontsize); // absent: nothing happens
}

TEST(Settings, PluginIsReadOnlyWhenItsFlagIsSet)
{
    ParamDataSet params;
    // With the flag off, both the text and the number read as unset, although the row holds
    // "fields.plg" and 3.
    WriteParam(params, keys::Plugin, "fields.plg", false, 3);
    EXPECT_EQ(ReadPluginParam(params).text, "");
    EXPECT_EQ(ReadPluginParam(params).number, 0);
    params.set({"plugin", "fields.plg", true, 3});
    EXPECT_EQ(ReadPluginParam(params).text, "fields.plg");
    EXPECT_EQ(ReadPluginParam(params).number, 3);
}

TEST(Settings, PrintSettingsRoundTripInOneCall)
{
    ParamDataSet params;
    const PrintSettings s{true, true, 11, 3, 1, "Under 12", true};
    WritePrintSettings(params, s);
    EXPECT_EQ(ReadPrintSettings(params), s);
    // Reading single keys ties the group to the parameters other code uses; a round trip alone
    // would also pass if both directions used the wrong keys.
    EXPECT_EQ(ReadParam(params, keys::Headtext).text, "Under 12");
    EXPECT_TRUE(ReadParam(params, keys::A4).flag);
    EXPECT_EQ(ReadParam(params, keys::Fontsize).number, 11);
}

TEST(Settings, LongControlTextIsStoredInPiecesOf255)
{
    ControlDataSet control;
    // The running alphabet makes the pieces differ, since 255 is no multiple of 26: the second
    // piece starts with 'v' and the third with 'q'. Pieces joined in the wrong order would not
    // give the text back.
    QString text;
    for (int i = 0; i < 600; ++i)
        text += QChar(u'a' + i % 26);
    const ControlKey key = controlKeys::DatabasePath;
    WriteControl(control, key, "JDOE", "PC1", 7, text);
    // 600 characters make pieces of 255, 255 and 90, numbered from 1. The value is stored as text,
    // and the last piece carries it too.
    ASSERT_EQ(control.size(), 3);
    EXPECT_EQ(control.at(control.find("DatabasePath", 1, "JDOE", "PC1")).InfoString.size(), 255);
    EXPECT_EQ(control.at(control.find("DatabasePath", 2, "JDOE", "PC1")).InfoString.size(), 255);
    EXPECT_EQ(control.at(control.find("DatabasePath", 3, "JDOE", "PC1")).InfoString.size(), 90);
    EXPECT_EQ(control.at(control.find("DatabasePath", 3, "JDOE", "PC1")).InfoValue, "7");
    // User and computer names are matched without regard to case.
    EXPECT_EQ(ReadControlString(control, key, "jdoe", "pc1"), text);
    EXPECT_EQ(ReadControlValue(control, key, "JDOE", "PC1"), 7);
    // Another user or computer sees nothing.
    EXPECT_EQ(ReadControlString(control, key, "JDOE", "PC2"), "");
    EXPECT_EQ(ReadControlValue(control, key, "ASMITH", "PC1"), 0);
}

TEST(Settings, ShorterControlTextReadsBackWithoutTheOldTail)
{
    ControlDataSet control;
    // Another user's row under the same key, spelled in small letters, which the writes below must
    // leave alone.
    control.set({"databasepath", 1, "OTHER", "C", "kept", "5"});
    const QString first = QString(255, 'a') + QString(45, 'b');
    const QString second(100, 'c');
    WriteControl(control, controlKeys::DatabasePath, "U", "C", 1, first);
    EXPECT_EQ(ReadControlString(control, controlKeys::DatabasePath, "U", "C"), first);
    // The first text took two pieces, 255 and 45 characters, and this one needs a single piece. If
    // piece 2 stayed, reading would give the 100 new characters followed by the 45 old ones.
    WriteControl(control, controlKeys::DatabasePath, "U", "C", 2, second);
    EXPECT_EQ(ReadControlString(control, controlKeys::DatabasePath, "U", "C"), second);
    EXPECT_EQ(ReadControlValue(control, controlKeys::DatabasePath, "U", "C"), 2);
    EXPECT_EQ(control.size(), 2) << "the stale second piece is gone, other users keep theirs";

    // An empty text writes nothing at all.
    WriteControl(control, controlKeys::DatabasePath, "U", "C", 9, QString());
    // The value 9 is not stored either, so the earlier 2 and its text remain.
    EXPECT_EQ(ReadControlValue(control, controlKeys::DatabasePath, "U", "C"), 2);
    EXPECT_EQ(control.size(), 2);
}

TEST(Settings, ControlValueThatIsNotANumberReadsZero)
{
    ControlDataSet control;
    // The whole text must be a number: "12a" reads as 0, not as 12.
    control.set({"DATABASEPATH", 1, "U", "C", "text", "12a"});
    EXPECT_EQ(ReadControlValue(control, controlKeys::DatabasePath, "U", "C"), 0);
}

TEST(Settings, Testfield)
{
    // Only plain ASCII letters and digits pass, and at least one is needed. A letter with an
    // accent fails just as a dot, space or underscore does.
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

TEST(Settings, DefaultTableHasUniqueKeys)
{
    QSet<QString> seen;
    for (const DefaultSetting &d : defaultSettings()) {
        // Keys are compared in small letters because the parameter table ignores case; two
        // defaults differing only in case would share one row.
        const QString key = QString(d.key.text()).toLower();
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }
}

TEST(Paramupdate, MissingCounterStartsAtZeroAndRestoresEveryDefault)
{
    ParamDataSet params;
    WriteParam(params, keys::Snap, "", true, 5); // a user's value survives the repair
    bool repair = false;
    // A missing counter is taken as a sign of damaged settings: the count starts at 0, not 1, and
    // repair is switched on for the caller.
    EXPECT_EQ(paramupdate(params, repair), 0);
    EXPECT_TRUE(repair);
    // Snap is itself one of the defaults, so keeping the user's row adds nothing to the count.
    EXPECT_EQ(params.size(), qsizetype(defaultSettings().size()));
    EXPECT_EQ(ReadParam(params, keys::Counter), (ParamValue{"", true, 0}));
    EXPECT_EQ(ReadParam(params, keys::Snap), (ParamValue{"", true, 5}));
    EXPECT_EQ(ReadParam(params, keys::Headtext), (ParamValue{"Pitchlore", true, 0}));
    EXPECT_EQ(ReadParam(params, keys::Fname1), (ParamValue{"Arial", false, 0}));
    EXPECT_EQ(ReadParam(params, keys::Defense), (ParamValue{"1", true, 14734472}));
    EXPECT_EQ(ReadParam(params, keys::Fheight), (ParamValue{"", false, -13}));
    EXPECT_EQ(ReadParam(params, keys::Swfbutto), (ParamValue{"", true, 10480548}));
    EXPECT_EQ(ReadParam(params, keys::pqimgqua), (ParamValue{"", false, 2}));
}

TEST(Paramupdate, CountsTheStartWithoutTouchingOtherSettings)
{
    ParamDataSet params;
    WriteParam(params, keys::Counter, "", true, 4);
    bool repair = false;
    // With a counter present, 4 becomes 5 and no defaults are added, so the table keeps its single
    // row.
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
    // Part of the printer's name decides, wherever it stands and whatever its case; "packer" is
    // already enough. No printer, or a name without a matching part, keeps mode 3.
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
        // The table starts empty, so the defaults are filled in by the same call, and the
        // printer's mode must be what remains afterwards.
        paramupdate(params, repair, [&] { return c.printer; });
        EXPECT_EQ(ReadParam(params, keys::Printmod), (ParamValue{"", true, c.printmod}))
            << c.printer.value_or("(none)").toStdString();
    }
}

TEST(Identity, KeysKeepOnlyDigitsAndLetters)
{
    // Characters outside ASCII letters and digits are dropped, not replaced: "straße" gives STRAE,
    // without the SS that upper-casing would make of ß. If nothing is left the key is "X", so it
    // is never empty, and 300 characters are cut to 255.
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
    // These use the real names of the machine running the test, so only their form can be checked.
    EXPECT_TRUE(testfield(computerNameKey()));
    EXPECT_TRUE(testfield(loginNameKey()));
}
