/*
 * Checks the samples command, which compiles text sources into a backup file, and the backup that
 * ships with the program. readBackup turns such a file into one ReadPlay per play, and the tests
 * use it both on the shipped file and on a freshly compiled one. The shipped file is compared with
 * its sources, then taken apart, checked play by play and written again. The last two tests
 * compile small sources of their own in a temporary folder.
 */
#include "clirunner.h"

#include "common/testsupport.h"
#include "richtext/rtfreader.h"
#include "store/elementtypes.h"
#include "store/linefile.h"
#include "store/playfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::runCli;
using pitchlore::test::writeAll;

namespace {

const QString kSource = QStringLiteral(PITCHLORE_SOURCE_DIR "/data/sampleplays");
const QString kShipped = QStringLiteral(PITCHLORE_SOURCE_DIR "/data/initsplays.bak");

// One play with tables of its own, so sequence and drawing numbers that recur from play to play
// cannot collide.
struct ReadPlay
{
    PlayRow info;
    Tables tables;
};

// Reads a backup file the way restore does: header, then keyed blocks.
QList<ReadPlay> readBackup(const QByteArray &bytes, QString *error)
{
    QList<ReadPlay> plays;
    LineReader in(bytes);
    QString line;
    // The second readLine replaces the version line with the count line, so the order of these
    // conditions matters. The error string is written only on failure; callers pass an empty one
    // and test it for emptiness.
    if (!in.readLine(line) || versionOfLine(line) != 7 || !in.readLine(line)
        || !hasKey(line, QLatin1StringView("Backup   ="))) {
        *error = QStringLiteral("bad backup header");
        return plays;
    }
    const int n = parseNumber(keyValue(line), -1);
    // The count in the header decides how many blocks are read. With a count of 12 and 13 blocks
    // in the file, the first line of the thirteenth ends up in the error below.
    for (int j = 0; j < n; ++j) {
        ReadPlay p;
        const Result<PlayBlock> block = readPlayBlock(in, 7, p.tables);
        // The plays read before the broken one are still returned, so a filled list does not mean
        // success; only the error string tells.
        if (!block) {
            *error = QStringLiteral("play %1: %2").arg(j + 1).arg(block.status().detail());
            return plays;
        }
        p.info = block->info;
        plays.append(std::move(p));
    }
    if (in.readLine(line))
        *error = QStringLiteral("lines after the last play: %1").arg(line);
    return plays;
}

} // namespace

TEST(CliSamples, ShippedFileIsItsSourceCompiled)
{
    // If this fails after editing data/sampleplays, regenerate the file with
    // `cmake --build build --target sampleplays` and commit both.
    QTemporaryDir dir;
    const QString target = dir.filePath("initsplays.bak");
    const auto r = runCli({"samples", kSource, "-o", target});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The command prints one line per play, and a source file holds one play, so the lines must
    // match the number of .txt files.
    EXPECT_EQ(r.lines().size(), QDir(kSource).entryList({"*.txt"}, QDir::Files).size());
    const QByteArray shipped = readAll(kShipped);
    // Without this, two empty files would count as equal below.
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_TRUE(readAll(target) == shipped) << "data/initsplays.bak differs from data/sampleplays compiled";
}

TEST(CliSamples, EveryShippedPlayReadsBackWhole)
{
    const QByteArray shipped = readAll(kShipped);
    QString error;
    QList<ReadPlay> plays = readBackup(shipped, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // Writing what was read gives the file again byte for byte: nothing is
    // lost or changed by a restore followed by a backup.
    LineWriter again;
    // The writer has to repeat the header exactly as readBackup consumed it: version line first,
    // then the count.
    again.line(kVersionLine07);
    again.keyed(QLatin1StringView("Backup   = "), int(plays.size()));
    QSet<QString> types;
    QStringList formations;
    int animationSteps = 0;
    for (ReadPlay &p : plays) {
        const PlayKey key = p.info.key();
        SCOPED_TRACE((key.Playtype + " / " + key.Category + " / " + key.Drillname).toStdString());
        // The play's own row came back in the block's info and was kept apart, so it is put into
        // the tables before the block is written from them.
        p.tables.PlayDataSet.insert(p.info);
        writePlayBlock(again, p.tables, key, key.Playtype, key.Category, key.Drillname);
        types.insert(key.Playtype);
        if (key.Playtype == "Formation")
            formations << key.Drillname;

        const SequenceDataSet &seqs = p.tables.SequenceDataSet;
        const PartsDataSet &parts = p.tables.PartsDataSet;
        if (key.Playtype == "Formation")
            EXPECT_EQ(seqs.size(), 1);
        else
            EXPECT_TRUE(seqs.size() >= 2 && seqs.size() <= 6) << seqs.size();
        for (qsizetype s = 0; s < seqs.size(); ++s) {
            const SequenceRow &seq = seqs.at(s);
            // The flag counts as 0 or 1, so this adds up the animation-only sequences over all
            // plays.
            animationSteps += seq.Animationonly;
            // The text is stored as RTF; it is reduced to plain text first, because markup around
            // nothing would not look empty.
            EXPECT_FALSE(parseRtf(seq.Text).plainText().trimmed().isEmpty()) << "sequence " << seq.Sequence;
            const auto [first, last] = parts.drawingRange(seq.Drawingnr);
            // The range is half open, so first == last would mean a drawing without parts and
            // at(first) would read a part that is not this drawing's.
            ASSERT_LT(first, last);
            EXPECT_EQ(parts.at(first).Type, "Court");
            for (qsizetype i = first; i < last; ++i) {
                const PartRow &r = parts.at(i);
                if (isPlayerSymbol(r.Type) || isBall(r.Type)) {
                    // A symbol is taken as 21 x 21 from its top left corner and has to lie wholly
                    // on the 369 x 465 field. The largest position that passes is 348,444, since
                    // 348 + 21 = 369 and 444 + 21 = 465.
                    EXPECT_TRUE(r.x1 >= 0 && r.y1 >= 0 && r.x1 + 21 <= 369 && r.y1 + 21 <= 465)
                        << r.Type.toStdString() << " at " << r.x1 << "," << r.y1;
                }
                // Chains: each inner segment continues into the next record.
                if (isLineType(r.Type) && !isLineEnd(r.Type)) {
                    // An inner segment as the last part of a drawing would have nothing to
                    // continue into, and part i + 1 would belong elsewhere or not exist.
                    ASSERT_LT(i + 1, last);
                    const PartRow &n = parts.at(i + 1);
                    EXPECT_TRUE(n.Type == r.Type || n.Type == "p" + r.Type) << n.Type.toStdString();
                    // The joint is stored twice: a segment ending at 200,150 must be followed by
                    // one starting at 200,150, or the line would show a gap.
                    EXPECT_TRUE(n.x1 == r.x2 && n.y1 == r.y2);
                }
            }
        }
    }
    EXPECT_TRUE(again.bytes() == shipped);

    // What the first start promises the coach.
    EXPECT_GE(plays.size(), 12);
    // The whole set is compared, so a play of a fifth type fails here just as a missing type does.
    EXPECT_EQ(types, (QSet<QString>{"Drill", "Play", "Template", "Formation"}));
    EXPECT_TRUE(formations.contains("4-4-2") && formations.contains("4-3-3"));
    EXPECT_GT(animationSteps, 0);
}

// What the compiler does with a source is tested in the editor's tests; here
// only what the command makes of it: the files, the listing, the exit codes.
TEST(CliSamples, WritesTheBackupAndOneExchangeFilePerPlay)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src"));
    writeAll(dir.filePath("src/a.txt"), "type Drill\ncategory Test\nname Give and go\nfield 13\n"
                                         "sequence\ntext\nOne\nend\n"
                                         "o1 100 300\no2 250 300\nb1 o1 e\n"
                                         "pass o1 o2\nrun o1 180,200\nrun o2 250,250\n"
                                         "sequence\ntext\nTwo\nend\n");
    // Only src was created beforehand, so the command has to make the kvt folder itself.
    const auto r = runCli({"samples", dir.filePath("src"), "-o", dir.filePath("x.bak"), "--kvt", dir.filePath("kvt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Type, category, name and number of sequences, separated by tabs; the source above has two
    // sequence statements, hence the 2.
    EXPECT_EQ(r.out, "Drill\tTest\tGive and go\t2\n");

    Tables t;
    // The exchange file is named after type, category and name joined by underscores.
    ASSERT_TRUE(readPlayFile(dir.filePath("kvt/Drill_Test_Give and go.kvt"), t).isOk());
    EXPECT_EQ(t.SequenceDataSet.size(), 2);
    QString error;
    const QList<ReadPlay> plays = readBackup(readAll(dir.filePath("x.bak")), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].info.Drillname, "Give and go");
}

TEST(CliSamples, ASourceMistakeFailsWithFileAndLineAndWritesNothing)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("a.txt"), "type Drill\ncategory Test\nname Case\nfield 13\nsequence\ntext\nT\nend\n"
                                    "o1 100 100\nballoon 3 4\n");
    const auto r = runCli({"samples", dir.path(), "-o", dir.filePath("x.bak")});
    EXPECT_EQ(r.exitCode, 1);
    // Lines count from 1 over the whole source: eight up to "end", "o1" is the ninth and "balloon"
    // the tenth.
    EXPECT_TRUE(r.err.contains("a.txt:10:") && r.err.contains("unknown statement")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bak")));
    EXPECT_EQ(runCli({"samples", kSource}).exitCode, 2);
}
