/*
 * Checks that one run at a time can hold a name within a runtime folder, and that a refused start
 * passes its request to the holder. The guards live in one process here: the second acquire
 * returns false, while the signals of the first are awaited with processUntil. The last test is
 * separate and pins down how a notice text is cut into lines.
 */
#include "apptestsupport.h"

#include "app/window/instanceguard.h"
#include "app/window/noticewindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace pitchlore;
using namespace pitchlore::test;

TEST(InstanceGuard, ASecondStartIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir runtime;
    const QString name = QStringLiteral("Soccer Pitchlore 010");
    // Held by pointer so that the test can end the first run halfway by destroying it.
    auto first = std::make_unique<InstanceGuard>(name, runtime.path());
    ASSERT_TRUE(first->acquire());
    int raised = 0;
    QObject::connect(first.get(), &InstanceGuard::raiseRequested, [&] { ++raised; });

    InstanceGuard second(name, runtime.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(processUntil([&] { return raised == 1; }));

    // Another user's runtime folder is another claim.
    QTemporaryDir otherRuntime;
    InstanceGuard other(name, otherRuntime.path());
    EXPECT_TRUE(other.acquire());

    // Once the first run has ended, the next start runs.
    first.reset();
    // The refused second guard still exists here and does not stand in the way, as it never held
    // the claim.
    InstanceGuard third(name, runtime.path());
    EXPECT_TRUE(third.acquire());
}

TEST(InstanceGuard, ASecondStartHandsOverItsFilesInOrderThenRaises)
{
    QTemporaryDir runtime;
    const QString name = QStringLiteral("Soccer Pitchlore 010");
    InstanceGuard first(name, runtime.path());
    ASSERT_TRUE(first.acquire());
    QList<QStringList> opened;
    QStringList events;
    // Both handlers write to events, which records the order between the two signals.
    QObject::connect(&first, &InstanceGuard::openRequested, [&](const QStringList &files) {
        opened.append(files);
        events << QStringLiteral("open");
    });
    QObject::connect(&first, &InstanceGuard::raiseRequested, [&] { events << QStringLiteral("raise"); });

    // Blanks, non-ASCII letters and a word of the message inside a name.
    const QStringList files = {QStringLiteral("/home/coach/my plays/Übung.kvt"), QStringLiteral("/tmp/raise"),
                               QStringLiteral("/tmp/open all.bak")};
    InstanceGuard second(name, runtime.path());
    EXPECT_FALSE(second.acquire(files));
    EXPECT_TRUE(second.handedOver());
    // Waits for the raise, the later of the two, so the open must be in by then.
    ASSERT_TRUE(processUntil([&] { return events.contains(QStringLiteral("raise")); }));
    EXPECT_EQ(events, QStringList({"open", "raise"}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), files);

    // Without files only the window is raised.
    InstanceGuard third(name, runtime.path());
    EXPECT_FALSE(third.acquire());
    // Two events from the second start plus one from the third.
    ASSERT_TRUE(processUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events.last(), QStringLiteral("raise"));
    EXPECT_EQ(opened.size(), 1);
}

TEST(LinesNotice, SplitsAtLineFeedCarriageReturnIntoAtMostFiveLines)
{
    struct Case
    {
        const char *text;
        QStringList lines;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\nb", {"a\r\nb"}}, // only line feed then carriage return separates
        {"a\n\rb\n\rc\n\rd\n\re", {"a", "b", "c", "d", "e"}},
        // With a fifth separator the rest is not shown.
        {"a\n\rb\n\rc\n\rd\n\re\n\rf", {"a", "b", "c", "d"}},
    };
    // Four separators give the longest result, five lines; a fifth drops the last two parts, so a
    // to f end at d.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LinesNotice::splitLines(QString::fromLatin1(c.text)), c.lines);
    }
}
