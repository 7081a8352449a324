/*
 * Runs the tool's convert command on play files of several format versions and compares the dump
 * of each result with the dump of its source. Differences that the formats themselves cause stand
 * in a table and are applied to the source's dump first, so an unlisted difference fails the test.
 * A second test covers corrupt input, a missing target argument and a target that cannot be
 * written.
 */
#include "clirunner.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using pitchlore::test::readAll;
using pitchlore::test::dataPath;
using pitchlore::test::runCli;

TEST(CliConvert, EveryVersionConvertsToBothDialects)
{
    // What reading the 0.7 output changes, by the rules of the formats: a
    // "|" in an element text of 0.4 is a line end in 0.7; the keyed reader
    // drops the trailing empty paragraph of a text (the plain texts of 0.2
    // become rich text with one) and replaces quotes in names.
    struct Change { const char *in; const char *out; QString from, to; };
    const Change changes[] = {
        {"v04.kvt", "out.dat", "one|two", "one\\r\\ntwo"},
        {"v04.kvt", "out.kvt", "one|two", "one\\r\\ntwo"},
        {"v02.kvt", "out.kvt", "\\r\\n\\\\par }\"", "}\""},
        {"v05.dat", "out.kvt", "Old's", "Old_s"},
        {"v06.dat", "out.kvt", "Old's", "Old_s"},
    };
    // The two target names are used again for each input, so from the second input on a conversion
    // replaces a file that is already there.
    QTemporaryDir dir;
    for (const char *in : {"v02.kvt", "v03.kvt", "v04.kvt", "v05.kvt", "v07.kvt", "v05.dat", "v06.dat", "v07.dat"}) {
        SCOPED_TRACE(in);
        const auto original = runCli({"dump", dataPath(QStringLiteral("playfiles/") + QLatin1String(in))});
        ASSERT_EQ(original.exitCode, 0) << original.err.toStdString();
        for (const char *out : {"out.dat", "out.kvt"}) {
            const QString target = dir.filePath(out);
            const auto c = runCli({"convert", dataPath(QStringLiteral("playfiles/") + QLatin1String(in)), target});
            ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
            const QByteArray written = readAll(target);
            EXPECT_TRUE(written.startsWith("Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n"));
            // With CR LF endings even an empty line reads CR LF CR LF, so two LF side by side mean
            // that a CR is missing.
            EXPECT_FALSE(written.contains("\n\n")) << "every line ends in CR LF";

            QString expected = original.out;
            for (const Change &ch : changes) {
                if (qstrcmp(ch.in, in) == 0 && qstrcmp(ch.out, out) == 0) {
                    // The old text must be present before it is replaced; otherwise a row that no
                    // longer applies would go unnoticed.
                    EXPECT_TRUE(expected.contains(ch.from)) << ch.from.toStdString();
                    expected.replace(ch.from, ch.to);
                }
            }
            EXPECT_EQ(runCli({"dump", target}).out, expected) << out;
        }
    }
}

TEST(CliConvert, BadInputAndUsage)
{
    QTemporaryDir dir;
    pitchlore::test::writeAll(dir.filePath("bad.kvt"), "Version  = Soccer Pitchlore 0.7\r\nType     = x\r\n");
    const auto bad = runCli({"convert", dir.filePath("bad.kvt"), dir.filePath("out.dat")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("corrupt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.dat")));
    // Without a target the command line itself is wrong, which gives 2; failures while reading or
    // writing give 1.
    EXPECT_EQ(runCli({"convert", dataPath("playfiles/v07.dat")}).exitCode, 2);
    const auto unwritable = runCli({"convert", dataPath("playfiles/v07.dat"), dir.filePath("no/such/folder/x.dat")});
    EXPECT_EQ(unwritable.exitCode, 1);
}
