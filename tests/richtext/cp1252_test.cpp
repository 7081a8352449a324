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

TEST(Cp1252, UnrepresentableCharactersBecomeVisibleQuestionMarks)
{
    bool lossless = true;
    const QString text = QString::fromUtf8("a\u0416b\U0001F600c");
    EXPECT_EQ(toCp1252(text, &lossless), QByteArray("a?b?c"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(isCp1252(text));
    EXPECT_TRUE(isCp1252(QString::fromUtf8("Müller – „Tor“")));
}
