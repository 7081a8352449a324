#include "store/linefile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QList>
#include <QRandomGenerator>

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

// Keys and values of every length from 0 to 40, written one key line at a
// time and as a whole record: every size the writer's short copies handle.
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

} // namespace
} // namespace pitchlore::test
