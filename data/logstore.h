#pragma once

#include "data/datetypes.h"
#include "data/performance.h"
#include "data/performancesfile.h"
#include "data/route.h"
#include "data/routerecord.h"
#include "data/routetable.h"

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

    /** Opens the untitled log, creating it when missing; the routes stay those of the current directory. */
    void loadUntitled();
    /** Loads a named log (created when missing), makes its directory current and loads its routes. */
    void loadNamed(const QString& path);
    /** New: discards the untitled log, if open, and starts an empty one. */
    void newUntitled();
    /**
     * Open: the file must exist and be openable, and the routes of its directory readable, before
     * the current log is given up; on a failure the current log stays open and unchanged.
     */
    void openExisting(const QString& path);
    /**
     * Save as: copies the log to `target` (from the open file itself, so a log deleted meanwhile is
     * saved too), carries the routes along and loads the copy. Only when both copies are whole and
     * loaded is the current log given up; on a failure what was written is removed again.
     */
    void saveAs(const QString& target);
    /** Closes the log; the untitled log is deleted, since nobody can reach it afterwards. */
    void closeDiscardingUntitled();

    /** index -1 stores a new performance; returns the performance's index. */
    std::uint32_t savePerformance(const Performance& performance, qint64 index);
    void deletePerformance(std::uint32_t index);

    void loadRoutes();
    std::optional<Route> findRouteByNumber(quint16 number) const;
    std::optional<Route> findRouteByName(const QString& name) const;
    /** Hands every route name, in ascending number order, to a list that sorts itself. */
    void fillRouteList(const std::function<void(const QString&)>& insert) const;
    /** Stores a route from the route dialog: a new one, or the edit of route `editing`. */
    RouteSave saveRoute(const RouteRecord& record, std::optional<quint16> editing);
    void removeRoute(quint16 number);
    /** Route added for every route in ascending number order, then routesBatchDone. */
    void sendAllRoutes();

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

    void routeAdded(const Route& route);
    void routeChanged(const Route& route);
    void routesBatchDone();

private:
    enum class UntitledLog { Keep, Discard };
    /** A log opened, and the routes of its directory read, but not yet in use. */
    struct PreparedLog {
        std::shared_ptr<PerformancesFile> file;
        QString path;
        bool untitled = false;
        /** None for the untitled log, which keeps the routes in use. */
        std::optional<std::vector<Route>> routes;
    };

    /**
     * Opens `path` (read-only when the user may only read it) and, for a named log, enters its
     * directory and reads its routes. On a failure the current directory is put back.
     */
    PreparedLog prepare(const QString& path, bool untitled, RecordFile::OpenMode mode) const;
    /** Closes the windows of the open log and the log itself, then puts `log` in its place. */
    void switchTo(PreparedLog log, UntitledLog untitledLog);
    void replaceWithUntitled(UntitledLog untitledLog);
    /** Closes the open log; the untitled log is deleted only while it is still the file its path names. */
    void letGoOfLog(UntitledLog untitledLog);
    void install(PreparedLog log);
    /** Copies the current routes file to `targetRoutes` when that has none; returns whether it did. */
    bool carryRoutesTo(const QString& targetRoutes) const;
    PerformancesFile& changeableFile();

    std::shared_ptr<PerformancesFile> m_file;
    QString m_path;
    bool m_untitled = true;
    RouteTable m_routes;
};
