// The clock: DOS date and time agree with the host's local time, the
// seconds of the day with the time, and the millisecond clock runs forward
// across a sleep.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock.h"

namespace {

TEST(Clock, DateAndTimeAreTheHostsLocalTime) {
    // Read both sides within one second (retry across a second boundary).
    // The host's side is read from the same clock the platform reads:
    // time() may come from a coarser clock that is a tick behind.
    auto now = [] {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return ts.tv_sec;
    };
    for (int attempt = 0; attempt < 5; attempt++) {
        time_t before = now();
        DosTime t;
        DosDate d;
        clock_time(&t);
        clock_date(&d);
        long secs = clock_seconds_of_day();
        if (now() != before) continue;
        struct tm tm;
        localtime_r(&before, &tm);
        EXPECT_EQ(d.year, tm.tm_year + 1900);
        EXPECT_EQ(d.month, tm.tm_mon + 1);
        EXPECT_EQ(d.day, tm.tm_mday);
        EXPECT_EQ(d.weekday, tm.tm_wday);
        EXPECT_EQ(t.hour, tm.tm_hour);
        EXPECT_EQ(t.minute, tm.tm_min);
        EXPECT_EQ(t.second, tm.tm_sec);
        EXPECT_GE(t.hundredths, 0);
        EXPECT_LE(t.hundredths, 99);
        EXPECT_EQ(secs, tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec);
        return;
    }
    FAIL() << "the clock never stood still for a second";
}

TEST(Clock, MillisecondsRunForwardAcrossASleep) {
    int64_t start = clock_ms();
    clock_sleep_ms(20);
    int64_t slept = clock_ms() - start;
    EXPECT_GE(slept, 20);
    clock_sleep_ms(0);
    clock_sleep_ms(-5);  // nothing to wait for
    EXPECT_GE(clock_ms(), start + slept);
}

}  // namespace
