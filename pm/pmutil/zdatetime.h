// ZDate and ZTime: the local date and time of day, each part -1 while unset.
#pragma once

#include "pm/pmutil/zstring.h"

struct ZDate {
    int year = -1;
    int month = -1;  // 1..12
    int day = -1;

    static ZDate Today();
    // The date through strftime with the given format, upper-cased, at most 98 characters; empty
    // when the year is not above 0.
    ZString Format(const char* format) const;
};

struct ZTime {
    int hour = -1;
    int minute = -1;
    int second = -1;

    static ZTime Now();
    // "%02i:%02i:%02i"; empty when all three parts are unset.
    ZString Format() const;
};
