#pragma once

#include <QtGlobal>

/** A calendar date as records store it: day, month, year. */
struct Date {
    quint8 day = 0;
    quint8 month = 0;
    quint16 year = 0;

    friend bool operator==(const Date&, const Date&) = default;
};

/** The time of a performance; all three fields 0 means no time was entered. */
struct ElapsedTime {
    quint8 hours = 0;
    quint8 minutes = 0;
    quint8 seconds = 0;

    bool isEmpty() const { return hours == 0 && minutes == 0 && seconds == 0; }
    int totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }

    friend bool operator==(const ElapsedTime&, const ElapsedTime&) = default;
};
