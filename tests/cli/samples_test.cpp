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
    if (!in.readLine(line) || versionOfLine(line) != 7 || !in.readLine(line)
        || !hasKey(line, QLatin1StringView("Backup   ="))) {
        *error = QStringLiteral("bad backup header");
        return plays;
    }
    const int n = parseNumber(keyValue(line), -1);
    for (int j = 0; j < n; ++j) {
        ReadPlay p;
        const PlayBlock block = readPlayBlock(in, 7, p.tables);
        if (!block.ok()) {
            *error = QStringLiteral("play %1: %2").arg(j + 1).arg(block.detail);
            return plays;
        }
        p.info = block.info;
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
    EXPECT_EQ(r.lines().size(), QDir(kSource).entryList({"*.txt"}, QDir::Files).size());
    const QByteArray shipped = readAll(kShipped);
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
    again.line(kVersionLine07);
    again.keyed(QLatin1StringView("Backup   = "), int(plays.size()));
    QSet<QString> types;
    QStringList formations;
    int animationSteps = 0;
    for (ReadPlay &p : plays) {
        const PlayKey key = p.info.key();
        SCOPED_TRACE((key.Playtype + " / " + key.Category + " / " + key.Drillname).toStdString());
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
            animationSteps += seq.Animationonly;
            EXPECT_FALSE(parseRtf(seq.Text).plainText().trimmed().isEmpty()) << "sequence " << seq.Sequence;
            const auto [first, last] = parts.drawingRange(seq.Drawingnr);
            ASSERT_LT(first, last);
            EXPECT_EQ(parts.at(first).Type, "Court");
            for (qsizetype i = first; i < last; ++i) {
                const PartRow &r = parts.at(i);
                if (isPlayerSymbol(r.Type) || isBall(r.Type)) {
                    EXPECT_TRUE(r.x1 >= 0 && r.y1 >= 0 && r.x1 + 21 <= 369 && r.y1 + 21 <= 465)
                        << r.Type.toStdString() << " at " << r.x1 << "," << r.y1;
                }
                // Chains: each inner segment continues into the next record.
                if (isLineType(r.Type) && !isLineEnd(r.Type)) {
                    ASSERT_LT(i + 1, last);
                    const PartRow &n = parts.at(i + 1);
                    EXPECT_TRUE(n.Type == r.Type || n.Type == "p" + r.Type) << n.Type.toStdString();
                    EXPECT_TRUE(n.x1 == r.x2 && n.y1 == r.y2);
                }
            }
        }
    }
    EXPECT_TRUE(again.bytes() == shipped);

    // What the first start promises the coach.
    EXPECT_GE(plays.size(), 12);
    EXPECT_EQ(types, (QSet<QString>{"Drill", "Play", "Template", "Formation"}));
    EXPECT_TRUE(formations.contains("4-4-2") && formations.contains("4-3-3"));
    EXPECT_GT(animationSteps, 0);
}

TEST(CliSamples, LinesEndWhereTheNextSequenceStands)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src"));
    writeAll(dir.filePath("src/a.txt"), "type Drill\ncategory Test\nname Give and go\nfield 13\n"
                                         "sequence\ntext\nOne\nend\n"
                                         "o1 100 300\no2 250 300\nb1 o1 e\n"
                                         "pass o1 o2\nrun o1 180,200\nrun o2 250,250\n"
                                         "sequence\ntext\nTwo\nend\n");
    const auto r = runCli({"samples", dir.filePath("src"), "-o", dir.filePath("x.bak"), "--kvt", dir.filePath("kvt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Drill\tTest\tGive and go\t2\n");

    Tables t;
    ASSERT_TRUE(readPlayFile(dir.filePath("kvt/Drill_Test_Give and go.kvt"), t).ok);
    const PartsDataSet &parts = t.PartsDataSet;
    const auto find = [&](int drawing, const QString &type, int graphicnr = -1) -> const PartRow * {
        const auto [first, last] = parts.drawingRange(drawing);
        for (qsizetype i = first; i < last; ++i) {
            if (parts.at(i).Type == type && (graphicnr < 0 || parts.at(i).Graphicnr == graphicnr))
                return &parts.at(i);
        }
        return nullptr;
    };
    const PartRow *pass = find(1, "ppass");
    const PartRow *ball2 = find(2, "Ball");
    const PartRow *o1next = find(2, "Circle", 1);
    const PartRow *o2next = find(2, "Circle", 2);
    ASSERT_TRUE(pass && ball2 && o1next && o2next);
    // The pass goes to where the receiver will be and ends at the ball's next
    // centre, which lies on the side it came from, just off the receiver.
    EXPECT_EQ(QPoint(pass->x2, pass->y2), QPoint(ball2->x1 + 11, ball2->y1 + 11));
    EXPECT_EQ(QPoint(o2next->x1 + 11, o2next->y1 + 11), QPoint(250, 250));
    const double gap = std::hypot(pass->x2 - 250, pass->y2 - 250);
    EXPECT_NEAR(gap, 13, 1);
    EXPECT_LT(pass->x2, 250); // the ball came from the left
    // The run ends at the runner's next centre and starts at his edge.
    const PartRow *run = find(1, "ploop");
    ASSERT_TRUE(run);
    EXPECT_EQ(QPoint(run->x2, run->y2), QPoint(o1next->x1 + 11, o1next->y1 + 11));
    EXPECT_NEAR(std::hypot(run->x1 - 100, run->y1 - 300), 11, 1);
    // Identity across the sequences, for the animation and the editor.
    EXPECT_EQ(find(1, "Circle", 2)->tagnr, o2next->tagnr);
    EXPECT_EQ(find(1, "Ball")->tagnr, ball2->tagnr);
}

TEST(CliSamples, SourceMistakesNameFileAndLine)
{
    const char *head = "type Drill\ncategory Test\nname Case\nfield 13\nsequence\ntext\nT\nend\n";
    struct Case { const char *body; const char *where; const char *what; };
    const Case cases[] = {
        {"o1 100 100\nballoon 3 4\n", "a.txt:10:", "unknown statement"},
        {"o1 100 100\npass o1 200,200\n", "a.txt:10:", "needs a ball"},
        {"o1 100 100\nb1 o1\nrun o1 200,200\nsequence\ntext\nU\nend\n", "a.txt:5:", "moves away from ball"},
        {"o1 5 100\n", "a.txt:9:", "outside the sketch"},
        {"o1 100 100\nrun o1 150,150\nrun o1 200,100\n", "a.txt:11:", "moves twice"},
        {"sequence\n", "a.txt:9:", "needs a text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        QTemporaryDir dir;
        writeAll(dir.filePath("a.txt"), QByteArray(head) + c.body);
        const auto r = runCli({"samples", dir.path(), "-o", dir.filePath("x.bak")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.where) && r.err.contains(c.what)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.bak")));
    }

    // Names as the add-play dialog stores them, formations as "Add formation" needs them.
    const struct { const char *text; const char *what; } plays[] = {
        {"type Drill\ncategory test\nname Case\nfield 13\nsequence\ntext\nT\nend\n", "'Test'"},
        {"type Formation\ncategory Test\nname 4-4-2\nfield 5\nsequence\ntext\nT\nend\nsequence\ntext\nU\nend\n",
         "exactly one sequence"},
        {"type Drills\ncategory Test\nname Case\nfield 13\nsequence\ntext\nT\nend\n", "is not one of"},
    };
    for (const auto &p : plays) {
        QTemporaryDir dir;
        writeAll(dir.filePath("a.txt"), p.text);
        const auto r = runCli({"samples", dir.path(), "-o", dir.filePath("x.bak")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(p.what)) << r.err.toStdString();
    }
    EXPECT_EQ(runCli({"samples", kSource}).exitCode, 2);
}
