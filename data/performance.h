#pragma once

#include "data/datetypes.h"
#include "data/performancerecord.h"

#include <QString>

#include <array>

/** One workout as a performance record holds it. */
struct Performance {
    Performance() = default;

    quint8 status = 0;
    Date date;
    quint16 routeNumber = 0;
    ElapsedTime time;
    std::array<char, PerformanceRecord::kNotesSize> notes{};
    quint8 effort = 2;
    qint8 temperature = 0;
    quint8 weight = 0;
    quint8 heartRate = 0;

    /** Only status 1 marks a deleted record; every other value is live. */
    bool isDeleted() const { return status == PerformanceRecord::kDeleted; }
    /**
     * Whether the record can be a workout at all: a calendar date in years 1 to 9999 and a time
     * whose minutes and seconds are below 60. Every reader leaves other records out: they are
     * damaged, or the file is not a log. They stay in the file as they are.
     */
    bool isPlausible() const;

    /** The notes as shown: UTF-8, or Windows-1252 for the bytes of an older 8-bit program. */
    QString notesText() const;
    /**
     * Stores `text` cut to the field's width; a note of full width has no terminator. When the
     * notes already read as `text` their bytes are kept, so an edit that leaves the notes alone
     * writes them back byte for byte.
     */
    void setNotesText(const QString& text);

    static Performance decode(const char* record);
    void encode(char* record) const;

    friend bool operator==(const Performance&, const Performance&) = default;

private:
    /** Decoding copies the notes straight from the record instead of zeroing them first. */
    explicit Performance(const char* record);
};

/** "Very Hard" for 0 through "Very Easy" for 4; an empty text for any other index. */
QString effortName(int effort);
