// The clock: date and time of day as DOS gives them, a monotonic
// millisecond clock and sleeping that presents the screen first.
#pragma once
#include <cstdint>

struct DosTime { int hour, minute, second, hundredths; };
struct DosDate { int year, month, day, weekday; };

void clock_time(DosTime* t);     // DOS 2Ch
void clock_date(DosDate* d);     // DOS 2Ah
long clock_seconds_of_day();     // whole seconds since midnight
int64_t clock_ms();              // monotonic milliseconds
void clock_sleep_ms(int ms);     // presents the screen, then sleeps
