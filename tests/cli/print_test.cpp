/*
 * Prints and exports plays to PDF and examines the result with the command line tools pdfinfo,
 * pdfimages and pdftotext, which must be installed for these tests. The fixture stores four plays
 * in two categories with a different number of sequences, and the expected page and picture counts
 * follow from those numbers. The sequence texts contain the play's name and step, so extracted
 * text can be traced back to its play. Wrong arguments and absent plays must end in an error
 * without leaving a document.
 */
#include "clirunner.h"

#include "richtext/plaintextrtf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::CliHome;
using pitchlore::test::runCli;

namespace {

// Waits up to a minute and returns standard output alone. If the program cannot be started the
// result is empty, and checks that expect a value then fail.
QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The multiline option lets ^ and $ match at line ends inside the whole output. The field name
// goes into the pattern as it is, so it must not contain characters with a meaning in regular
// expressions. An absent field gives an empty string.
QString infoField(const QString &pdf, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(tool("pdfinfo", {pdf})).captured(1).trimmed();
}

// Counts the rows whose type is the whole word "image". The word boundaries matter because the
// list can also hold rows of other types, such as "smask" for transparency, which would not be
// pictures of their own.
int pictures(const QString &pdf)
{
    return int(tool("pdfimages", {"-list", pdf}).split('\n').filter(QRegularExpression("\\bimage\\b")).size());
}

// Clears the tables and fills them anew for each play, since DBUpdate stores what they hold under
// the key.
void storePlay(PlayDatabase &db, Tables &t, const PlayKey &key, int sequences)
{
    ClearPlayTables(t);
    for (int i = 1; i <= sequences; ++i) {
        AddSequence(t.SequenceDataSet, i, i, false);
        // Gives each sequence a text of its own, for example "Near post step 4" for the fourth one
        // of that play, which the export test looks for.
        t.SequenceDataSet.modify(t.SequenceDataSet.find(i), [&](SequenceRow &r) {
            r.Text = plainTextToRtf(QStringLiteral("%1 step %2").arg(key.Drillname).arg(i), "Arial", 10);
        });
    }
    ASSERT_TRUE(db.DBUpdate(key).isOk());
}

// Fills a new play folder before each test. Corners gets 1 + 4 + 1 = 6 sequences, the picture
// count expected for that category, and Throw ins gets 2 that must stay out of it.
class CliPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tables t;
        PlayDatabase db(t, mPlays.path());
        // Listed in name order, as the play selector lists them.
        storePlay(db, t, {"Drill", "Corners", "Short corner"}, 1);
        // Four sequences make this the play that runs over a page break in the rows layout but
        // fits on one page in four columns.
        storePlay(db, t, {"Drill", "Corners", "Near post"}, 4);
        storePlay(db, t, {"Drill", "Corners", "Far post"}, 1);
        storePlay(db, t, {"Drill", "Throw ins", "Long throw"}, 2);
    }
    QString out(const QString &name) const { return mOut.filePath(name); }

    CliHome mHome;
    QTemporaryDir mPlays, mOut;
};

} // namespace

TEST_F(CliPrint, CategoryWithContentsListsTheStartPagesOfItsPlaysOnly)
{
    const QString pdf = out("corners.pdf");
    const auto r = runCli({"print", mPlays.path(), "drill", "CORNERS", "--layout", "rows", "--contents",
                           "Corner kicks", "--new-page", "--paper", "a4", "-o", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Page sizes are in points: A4 is 595 wide, while US Letter, used when no paper is given, is
    // 612 by 792.
    EXPECT_TRUE(infoField(pdf, "Page size").startsWith("595")) << infoField(pdf, "Page size").toStdString();
    // One contents page, one page for Far post, two for Near post and one for Short corner.
    EXPECT_EQ(infoField(pdf, "Pages"), "5");
    EXPECT_EQ(pictures(pdf), 6);
    // Reads the first page alone, because the play names also occur on later pages. The layout
    // option keeps a name and its page number on one line, which the pattern below relies on, and
    // the final dash sends the text to standard output.
    const QString contents = tool("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(contents.contains("Corner kicks"));
    // Far post (page 2), Near post (3, four pictures over two pages), Short corner (5).
    for (const auto &[name, page] : {std::pair{"Far post", 2}, {"Near post", 3}, {"Short corner", 5}})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("%1\\s+%2\\s*$").arg(name).arg(page),
                                       QRegularExpression::MultilineOption)
                        .match(contents)
                        .hasMatch())
            << name << "\n"
            << contents.toStdString();
    EXPECT_FALSE(contents.contains("Long throw"));
}

TEST_F(CliPrint, OnePlayInColumnsWithoutTextOrName)
{
    const QString pdf = out("near.pdf");
    const auto r = runCli({"print", mPlays.path(), "Drill", "Corners", "Near post", "--layout", "columns:4",
                           "--no-text", "--hide-names", "-o", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(infoField(pdf, "Pages"), "1");
    EXPECT_TRUE(infoField(pdf, "Page size").startsWith("612 x 792"));
    EXPECT_EQ(pictures(pdf), 4);
    const QString text = tool("pdftotext", {pdf, "-"});
    EXPECT_FALSE(text.contains("Near post"));
    // With texts and names switched off, a line holding just the number 1 must still be there.
    EXPECT_TRUE(text.contains(QRegularExpression("^1\\s*$", QRegularExpression::MultilineOption)));
}

TEST_F(CliPrint, BadUsageAndMissingPlays)
{
    const QString pdf = out("x.pdf");
    const QString folder = mPlays.path();
    // Exit code 2 is for arguments that are wrong in themselves, including an output name ending
    // in .png and a type without a category. Exit code 1 is for well-formed requests whose
    // category, play or folder does not exist.
    const struct
    {
        QStringList args;
        int exit;
    } cases[] = {
        {{"print", folder, "Drill", "Corners", "-o", pdf}, 2},                                    // no layout
        {{"print", folder, "Drill", "Corners", "--layout", "columns:8", "-o", pdf}, 2},          // too many columns
        {{"print", folder, "Drill", "Corners", "--layout", "grid", "-o", pdf}, 2},
        {{"print", folder, "Drill", "Corners", "--layout", "rows", "--paper", "a3", "-o", pdf}, 2},
        {{"print", folder, "Drill", "Corners", "--layout", "rows", "-o", out("x.png")}, 2},
        {{"print", folder, "Drill", "--layout", "rows", "-o", pdf}, 2},
        {{"print", folder, "Drill", "Free kicks", "--layout", "rows", "-o", pdf}, 1},
        {{"print", folder, "Drill", "Corners", "Ghost", "--layout", "rows", "-o", pdf}, 1},
        {{"print", out("nowhere"), "Drill", "Corners", "--layout", "rows", "-o", pdf}, 1},
    };
    for (const auto &c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Checked once after the loop, since the rows share this output name apart from the .png one:
    // a single document written by any of them would show here.
    EXPECT_FALSE(QFile::exists(pdf));
}

// The export command writes the same documents through the format registry:
// a category with its contents and a new page per play, and one play, whose
// title is the play's name; options a PDF does not take are refused.
TEST_F(CliPrint, ExportWritesPdfDocumentsOfAPlayAndACategory)
{
    const QString category = out("corners-export.pdf");
    auto r = runCli({"export", mPlays.path(), "drill", "corners", "-o", category, "--contents", "--new-page",
                     "--paper", "a4"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The category was typed as "corners"; the title takes the spelling of the stored play keys.
    EXPECT_EQ(infoField(category, "Title"), "Corners");
    EXPECT_EQ(infoField(category, "Subject"), "Soccer");
    EXPECT_TRUE(infoField(category, "Page size").startsWith("595"));
    EXPECT_EQ(pictures(category), 6);
    const QString text = tool("pdftotext", {"-layout", category, "-"});
    for (const char *name : {"Short corner", "Near post", "Far post"})
        EXPECT_TRUE(text.contains(name)) << name;
    EXPECT_FALSE(text.contains("Long throw"));

    const QString play = out("near-post.pdf");
    r = runCli({"export", mPlays.path(), "Drill", "Corners", "near post", "-o", play});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(infoField(play, "Title"), "Near post");
    EXPECT_TRUE(infoField(play, "Page size").startsWith("612"));
    EXPECT_EQ(pictures(play), 4);
    // This is the text of the last sequence, so the export carried the texts through to the end of
    // the play.
    EXPECT_TRUE(tool("pdftotext", {"-layout", play, "-"}).contains("Near post step 4"));

    // Each pair is added to a command that succeeded above without it, so the exit code 2 can be
    // put down to the option. A3 is refused for its value.
    for (const QStringList &wrong : {QStringList{"--width", "500"}, QStringList{"--one-page"},
                                     QStringList{"--paper", "a3"}, QStringList{"--seq", "2"}}) {
        const QString refused = out("refused.pdf");
        r = runCli(QStringList{"export", mPlays.path(), "Drill", "Corners", "Near post", "-o", refused} + wrong);
        EXPECT_EQ(r.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(refused));
    }
}
