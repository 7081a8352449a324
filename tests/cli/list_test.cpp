/*
 * Follows a play list through its uses: written from a folder, shown, compared with another
 * folder, imported there, and used to choose the plays for print and export. PlayDatabase fills
 * the source folder, and from then on the tests work through the command line, with the list file
 * carrying the result of one run into the next. Failures are split between exit code 1 for data
 * that is wrong or absent and 2 for arguments that do not fit together.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "store/playdatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::runCli;
using pitchlore::test::storeOneSequencePlay;
using pitchlore::test::writeAll;

TEST(CliList, WrittenFromAFolderListedAndCarriedToAnother)
{
    QTemporaryDir home, away, out;
    Tables t;
    PlayDatabase db(t, home.path());
    for (const PlayKey &k : {PlayKey{"Drill", "Passing", "Rondo"}, PlayKey{"Play", "Set pieces", "Corner"}})
        storeOneSequencePlay(db, t, k);

    // Keys match without regard to case; the list spells them as the folder does.
    const QString clt = out.filePath("week.clt");
    // The order of the --add options sets the order of the list: Corner was stored second but
    // comes first here and in the output below.
    const auto written = runCli({"list", home.path(), "--add", "play/set pieces/corner", "--add", "Drill/Passing/Rondo",
                                 "--title", "Week 1", "-o", clt});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QString shown = "Week 1\nPlay\tSet pieces\tCorner\nDrill\tPassing\tRondo\n";
    EXPECT_EQ(runCli({"list", clt}).out, shown);

    // In another folder both plays are missing until the list is imported.
    const auto missing = runCli({"list", clt, "--in", away.path()});
    EXPECT_EQ(missing.exitCode, 0);
    // The missing plays follow the normal listing and are a report, not a failure, so the exit
    // code stays 0.
    EXPECT_EQ(missing.out, shown + "missing\tPlay\tSet pieces\tCorner\nmissing\tDrill\tPassing\tRondo\n");
    const auto imported = runCli({"import", clt, "--into", away.path()});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported\tPlay\tSet pieces\tCorner\nimported\tDrill\tPassing\tRondo\n");
    // After the import the same command prints the bare listing, which shows that both plays were
    // found under their keys.
    EXPECT_EQ(runCli({"list", clt, "--in", away.path()}).out, shown);
}

TEST(CliList, BadDataAndBadUsage)
{
    QTemporaryDir home, out;
    Tables t;
    PlayDatabase db(t, home.path());
    storeOneSequencePlay(db, t, {"Drill", "Passing", "Rondo"});
    const QString bad = out.filePath("bad.lst");
    // The list announces three plays but holds one entry, A/B/C, so the count and the content
    // disagree.
    writeAll(bad, "Version  = Soccer Pitchlore 0.7\r\nType     = Short\r\nList name= X\r\nA\tB\tC\r\nNr plays = 3\r\n");
    const QString target = out.filePath("x.lst");
    // The second and third rows differ in kind: Drill/Passing/Nope is a well-formed key with no
    // play behind it (1), while Drill-Passing cannot be split into three parts (2). The fourth
    // gives --add without -o.
    const struct
    {
        QStringList args;
        int exit;
        QString err;
    } cases[] = {
        {{"list", bad}, 1, "is corrupt"},
        {{"list", home.path(), "--add", "Drill/Passing/Nope", "-o", target}, 1, "no play Drill / Passing / Nope"},
        {{"list", home.path(), "--add", "Drill-Passing", "-o", target}, 2, "TYPE/CATEGORY/NAME"},
        {{"list", home.path(), "--add", "Drill/Passing/Rondo"}, 2, "go together"},
        {{"list"}, 2, "list takes"},
    };
    for (const auto &c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    // The two failing rows that name this target must not leave a file behind, not even an empty
    // one.
    EXPECT_FALSE(QFile::exists(target));
}

TEST(CliList, ListAsTheSourceOfAPrintedListAndAPdf)
{
    QTemporaryDir home, out;
    Tables t;
    PlayDatabase db(t, home.path());
    storeOneSequencePlay(db, t, {"Drill", "Passing", "Rondo"});
    storeOneSequencePlay(db, t, {"Play", "Set pieces", "Corner"});
    const QString lst = out.filePath("week.lst");
    // Both commands below read this list, so the test stops here if it was not written.
    ASSERT_EQ(runCli({"list", home.path(), "--add", "Drill/Passing/Rondo", "--add", "Play/Set pieces/Corner", "-o", lst})
                  .exitCode,
              0);
    const QString printed = out.filePath("list.pdf");
    const auto r = runCli({"print", home.path(), "--list", lst, "--list-only", "-o", printed});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A PDF file starts with these characters, so this tells a real document from an empty or
    // foreign file.
    EXPECT_TRUE(readAll(printed).startsWith("%PDF"));
    const QString exported = out.filePath("plays.pdf");
    const auto e = runCli({"export", home.path(), "--list", lst, "--contents", "--new-category-page", "-o", exported});
    EXPECT_EQ(e.exitCode, 0) << e.err.toStdString();
    EXPECT_TRUE(readAll(exported).startsWith("%PDF"));
    // The category page break is a document option: a web page refuses it.
    EXPECT_EQ(runCli({"export", home.path(), "--list", lst, "--new-category-page", "-o", out.filePath("p.html")}).exitCode, 2);
}
