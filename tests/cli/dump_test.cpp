/*
 * Runs the tool's dump command on stored play files and checks the JSON it prints, both as raw
 * text and parsed. Damaged copies are made in a temporary folder by cutting good files short, and
 * for those the tests expect an exit code, a message on the error stream and no output. A backup
 * file and a missing file are refused as well.
 */
#include "clirunner.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using pitchlore::test::dataPath;
using pitchlore::test::runCli;

TEST(CliDump, DataFileAsJsonWithMembersInTheirOrder)
{
    const auto r = runCli({"dump", dataPath("playfiles/v07.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = r.out;
    // The order of the members is checked on the raw text because QJsonObject sorts its keys, so a
    // parsed document could not show it. The expected piece stops inside the first Text value,
    // just after the start of its rich text.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "{\"Playtype\":\"Drill\",\"Category\":\"Passing\",\"Drillname\":\"Triangle \u00e9\","
        "\"Intro\":\"A warm-up for the\\r\\nwhole team\",\"Quality\":3,\"Nrplayers\":8,\"Nrballs\":2,"
        "\"Agegroup\":12,\"Hide\":0,\"Subcat1\":\"Short\",\"Subcat2\":\"Wide\",\"Subcat3\":\"\","
        "\"Createdby\":\"Coach K\",\"Credate\":\"2026-12-13 08:00:00\",\"Moddate\":\"2026-12-13 09:00:00\","
        "\"Drilltime\":\"20 min\",\"Extra1\":\"spare\",\"sequences\":[{\"Sequence\":1,\"Animationonly\":false,\"Drawingnr\":1,"
        "\"Text\":\"{\\\\rtf1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\"parts\":[{\"Partnr\":1,\"Graphicnr\":3,\"Type\":\"Court\",\"x1\":0,\"y1\":0,\"x2\":0,\"y2\":0,"
        "\"thickness\":0,\"rotation\":0,\"arrow\":0,\"color\":0,\"color2\":-1,\"tekst\":\"\",\"fontname\":\"\","
        "\"tagnr\":1,\"level\":0,\"transparent\":0,\"extra3\":\"\",\"extra4\":\"\"}")));
    EXPECT_TRUE(text.endsWith("}\n"));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray seqs = doc.object()["sequences"].toArray();
    ASSERT_EQ(seqs.size(), 2);
    EXPECT_EQ(seqs[1].toObject()["Animationonly"], QJsonValue(true));
    const QJsonArray parts = seqs[0].toObject()["parts"].toArray();
    // The line break inside an element text must come back as CR LF after JSON escaping and
    // parsing.
    EXPECT_EQ(parts[1].toObject()["tekst"].toString(), QStringLiteral("Joe\r\nSmith"));
    // The euro sign lies outside Latin-1, so this checks that the output is real Unicode and not
    // bytes passed through.
    EXPECT_EQ(seqs[1].toObject()["parts"].toArray()[2].toObject()["tekst"].toString(), QStringLiteral("Hello \u20ac"));
}

TEST(CliDump, OlderExchangeFile)
{
    const auto r = runCli({"dump", dataPath("playfiles/v03.kvt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["Playtype"].toString(), "Unknown");
    // The ball is the third element of the first sequence. A member that is absent would give 0
    // from toInt, so the expected 10 and -1 also prove that both members are there.
    const QJsonObject ball = o["sequences"].toArray()[0].toObject()["parts"].toArray()[2].toObject();
    EXPECT_EQ(ball["x1"].toInt(), 10);
    EXPECT_EQ(ball["color2"].toInt(), -1);
}

TEST(CliDump, CorruptBackupAndMissingFiles)
{
    QTemporaryDir dir;
    QByteArray bytes = pitchlore::test::readAll(dataPath("playfiles/v07.dat"));
    // The data file loses its last 200 bytes, while the exchange file below keeps only its first
    // 300.
    bytes.chop(200);
    pitchlore::test::writeAll(dir.filePath("cut.dat"), bytes);
    pitchlore::test::writeAll(dir.filePath("cut.kvt"), pitchlore::test::readAll(dataPath("playfiles/v05.kvt")).left(300));
    pitchlore::test::writeAll(dir.filePath("plays.bak"),
                              "Version  = Soccer Pitchlore 0.7\r\nBackup   = 0\r\n");
    for (const char *name : {"cut.dat", "cut.kvt"}) {
        const auto r = runCli({"dump", dir.filePath(name)});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_TRUE(r.err.contains("corrupt")) << r.err.toStdString();
        // The message has to name the file, and nothing may reach standard output, so a script
        // never takes half a play for a whole one.
        EXPECT_TRUE(r.err.contains(name));
        EXPECT_TRUE(r.out.isEmpty());
    }
    const auto backup = runCli({"dump", dir.filePath("plays.bak")});
    EXPECT_EQ(backup.exitCode, 1);
    EXPECT_TRUE(backup.err.contains("backup file")) << backup.err.toStdString();
    // A file that does not exist is a failure at run time (1); a call without a file is wrong
    // usage (2).
    EXPECT_EQ(runCli({"dump", dir.filePath("none.kvt")}).exitCode, 1);
    EXPECT_EQ(runCli({"dump"}).exitCode, 2);
}
