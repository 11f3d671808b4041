/*
 * Checks FormatTime on the patterns the program uses, with doubled letters zero-padded, and that
 * nested ScopedFixedNow guards replace Now(), innermost first, until each one ends.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, FormatsThePatternsTheProgramUses) {
    LocalTime time{2026, 3, 7, 9, 5, 4};
    EXPECT_EQ(FormatTime(time, "mm/dd hh:nn"), "03/07 09:05");
    EXPECT_EQ(FormatTime(time, "yyyy/mm/dd hh:nn:ss"), "2026/03/07 09:05:04");
    EXPECT_EQ(FormatTime(time, "mmddhhnn"), "03070905");
    // Single m and d drop the leading zero, giving 3 and 7.
    EXPECT_EQ(FormatTime(time, "yyyy/m/d"), "2026/3/7");
}

TEST(Clock, AFixedTimeReplacesTheRealClockWhileItLives) {
    {
        const ScopedFixedNow fixed(LocalTime{2001, 2, 3, 4, 5, 6});
        {
            const ScopedFixedNow inner(LocalTime{2002, 1, 1, 0, 0, 0});
            EXPECT_EQ(Now().Year, 2002);
        }
        EXPECT_EQ(FormatTime(Now(), "yyyy/mm/dd hh:nn:ss"), "2001/02/03 04:05:06");
    }
    EXPECT_GE(Now().Year, 2024);
}
