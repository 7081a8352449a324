/*
 * Checks the reading and writing of plays as lines of text in two dialects: the data file of the
 * database, whose element lines are bare values, and the keyed exchange block, where each element
 * line starts with its key. Fixtures and plays made by makePlay go through the readers into Tables
 * and back through the writers, and are compared byte by byte or row by row. Further tests cover
 * older versions, damaged files and numbers at their limits. The carry tests at the end compare
 * shortcuts that turn one dialect into the other without tables with the full way through the
 * tables, which is the measure.
 */
#include "store/playfile.h"

#include "common/playrows.h"
#include "common/testsupport.h"
#include "richtext/cp1252.h"
#include "richtext/textops.h"
#include "store/elementtypes.h"
#include "store/playformat.h"
#include "store/tagallocator.h"

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QRandomGenerator>

using namespace pitchlore;
using pitchlore::test::dataPath;
using pitchlore::test::readAll;
using pitchlore::test::rowOf;

namespace {

// Handed to the writer as the present time, so that the bytes written do not depend on the clock.
const QDateTime kNow(QDate(2026, 12, 13), QTime(8, 0, 0));

QByteArray fixture(const char *name)
{
    // An unreadable fixture is reported here under its name, before the tests that use it fail for
    // less obvious reasons.
    const QByteArray bytes = readAll(dataPath(QStringLiteral("playfiles/") + QLatin1String(name)));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

// The name goes into the error messages; with the default, the tests for corrupt files expect "The
// data of play P ...".
Result<PlayRow> readData(const QByteArray &bytes, Tables &t, const QString &name = QStringLiteral("P"))
{
    LineReader in(bytes);
    return readPlayData(in, t, name);
}

// The version line has to be taken off here, since readPlayBlock starts behind it and is told the
// version as a number.
Result<PlayBlock> readKeyed(const QByteArray &bytes, Tables &t, const RichTextDefaults &fonts = {})
{
    LineReader in(bytes);
    QString first;
    in.readLine(first);
    return readPlayBlock(in, versionOfLine(first), t, fonts);
}

// Hands out a reference into t, which holds as long as the records are not changed. For a record
// that is not found the failure is noted and a static empty row returned, so the caller can go on
// without a dangling reference.
const PartRow &part(const Tables &t, int sequence, int partnr)
{
    const qsizetype i = t.PartsDataSet.find(DrawingOfSequence(t.SequenceDataSet, sequence), partnr);
    EXPECT_GE(i, 0) << "sequence " << sequence << " part " << partnr;
    static const PartRow none;
    return i >= 0 ? t.PartsDataSet.at(i) : none;
}

// Text that ends in a line end splits into its lines and one empty string. That last one is
// dropped, so joinLines(lines(x)) gives x again and the size is the number of lines.
QStringList lines(const QByteArray &bytes)
{
    QStringList out = fromCp1252(bytes).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Each line gets its line end, and an empty list still gives one: joinLines of nothing is a single
// empty line, not an empty file.
QByteArray joinLines(const QStringList &l)
{
    return toCp1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A play with every kind of value the files carry, built in memory.
void makePlay(Tables &t, int sequences, int partsPerSequence, quint32 seed)
{
    // The same seed gives the same play in each run, so a failure can be repeated.
    QRandomGenerator rng(seed);
    ClearPlayTables(t);
    static const char *kTypes[] = {"Court", "Circle", "Triangle", "Ball", "pass", "ppass", "ellipse", "Text", "Pylon"};
    for (int s = 1; s <= sequences; ++s) {
        SequenceRow seq;
        seq.Sequence = s;
        seq.Drawingnr = NextDrawingnr(t.SequenceDataSet);
        seq.Animationonly = s % 3 == 0;
        // The text ends in a line end on purpose of the comparison in TablesSurviveBothDialects:
        // the data dialect keeps it, while the keyed reader takes it off.
        seq.Text = QStringLiteral("{\\rtf1\\ansi sequence %1\\'e9\r\n\\par second line}\r\n").arg(s);
        seq.Focus = s % 2 ? QStringLiteral("focus\r\n\r\nwith an empty line") : QString();
        seq.Extra2 = QStringLiteral("extra %1").arg(s);
        t.SequenceDataSet.insert(seq);
        for (int r = 1; r <= partsPerSequence; ++r) {
            PartRow p;
            p.Drawingnr = seq.Drawingnr;
            p.Partnr = r;
            // The first record of each drawing is the court. The bound of 9 is the number of
            // entries in kTypes and has to follow when that list changes.
            p.Type = QLatin1String(r == 1 ? "Court" : kTypes[rng.bounded(9)]);
            p.Graphicnr = int(rng.bounded(12));
            p.x1 = qint16(rng.bounded(-50, 400));
            p.y1 = qint16(rng.bounded(-50, 500));
            p.x2 = qint16(rng.bounded(400));
            p.y2 = qint16(rng.bounded(500));
            p.thickness = int(rng.bounded(20));
            p.rotation = int(rng.bounded(360));
            p.arrow = int(rng.bounded(4));
            // The bound is exclusive, so colours run up to 0xFFFFFF and stay within 24 bits.
            p.color = int(rng.bounded(0x1000000));
            p.color2 = r % 4 ? -1 : int(rng.bounded(0x1000000));
            p.tekst = r % 5 == 0 ? QStringLiteral("two\r\nlines \u00e4") : QString();
            p.fontname = r % 5 == 0 ? QStringLiteral("Arial") : QString();
            // Gives 1 to 39, so no record is left without a tag. The carry tests rely on this,
            // because an open tag makes the carry of a data file give way.
            p.tagnr = int(rng.bounded(1, 40));
            // The level is derived from the type, so Type must be set before this line.
            p.level = LevelOfType(p.Type);
            p.transparent = r % 2;
            p.extra3 = r % 2 ? QStringLiteral("1") : QString();
            p.extra4 = r % 7 == 0 ? QStringLiteral("65280") : QString();
            t.PartsDataSet.insert(p);
        }
    }
}

void expectSamePlay(const Tables &a, const Tables &b)
{
    // The sizes come first because the loop reads both sets at the same index. A failing ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.SequenceDataSet.size(), b.SequenceDataSet.size());
    for (qsizetype i = 0; i < a.SequenceDataSet.size(); ++i) {
        const SequenceRow &x = a.SequenceDataSet.at(i);
        const SequenceRow &y = b.SequenceDataSet.at(i);
        EXPECT_EQ(x.Sequence, y.Sequence);
        EXPECT_EQ(x.Animationonly, y.Animationonly);
        EXPECT_EQ(x.Drawingnr, y.Drawingnr);
        EXPECT_EQ(x.Text, y.Text);
        EXPECT_EQ(x.Focus, y.Focus);
        EXPECT_EQ(x.Extra2, y.Extra2);
    }
    ASSERT_EQ(a.PartsDataSet.size(), b.PartsDataSet.size());
    for (qsizetype i = 0; i < a.PartsDataSet.size(); ++i)
        EXPECT_EQ(a.PartsDataSet.at(i), b.PartsDataSet.at(i)) << "part index " << i;
}

} // namespace

// ---------------------------------------------------------------------------
// Round trips

TEST(PlayFileRoundTrip, DataFileToTablesToDataFileIsExactApartFromTheDates)
{
    const QByteArray original = fixture("v07.dat");
    Tables t;
    const Result<PlayRow> r = readData(original, t);
    ASSERT_TRUE(r.isOk()) << r.status().detail().toStdString();
    // The writers take the information lines from the catalogue row of the key, and reading alone
    // does not put one there.
    t.PlayDataSet.insert(*r);

    QByteArray expected = original;
    // The writer stamps kNow, which is 08:00, where the fixture carries 09:00. All other bytes
    // must come back as they were read.
    expected.replace("2026-12-13 09:00:00", "2026-12-13 08:00:00");
    EXPECT_EQ(playDataBytes(t, r->key(), kNow), expected);
}

TEST(PlayFileRoundTrip, ExchangeFileToTablesToExchangeFileIsExact)
{
    const QByteArray original = fixture("v07.kvt");
    Tables t;
    const Result<PlayBlock> b = readKeyed(original, t);
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    t.PlayDataSet.insert(b->info);
    // The exchange writer is given no time, so the dates pass through and the bytes must be equal
    // without exception.
    EXPECT_EQ(exchangeFileBytes(t, b->key), original);
}

TEST(PlayFileRoundTrip, TablesSurviveBothDialects)
{
    Tables t;
    makePlay(t, 7, 30, 42);
    PlayRow info;
    info.Playtype = "Drill";
    info.Category = "Cat";
    info.Drillname = "Name";
    info.Intro = "Intro\r\nof two lines";
    info.Quality = 5;
    info.Createdby = "Me";
    t.PlayDataSet.insert(info);

    Tables fromData;
    const Result<PlayRow> d = readData(playDataBytes(t, info.key(), kNow), fromData);
    ASSERT_TRUE(d.isOk()) << d.status().detail().toStdString();
    expectSamePlay(t, fromData);
    EXPECT_EQ(d->Intro, info.Intro);
    EXPECT_EQ(d->Quality, 5);

    // The keyed reader trims trailing line ends of texts (remove_enter), so
    // compare with texts the way it gives them back.
    Tables fromKeyed;
    const Result<PlayBlock> k = readKeyed(exchangeFileBytes(t, info.key()), fromKeyed);
    ASSERT_TRUE(k.isOk()) << k.status().detail().toStdString();
    // The expectation is a changed copy. makePlay ends each sequence text in CR LF, so comparing
    // with t itself would fail on each sequence.
    Tables expected = t;
    for (qsizetype i = 0; i < expected.SequenceDataSet.size(); ++i) {
        expected.SequenceDataSet.modify(i, [](SequenceRow &s) {
            s.Text = remove_enter(s.Text);
            s.Focus = remove_enter(s.Focus);
        });
    }
    expectSamePlay(expected, fromKeyed);
    EXPECT_EQ(k->info.Intro, info.Intro);
    EXPECT_EQ(k->info.Createdby, "Me");
}

TEST(PlayFileRoundTrip, BareLineFeedsReadLikeCrLf)
{
    QByteArray lf = fixture("v07.dat");
    lf.replace("\r\n", "\n");
    Tables a, b;
    ASSERT_TRUE(readData(fixture("v07.dat"), a).isOk());
    ASSERT_TRUE(readData(lf, b).isOk());
    expectSamePlay(a, b);
}

TEST(PlayFileRoundTrip, ElementTextLineEndsAndBarsBecomeLineEnds)
{
    Tables t;
    makePlay(t, 1, 2, 1);
    // Index 1 is the second record, the one after the court. An element text has to fit on one
    // line of the file, so its line ends are written as bars, and a bar which was typed can no
    // longer be told from them.
    t.PartsDataSet.modify(1, [](PartRow &p) { p.tekst = QStringLiteral("one\r\ntwo|three\nfour"); });
    Tables back;
    ASSERT_TRUE(readData(playDataBytes(t, {}, kNow), back).isOk());
    // A "|" typed by the user and a bare line feed come back as line ends.
    EXPECT_EQ(back.PartsDataSet.at(1).tekst, QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

TEST(PlayFileRoundTrip, OneLineValuesNeverBreakTheLineStructure)
{
    Tables t;
    makePlay(t, 2, 3, 2);
    // A line end inside a one-line value would shift each line after it, as records are read by
    // position. Both CR LF and a lone LF therefore become one blank: "a", CR LF, "b" reads back as
    // "a b".
    t.SequenceDataSet.modify(0, [](SequenceRow &s) { s.Extra2 = QStringLiteral("a\r\nb"); });
    t.PartsDataSet.modify(1, [](PartRow &p) { p.fontname = QStringLiteral("x\ny"); });
    Tables back;
    const Result<PlayRow> r = readData(playDataBytes(t, {"T\nX", "C", "N"}, kNow), back);
    ASSERT_TRUE(r.isOk()) << r.status().detail().toStdString();
    EXPECT_EQ(back.SequenceDataSet.at(0).Extra2, QStringLiteral("a b"));
    EXPECT_EQ(back.PartsDataSet.at(1).fontname, QStringLiteral("x y"));
    EXPECT_EQ(r->Playtype, QStringLiteral("T X"));
    // The same number of records shows that the reader stayed in step with the lines.
    EXPECT_EQ(back.PartsDataSet.size(), t.PartsDataSet.size());
}

TEST(PlayFileRoundTrip, EmptyPlayWritesNrSeqZeroAndReadsNoSequences)
{
    Tables t;
    // No catalogue row exists for this key, and the writer must still produce a file that reads
    // back.
    const QByteArray bytes = playDataBytes(t, {"Drill", "C", "Empty"}, kNow);
    EXPECT_TRUE(bytes.contains("\r\nNr_seq   = 0\r\n"));
    makePlay(t, 2, 2, 3); // something to be replaced
    ASSERT_TRUE(readData(bytes, t).isOk());
    EXPECT_TRUE(t.SequenceDataSet.isEmpty());
    EXPECT_TRUE(t.PartsDataSet.isEmpty());
}

TEST(PlayFileRoundTrip, UnrepresentableCharactersAreWrittenVisiblyAsQuestionMarks)
{
    Tables t;
    makePlay(t, 1, 2, 4);
    // The euro sign is part of Windows-1252 and survives; U+0144 is not and becomes a question
    // mark.
    t.PartsDataSet.modify(1, [](PartRow &p) { p.tekst = QStringLiteral("Gda\u0144sk \u20ac"); });
    bool lossless = true;
    const QByteArray bytes = playDataBytes(t, {}, kNow, &lossless);
    EXPECT_FALSE(lossless);
    Tables back;
    ASSERT_TRUE(readData(bytes, back).isOk());
    EXPECT_EQ(back.PartsDataSet.at(1).tekst, QStringLiteral("Gda?sk \u20ac"));

    // The question mark read back is an ordinary character, so a second writing loses nothing. The
    // flag goes in as false and must come out true, which shows that the writer sets it in both
    // directions.
    playDataBytes(back, {}, kNow, &lossless);
    EXPECT_TRUE(lossless);
}

// ---------------------------------------------------------------------------
// Versions

TEST(PlayFileVersions, DataFile07)
{
    Tables t;
    const Result<PlayRow> r = readData(fixture("v07.dat"), t);
    ASSERT_TRUE(r.isOk());
    EXPECT_EQ(r->Intro, QStringLiteral("A warm-up for the\r\nwhole team"));
    EXPECT_EQ(r->Drillname, QStringLiteral("Triangle \u00e9"));
    EXPECT_EQ(r->Drilltime, "20 min");
    ASSERT_EQ(t.SequenceDataSet.size(), 2);
    EXPECT_FALSE(t.SequenceDataSet.at(0).Animationonly);
    EXPECT_TRUE(t.SequenceDataSet.at(1).Animationonly);
    EXPECT_EQ(t.SequenceDataSet.at(0).Focus, "Timing");
    EXPECT_EQ(t.SequenceDataSet.at(0).Extra2, "x");
    EXPECT_EQ(t.SequenceDataSet.at(1).Text, "");
    EXPECT_EQ(part(t, 1, 2).tekst, QStringLiteral("Joe\r\nSmith"));
    EXPECT_EQ(part(t, 1, 2).y2, 100); // the data dialect keeps a symbol's zoom
    EXPECT_EQ(part(t, 2, 3).tekst, QStringLiteral("Hello \u20ac"));
    // 16777215 is 0xFFFFFF, the highest colour of 24 bits, and must not be mistaken for the -1
    // that other records carry in color2.
    EXPECT_EQ(part(t, 2, 3).color2, 16777215);
    EXPECT_EQ(part(t, 2, 2).extra4, "65280");
    EXPECT_EQ(part(t, 2, 1).Drawingnr, 2);
    for (const PartRow &p : t.PartsDataSet)
        EXPECT_EQ(p.Selected, 0);
}

TEST(PlayFileVersions, DataFiles06And05)
{
    struct Case { const char *file; const char *shot; };
    // The "shot" type reads as "pshot" from a 0.5 file and stays "shot" from a 0.6 file; apart
    // from that, both files must give the same values.
    for (const Case c : {Case{"v06.dat", "shot"}, Case{"v05.dat", "pshot"}}) {
        SCOPED_TRACE(c.file);
        Tables t;
        const Result<PlayRow> r = readData(fixture(c.file), t);
        ASSERT_TRUE(r.isOk()) << r.status().detail().toStdString();
        // Nine information lines, no dates.
        EXPECT_EQ(r->Quality, 4);
        EXPECT_EQ(r->Agegroup, 10);
        EXPECT_EQ(r->Createdby, "Me");
        EXPECT_EQ(r->Credate, "");
        EXPECT_EQ(r->Category, "Old's"); // the data dialect keeps names as they are
        EXPECT_EQ(t.SequenceDataSet.at(0).Text, QStringLiteral("First\r\ntext"));
        EXPECT_TRUE(t.SequenceDataSet.at(1).Animationonly);
        EXPECT_EQ(part(t, 1, 4).Type, QLatin1String(c.shot));
        for (const PartRow &p : t.PartsDataSet)
            EXPECT_EQ(p.color2, -1);

        // Levels by type; filled shapes; tags continue the previous sequence.
        struct Expect { int seq, part, tag, level; const char *extra3; int transparent; };
        // The first sequence has the tags 1 to 6. In the second, the court and the first two
        // symbols take over 1, 2 and 3 from their counterparts, while the third symbol of level
        // 4000 has none left and gets 7, one above the highest tag so far.
        const Expect expected[] = {
            {1, 1, 1, 0, "", 0},    {1, 2, 2, 4000, "", 0},  {1, 3, 3, 4000, "", 0},
            {1, 4, 4, 6000, "", 0}, {1, 5, 5, 1000, "1", 1}, {1, 6, 6, 2000, "", 0},
            {2, 1, 1, 0, "", 0},    {2, 2, 2, 4000, "", 0},  {2, 3, 3, 4000, "", 0},
            {2, 4, 7, 4000, "", 0},
        };
        for (const Expect &e : expected) {
            // Looked up by sequence and part number and not by position, so a row of the table can
            // be read without counting records.
            const PartRow &p = part(t, e.seq, e.part);
            EXPECT_EQ(p.tagnr, e.tag) << e.seq << "/" << e.part;
            EXPECT_EQ(p.level, e.level) << e.seq << "/" << e.part;
            EXPECT_EQ(p.extra3, QLatin1String(e.extra3)) << e.seq << "/" << e.part;
            EXPECT_EQ(p.transparent, e.transparent) << e.seq << "/" << e.part;
        }
    }
}

TEST(PlayFileVersions, Keyed05)
{
    Tables t;
    const Result<PlayBlock> b = readKeyed(fixture("v05.kvt"), t);
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    EXPECT_EQ(b->key.Category, "Old_s"); // apostrophe replaced
    EXPECT_EQ(b->info.Intro, QStringLiteral("Line one\r\nLine two"));
    EXPECT_EQ(b->info.Hide, 1);
    EXPECT_EQ(b->info.Subcat3, "C");
    ASSERT_EQ(t.SequenceDataSet.size(), 1);
    EXPECT_FALSE(t.SequenceDataSet.at(0).Animationonly);
    EXPECT_EQ(t.SequenceDataSet.at(0).Text, "{\\rtf1 Hi}");
    EXPECT_EQ(t.SequenceDataSet.at(0).Focus, "Keep");
    EXPECT_EQ(part(t, 1, 2).Type, "pshot");
    EXPECT_EQ(part(t, 1, 2).thickness, 2);
    EXPECT_EQ(part(t, 1, 3).x1, 50); // no ball shift from 0.5 on
    EXPECT_EQ(part(t, 1, 3).y2, 40); // balls keep y2
    EXPECT_EQ(part(t, 1, 4).y2, 0);  // symbols lose it before 0.7
    EXPECT_EQ(part(t, 1, 4).tekst, QStringLiteral("a\r\nb"));
    EXPECT_EQ(part(t, 1, 4).fontname, "Arial");
    EXPECT_EQ(part(t, 1, 4).color2, -1);
    EXPECT_EQ(part(t, 1, 4).tagnr, 4);
    EXPECT_EQ(part(t, 1, 4).level, 4000);
}

TEST(PlayFileVersions, Keyed06KeepsShot)
{
    QByteArray bytes = fixture("v05.kvt");
    // Only the version changes and all other bytes stay, so the different shot type comes from the
    // version number alone. y2 of the symbol is still dropped, because that rule ends with 0.7.
    bytes.replace("Pitchlore 0.5", "Pitchlore 0.6");
    Tables t;
    const Result<PlayBlock> b = readKeyed(bytes, t);
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    EXPECT_EQ(part(t, 1, 2).Type, "shot");
    EXPECT_EQ(part(t, 1, 4).y2, 0);
    EXPECT_EQ(t.SequenceDataSet.at(0).Focus, "Keep");
}

TEST(PlayFileVersions, Keyed04)
{
    Tables t;
    const Result<PlayBlock> b = readKeyed(fixture("v04.kvt"), t);
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    EXPECT_EQ(b->key.Playtype, "Drill");
    EXPECT_EQ(b->info.Quality, 0);
    EXPECT_EQ(t.SequenceDataSet.at(0).Text, "{\\rtf1 Four}");
    EXPECT_EQ(t.SequenceDataSet.at(0).Focus, "");
    EXPECT_EQ(part(t, 1, 2).x1, 50); // ball moved by -7
    EXPECT_EQ(part(t, 1, 2).y1, 60);
    const PartRow &text = part(t, 1, 3);
    // In a 0.4 file a bar is part of the text, whereas the current data dialect turns it into a
    // line end.
    EXPECT_EQ(text.tekst, "one|two"); // taken unchanged
    EXPECT_EQ(text.fontname, "");
    EXPECT_EQ(text.thickness, 10);
    EXPECT_EQ(text.arrow, 2);
    EXPECT_EQ(text.color, 255);
    EXPECT_EQ(text.extra3, "1");
    EXPECT_EQ(text.transparent, 1);
}

TEST(PlayFileVersions, Keyed03WithoutTypeLine)
{
    Tables t;
    const Result<PlayBlock> b = readKeyed(fixture("v03.kvt"), t);
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    // A key needs a play type, so a block without a "Type" line gets "Unknown" for it.
    EXPECT_EQ(b->key.Playtype, "Unknown");
    EXPECT_EQ(b->key.Category, "Three");
    const PartRow &square = part(t, 1, 2);
    EXPECT_EQ(square.y2, 0);
    EXPECT_EQ(square.thickness, 0);
    EXPECT_EQ(square.color2, -1);
    EXPECT_EQ(square.level, 4000);
    EXPECT_EQ(part(t, 1, 3).x1, 10);
    EXPECT_EQ(part(t, 1, 3).y1, 20);
    EXPECT_EQ(part(t, 1, 3).level, 5000);
}

TEST(PlayFileVersions, Keyed02PlainTextBecomesRichTextAndX2999MarksAnimationOnly)
{
    Tables t;
    const Result<PlayBlock> b = readKeyed(fixture("v02.kvt"), t, {QStringLiteral("Verdana"), 12});
    ASSERT_TRUE(b.isOk()) << b.status().detail().toStdString();
    ASSERT_EQ(t.SequenceDataSet.size(), 2);
    // The plain text is wrapped with the font handed to readKeyed. RTF counts sizes in half
    // points, so 12 becomes \fs24. Braces and backslashes get a backslash in front to stay text,
    // and both lines end in \par, the last one included.
    EXPECT_EQ(t.SequenceDataSet.at(0).Text,
              QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Verdana;}}\r\n"
                             "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                             "\\deflang1033\\pard\\plain\\f0\\fs24 Run \\{fast\\}\r\n\\par back\\\\now\r\n\\par }"));
    EXPECT_FALSE(t.SequenceDataSet.at(0).Animationonly);
    EXPECT_TRUE(t.SequenceDataSet.at(1).Animationonly);
    EXPECT_EQ(part(t, 2, 2).x2, 999); // the record is kept
    // The like element in the next sequence continues the tag of the first, although the record
    // merely marks the sequence as animation only.
    EXPECT_EQ(part(t, 2, 2).tagnr, part(t, 1, 2).tagnr);
}

TEST(PlayFileVersions, HeaderReaderReadsTwoLineIntroAndInformation)
{
    for (const char *file : {"v07.dat", "v06.dat"}) {
        SCOPED_TRACE(file);
        LineReader in(fixture(file));
        const std::optional<PlayRow> row = readPlayHeader(in);
        ASSERT_TRUE(row.has_value());
        if (QByteArray(file) == "v07.dat") {
            EXPECT_EQ(row->Intro, QStringLiteral("A warm-up for the\r\nwhole team"));
            EXPECT_EQ(row->Moddate, "2026-12-13 09:00:00");
            EXPECT_EQ(row->Extra1, "spare");
            EXPECT_EQ(row->Nrplayers, 8);
        } else {
            EXPECT_EQ(row->Intro, "");
            EXPECT_EQ(row->Createdby, "Me");
            EXPECT_EQ(row->Moddate, "");
        }
    }
}

// The intro is its lines joined by CR LF, whatever ended them in the file
// (CR LF, a lone LF, CR CR LF) and whether the reader holds the bytes in
// memory (lines in place) or reads them from a device in small pieces.
TEST(PlayFileVersions, HeaderReaderJoinsTheIntroLinesByCrLf)
{
    const QByteArray kIntros[] = {
        "",
        "one\r\n",
        "one\r\ntwo\r\n",
        "one\ntwo\r\n",
        "one\r\ntwo\nthree\r\nfour\r\n",
        "\r\n\r\n",
        "\n",
        "a\rb\r\nc\r\n",
        "one\r\r\ntwo\r\n",
        "x\n\ny\r\n",
        "caf\xE9\r\nna\xEFve\r\n",
    };
    for (const QByteArray &intro : kIntros) {
        SCOPED_TRACE(intro.toStdString());
        QStringList lines;
        // Splitting gives one piece more than there are line feeds, and mid drops that last piece.
        // For "one" with its line end the pieces are "one" and an empty string, of which one is a
        // line; for an empty intro the count is 0 and no line is left.
        for (QByteArray line : intro.split('\n').mid(0, intro.count('\n'))) {
            // Just one CR belongs to the line end. In "one", CR, CR, LF the first CR stays in the
            // text, and so does the CR within "a", CR, "b".
            if (line.endsWith('\r'))
                line.chop(1);
            lines.append(fromCp1252(line.constData(), line.size()));
        }
        const QString expected = lines.join(QStringLiteral("\r\n"));
        // The bytes stop right after "Nr_seq", without information lines. The header reader still
        // gives a row, because the key is complete by then.
        const QByteArray bytes = "Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n" + intro
                                 + "Type     = Drill\r\nCategory = Cat\r\nPlayname = Name\r\nNr_seq   = 1\r\n";
        // The store of recent texts is handed to one of the two readings alone; the result must
        // not depend on it.
        playformat::RecentTexts recent;
        LineReader inMemory(bytes);
        const std::optional<PlayRow> a = readPlayHeader(inMemory, &recent);
        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        // Pieces of five bytes are shorter than any of the header lines, so keys and line ends get
        // split between refills.
        LineReader inPieces(&device, 5);
        const std::optional<PlayRow> b = readPlayHeader(inPieces);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Intro, expected);
        EXPECT_EQ(b->Intro, expected);
        EXPECT_EQ(a->Drillname, "Name");
    }
}

TEST(PlayFileVersions, HeaderReaderRefusesOtherVersionsAndIncompleteKeys)
{
    QByteArray v4 = fixture("v06.dat");
    v4.replace("Pitchlore 0.6", "Pitchlore 0.4");
    QByteArray noName = fixture("v06.dat");
    // The line stays and only its value goes, so this checks an empty name and not a lost line.
    noName.replace("Playname = Six", "Playname = ");
    for (const QByteArray &bytes : {v4, noName, QByteArray()}) {
        LineReader in(bytes);
        EXPECT_FALSE(readPlayHeader(in).has_value());
    }
    // A truncated header still gives the key when it was read.
    LineReader in(fixture("v06.dat").left(120));
    // The header reader is more lenient than readPlayData, for which each truncated file is
    // corrupt: the scan needs the key, and that stands near the top.
    const auto row = readPlayHeader(in);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Drillname, "Six");
}

// ---------------------------------------------------------------------------
// Bad files

TEST(PlayFileCorrupt, DataDialectMessagesPerMissingLine)
{
    const QString generic = QStringLiteral("The data of play P is corrupt and will be removed from the database");
    struct Case { const char *from; const char *to; QString message; };
    // Three wordings are in use, and each case holds its own to the letter. Counts below zero, or
    // far beyond the lines that follow, must end as corrupt data just like a lost key line.
    const Case cases[] = {
        {"Version  = Soccer Pitchlore 0.7", "Version  = Soccer Pitchlore 0.4", generic},
        {"Version  = Soccer Pitchlore 0.7", "Soccer", generic},
        {"Type     = Drill\r\n", "", generic},
        {"Category = Passing\r\n", "", generic},
        {"Playname = Triangle \xe9\r\n", "",
         QStringLiteral("The data of play P is corrupt and the play be removed from the database")},
        {"Nr_seq   = 2\r\n", "", QStringLiteral("The data of play P is corrupt the play will be removed from the database")},
        {"Nr_seq   = 2", "Nr_seq   = -1", generic},
        {"Nr_seq   = 2", "Nr_seq   = 2147483647", generic},
        {"Nr_parts = 5", "Nr_parts = 900000", generic},
        {"Nr_parts = 5", "Nr_parts = -5", generic},
        {"Focus    = ", "Fokus    = ", generic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        QByteArray bytes = fixture("v07.dat");
        // If the text to replace did not occur, the file would stay good and the case would test
        // nothing.
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        Tables t;
        // Filled beforehand, so that the empty tables checked below prove that a failed read
        // clears them.
        makePlay(t, 2, 3, 9);
        const Result<PlayRow> r = readData(bytes, t);
        EXPECT_EQ(r.status().code(), Status::Code::Corrupt);
        EXPECT_EQ(r.status().message(), c.message);
        EXPECT_FALSE(r.status().detail().isEmpty());
        EXPECT_TRUE(t.SequenceDataSet.isEmpty());
        EXPECT_TRUE(t.PartsDataSet.isEmpty());
    }
}

TEST(PlayFileCorrupt, EveryTruncationOfADataFileIsCorrupt)
{
    const QStringList all = lines(fixture("v07.dat"));
    // n stays below the number of lines, so the complete file is not among the cases. For n = 0
    // joinLines still gives one line end, which must be refused as well.
    for (qsizetype n = 0; n < all.size(); ++n) {
        Tables t;
        const Result<PlayRow> r = readData(joinLines(all.mid(0, n)), t);
        EXPECT_EQ(r.status().code(), Status::Code::Corrupt) << "first " << n << " lines";
    }
}

TEST(PlayFileCorrupt, KeyedDialectReportsWhichKeyLineIsMissing)
{
    // The head says which of its key lines is missing; the body fails with
    // NotFound for a missing "Nr_seq" line, so the import can word each case.
    struct Case { const char *from; BlockHeadLines head; Status::Code body; };
    const Case cases[] = {
        {"Category = Passing\r\n", BlockHeadLines::MissingCategory, Status::Code::Corrupt},
        {"Playname = Triangle \xe9\r\n", BlockHeadLines::MissingPlayname, Status::Code::Corrupt},
        {"Nr_seq   = 2\r\n", BlockHeadLines::Complete, Status::Code::NotFound},
    };
    for (const Case &c : cases) {
        QByteArray bytes = fixture("v07.kvt");
        bytes.replace(c.from, "");
        LineReader in(bytes);
        QString first;
        in.readLine(first);
        // Reading the head does not fail by itself: it notes which line was not found, and the
        // body, which gets the head, returns the error.
        const PlayBlockHead head = readPlayBlockHead(in);
        EXPECT_EQ(head.lines, c.head) << c.from;
        Tables t;
        const Result<PlayBlock> body = readPlayBlockBody(in, versionOfLine(first), head, t);
        EXPECT_FALSE(body.isOk()) << c.from;
        EXPECT_EQ(body.status().code(), c.body) << c.from;
        EXPECT_FALSE(body.status().detail().isEmpty()) << c.from;
    }
}

TEST(PlayFileCorrupt, EveryTruncationOfAnExchangeFileFailsAndLeavesTheTablesAlone)
{
    for (const char *file : {"v07.kvt", "v05.kvt", "v02.kvt"}) {
        const QStringList all = lines(fixture(file));
        // Begins with the version line alone, which readKeyed takes off before the block is read.
        for (qsizetype n = 1; n < all.size(); ++n) {
            Tables t;
            makePlay(t, 2, 3, 11);
            // The keyed reader has to keep what was in the tables when it fails, while the data
            // reader empties them. The copy allows comparing all rows after each failed read.
            const Tables before = t;
            const Result<PlayBlock> b = readKeyed(joinLines(all.mid(0, n)), t);
            EXPECT_FALSE(b.isOk()) << file << ": first " << n << " lines";
            expectSamePlay(before, t);
        }
    }
}

TEST(PlayFileCorrupt, OverlongLinesStopTheReader)
{
    QByteArray bytes = "Version  = Soccer Pitchlore 0.7\r\nIntro    = \r\n";
    // Ten characters past the limit, and without a line end after them.
    bytes += QByteArray(LineReader::kMaxLineLength + 10, 'x');
    Tables t;
    const Result<PlayRow> r = readData(bytes, t);
    EXPECT_EQ(r.status().code(), Status::Code::Corrupt);
}

// ---------------------------------------------------------------------------
// Helpers

TEST(PlayFileHelpers, NumbersAndVersions)
{
    EXPECT_EQ(parseNumber(u"  -12"), -12);
    EXPECT_EQ(parseNumber(u"12 "), 12);
    EXPECT_EQ(parseNumber(u"x"), 0);
    // The second argument is what text that holds no number gives; without it that is 0.
    EXPECT_EQ(parseNumber(u"", -9999), -9999);
    // A number too large for an int counts as no number and gives 0. parseCoordinate below is
    // different: it cuts to the 16-bit range, so 40000 becomes 32767.
    EXPECT_EQ(parseNumber(u"99999999999"), 0);
    EXPECT_EQ(parseCoordinate(u"40000"), 32767);
    EXPECT_EQ(parseCoordinate(u"-40000"), -32768);
    EXPECT_EQ(versionOfLine(u"Version  = Soccer Pitchlore 0.5"), 5);
    // The digit after "0." must be the last character, or 0.55 would pass for 0.5. An unknown
    // version gives -1.
    EXPECT_EQ(versionOfLine(u"Version  = Soccer Pitchlore 0.55"), -1);
    EXPECT_EQ(versionOfLine(u"Version  = Soccer Pitchlore 1.5"), -1);
}

// The byte readers take a shortcut for plain numbers; they must agree with
// the full rule on every input, plain or not.
TEST(PlayFileHelpers, ByteNumbersReadAsTextNumbers)
{
    // Nine digits fit an int in each case, ten may or may not: 2147483647 does and 2147483648 does
    // not. The values lie on both sides of that border, and of the 16-bit one for coordinates.
    static const char *kCases[] = {"0", "7", "-7", "-0", "-", "+5", " 5", "5 ", "", "12a", "999999999",
                                   "1000000000", "2147483647", "2147483648", "-2147483648", "-2147483649",
                                   "32767", "32768", "-32769", "123456789012", "--1", "0012"};
    for (const char *c : kCases) {
        const QByteArray bytes(c);
        const QString text = QString::fromLatin1(bytes);
        // The fallback is -5 and not 0, so that a refused input can be told from one that reads as
        // zero.
        EXPECT_EQ(parseNumber(QByteArrayView(bytes), -5), parseNumber(QStringView(text), -5)) << c;
        EXPECT_EQ(parseCoordinate(QByteArrayView(bytes)), parseCoordinate(QStringView(text))) << c;
    }
}

TEST(PlayFileHelpers, TagAllocatorAgreesWithNewTagnr)
{
    // Reads records in file order the way the readers do, once with the
    // allocator and once with NewTagnr over the growing tables.
    QRandomGenerator rng(7);
    // "Circle" and "circle" both occur, so the two ways must also agree on whether case matters.
    static const char *kTypes[] = {"Circle", "circle", "Ball", "Court", "pass"};
    TagAllocator alloc;
    Tables t;
    for (int s = 1; s <= 12; ++s) {
        // The allocator has to be told of the new sequence before it is asked for tags in it, as
        // NewTagnr is told by its last argument.
        alloc.beginSequence(s);
        AddSequence(t.SequenceDataSet, s, NextDrawingnr(t.SequenceDataSet), false);
        const int d = DrawingOfSequence(t.SequenceDataSet, s);
        const int count = int(rng.bounded(1, 25));
        for (int r = 1; r <= count; ++r) {
            PartRow p;
            p.Drawingnr = d;
            p.Partnr = r;
            p.Type = QLatin1String(kTypes[rng.bounded(5)]);
            p.Graphicnr = int(rng.bounded(4));
            // About one record in four brings its own tag, so numbers turn up that neither way has
            // handed out.
            if (rng.bounded(4) == 0) {
                p.tagnr = int(rng.bounded(1, 30)); // a tag from the file
            } else {
                p.tagnr = alloc.newTagnr(p.Type, p.Graphicnr);
                // Both are asked before the record is added to either side, so they see the same
                // state.
                ASSERT_EQ(p.tagnr, NewTagnr(t, p.Type, p.Graphicnr, s)) << "sequence " << s << " part " << r;
            }
            // Tags from the file must be reported too; otherwise the allocator could hand out a
            // number that is already taken, which the tables would show to NewTagnr.
            alloc.add(p.Type, p.Graphicnr, p.tagnr);
            t.PartsDataSet.insert(p);
        }
    }
}

TEST(PlayFileHelpers, ChunkedReadingMatchesReadingFromMemory)
{
    // Lines of every length around the chunk size, so that line ends (and the
    // CR of a CR LF) fall on chunk boundaries.
    QByteArray bytes;
    // Lengths 0, 7, 14 and so on up to 693 give 100 lines; odd lengths end in CR LF, even ones in
    // LF alone.
    for (int len = 0; len < 700; len += 7)
        bytes += QByteArray(len, 'a' + len % 26) + (len % 2 ? "\r\n" : "\n");
    bytes += "last line without end";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // With 256 bytes at a time the longer lines stretch over three or more pieces.
    LineReader chunked(&buffer, 256);
    LineReader whole(bytes);
    QString a, b;
    int count = 0;
    while (whole.readLine(b)) {
        ASSERT_TRUE(chunked.readLine(a)) << "line " << count;
        EXPECT_EQ(a, b) << "line " << count;
        ++count;
    }
    // The loop follows the reader in memory, so this checks that the other one has no line left
    // over.
    EXPECT_FALSE(chunked.readLine(a));
    // The last call of readLine failed and must have left b as it was.
    EXPECT_EQ(b, "last line without end");
    // 100 lines from the loop and the one without a line end.
    EXPECT_EQ(count, 101);
}

// A keyed block read from a device in pieces of every kind of size (records
// lying whole in what the reader holds and records across its refills) reads
// as from memory: into the tables, and straight into data-file lines.
TEST(PlayFileHelpers, KeyedBlockReadInPiecesMatchesReadingFromMemory)
{
    const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Rondo")};
    PlayRow info = rowOf(key);
    Tables t;
    t.PlayDataSet.insert(info);
    // The catalogue row put in before stays, as makePlay clears just the sequences and records.
    makePlay(t, 3, 12, 7);
    const QByteArray bytes = exchangeFileBytes(t, key);
    // Both goals share the steps in front: version line, then head, then body. With a writer
    // given, the body becomes data-file lines at once; without one it goes into the tables. EXPECT
    // is used because ASSERT cannot leave a lambda that returns a value.
    const auto read = [&](LineReader &in, Tables &into, LineWriter *data) {
        QString first;
        EXPECT_TRUE(in.readLine(first));
        const PlayBlockHead head = readPlayBlockHead(in);
        return data ? readPlayBlockBodyAsData(in, head, *data) : readPlayBlockBody(in, versionOfLine(first), head, into);
    };
    Tables fromMemory;
    LineWriter dataFromMemory;
    {
        LineReader in(bytes);
        ASSERT_TRUE(bool(read(in, fromMemory, nullptr)));
        LineReader again(bytes);
        // Fills the parameter of the lambda; with a writer given, nothing is read into it.
        Tables unused;
        ASSERT_TRUE(bool(read(again, unused, &dataFromMemory)));
    }
    // 3 sequences of 12 records. The check keeps the comparisons below from passing on an empty
    // play.
    ASSERT_EQ(fromMemory.PartsDataSet.size(), 36);
    for (const qsizetype chunk : {qsizetype(5), qsizetype(64), qsizetype(333), qsizetype(1000), qsizetype(4096)}) {
        SCOPED_TRACE(chunk);
        for (const bool asData : {false, true}) {
            QBuffer device;
            device.setData(bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            LineReader in(&device, chunk);
            Tables fromPieces;
            LineWriter data;
            ASSERT_TRUE(bool(read(in, fromPieces, asData ? &data : nullptr)));
            if (asData) {
                EXPECT_EQ(data.bytes(), dataFromMemory.bytes());
                continue;
            }
            ASSERT_EQ(fromPieces.PartsDataSet.size(), fromMemory.PartsDataSet.size());
            for (qsizetype i = 0; i < fromMemory.PartsDataSet.size(); ++i)
                EXPECT_EQ(fromPieces.PartsDataSet.at(i), fromMemory.PartsDataSet.at(i)) << "record " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Carrying a data file into a backup block without the tables

namespace {

// The carry of `file`, from bytes in memory (whole records at a time) and
// from a device read in small chunks (line by line): when it takes the
// file, what reading the whole play and writing it as a block writes;
// otherwise nothing.
void expectCarry(const QByteArray &file, const PlayRow &info, const PlayKey &key, bool carries, const std::string &what)
{
    Tables full;
    // writePlayBlock finds the information lines in the catalogue, while appendDataAsBlock gets
    // the same row as an argument.
    full.PlayDataSet.insert(info);
    LineReader reading(file);
    ASSERT_TRUE(bool(readPlayData(reading, full, key.Drillname))) << what;
    LineWriter expected;
    writePlayBlock(expected, full, key, key.Playtype, key.Category, key.Drillname);
    for (const bool device : {false, true}) {
        // QBuffer wants an array it may change, and it does not keep the bytes itself, so the copy
        // has to outlive the reader.
        QByteArray source = file;
        QBuffer buffer(&source);
        buffer.open(QIODevice::ReadOnly);
        LineReader carrying = device ? LineReader(&buffer, 300) : LineReader(file);
        LineWriter carried;
        // A line written beforehand shows both rules: a carry appends to what is there, and one
        // that gives way takes back its own lines and no more.
        carried.line(QLatin1StringView("before"));
        EXPECT_EQ(appendDataAsBlock(carrying, carried, info, key), carries) << what << " device " << device;
        if (carries)
            EXPECT_EQ(carried.bytes(), "before\r\n" + expected.bytes()) << what << " device " << device;
        else
            EXPECT_EQ(carried.bytes(), QByteArray("before\r\n")) << what << " device " << device;
    }
}

// The first line of each element record of a play's lines, as a data file
// or as a block: a sequence's records follow its "Nr_parts" line and the
// line after it.
std::vector<qsizetype> recordStarts(const QList<QByteArray> &lines)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("Nr_parts =")) {
            const int parts = lines[i].mid(10).trimmed().toInt();
            for (int r = 0; r < parts; ++r)
                starts.push_back(i + 2 + qsizetype(r) * 18);
        }
    }
    return starts;
}

} // namespace

TEST(PlayFileCarry, CarriedBlockIsTheFullReadingsBlockOrGivesWay)
{
    const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Rondo")};
    PlayRow info = rowOf(key);
    info.Intro = QStringLiteral("first\r\nsecond line");
    info.Quality = 3;
    info.Subcat1 = QStringLiteral("Caf\u00e9");
    info.Credate = QStringLiteral("2026-01-02 03:04:05");

    // Changes to one line of the first element record (field index, new
    // bytes), and whether the line-by-line carry still takes the file.
    struct Case
    {
        int field;
        QByteArray value;
        bool carried;
        QByteArray end = "\r"; // before the line feed
    };
    // Being carried does not mean being copied. The expected block comes from reading the changed
    // file, so "012" has to arrive as 12 and a coordinate of 40000 as 32767. Field -1 leaves the
    // file as written.
    const Case cases[] = {
        {-1, {}, true},
        {0, "012", true},          // leading zero
        {0, "+7", true},           // plus sign
        {0, " 7", true},           // blank before
        {0, "", true},             // empty: 0
        {0, "-0", true},
        {0, "x", true},
        {0, "2147483648", true},   // beyond int
        {2, "40000", true},        // coordinate beyond 16 bits
        {3, "-32768", true},
        {3, "-32769", true},
        {1, "Caf\xe9", true},      // Windows-1252 text
        {1, "a\x81z", true},       // a byte the code page leaves open
        {1, "Triangle", true},     // a type as wide as its column
        {1, "Triangles", true},    // and one wider, which reading cuts
        {12, "Arial\tBold ", true},
        {11, "one|two", true},     // element text with a line-end mark
        {16, "\x7f", true},
        {17, "a\rb", true},       // the last line of the record, a lone CR in it
        {9, "255", true, ""},      // a line feed alone
        {17, "", true, ""},
        {13, "", false},           // a tag left open: needs the whole play
        {14, "level", false},
    };
    // Three seeds give three different first records, and so other neighbours around the changed
    // line.
    for (quint32 seed = 1; seed <= 3; ++seed) {
        Tables t;
        t.PlayDataSet.insert(info);
        makePlay(t, 3, 12, seed);
        const QByteArray original = playDataBytes(t, key, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
        for (const Case &c : cases) {
            // Splitting at the line feed leaves the CR at the end of each line, which is why a new
            // value must bring its own CR, or none for a line feed alone.
            QList<QByteArray> lines = original.split('\n');
            if (c.field >= 0) {
                qsizetype record = 0;
                while (!lines[record].startsWith("Nr_parts ="))
                    ++record;
                record += 2; // after the extra line of the sequence
                lines[record + c.field] = c.value + c.end;
            }
            const QByteArray file = lines.join('\n');
            const std::string what = "seed " + std::to_string(seed) + " field " + std::to_string(c.field) + " \""
                                     + c.value.toStdString() + "\"";

            expectCarry(file, info, key, c.carried, what);
        }
    }
}

// The lines of a sequence before its records, changed in ways the carry of
// their bytes must notice: what reading the whole play and writing it writes.
TEST(PlayFileCarry, SequenceHeadsCarryAsTheFullReadingWrites)
{
    const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Rondo")};
    const PlayRow info = rowOf(key);
    Tables t;
    t.PlayDataSet.insert(info);
    makePlay(t, 3, 4, 9);
    const QList<QByteArray> original = playDataBytes(t, key, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9))).split('\n');
    // Lines of the first sequence: its animation line comes right before the
    // text's key; between the keys are the text's and the focus's lines.
    const auto indexOf = [&](const QList<QByteArray> &lines, const char *start) {
        // The start asked for must occur in the file, as the loop has no other end.
        qsizetype i = 0;
        while (!lines[i].startsWith(start))
            ++i;
        return i;
    };
    using Change = std::function<void(QList<QByteArray> &)>;
    // Returns a change to be applied later to a copy of the lines, so the arguments are captured
    // by value. Counted from "Text     =", offset -1 is the animation line, 0 the key line and 1
    // the first line of the text.
    const auto setLine = [&](const char *after, int offset, QByteArray value) {
        return Change([=](QList<QByteArray> &lines) { lines[indexOf(lines, after) + offset] = value; });
    };
    const auto emptySection = [&](const char *from, const char *to) {
        return Change([=](QList<QByteArray> &lines) {
            const qsizetype first = indexOf(lines, from) + 1;
            lines.remove(first, indexOf(lines, to) - first);
        });
    };
    // No case states its own result. Even for a text line that looks like the focus key, the rule
    // is that the carry writes what the full reading makes of it.
    const std::pair<const char *, Change> cases[] = {
        {"as written", [](QList<QByteArray> &) {}},
        {"animation yes", setLine("Text     =", -1, "Yes\r")},
        {"animation lower case", setLine("Text     =", -1, "yes\r")},
        {"animation with a blank", setLine("Text     =", -1, "Yes \r")},
        {"text key changed", setLine("Text     =", 0, "Text\r")},
        {"text outside ASCII", setLine("Text     =", 1, "s\xe9quence\r")},
        {"text with a lone CR", setLine("Text     =", 1, "a\rb\r")},
        {"text line ending in a line feed alone", setLine("Text     =", 1, "plain")},
        {"text line that starts like the focus key", setLine("Text     =", 1, "Focus    = early\r")},
        {"no text lines", emptySection("Text     =", "Focus    =")},
        {"no focus lines", emptySection("Focus    =", "Nr_parts =")},
        {"focus outside ASCII", setLine("Focus    =", 1, "\x80\r")},
        {"parts with blanks", setLine("Nr_parts =", 0, "Nr_parts =  4 \r")},
        {"extra line with a CR", setLine("Nr_parts =", 1, "ex\rtra\r")},
        {"extra line with a tab", setLine("Nr_parts =", 1, "ex\ttra\r")},
        {"extra line outside ASCII", setLine("Nr_parts =", 1, "extr\xe4\r")},
        {"extra line empty", setLine("Nr_parts =", 1, "")},
    };
    for (const auto &[what, change] : cases) {
        // Each case starts from the unchanged lines, so changes do not add up.
        QList<QByteArray> lines = original;
        change(lines);
        expectCarry(lines.join('\n'), info, key, true, what);
    }
}

TEST(PlayFileCarry, RandomChangesToAnyRecordCarryAsTheFullReadingWrites)
{
    // Any record, any line but the open tag and level, any value (numbers
    // around every limit, texts the writer changes, lines longer than a
    // record usually is, a line feed alone), several at once: the carry
    // must write what reading the whole play and writing it writes.
    const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Rondo")};
    const PlayRow info = rowOf(key);
    const QByteArray kValues[] = {"0", "-0", "00", "7", "-7", "09", "32767", "32768", "-32768", "-32769", "99999",
                                  "123456789", "1234567890", "-123456789", "", "-", "x", "7x", "a b", "\t",
                                  "Caf\xe9", "a\rb", "one|two", QByteArray(90, 'w'), QByteArray(200, '5'),
                                  QByteArray(140, 'q') + "\xe9"};
    // A fixed seed makes the rounds repeatable, so the round named in a failure has the same
    // changes in the next run.
    QRandomGenerator random(20261214);
    Tables t;
    t.PlayDataSet.insert(info);
    makePlay(t, 4, 15, 5);
    const QList<QByteArray> original = playDataBytes(t, key, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9))).split('\n');
    const std::vector<qsizetype> records = recordStarts(original);
    // 4 sequences of 15 records, so 60 starts; another number would mean that recordStarts no
    // longer fits the layout of the file.
    ASSERT_EQ(records.size(), std::size_t(4 * 15));
    for (int round = 0; round < 150; ++round) {
        QList<QByteArray> lines = original;
        std::string what = "round " + std::to_string(round);
        for (int change = 1 + int(random.bounded(3)); change > 0; --change) {
            const qsizetype record = records[random.bounded(quint32(records.size()))];
            int field = int(random.bounded(16));
            field += field >= 13 ? 2 : 0; // not the tag or the level
            const QByteArray &value = kValues[random.bounded(quint32(std::size(kValues)))];
            // One line in four ends in its line feed alone. Two changes may hit the same line, and
            // the later one then counts.
            lines[record + field] = value + (random.bounded(4) == 0 ? "" : "\r");
            what += " line " + std::to_string(record + field) + " \"" + value.left(20).toStdString() + "\"";
        }
        expectCarry(lines.join('\n'), info, key, true, what);
    }
}

// The restore writes a block's records straight as data-file lines when it
// can. With lines of any record changed (a key that lost its blank, numbers
// around every limit, texts the reading changes, a tag or level left open),
// it must write what reading the block into the tables and storing them
// writes.
TEST(PlayFileCarry, RandomChangesToABlockRestoreAsTheTablesWrite)
{
    const PlayKey key{QStringLiteral("Drill"), QStringLiteral("Passing"), QStringLiteral("Rondo")};
    const PlayRow info = rowOf(key);
    const QByteArray kValues[] = {"0", "-0", "00", "7", "-7", "09", "22", "32767", "32768", "-32769", "-9999",
                                  "99999", "1234567890", "", "-", "x", "7x", " 7", "a b", "\t", " lead",
                                  "trail ", "Caf\xe9", "one|two", QByteArray(90, 'w'), QByteArray(200, '5'),
                                  // Around what one 16-byte load after the key holds, and the type's width.
                                  "Triangle", "Triangles", "abcdefghijklmn", "abcdefghijklmno", "a|b|c|d|e|f|g",
                                  "123456789", "-123456789", "65535", "-32768"};
    QRandomGenerator random(20261215);
    Tables t;
    t.PlayDataSet.insert(info);
    makePlay(t, 4, 15, 5);
    const QList<QByteArray> original = exchangeFileBytes(t, key).split('\n');
    const std::vector<qsizetype> records = recordStarts(original);
    ASSERT_EQ(records.size(), std::size_t(4 * 15));
    // Exactly one of the two targets is given: the writer for the direct way, the tables for the
    // way that serves as the measure.
    const auto readBlock = [](const QByteArray &bytes, Tables *into, LineWriter *data) {
        LineReader in(bytes);
        QString first;
        EXPECT_TRUE(in.readLine(first));
        const PlayBlockHead head = readPlayBlockHead(in);
        return data ? readPlayBlockBodyAsData(in, head, *data) : readPlayBlockBody(in, versionOfLine(first), head, *into);
    };
    for (int round = 0; round < 1000; ++round) {
        QList<QByteArray> lines = original;
        std::string what = "round " + std::to_string(round);
        for (int change = 1 + int(random.bounded(3)); change > 0; --change) {
            const qsizetype record = records[random.bounded(quint32(records.size()))];
            // All 18 lines may be hit here, tag and level included. The restore does not give way
            // for them as the carry does, but has to arrive at the same numbers as the reading.
            const int field = int(random.bounded(18));
            // The entries of kPartLines stand in the order of the lines in a record, so the field
            // number leads to the key that this line must start with.
            const QLatin1StringView fieldKey = playformat::kPartLines[std::size_t(field)].key;
            QByteArray keyBytes(fieldKey.data(), fieldKey.size());
            if (random.bounded(4) == 0)
                keyBytes.chop(1); // the value right after the "="
            QByteArray value = kValues[random.bounded(quint32(std::size(kValues)))];
            if (random.bounded(8) == 0) {
                // A line that ends inside its key.
                keyBytes.truncate(random.bounded(11));
                value.clear();
            }
            // Now and then a line ended by its line feed alone.
            lines[record + field] = keyBytes + value + (random.bounded(6) == 0 ? "" : "\r");
            what += " line " + std::to_string(record + field) + " \"" + lines[record + field].left(30).toStdString()
                    + "\"";
        }
        const QByteArray block = lines.join('\n');
        Tables read;
        // The damage stays within single lines of records, so the block as a whole must still be
        // readable in each round.
        ASSERT_TRUE(bool(readBlock(block, &read, nullptr))) << what;
        LineWriter expected;
        // The measure is written from the tables sequence by sequence, with false choosing the
        // data dialect. The number of parts is the size of the drawing's range, last minus first.
        for (const SequenceRow &seq : read.SequenceDataSet) {
            const auto [first, last] = read.PartsDataSet.drawingRange(seq.Drawingnr);
            playformat::writeSequenceHead(expected, false, seq, int(last - first));
            for (qsizetype i = first; i < last; ++i)
                playformat::writePart(expected, false, read.PartsDataSet.at(i));
        }
        LineWriter data;
        ASSERT_TRUE(bool(readBlock(block, nullptr, &data))) << what;
        EXPECT_EQ(data.bytes(), expected.bytes()) << what;
    }
}

TEST(PlayFileCarry, OtherVersionsAndDamageGiveWayLeavingTheOutputAsItWas)
{
    Tables t;
    makePlay(t, 2, 5, 9);
    const PlayKey key{QStringLiteral("Play"), QStringLiteral("A"), QStringLiteral("B")};
    const QByteArray good = playDataBytes(t, key, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    QByteArray older = good;
    older.replace("0.7", "0.6");
    // An older version, a file cut in half, one cut before its first records, and an empty one.
    // They stop the carry at different depths, some after lines of the block may already have been
    // written.
    const QByteArray cases[] = {older, good.left(good.size() / 2), good.left(good.indexOf("Nr_parts")), QByteArray()};
    for (const QByteArray &file : cases) {
        LineWriter out;
        out.line(QLatin1StringView("kept"));
        LineReader in(file);
        EXPECT_FALSE(appendDataAsBlock(in, out, PlayRow(), key)) << file.left(40).toStdString();
        // Whatever was appended before the carry gave way has to be gone, so that the caller can
        // write the block the full way behind the line that was kept.
        EXPECT_EQ(out.bytes(), QByteArray("kept\r\n"));
    }
}
