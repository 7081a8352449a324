#include "store/linefile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QList>
#include <QRandomGenerator>

#include <limits>
#include <vector>

namespace pitchlore::test {
namespace {

// Lines of every length from 0 to 40, some with CR LF and some with a bare LF,
// and a last line with or without an end: every place a line end can fall in
// the reader's word-wise search, and the end of the buffer cutting a word.
TEST(LineReader, ReadsEveryLineLengthAndLineEnd)
{
    for (const bool lastEnded : {true, false}) {
        QByteArray bytes;
        QList<QByteArray> expected;
        QRandomGenerator random(7);
        for (int length = 0; length <= 40; ++length) {
            QByteArray line;
            for (int i = 0; i < length; ++i)
                line.append(char('a' + random.bounded(26)));
            expected.append(line);
            bytes.append(line).append(length % 3 == 0 ? "\r\n" : "\n");
        }
        expected.append("tail");
        bytes.append("tail");
        if (lastEnded)
            bytes.append("\r\n");

        for (const qsizetype chunk : {qsizetype(0), qsizetype(5), qsizetype(64 * 1024)}) {
            SCOPED_TRACE(chunk);
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            LineReader in = chunk ? LineReader(&device, chunk) : LineReader(bytes);
            QList<QByteArray> got;
            QByteArrayView line;
            while (in.readLineBytes(line))
                got.append(line.toByteArray());
            EXPECT_FALSE(in.failed());
            EXPECT_EQ(got, expected) << "last line ended: " << lastEnded;
            EXPECT_EQ(in.lineNumber(), expected.size());
        }
    }
}

// A cursor reads numbers in one pass where it can and lines otherwise; it
// must give what the reader's own lines and parseNumber give, wherever the
// line ends and chunk borders fall, and hand its position back exactly.
TEST(LineReader, CursorReadsNumbersAndLinesAsTheReaderDoes)
{
    static const char *kValues[] = {"0", "7", "-7", "-0", "-", "+5", " 5", "5 ", "", "12a", "999999999",
                                    "1000000000", "2147483648", "-2147483649", "123456789012", "--1", "0012",
                                    "5\r6", "4\r", "text"};
    static const char *kEnds[] = {"\n", "\r\n", "\r\r\n"};
    QByteArray bytes;
    QList<QByteArray> lines;
    for (const char *end : kEnds) {
        for (const char *value : kValues) {
            bytes.append(value).append(end);
            // The line is all before the LF, less one CR right before it.
            QByteArray line = (QByteArray(value) + end).chopped(1);
            lines.append(line.endsWith('\r') ? line.chopped(1) : line);
        }
    }
    for (const char *last : {"42", "-", "x"}) {
        for (const qsizetype chunk : {qsizetype(0), qsizetype(3), qsizetype(7), qsizetype(64 * 1024)}) {
            SCOPED_TRACE(testing::Message() << "last " << last << ", chunk " << chunk);
            QByteArray input = bytes + last;
            QList<QByteArray> expected = lines;
            expected.append(last);
            QBuffer device(&input);
            device.open(QIODevice::ReadOnly);
            LineReader in = chunk ? LineReader(&device, chunk) : LineReader(input);
            // Every line once through a cursor, the next through the reader.
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const QByteArray &line = expected[i];
                if (i % 2 == 0) {
                    LineReader::Cursor c = in.cursor();
                    int value = -5;
                    QByteArrayView got;
                    if (in.readPlainNumber(c, value)) {
                        EXPECT_EQ(value, parseNumber(QByteArrayView(line), -5)) << line.toStdString();
                        EXPECT_EQ(value, parseNumber(QByteArrayView(line), -6)) << "not plain: " << line.toStdString();
                    } else {
                        ASSERT_TRUE(in.readLineBytes(c, got)) << i;
                        EXPECT_EQ(got.toByteArray(), line);
                    }
                    in.commit(c);
                } else {
                    QByteArrayView got;
                    ASSERT_TRUE(in.readLineBytes(got)) << i;
                    EXPECT_EQ(got.toByteArray(), line);
                }
                EXPECT_EQ(in.lineNumber(), i + 1);
            }
            LineReader::Cursor c = in.cursor();
            int value = 0;
            QByteArrayView got;
            EXPECT_FALSE(in.readPlainNumber(c, value));
            EXPECT_FALSE(in.readLineBytes(c, got));
            in.commit(c);
            EXPECT_FALSE(in.failed());
            EXPECT_TRUE(in.atEnd());
        }
    }
}

// Keys and values of every length from 0 to 40, written one key line at a
// time and as a whole record: every size the writer's short copies handle.
TEST(LineReader, VersionLinesReadTheSameAsTextAndAsBytes)
{
    const QByteArray good("Version  = Soccer Pitchlore 0.7");
    struct Case
    {
        QByteArray line;
        int version;
    };
    std::vector<Case> cases{{good, 7}, {"Version  = Soccer Pitchlore 0.5 \t ", 5}, {"Version  = Soccer Pitchlore 0.0", 0},
                            {"Version  = Soccer Pitchlore 0.", -1},  {"Version  = Soccer Pitchlore 0.7x", -1},
                            {"Version  = Soccer Pitchlore 0.77", -1}, {"", -1}};
    // Every character of the line changed, one at a time, and the line cut
    // at every length: no longer a version line.
    for (qsizetype i = 0; i < good.size(); ++i) {
        QByteArray changed = good;
        changed[i] = good[i] == 'v' ? 'V' : (good[i] == ' ' ? '_' : char(good[i] ^ 0x20));
        cases.push_back({changed, -1});
        cases.push_back({good.left(i), -1});
    }
    for (const Case &c : cases) {
        EXPECT_EQ(versionOfLine(QByteArrayView(c.line)), c.version) << c.line.constData();
        EXPECT_EQ(versionOfLine(QString::fromLatin1(c.line)), c.version) << c.line.constData();
    }
}

TEST(LineWriter, WritesKeyLinesOfEveryLength)
{
    QRandomGenerator random(11);
    const auto text = [&](int length) {
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(char('A' + random.bounded(58)));
        return bytes;
    };
    LineWriter single;
    LineWriter record;
    QByteArray expected;
    for (int keyLength = 0; keyLength <= 40; ++keyLength) {
        const QByteArray key = text(keyLength);
        QList<QByteArray> values;
        qsizetype room = 0;
        for (int valueLength = 0; valueLength <= 40; ++valueLength) {
            values.append(text(valueLength));
            expected.append(key).append(values.last()).append("\r\n");
            single.keyedBytes(QLatin1StringView(key), values.last());
            room += key.size() + valueLength + 2;
        }
        LineWriter::Lines lines(record, room);
        for (const QByteArray &value : values)
            lines.keyedBytes(QLatin1StringView(key), value);
    }
    EXPECT_EQ(single.bytes(), expected);
    EXPECT_EQ(record.bytes(), expected);
}

// Numbers around every power of ten, both signs, and the ends of the range:
// every digit count the writer's steps handle.
TEST(LineWriter, WritesNumbersAsDecimalText)
{
    QList<int> values{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::min() + 1, 0xFF0000};
    for (qint64 power = 10; power <= std::numeric_limits<int>::max(); power *= 10) {
        for (const qint64 v : {power - 1, power, power + 1, 5 * power + 7})
            if (v <= std::numeric_limits<int>::max())
                values << int(v) << int(-v);
    }
    for (int v = -1100; v <= 1100; ++v)
        values << v;
    QRandomGenerator random(12);
    for (int i = 0; i < 3000; ++i)
        values << int(random.generate()) << int(random.bounded(2000000));
    // Through the single lines and through the record writer, which takes
    // room for several lines at once.
    LineWriter out;
    LineWriter records;
    QByteArray expected;
    for (const int v : values) {
        out.number(v);
        out.keyed(QLatin1StringView("Key= "), v);
        {
            LineWriter::Lines w(records, 2 * 28);
            w.number(v);
            w.keyed(QLatin1StringView("Key= "), v);
        }
        expected.append(QByteArray::number(v)).append("\r\n");
        expected.append("Key= ").append(QByteArray::number(v)).append("\r\n");
    }
    EXPECT_EQ(out.bytes(), expected);
    EXPECT_EQ(records.bytes(), expected);

    // The record lines that remember their last long number: each value
    // written twice on one line (the second time from what is remembered),
    // and on another line alternating with a colour, so what is remembered
    // changes with every record.
    LineWriter remembered;
    QByteArray expectedRemembered;
    for (const int v : values) {
        {
            LineWriter::Lines w(remembered, 4 * 28);
            w.number(v, 0);
            w.number(v, 0);
            w.keyed(QLatin1StringView("Key= "), v, 1);
            w.number(v % 2 ? v : 0xFF0000, 2);
        }
        const QByteArray line = QByteArray::number(v) + "\r\n";
        expectedRemembered += line + line + "Key= " + line;
        expectedRemembered += (v % 2 ? line : QByteArray("16711680\r\n"));
    }
    EXPECT_EQ(remembered.bytes(), expectedRemembered);
}

// The bytes taken from a writer, and a copy of the writer, stay as they were
// while the writer goes on, also when it starts again from the beginning
// (clear) or goes back (rollback) and so writes where they hold bytes.
TEST(LineWriter, BytesTakenOrCopiedStayAsTheyWereWhileTheWriterGoesOn)
{
    LineWriter out;
    out.number(1);
    out.number(2);
    const QByteArray taken = out.bytes();
    LineWriter copy = out;
    out.rollback(3);
    out.number(7);
    EXPECT_EQ(taken, "1\r\n2\r\n");
    EXPECT_EQ(copy.bytes(), "1\r\n2\r\n");
    out.clear();
    {
        LineWriter::Lines w(out, 28);
        w.number(8);
    }
    EXPECT_EQ(out.bytes(), "8\r\n");
    EXPECT_EQ(taken, "1\r\n2\r\n");

    copy.clear();
    copy.number(3);
    LineWriter moved = std::move(copy);
    moved.number(4);
    EXPECT_EQ(moved.bytes(), "3\r\n4\r\n");
    LineWriter assigned;
    assigned.number(9);
    assigned = moved;
    moved.rollback(0);
    moved.number(5);
    assigned.number(6);
    EXPECT_EQ(moved.bytes(), "5\r\n");
    EXPECT_EQ(assigned.bytes(), "3\r\n4\r\n6\r\n");
    const QByteArray whole = assigned.takeBytes();
    assigned.number(1);
    EXPECT_EQ(whole, "3\r\n4\r\n6\r\n");
    EXPECT_EQ(assigned.bytes(), "1\r\n");
}

// One character or line end that is not plain ASCII, at every place in and
// around runs of plain text: the writer copies plain runs in blocks and must
// hand over to the character-wise rule exactly where the run ends.
TEST(LineWriter, WritesTextsAsWindows1252WhereverTheirSpecialCharactersFall)
{
    struct Special
    {
        QString text;
        QByteArray bytes; // with '|' as the line end mark
        QByteArray kept;  // with the line ends kept
        bool lossless;
    };
    const Special kSpecials[] = {
        {QStringLiteral("\r\n"), "|", "\r\n", true},
        {QStringLiteral("\r"), "|", "\r", true},
        {QStringLiteral("\n"), "|", "\n", true},
        {QStringLiteral("\t"), "\t", "\t", true},
        {QStringLiteral("\x01"), "\x01", "\x01", true},
        {QStringLiteral("\u00E9"), "\xE9", "\xE9", true},
        {QStringLiteral("\u20AC"), "\x80", "\x80", true},
        {QStringLiteral("\u03A9"), "?", "?", false},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "?", "?", false},
        {QStringLiteral("\u4E2D"), "?", "?", false},
        {QStringLiteral("\u007F"), "\x7F", "\x7F", true},
        {QStringLiteral("\u0085"), "?", "?", false},
        {QStringLiteral("\uFFFF"), "?", "?", false},
    };
    const QByteArray plain = "The winger passes to the striker";
    // Written as a line without a mark (as a memo is), as a line with the
    // mark, and as a text and a key line of a record.
    const auto check = [](const QString &text, const QByteArray &bytes, const QByteArray &kept, bool lossless) {
        LineWriter memo;
        memo.line(QStringView(text));
        ASSERT_EQ(memo.bytes(), kept + "\r\n");
        ASSERT_EQ(memo.lossless(), lossless);
        LineWriter out;
        out.line(text, u'|');
        ASSERT_EQ(out.bytes(), bytes + "\r\n");
        ASSERT_EQ(out.lossless(), lossless);
        LineWriter records;
        {
            LineWriter::Lines w(records, 2 * 28 + 2 * text.size());
            w.text(text, u'|');
            w.keyed(QLatin1StringView("Key= "), text, u'|');
        }
        ASSERT_EQ(records.bytes(), bytes + "\r\nKey= " + bytes + "\r\n");
        ASSERT_EQ(records.lossless(), lossless);
    };
    for (const Special &special : kSpecials) {
        for (int before = 0; before <= 24; ++before) {
            for (int after = 0; after <= 10; ++after) {
                const QString text = QString::fromLatin1(plain.left(before)) + special.text
                                     + QString::fromLatin1(plain.mid(before, after));
                SCOPED_TRACE(testing::Message() << before << " " << after);
                check(text, plain.left(before) + special.bytes + plain.mid(before, after),
                      plain.left(before) + special.kept + plain.mid(before, after), special.lossless);
            }
        }
    }
    for (int size = 0; size <= plain.size(); ++size) {
        SCOPED_TRACE(size);
        check(QString::fromLatin1(plain.left(size)), plain.left(size), plain.left(size), true);
    }
    // Two of them with plain runs of every length between them: after each
    // the writer goes back to copying runs.
    for (const Special &first : kSpecials) {
        for (const Special &second : kSpecials) {
            for (int gap = 0; gap <= 18; ++gap) {
                if (gap == 0 && first.text.endsWith(u'\r') && second.text.startsWith(u'\n'))
                    continue; // one line end, CR LF
                for (int after = 0; after <= 9; after += 3) {
                    const QString text = QStringLiteral("ab") + first.text + QString::fromLatin1(plain.mid(2, gap))
                                         + second.text + QString::fromLatin1(plain.mid(2 + gap, after));
                    SCOPED_TRACE(testing::Message() << gap << " " << after);
                    check(text, "ab" + first.bytes + plain.mid(2, gap) + second.bytes + plain.mid(2 + gap, after),
                          "ab" + first.kept + plain.mid(2, gap) + second.kept + plain.mid(2 + gap, after),
                          first.lossless && second.lossless);
                }
            }
        }
    }
}

} // namespace
} // namespace pitchlore::test
