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

} // namespace
} // namespace pitchlore::test
