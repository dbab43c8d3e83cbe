#include "host/host_link.h"

#include <gtest/gtest.h>

namespace {

// The host reads these numbers as they stand; a change of the functions must not move them.
TEST(HostMessages, NumbersAreTheOnesTheHostReads) {
    struct Case {
        long long made;
        long long expected;
    };
    const Case cases[] = {
        {hostWindowMessage(0), 1000},  {hostWindowMessage(2), 1002},  {hostTextMessage(0, 1), 2001},
        {hostTextMessage(1, 0), 2100}, {hostTextMessage(1, 2), 2102}, {hostTextMessage(4, 1), 2401},
        {hostTextMessage(9, 3), 2903}, {kHostUseCardMessage, 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

} // namespace
