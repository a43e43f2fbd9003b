/*
 * Reads the local date and time of day through localtime_r. Dates are formatted with strftime and
 * upper-cased; times are formatted as zero-padded fields. Each part is -1 while unset.
 */
#include "pm/pmutil/zdatetime.h"

#include <ctime>

namespace {

std::tm LocalNow() {
    std::tm parts{};
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &parts);
    return parts;
}

}  // namespace

ZDate ZDate::Today() {
    std::tm parts = LocalNow();
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted into calendar values.
    return ZDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

ZString ZDate::Format(const char* format) const {
    if (year <= 0 || !format) return ZString();
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    char text[99];
    // Only the year, month and day are filled, and the other fields stay zero. strftime returns 0
    // when the text would not fit 99 bytes, and the result is then empty.
    size_t n = std::strftime(text, sizeof text, format, &parts);
    ZString result(text, n);
    result.MakeUpper();
    return result;
}

ZTime ZTime::Now() {
    std::tm parts = LocalNow();
    return ZTime{parts.tm_hour, parts.tm_min, parts.tm_sec};
}

ZString ZTime::Format() const {
    if (hour == -1 && minute == -1 && second == -1) return ZString();
    return ZString(hour, "%02i") + ":" + ZString(minute, "%02i") + ":" + ZString(second, "%02i");
}
