#include "app/window/instanceguard.h"
#include "app/window/noticewindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace pitchlore;

namespace {

// Lets the event loop deliver until the condition holds or a generous bound passes.
template<class Pred>
bool processUntil(Pred done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(InstanceGuard, ASecondStartIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir runtime;
    const QString name = QStringLiteral("Soccer Pitchlore 010");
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
    InstanceGuard third(name, runtime.path());
    EXPECT_TRUE(third.acquire());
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LinesNotice::splitLines(QString::fromLatin1(c.text)), c.lines);
    }
}
