/*
 * Pins how field sets are found, named and described in a program folder. A set is announced by a
 * .plg file whose second line is its name, and it is listed when a folder of that name stands
 * beside the file. ProgramFolder builds good and bad announcements, and two of the tests pass its
 * path to the listing and to the description lookup. A listed entry such as "Grass - 2" joins to
 * "Grass2", the spelling that the folder, the .plg file and the lookup share.
 */
#include "store/fieldsets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;

namespace {

void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    // A fatal assertion returns from writeText alone, so after a failed open the constructor below
    // still carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A program folder with sets announced in every way that counts or does not.
struct ProgramFolder
{
    ProgramFolder()
    {
        EXPECT_TRUE(dir.isValid());
        const QDir d(path());
        // Lonely3 has no .plg file, and Nofolder4 below has a .plg file but no folder, so neither
        // may be listed.
        for (const char *folder : {"Grass2", "Indoor10", "Lonely3", "Evil1"})
            d.mkdir(QLatin1String(folder));
        writeText(d.filePath("Grass2.plg"), "anything\nGrass2\nStriped grass\nsecond line\n");
        writeText(d.filePath("Indoor10.plg"), "\nIndoor10\nA sports hall floor\n");
        writeText(d.filePath("Nofolder4.plg"), "x\nNofolder4\nno folder beside it\n");
        writeText(d.filePath("Evil1.plg"), "x\n../Evil1\nleads out of the folder\n");
    }
    QString path() const { return dir.path() + u'/'; }
    QTemporaryDir dir;
};

} // namespace

TEST(FieldSets, ListsOnlyAnnouncedSetsWithTheirFolder)
{
    ProgramFolder program;
    EXPECT_EQ(fieldSetEntries(program.path()), (QStringList{"Grass - 2", "Indoor - 10"}));
    EXPECT_TRUE(hasFieldSets(program.path()));

    QTemporaryDir empty;
    EXPECT_TRUE(fieldSetEntries(empty.path()).isEmpty());
    EXPECT_FALSE(hasFieldSets(empty.path()));
    EXPECT_FALSE(hasFieldSets(QString()));
}

TEST(FieldSets, EntriesJoinAndSplit)
{
    const std::tuple<const char *, const char *, const char *, int> cases[] = {
        {"Grass - 2", "Grass2", "Grass", 2},
        {"Indoor - 10", "Indoor10", "Indoor", 10},
        {"Set 5 - 12", "Set 512", "Set ", 512}, // only the trailing digits are the number
        {"Plain - ", "Plain", "Plain", 0}, // a set name without a number
    };
    for (const auto &[entry, joined, text, number] : cases) {
        EXPECT_EQ(joinedFieldSetName(entry), QString::fromUtf8(joined)) << entry;
        // Joining loses the border: "Set 5 - 12" becomes "Set 512", which splits into "Set " with
        // its blank kept, and 512.
        const FieldSetName split = splitFieldSetName(joinedFieldSetName(entry));
        EXPECT_EQ(split.text, QString::fromUtf8(text)) << entry;
        EXPECT_EQ(split.number, number) << entry;
    }
}

TEST(FieldSets, DescriptionIsTheLinesAfterTheName)
{
    ProgramFolder program;
    const Result<QStringList> grass = fieldSetDescription(program.path(), "Grass2");
    ASSERT_TRUE(grass.isOk());
    EXPECT_EQ(grass.value(), (QStringList{"Striped grass", "second line"}));
    const Result<QStringList> missing = fieldSetDescription(program.path(), "Gone7");
    EXPECT_FALSE(missing.isOk());
    EXPECT_TRUE(missing.status().message().contains("Gone7.plg"));
    EXPECT_FALSE(fieldSetDescription(program.path(), "../Grass2").isOk());
}
