#pragma once

#include "data/performance.h"
#include "platform/widgets/editdialog.h"

#include <QtGlobal>

#include <optional>

class LimitedTextEdit;
class LogStore;
class QComboBox;
class QFormLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class RouteDialog;
class TextSpinBox;
class TimeSpinBox;
struct Route;

/**
 * The form in which one performance is entered or edited, with the pace of its time over its
 * route shown as the user types. Beside it an embedded route form shows the chosen route, where
 * a missing route can be created. The form keeps its route by number and looks it up again each
 * time it uses it, so a route deleted meanwhile is never used.
 */
class PerformanceDialog final : public EditDialog {
    Q_OBJECT

public:
    static constexpr int kNumberFieldCharacters = 10;

    /**
     * A form for record `index` of the open log, or for a new performance with index -1 and
     * `route` chosen (or none). Reading the record may throw CError.
     */
    PerformanceDialog(LogStore& store, qint64 index, std::optional<quint16> route, QWidget* owner);

    /** The record being edited; -1 while the form describes a new performance. */
    qint64 editedIndex() const { return m_index; }
    /** The number of the chosen route, if it is still in the route table. */
    std::optional<quint16> currentRouteNumber() const;
    RouteDialog* routeDialog() const { return m_routeDialog; }

    void clear() override;
    bool save() override;

    /** A whole number in `minimum`..`maximum`; an empty text reads as 0, anything else as none. */
    static std::optional<int> readWholeNumber(const QString& text, int minimum, int maximum);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct NumberField {
        QLineEdit* field;
        QString name;
        int minimum;
        int maximum;
    };

    void buildForm();
    void createFields();
    QFormLayout* leftColumn();
    QFormLayout* rightColumn();
    void setTabOrderOfFields();
    void setHelpPanels();
    void fillRouteBox();
    void connectHandlers();

    std::optional<Route> currentRoute() const;
    /** Makes route `number` (or none) the current one and shows it in the box and the route form. */
    void chooseRoute(std::optional<quint16> number);
    /** Makes route `number` (or none) the current one and shows it in the box only. */
    void showChosenRoute(std::optional<quint16> number);
    void takeRouteFromBox();
    /** The user picked entry `index` of the box, whether or not it changed the box. */
    void routeChosenAgain(int index);
    void takeTime();
    void showRecord();
    void showTime();
    void showPace();
    /** The route form stored route `number`: the box gets its name, and that route is chosen in it. */
    void routeSaved(quint16 number);
    int boxIndexOf(quint16 number) const;
    void insertRouteSorted(const QString& name, quint16 number);
    /** The route table was read again for another directory: the box's numbers mean nothing now. */
    void routesReloaded();

    /** Checks the three number fields; on failure the user has been told which one is wrong. */
    bool readNumberFields(Performance& record);
    /** Whether the record being edited may still be written over; tells the user when not. */
    bool editedRecordIsStillThere();

    LogStore& m_store;
    qint64 m_index;
    /** The record the form shows; a save starts from it, so what the user left alone keeps its bytes. */
    Performance m_record;
    /**
     * The notes as the field showed them: the field reads line ends, separators and no-break
     * spaces in its own way, so notes still as shown are written back as m_record holds them.
     */
    QString m_shownNotes;
    std::optional<quint16> m_route;
    bool m_settingTime = false;
    /** Another log has been loaded since the record being edited was read. */
    bool m_logChanged = false;

    QDateEdit* m_date = nullptr;
    QComboBox* m_routes = nullptr;
    TimeSpinBox* m_hours = nullptr;
    TimeSpinBox* m_minutes = nullptr;
    TimeSpinBox* m_seconds = nullptr;
    QLabel* m_pace = nullptr;
    QLabel* m_rank = nullptr;
    QLineEdit* m_temperature = nullptr;
    TextSpinBox* m_effort = nullptr;
    QLineEdit* m_weight = nullptr;
    QLineEdit* m_heartRate = nullptr;
    LimitedTextEdit* m_notes = nullptr;
    RouteDialog* m_routeDialog = nullptr;
};
