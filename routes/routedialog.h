#pragma once

#include "data/routerecord.h"
#include "platform/widgets/editdialog.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class LimitedTextEdit;
class LogStore;
class QLineEdit;
class TextSpinBox;
struct Route;

/**
 * The form in which a route is created or edited. Stand-alone it is a window of its own;
 * embedded it is the companion of a performance dialog: it has a "~Save" button and refuses
 * Escape and the close button. The dialog keeps only the number of the route it edits and looks
 * it up again, so a route deleted meanwhile is noticed instead of written over.
 */
class RouteDialog final : public EditDialog {
    Q_OBJECT

public:
    static constexpr int kNameBytes = 15;
    static constexpr int kDescriptionBytes = 100;

    RouteDialog(LogStore& store, std::optional<quint16> route, bool standAlone, QWidget* owner);

    bool isStandAlone() const { return m_standAlone; }
    /** The number of the route being edited; none while the form describes a new route. */
    std::optional<quint16> editedRoute() const { return m_route; }

    /** Shows route `number` and edits it; with none, or a number no longer in the table, clears. */
    void load(std::optional<quint16> number);
    void clear() override;
    bool save() override;

    /** The distance field as a number: an empty field, or one that is not a number, reads as 0. */
    static float readDistance(const QString& text);
    /**
     * The distance field as the form stores it: empty is 0; otherwise a number of 0 or more
     * that a single-precision field holds, with "." or the desktop's decimal separator. None
     * for any other text ("abc", "-5", "12.5 km", "1e39").
     */
    static std::optional<float> parseDistance(const QString& text);

signals:
    /** Route `number` has been stored from this form, new or changed. */
    void routeSaved(quint16 number);

protected:
    bool mayClose() const override { return m_standAlone; }

private:
    void buildForm();
    void setHelpPanels();
    void showRoute(const Route& route);
    void focusName();
    /** Refuses a distance that is not a number, saying what the field takes. */
    bool distanceIsValid();
    RouteRecord recordFromForm(const QString& name) const;
    /** Notes what the fields show now: a field left alone from now on keeps the bytes of m_stored. */
    void rememberShownTexts();
    /** The edited route has been stored from the form as it stands. */
    void keepAsStored(const Route& route);

    LogStore& m_store;
    const bool m_standAlone;
    std::optional<quint16> m_route;
    /** The routes file the edited route was read from; another log's directory numbers its routes anew. */
    QString m_routesPath;
    /**
     * The edited route's record and the texts the form showed of it: fields left alone keep their
     * bytes, whatever the fields make of line ends, separators and no-break spaces.
     */
    std::optional<RouteRecord> m_stored;
    QString m_shownName;
    QString m_shownDistance;
    QString m_shownRating;
    QString m_shownDescription;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_rating = nullptr;
    TextSpinBox* m_paceUnits = nullptr;
    LimitedTextEdit* m_description = nullptr;
    QPushButton* m_saveButton = nullptr;
    /** Whether the last save stored the form; "~New" then puts the cursor back in the name. */
    bool m_lastSaveStored = false;
};
