/*
 * Checks that Status and Result cannot pass a failure off as success, even when an error is built
 * with the code Ok or a Result gets an ok status but no value.
 */
#include "store/status.h"

#include <gtest/gtest.h>

namespace pitchlore {
namespace {

TEST(Status, ErrorsKeepTheirTextAndNeverReadAsOk)
{
    const Status s = Status::error(Status::Code::Ok, QStringLiteral("Cannot write x"), QStringLiteral("disk full"));
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.code(), Status::Code::Failed);
    EXPECT_EQ(s.fullText(), QStringLiteral("Cannot write x (disk full)"));
    // Without a message the detail stands alone, with no brackets around it.
    EXPECT_EQ(Status::failed(QString(), QStringLiteral("why")).fullText(), QStringLiteral("why"));
}

TEST(Result, HoldsAValueOrAFailure)
{
    Result<int> good(7);
    ASSERT_TRUE(good.isOk());
    EXPECT_EQ(*good, 7);

    Result<int> bad(Status::error(Status::Code::NotFound, QStringLiteral("gone")));
    EXPECT_FALSE(bad.isOk());
    EXPECT_TRUE(bad.status().is(Status::Code::NotFound));
    EXPECT_EQ(bad.valueOr(3), 3);

    // An ok status handed over without a value must not pass for success.
    Result<int> empty{Status::ok()};
    EXPECT_FALSE(empty.isOk());
}

} // namespace
} // namespace pitchlore
