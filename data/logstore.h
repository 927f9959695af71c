#pragma once

#include "data/batchwriter.h"
#include "data/datetypes.h"
#include "data/logchange.h"
#include "data/logbatch.h"
#include "data/loghistory.h"
#include "data/performance.h"
#include "data/performancesfile.h"
#include "data/route.h"
#include "data/routerecord.h"
#include "data/routetable.h"
#include "data/routetimes.h"
#include "data/units.h"
#include "data/yearmonthindex.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/**
 * The open log and the routes of its directory, with every service that changes them. Each
 * change is on disk when the call returns; the signals tell the windows that follow the data.
 */
class LogStore final : public QObject {
    Q_OBJECT

public:
    /** What `saveRoute` did. */
    struct RouteSave {
        enum class Outcome { Saved, NameTaken, RouteGone };
        Outcome outcome = Outcome::Saved;
        Route route;
    };

    /** Why the untitled log could not be opened when another copy of the program has it open. */
    static const QString kUntitledHeldText;
    /** What `deleteRoute` did. */
    enum class RouteDeletion {
        Deleted, // marked deleted in the routes file and taken out of the table
        InUse,   // a record of the open log that is not deleted refers to it, damaged or not: nothing changed
        Gone,    // no such route in the table (deleted already): nothing changed
    };

    explicit LogStore(QObject* parent = nullptr);
    ~LogStore() override;

    bool isUntitled() const { return m_untitled; }
    /** A log the user may read but not write is open read-only: it can be viewed, never changed. */
    bool isReadOnly() const;
    /**
     * Raises CError, with a text for the user, when the open log cannot take a change: none is
     * open, it is read-only, or another program has deleted it or put another file in its place.
     */
    void requireChangeable() const;
    /** The path of the open log as it was given. */
    QString path() const { return m_path; }
    /**
     * The open log for reading. Readers on other threads keep the pointer for as long as they
     * read; once another log is loaded its reads fail instead of reaching the new file.
     */
    std::shared_ptr<const PerformancesFile> performances() const { return m_file; }
    const RouteTable& routes() const { return m_routes; }
    /**
     * The years and months of the open log's live performances, kept up to date by every save,
     * with the count of damaged records that the load left out.
     */
    const YearMonthIndex& yearMonths() const { return m_yearMonths; }
    /** The open log's timed performances ranked per route, kept up to date by every change. */
    const RouteTimes& routeTimes() const { return m_routeTimes; }
    /**
     * How the performance at `index` ranks on its route ("2nd best of 14 on Hill loop, 0:00:12
     * behind your best (12 Mar 2026)"); empty for an untimed or deleted one or an unknown route.
     * Costs no read of the log.
     */
    QString rankLine(std::uint32_t index) const;
    /** Whether the performance at `index` has its route's fastest time in the whole log. */
    bool isRouteBest(std::uint32_t index) const { return m_routeTimes.isRouteBest(index); }

    /** Opens the untitled log, creating it when missing; the routes stay those of the current directory. */
    void loadUntitled();
    /** Loads a named log (created when missing), makes its directory current and loads its routes. */
    void loadNamed(const QString& path);
    /** New: discards the untitled log, if open, and starts an empty one. */
    void newUntitled();
    /**
     * Open: the file must exist, be openable and be a log, and the routes of its directory
     * readable, before the current log is given up; on a failure the current log stays open and
     * unchanged. Throws ForeignFileError, leaving the file as it was, when none of its records
     * can be a performance. Every load checks the same way; a damaged record is left out.
     */
    void openExisting(const QString& path);
    /**
     * Runs every check of openExisting on `path` and lets the file go again: throws as it would,
     * and changes nothing, neither the open log nor the current directory. Like every open, it
     * finishes or rolls back an import into `path` that a crash cut short.
     */
    void checkOpenable(const QString& path) const;
    /**
     * Save as: copies the log to `target` (from the open file itself, so a log deleted meanwhile is
     * saved too), carries the routes along and loads the copy. Only when both copies are whole and
     * loaded is the current log given up; on a failure what was written is removed again.
     */
    void saveAs(const QString& target);
    /** Closes the log; the untitled log is deleted, since nobody can reach it afterwards. */
    void closeDiscardingUntitled();

    /**
     * index -1 stores a new performance; returns the performance's index. The record is written
     * live, status 0. A deleted record is never written over (CError): an edit saved into it
     * would be lost from sight.
     */
    std::uint32_t savePerformance(const Performance& performance, qint64 index);
    void deletePerformance(std::uint32_t index);

    /**
     * The changes made to the open log since it was loaded; a load starts it afresh. Undo and
     * Redo go through it.
     */
    LogHistory& history() { return *m_history; }
    const LogHistory& history() const { return *m_history; }
    /**
     * Puts `change` into effect (Forward) or takes it back (Back) on the files, with the signals
     * the change, or its opposite, sends; the history's undo and redo. Nothing is recorded.
     */
    void applyChange(const LogChange& change, LogChange::Direction direction);

    /**
     * Stores `batch` as one change: its new routes and its performances are all on disk, or none
     * of them (a crash meanwhile leaves an intent record that the next open of the log acts on;
     * see BatchWriter). Nothing is written to a log that cannot take a change. Then each new route
     * is announced, then one routesBatchDone, then each performance as a save announces it, each
     * moved route best once. The import is one change of the history: an undo takes all of it
     * back (its records are marked deleted, each keeping its slot, and its new routes with them)
     * and a redo makes all of it again, with the signals of its removal or of the import itself.
     */
    BatchWriter::Written importBatch(const LogBatch& batch);

    void loadRoutes();
    std::optional<Route> findRouteByNumber(quint16 number) const;
    /** The route whose stored name is the bytes of `name`, blanks around it removed. */
    std::optional<Route> findRouteByName(const QString& name) const;
    /** Hands every route name, in ascending number order, to a list that sorts itself. */
    void fillRouteList(const std::function<void(const QString&)>& insert) const;
    /** Stores a route from the route dialog: a new one, or the edit of route `editing`. */
    RouteSave saveRoute(const RouteRecord& record, std::optional<quint16> editing);
    /** Takes route `number` out of the table; its record stays as it is. */
    void removeRoute(quint16 number);
    /**
     * Deletes route `number` unless a record of the open log uses it, a damaged one too: its
     * record is marked deleted in the routes file, so every other route keeps its number, and it
     * leaves the table; the history keeps it, so an undo brings it back. Performances of other logs of
     * the directory are not searched. A read-only log refuses it (CError), as every change.
     */
    RouteDeletion deleteRoute(quint16 number);
    /** Route added for every route in ascending number order, then routesBatchDone. */
    void sendAllRoutes();

    /**
     * Stores the distance unit in the profile and, when it changed, tells every open window
     * through distanceUnitChanged; false when the profile could not be written.
     */
    bool setDistanceUnit(DistanceUnit unit);

signals:
    /** Before the open log is given up: windows of the old log close. */
    void aboutToLoad();
    /** A log has been loaded: the tree is built anew. */
    void loaded();
    /** The route table is about to be read again from the routes file: the routes window closes. */
    void routesReloaded();

    void performanceAdded(const Performance& performance, std::uint32_t index);
    void performanceChanged(const Performance& performance, std::uint32_t index);
    void performanceRemoved(std::uint32_t index);
    /** Last after a save: the date tree makes sure the date has its year and month. */
    void performanceDated(const Date& date);
    /**
     * The fastest performance of route `routeNumber` is another one, or there is none now: rows
     * that mark the route's best mark them again. Sent after the change that caused it.
     */
    void routeBestChanged(quint16 routeNumber);

    /** The user changed the log: the history records it. Undos and redos are not changes. */
    void changeMade(const LogChange& change);
    /** The open log has been let go: its history ends. */
    void closed();
    void routeAdded(const Route& route);
    void routeChanged(const Route& route);
    void routesBatchDone();
    /** Route `number` has left the table (deleted, or by an undo or redo). */
    void routeRemoved(quint16 number);

    /** The distance unit of the settings changed: every pace shown is built again in `unit`. */
    void distanceUnitChanged(DistanceUnit unit);

private:
    enum class UntitledLog { Keep, Discard };
    /** A log opened and checked, and the routes of its directory read, but not yet in use. */
    struct PreparedLog {
        std::shared_ptr<PerformancesFile> file;
        QString path;
        bool untitled = false;
        /** None for the untitled log, which keeps the routes in use. */
        std::optional<std::vector<Route>> routes;
        YearMonthIndex yearMonths;
        RouteTimes routeTimes;
    };

    /**
     * Opens `path` (read-only when the user may only read it) and, for a named log, enters its
     * directory and reads its routes. On a failure the current directory is put back.
     */
    PreparedLog prepare(const QString& path, bool untitled, RecordFile::OpenMode mode) const;
    /**
     * Reads the prepared log through once, building the year and month index and the route
     * times; a foreign file is closed unstamped and refused, a log is stamped.
     */
    static void indexRecords(PreparedLog& log);
    /** Closes the windows of the open log and the log itself, then puts `log` in its place. */
    void switchTo(PreparedLog log, UntitledLog untitledLog);
    /**
     * Opens `path`, created when missing, in place of the open log; when `path` is the open log
     * it is let go first and read afresh.
     */
    void loadAfresh(const QString& path, bool untitled, UntitledLog untitledLog);
    /** Whether `path` names the file of the open log. */
    bool isOpenLog(const QString& path) const;
    /** Closes the open log; the untitled log is deleted only while it is still the file its path names. */
    void letGoOfLog(UntitledLog untitledLog);
    void install(PreparedLog log);
    /** Copies the current routes file to `targetRoutes` when that has none; returns whether it did. */
    bool carryRoutesTo(const QString& targetRoutes) const;
    PerformancesFile& changeableFile();
    /**
     * Raises CError, with the text every refused change shows, when the open log is read-only:
     * nothing of the log's directory, routes.dat included, is changed from a log opened for reading.
     */
    void refuseIfReadOnly() const;
    void announceMovedBests(const std::vector<quint16>& routes);
    enum class Stored { Added, Changed };
    /** Brings the indexes up to date with a performance now at `index` and tells the windows. */
    void announceStored(const Performance& performance, std::uint32_t index, Stored stored);
    void announceRemoved(std::uint32_t index);
    void announceNewRoutes(const std::vector<RouteRecord>& records, quint16 firstNumber);
    void announceAppended(const std::vector<Performance>& performances, std::uint32_t first);
    void recordChange(const LogChange& change);
    /** "12 Mar 2026 on Hill loop". */
    QString describe(const Performance& performance) const;
    void applyToRoute(const LogChange& change, LogChange::Direction direction);
    void applyToImport(PerformancesFile& file, const ImportedRange& range, LogChange::Direction direction);
    void restoreRoute(quint16 number, const RouteRecord& record);
    void removeRouteRecord(quint16 number);

    std::shared_ptr<PerformancesFile> m_file;
    QString m_path;
    bool m_untitled = true;
    RouteTable m_routes;
    YearMonthIndex m_yearMonths;
    RouteTimes m_routeTimes;
    LogHistory* m_history;
};
