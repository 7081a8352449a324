// The catalogue scan over what a play folder may hold besides plain play
// files: links to files and folders, pipes, headers longer than the first
// read, names with their extension in capitals.
#include "store/playdatabase.h"
#include "store/playfile.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pitchlore;
using pitchlore::test::readAll;
using pitchlore::test::writeAll;

namespace {

struct Folder
{
    QTemporaryDir dir;
    bool made = QDir().mkpath(dir.path() + "/plays");
    Tables t;
    PlayDatabase db{t, dir.path() + "/plays"};

    QString data(const QString &relative) const { return db.dataFolder() + relative; }

    void store(const PlayKey &key, const QString &intro = {})
    {
        ClearPlayTables(t);
        AddSequence(t.SequenceDataSet, 1, 1, false);
        PlayRow row;
        row.Playtype = key.Playtype;
        row.Category = key.Category;
        row.Drillname = key.Drillname;
        row.Intro = intro;
        row.Quality = 4;
        row.Createdby = "Coach";
        t.PlayDataSet.clear();
        t.PlayDataSet.insert(row);
        ASSERT_TRUE(db.DBUpdate(key).isOk());
    }

    std::vector<PlayRow> scan()
    {
        db.FillPlayDataset();
        return {t.PlayDataSet.begin(), t.PlayDataSet.end()};
    }
};

QStringList keysOf(const std::vector<PlayRow> &rows)
{
    QStringList out;
    for (const PlayRow &r : rows)
        out << r.Playtype + "/" + r.Category + "/" + r.Drillname;
    return out;
}

} // namespace

TEST(Scan, TakesLinksAndLongHeadersAndPassesOverPipes)
{
    Folder f;
    f.store({"Drill", "Passing", "Plain"});
    // Intros around and far beyond the size of the first read of a header.
    const QString line = QString(70, u'i') + "\r\n";
    QStringList intros;
    for (int lines : {3, 4, 5, 6, 20, 29, 30, 31, 200, 1000})
        intros << line.repeated(lines) + "end";
    for (int i = 0; i < intros.size(); ++i)
        f.store({"Drill", "Passing", QStringLiteral("Long %1").arg(i)}, intros[i]);

    // A link to a play file, a linked folder, a pipe named like a play, a
    // play whose extension is in capitals.
    f.store({"Drill", "Elsewhere", "Linked"});
    QDir().mkpath(f.dir.path() + "/outside");
    ASSERT_TRUE(QFile::rename(f.data("Drill_Elsewhere/Linked.dat"), f.dir.path() + "/outside/Linked.dat"));
    ASSERT_TRUE(QFile::link(f.dir.path() + "/outside/Linked.dat", f.data("Drill_Passing/Linked.dat")));
    ASSERT_TRUE(QDir(f.data("Drill_Elsewhere")).removeRecursively());
    f.store({"Game", "Far", "Away"});
    ASSERT_TRUE(QFile::rename(f.data("Game_Far"), f.dir.path() + "/outside/Game_Far"));
    ASSERT_TRUE(QFile::link(f.dir.path() + "/outside/Game_Far", f.data("Game_Far")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.data("Drill_Passing/Pipe.dat")).constData(), 0600), 0);
    f.store({"Drill", "Passing", "Loud"});
    ASSERT_TRUE(QFile::rename(f.data("Drill_Passing/Loud.dat"), f.data("Drill_Passing/Loud.DAT")));
    // A broken link is no play.
    ASSERT_TRUE(QFile::link(f.dir.path() + "/nothing.dat", f.data("Drill_Passing/Broken.dat")));

    const std::vector<PlayRow> rows = f.scan();
    // The linked file is catalogued under the key its header holds.
    EXPECT_EQ(keysOf(rows).join(", ").toStdString(),
              "Drill/Elsewhere/Linked, Drill/Passing/Long 0, Drill/Passing/Long 1, Drill/Passing/Long 2, "
              "Drill/Passing/Long 3, Drill/Passing/Long 4, Drill/Passing/Long 5, Drill/Passing/Long 6, "
              "Drill/Passing/Long 7, Drill/Passing/Long 8, Drill/Passing/Long 9, Drill/Passing/Loud, "
              "Drill/Passing/Plain, Game/Far/Away");
    for (const PlayRow &r : rows) {
        EXPECT_EQ(r.Quality, 4) << r.Drillname.toStdString();
        EXPECT_EQ(r.Createdby, "Coach") << r.Drillname.toStdString();
        if (r.Drillname.startsWith("Long "))
            EXPECT_EQ(r.Intro, intros[r.Drillname.mid(5).toInt()]) << r.Drillname.toStdString();
    }
}

TEST(Scan, AHeaderCutShortAtAnyPointGivesWhatTheWholeReaderGives)
{
    // The scan reads a header in pieces; cut anywhere, a file must give the
    // row (or no row) that reading it line by line from memory gives.
    Folder f;
    const QString intro = (QString(100, u'x') + "\r\n").repeated(25);
    f.store({"Drill", "Cut", "Whole"}, intro);
    const QByteArray whole = readAll(f.data("Drill_Cut/Whole.dat"));
    const qsizetype headerEnd = whole.indexOf("Text") > 0 ? whole.indexOf("Text") : whole.size();
    // Cut around the end of the first read, and then around the header's end.
    std::vector<qsizetype> cuts;
    for (qsizetype n = 400; n <= 700; n += 3)
        cuts.push_back(n);
    for (qsizetype n = headerEnd - 400; n <= headerEnd; n += 7)
        cuts.push_back(n);
    for (const qsizetype n : cuts) {
        writeAll(f.data("Drill_Cut/Whole.dat"), whole.left(n));
        LineReader in(whole.left(n));
        const std::optional<PlayRow> expected = readPlayHeader(in);
        const std::optional<PlayRow> got = readPlayHeaderFile(f.data("Drill_Cut/Whole.dat"));
        ASSERT_EQ(got.has_value(), expected.has_value()) << n;
        if (got) {
            EXPECT_EQ(got->Intro, expected->Intro) << n;
            EXPECT_EQ(got->Createdby, expected->Createdby) << n;
            EXPECT_EQ(got->Extra1, expected->Extra1) << n;
        }
    }
}

namespace {

// Every field of a row, a null text told apart from an empty one.
std::string fieldsOf(const PlayRow &r)
{
    QStringList out;
    for (const QString *s : {&r.Playtype, &r.Category, &r.Drillname, &r.Intro, &r.Subcat1, &r.Subcat2, &r.Subcat3,
                             &r.Createdby, &r.Credate, &r.Moddate, &r.Drilltime, &r.Extra1})
        out << (s->isNull() ? QStringLiteral("<null>") : *s);
    for (const int n : {r.Playnr, r.Quality, r.Nrplayers, r.Nrballs, r.Agegroup, r.Hide})
        out << QString::number(n);
    return out.join(" | ").toStdString();
}

std::vector<std::string> fieldsOf(const std::vector<PlayRow> &rows)
{
    std::vector<std::string> out;
    for (const PlayRow &r : rows)
        out.push_back(fieldsOf(r));
    return out;
}

} // namespace

TEST(Scan, ARescanGivesWhatAFreshScanGives)
{
    // A rescan reads over the rows of the scan before it and reuses the
    // memory of their texts: nothing of an old row may show in a new one,
    // whatever the new header holds or lacks, and copies of the old rows
    // held elsewhere keep their values.
    Folder f;
    std::mt19937 random(7);
    const auto pick = [&](const QStringList &from) { return from[int(random() % std::uint32_t(from.size()))]; };
    const QStringList texts{QString(), "Warm-up", "Ünïcödé – „€“", QString(40, u'w')};
    const QStringList intros{QString(), "One line", "Two\r\nlines", QString(70, u'i').append("\r\n").repeated(12)};
    const QStringList dates{QString(), "2026-12-15 02:01:19", "15-12-2026"};
    const auto write = [&](int slot) {
        PlayRow row;
        row.Playtype = pick({"Drill", "Game"});
        row.Category = pick({"Passing", "Shooting"});
        row.Drillname = QStringLiteral("Play %1").arg(slot);
        const QString file = f.data(PlayDatabase::pairName(row.key()) + "/" + row.Drillname + ".dat");
        QDir().mkpath(QFileInfo(file).path());
        // Now and then a header that names another play, or none: read, and
        // then not taken.
        if (random() % 8 == 0)
            row.Drillname = pick({"Another", ""});
        row.Intro = pick(intros);
        for (QString *s : {&row.Subcat1, &row.Subcat2, &row.Subcat3, &row.Createdby, &row.Drilltime, &row.Extra1})
            *s = pick(texts);
        row.Credate = pick(dates);
        row.Moddate = pick(dates);
        row.Quality = int(random() % 6);
        row.Nrplayers = int(random() % 23);
        Tables t;
        t.PlayDataSet.insert(row);
        QByteArray bytes = playDataBytes(t, row.key(), QDateTime::currentDateTime(), nullptr, PlayDates::AsRead);
        // Now and then a header cut short after some line: the fields after
        // it are not in the file.
        if (random() % 5 == 0) {
            qsizetype at = 0;
            for (int lines = 8 + int(random() % 16); lines > 0 && at >= 0; --lines)
                at = bytes.indexOf('\n', at) + 1;
            if (at > 0)
                bytes.truncate(at);
        }
        writeAll(file, bytes);
    };

    for (int round = 0; round < 40; ++round) {
        for (int change = 0; change < 6; ++change) {
            const int slot = int(random() % 16);
            if (random() % 4 == 0) {
                for (const QString &pair : QDir(f.db.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    QFile::remove(f.data(pair + QStringLiteral("/Play %1.dat").arg(slot)));
            } else {
                write(slot);
            }
        }
        const std::vector<PlayRow> held(f.t.PlayDataSet.begin(), f.t.PlayDataSet.end());
        const std::vector<std::string> heldBefore = fieldsOf(held);
        const std::vector<PlayRow> rescanned = f.scan();

        Tables fresh;
        PlayDatabase other(fresh, f.dir.path() + "/plays");
        other.FillPlayDataset();
        ASSERT_EQ(fieldsOf(rescanned), fieldsOf(std::vector<PlayRow>(fresh.PlayDataSet.begin(), fresh.PlayDataSet.end())))
            << round;
        ASSERT_EQ(fieldsOf(held), heldBefore) << round;
        // The catalogue's index follows the rows it was given.
        for (qsizetype i = 0; i < f.t.PlayDataSet.size(); ++i)
            ASSERT_EQ(f.t.PlayDataSet.find(f.t.PlayDataSet.at(i).key()), i) << round;
    }
}
