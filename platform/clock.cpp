// The clock: the date and time of day as DOS reports them (local time), a
// monotonic millisecond count for timeouts and delays, and sleeping.  A
// program that sleeps would otherwise show a screen that is not yet drawn,
// so the buffer is presented before every sleep.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/video.h"

namespace {

struct tm local_now(long* nsec) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    if (nsec) *nsec = ts.tv_nsec;
    return tm;
}

}  // namespace

void clock_time(DosTime* t) {
    long nsec;
    struct tm tm = local_now(&nsec);
    t->hour = tm.tm_hour;
    t->minute = tm.tm_min;
    t->second = tm.tm_sec;
    t->hundredths = int(nsec / 10000000);
}

void clock_date(DosDate* d) {
    struct tm tm = local_now(nullptr);
    d->year = tm.tm_year + 1900;
    d->month = tm.tm_mon + 1;
    d->day = tm.tm_mday;
    d->weekday = tm.tm_wday;  // 0 = Sunday, as DOS counts
}

long clock_seconds_of_day() {
    struct tm tm = local_now(nullptr);
    return tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

int64_t clock_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void clock_sleep_ms(int ms) {
    vid_present();
    if (ms <= 0) return;
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
