#include "richtext/cp1252.h"

#include <gtest/gtest.h>

using namespace pitchlore;

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    bool lossless = false;
    EXPECT_EQ(toCp1252(fromCp1252(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1252, MapsTheWindowsRange)
{
    EXPECT_EQ(fromCp1252(QByteArray("\x80\x93\xe9")), QString::fromUtf8("€“é"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("€“é")), QByteArray("\x80\x93\xe9"));
}

TEST(Cp1252, DecodesEachByteAsItselfWhereverItStands)
{
    // Text is decoded in blocks of eight bytes: any byte, at any place in
    // and around plain runs, must decode as it does alone.
    const char kBytes[] = {'\x00', 'A', '\x7f', '\x80', '\x81', '\x93', '\x9f', '\xa0', '\xe9', '\xff'};
    for (int length = 1; length <= 26; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const char b : kBytes) {
                QByteArray bytes(length, 'x');
                bytes[at] = b;
                if (at + 9 < length)
                    bytes[at + 9] = '\x8c'; // a second one, a block later
                QString expected;
                for (const char c : bytes)
                    expected += fromCp1252(QByteArray(1, c));
                ASSERT_EQ(fromCp1252(bytes), expected) << length << " " << at << " " << int(uchar(b));
            }
        }
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeVisibleQuestionMarks)
{
    bool lossless = true;
    const QString text = QString::fromUtf8("a\u0416b\U0001F600c");
    EXPECT_EQ(toCp1252(text, &lossless), QByteArray("a?b?c"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(isCp1252(text));
    EXPECT_TRUE(isCp1252(QString::fromUtf8("Müller – „Tor“")));
}

TEST(Cp1252, DecodingIntoATextUsesItsMemoryOnlyWhenItsOwnAndLargeEnough)
{
    const QByteArray bytes("Caf\xe9 \x80 and more");
    const QString expected = fromCp1252(bytes);

    QString roomy(64, u'x');
    const QChar *memory = roomy.constData();
    assignCp1252(roomy, bytes.constData(), bytes.size());
    EXPECT_EQ(roomy, expected);
    EXPECT_EQ(roomy.constData(), memory);

    // A text shared with a copy leaves the copy as it was.
    QString shared(64, u'y');
    const QString copy = shared;
    assignCp1252(shared, bytes.constData(), bytes.size());
    EXPECT_EQ(shared, expected);
    EXPECT_EQ(copy, QString(64, u'y'));

    QString small(2, u'z');
    assignCp1252(small, bytes.constData(), bytes.size());
    EXPECT_EQ(small, expected);

    // No bytes: what fromCp1252 gives, a null text for no data.
    QString text(8, u'a');
    assignCp1252(text, bytes.constData(), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(text.isNull());
    assignCp1252(text, nullptr, 0);
    EXPECT_TRUE(text.isNull());
}
