#pragma once

#include "activities/activitybatch.h"
#include "activities/activityimportreport.h"
#include "data/activityimport.h"
#include "data/units.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class ActivityPreviewModel;
class ActivityReader;
class LogStore;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

/**
 * The preview of an import of activities: the files and folders chosen are read on a worker
 * thread while their rows come in, with a progress bar of the files read out of those found;
 * the user checks each row's route, and Import stores the chosen rows, then says what it did.
 * Nothing is written before Import. Closed while the files are read, the window asks the reader
 * to stop and goes once it has finished the file it reads.
 */
class ActivityPreview final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr char kPlacementKey[] = "ActivityPreview";

    ActivityPreview(LogStore& log, const QStringList& paths, QWidget* parent = nullptr);
    ~ActivityPreview() override;

    QTreeView* view() const { return m_view; }
    ActivityPreviewModel* model() const { return m_model; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* importButton() const { return m_import; }
    /** The line under the list: what is being read, then what the import did. */
    QLabel* statusLine() const { return m_status; }
    /** What the import did, with the rank line of each new best time under it. */
    QLabel* reportLines() const { return m_report; }
    bool isReading() const { return m_reading; }

    /** Import: stores the chosen rows and says what it did; a failure shows its reason. */
    void importChosen();

signals:
    /** Every file has been read, or the read ended early. */
    void readFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void sizeColumns();
    void startReading(const QStringList& paths, DistanceUnit unit);
    void takeBatch(const ActivityBatchPtr& batch);
    void readFailed(const QString& text);
    void readEnded(bool stopped);
    void updateImportButton();
    /**
     * The one place that stores a plan: the log's import of activities, with each performance
     * it stores noted in `stored`, as the log announces it.
     */
    ActivityImport::Outcome storePlan(const ActivityPlan& plan, std::vector<ActivityImportReport::Stored>& stored);
    void tellImported(const ActivityImport::Outcome& outcome, const std::vector<ActivityImportReport::Stored>& stored);

    LogStore& m_log;
    const QStringList m_paths;
    ActivityPreviewModel* m_model = nullptr;
    QTreeView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_report = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_import = nullptr;
    std::unique_ptr<ActivityReader> m_reader;
    std::size_t m_filesFound = 0;
    bool m_reading = false;
    bool m_failed = false;
    bool m_closing = false;
    bool m_imported = false;
};
