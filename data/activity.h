#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

/** One workout as a watch's or a phone's file records it. */
struct Activity {
    /** When it started, in UTC. */
    QDateTime start;
    /** The date of the start in the machine's time zone: the date a performance stores. */
    QDate localDate;
    /** From the start to the end, pauses included. */
    int elapsedSeconds = 0;
    double distanceMetres = 0.0;
    /** Beats per minute averaged over the points that have one; none when no point has. */
    std::optional<int> averageHeartRate;
    /** The name the file gives the activity; empty when it gives none. */
    QString name;
    /** The file it was read from. */
    QString path;

    friend bool operator==(const Activity&, const Activity&) = default;
};

/** What reading one file gave: its activities, or why it could not be read. */
struct ActivityFileResult {
    QString path;
    std::vector<Activity> activities;
    /** Empty when the file was read; otherwise the reason: "not a GPX file", "FIT file damaged: checksum". */
    QString problem;

    bool isRead() const { return problem.isEmpty(); }
    static ActivityFileResult refused(const QString& problem) { return ActivityFileResult{.problem = problem}; }
};
