#include "performances/performancedialog.h"

#include "data/formats.h"
#include "data/logstore.h"
#include "performances/timespinbox.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/datefield.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/textspinbox.h"
#include "resources/helppanels.h"
#include "resources/strings.h"
#include "routes/routedialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace {

const QString kPerformanceGone =
    QStringLiteral("This performance has been deleted. Saving again stores the form as a new performance.");
const QString kOtherLog =
    QStringLiteral("This performance belongs to a log that is no longer open. Saving again stores the form as a new performance in the open log.");
const QString kRouteGone = QStringLiteral("This route has been deleted. Choose another route.");

constexpr int kNotesBytes = PerformanceRecord::kNotesSize;
constexpr int kModerate = 2;

QStringList effortNames()
{
    QStringList names;
    for (int effort = 0; effort <= 4; ++effort)
        names.append(effortName(effort));
    return names;
}

/** A field about `characters` average characters wide. */
int widthFor(const QWidget* widget, int characters)
{
    return widget->fontMetrics().averageCharWidth() * characters + 16;
}

QDate shownDate(const Date& date)
{
    return QDate(date.year, date.month, date.day);
}

Date recordDate(const QDate& date)
{
    return Date{.day = static_cast<quint8>(date.day()), .month = static_cast<quint8>(date.month()), .year = static_cast<quint16>(date.year())};
}

/** Names in the order of their stored bytes, so uppercase comes before lowercase. */
bool namesInOrder(const QString& left, const QString& right)
{
    return left.toUtf8() < right.toUtf8();
}

/** Names the controls that a screen reader cannot name from a label of their own. */
void nameForScreenReaders(QComboBox* routes, QSpinBox* hours, QSpinBox* minutes, QSpinBox* seconds)
{
    // Named outright as well as by its label: a screen reader reads a drop-down list by the entry
    // it shows, and by this name while it shows none.
    routes->setAccessibleName(QStringLiteral("Route"));
    // The row's one label stands beside the three spins together.
    hours->setAccessibleName(QStringLiteral("Hours"));
    minutes->setAccessibleName(QStringLiteral("Minutes"));
    seconds->setAccessibleName(QStringLiteral("Seconds"));
}

} // namespace

PerformanceDialog::PerformanceDialog(LogStore& store, qint64 index, std::optional<quint16> route, QWidget* owner)
    : EditDialog(HelpPanels::kPerformanceDialog, owner), m_store(store), m_index(index)
{
    setWindowTitle(QStringLiteral("Performance"));
    buildForm();
    setHelpPanels();
    fillRouteBox();
    m_routeDialog = new RouteDialog(m_store, std::nullopt, false, this);

    if (m_index < 0) {
        m_route = route;
        clear();
        chooseRoute(route);
    } else {
        m_record = m_store.performances()->read(static_cast<std::uint32_t>(m_index));
        chooseRoute(m_record.routeNumber);
        showRecord();
        m_rank->setText(m_store.rankLine(static_cast<std::uint32_t>(m_index)));
        m_date->setFocus(Qt::OtherFocusReason);
    }
    connectHandlers();
}

void PerformanceDialog::buildForm()
{
    createFields();
    auto* columns = new QHBoxLayout;
    QFormLayout* right = rightColumn();
    columns->addLayout(leftColumn());
    columns->addSpacing(12);
    columns->addLayout(right);
    columns->setAlignment(right, Qt::AlignTop);
    setFormLayout(columns);
    setTabOrderOfFields();
}

void PerformanceDialog::createFields()
{
    m_date = new DateField(this);
    m_date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    m_date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));

    m_routes = new QComboBox(this);
    m_routes->setMinimumWidth(widthFor(m_routes, RouteDialog::kNameBytes + 2));

    m_hours = new TimeSpinBox(9, 1, this);
    m_minutes = new TimeSpinBox(59, 2, this);
    m_seconds = new TimeSpinBox(59, 2, this);
    m_seconds->setHigherField(m_minutes);
    m_minutes->setHigherField(m_hours);
    nameForScreenReaders(m_routes, m_hours, m_minutes, m_seconds);

    m_pace = new QLabel(this);
    m_pace->setObjectName(QStringLiteral("pace"));
    m_pace->setTextFormat(Qt::PlainText);
    m_pace->setMinimumWidth(widthFor(m_pace, 12));

    // Where the workout just stored, or the one being edited, stands among the route's times.
    m_rank = new QLabel(this);
    m_rank->setObjectName(QStringLiteral("rank"));
    m_rank->setTextFormat(Qt::PlainText);
    m_rank->setWordWrap(true);
    m_rank->setMaximumWidth(widthFor(m_rank, 44));

    m_notes = new LimitedTextEdit(kNotesBytes, this);
    // Every list shows a note on one line: a line break pasted in is stored as a blank.
    m_notes->setSingleParagraph(true);
    m_notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedSize(widthFor(m_notes, 30), m_notes->fontMetrics().lineSpacing() * 4 + 12);

    const auto numberField = [this] {
        auto* field = new QLineEdit(this);
        field->setMaxLength(kNumberFieldCharacters);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(widthFor(field, 6));
        return field;
    };
    m_temperature = numberField();
    m_effort = new TextSpinBox(effortNames(), this);
    m_effort->setFixedWidth(widthFor(m_effort, 12));
    m_weight = numberField();
    m_heartRate = numberField();
}

QFormLayout* PerformanceDialog::leftColumn()
{
    auto* time = new QHBoxLayout;
    time->setSpacing(2);
    time->addWidget(m_hours);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_minutes);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_seconds);
    time->addStretch(1);

    auto* left = new QFormLayout;
    left->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    left->addRow(QStringLiteral("Date"), m_date);
    left->addRow(QStringLiteral("Route"), m_routes);
    left->addRow(QStringLiteral("Time"), time);
    left->addRow(QStringLiteral("Pace"), m_pace);
    left->addRow(m_rank);
    left->addRow(QStringLiteral("Notes"), m_notes);
    return left;
}

QFormLayout* PerformanceDialog::rightColumn()
{
    auto* right = new QFormLayout;
    right->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    right->addRow(QStringLiteral("Temperature"), m_temperature);
    right->addRow(QStringLiteral("Effort"), m_effort);
    right->addRow(QStringLiteral("Weight"), m_weight);
    right->addRow(QStringLiteral("Heart rate"), m_heartRate);
    return right;
}

void PerformanceDialog::setTabOrderOfFields()
{
    // The tab order follows the form: the left column, then the right one.
    setTabOrder(m_date, m_routes);
    setTabOrder(m_routes, m_hours);
    setTabOrder(m_hours, m_minutes);
    setTabOrder(m_minutes, m_seconds);
    setTabOrder(m_seconds, m_notes);
    setTabOrder(m_notes, m_temperature);
    setTabOrder(m_temperature, m_effort);
    setTabOrder(m_effort, m_weight);
    setTabOrder(m_weight, m_heartRate);
    setTabOrder(m_heartRate, newButton());
}

void PerformanceDialog::setHelpPanels()
{
    // The parts of the date, route and spin controls (their line edits, the calendar, the list)
    // find these panels through their parents.
    CommandMenu::setHelpPanel(m_date, HelpPanels::kPerformanceDate);
    CommandMenu::setHelpPanel(m_routes, HelpPanels::kPerformanceRoute);
    for (QWidget* field : {static_cast<QWidget*>(m_hours), static_cast<QWidget*>(m_minutes), static_cast<QWidget*>(m_seconds)})
        CommandMenu::setHelpPanel(field, HelpPanels::kPerformanceTime);
    CommandMenu::setHelpPanel(m_temperature, HelpPanels::kPerformanceTemperature);
    CommandMenu::setHelpPanel(m_effort, HelpPanels::kPerformanceEffort);
    CommandMenu::setHelpPanel(m_weight, HelpPanels::kPerformanceWeight);
    CommandMenu::setHelpPanel(m_heartRate, HelpPanels::kPerformanceHeartRate);
    CommandMenu::setHelpPanel(m_notes, HelpPanels::kPerformanceNotes);
    CommandMenu::setHelpPanel(newButton(), HelpPanels::kPerformanceNew);
}

void PerformanceDialog::fillRouteBox()
{
    struct Entry {
        QString name;
        quint16 number;
    };
    std::vector<Entry> entries;
    for (const Route& route : m_store.routes().all())
        entries.push_back({route.name, route.number});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return namesInOrder(a.name, b.name); });
    m_routes->clear();
    for (const Entry& entry : entries)
        m_routes->addItem(entry.name, QVariant::fromValue(entry.number));
    m_routes->setCurrentIndex(-1);
}

void PerformanceDialog::connectHandlers()
{
    for (QSpinBox* field : {static_cast<QSpinBox*>(m_hours), static_cast<QSpinBox*>(m_minutes), static_cast<QSpinBox*>(m_seconds)})
        connect(field, &QSpinBox::valueChanged, this, &PerformanceDialog::takeTime);
    connect(m_routes, &QComboBox::currentIndexChanged, this, &PerformanceDialog::takeRouteFromBox);
    connect(m_routes, &QComboBox::activated, this, &PerformanceDialog::routeChosenAgain);
    connect(m_routeDialog, &RouteDialog::routeSaved, this, &PerformanceDialog::routeSaved);
    connect(&m_store, &LogStore::aboutToLoad, this, [this] { m_logChanged = true; });
    // The pace follows a new distance unit and an edit of the route made in another form.
    connect(&m_store, &LogStore::distanceUnitChanged, this, &PerformanceDialog::showPace);
    connect(&m_store, &LogStore::routeChanged, this, &PerformanceDialog::showPace);
    // Queued: the table is read again once the signal has gone out.
    connect(&m_store, &LogStore::routesReloaded, this, &PerformanceDialog::routesReloaded, Qt::QueuedConnection);
}

void PerformanceDialog::showEvent(QShowEvent* event)
{
    EditDialog::showEvent(event);
    if (!event->spontaneous() && !m_routeDialog->isVisible()) {
        m_routeDialog->move(200, 0);
        m_routeDialog->show();
    }
}

std::optional<Route> PerformanceDialog::currentRoute() const
{
    return m_route ? m_store.findRouteByNumber(*m_route) : std::nullopt;
}

std::optional<quint16> PerformanceDialog::currentRouteNumber() const
{
    const std::optional<Route> route = currentRoute();
    return route ? std::optional<quint16>(route->number) : std::nullopt;
}

int PerformanceDialog::boxIndexOf(quint16 number) const
{
    return m_routes->findData(QVariant::fromValue(number));
}

void PerformanceDialog::chooseRoute(std::optional<quint16> number)
{
    showChosenRoute(number);
    m_routeDialog->load(m_route);
}

void PerformanceDialog::showChosenRoute(std::optional<quint16> number)
{
    const std::optional<Route> route = number ? m_store.findRouteByNumber(*number) : std::nullopt;
    m_route = route ? std::optional<quint16>(route->number) : std::nullopt;
    {
        const QSignalBlocker quiet(m_routes);
        m_routes->setCurrentIndex(route ? boxIndexOf(route->number) : -1);
    }
    showPace();
}

void PerformanceDialog::takeRouteFromBox()
{
    // The standing shown belongs to the route it was told for.
    m_rank->clear();
    const QVariant number = m_routes->currentData();
    chooseRoute(number.isValid() ? std::optional<quint16>(number.value<quint16>()) : std::nullopt);
}

void PerformanceDialog::routeChosenAgain(int index)
{
    // The box does not change when the user picks the route it already shows, such as one just
    // created in the route form; that route is then loaded there to be edited all the same.
    if (index == m_routes->currentIndex() && m_route && m_routeDialog->editedRoute() != m_route)
        takeRouteFromBox();
}

void PerformanceDialog::takeTime()
{
    if (m_settingTime)
        return;
    m_record.time = ElapsedTime{
        .hours = static_cast<quint8>(m_hours->value()),
        .minutes = static_cast<quint8>(m_minutes->value()),
        .seconds = static_cast<quint8>(m_seconds->value()),
    };
    showPace();
}

void PerformanceDialog::showTime()
{
    m_settingTime = true;
    m_seconds->setValue(m_record.time.seconds);
    m_minutes->setValue(m_record.time.minutes);
    m_hours->setValue(m_record.time.hours);
    m_settingTime = false;
}

void PerformanceDialog::showPace()
{
    const std::optional<Route> route = currentRoute();
    m_pace->setText(route ? Formats::paceText(*route, m_record.time) : QString());
}

void PerformanceDialog::showRecord()
{
    showTime();
    const QDate date = shownDate(m_record.date);
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    m_notes->setLimitedText(m_record.notesText());
    m_shownNotes = m_notes->toPlainText();
    m_temperature->setText(QString::number(m_record.temperature));
    m_weight->setText(QString::number(m_record.weight));
    m_heartRate->setText(QString::number(m_record.heartRate));
    m_effort->setValue(m_record.effort);
    showPace();
}

void PerformanceDialog::clear()
{
    m_date->setDate(QDate::currentDate());
    m_record = Performance();
    m_record.effort = kModerate;
    chooseRoute(std::nullopt);
    showRecord();
    // The next workout starts at its first field.
    m_date->setFocus(Qt::OtherFocusReason);
}

void PerformanceDialog::insertRouteSorted(const QString& name, quint16 number)
{
    int at = 0;
    while (at < m_routes->count() && !namesInOrder(name, m_routes->itemText(at)))
        ++at;
    const QSignalBlocker quiet(m_routes);
    m_routes->insertItem(at, name, QVariant::fromValue(number));
}

void PerformanceDialog::routeSaved(quint16 number)
{
    const std::optional<Route> route = m_store.findRouteByNumber(number);
    if (!route)
        return;
    // A route changed in the form may have a new name: its entry moves to the name's place.
    if (const int old = boxIndexOf(number); old >= 0) {
        const QSignalBlocker quiet(m_routes);
        m_routes->removeItem(old);
    }
    insertRouteSorted(route->name, number);
    // The route form goes on as it is: empty for another new route after "~New"; after "~Save"
    // still describing a new route, or the route it edits. Only a route the user chooses in the
    // box is loaded there to be edited, so nothing typed next turns a route just created into a
    // rename of it.
    showChosenRoute(number);
}

void PerformanceDialog::routesReloaded()
{
    fillRouteBox();
    chooseRoute(std::nullopt);
}

std::optional<int> PerformanceDialog::readWholeNumber(const QString& text, int minimum, int maximum)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int value = QLocale::c().toInt(trimmed, &ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

bool PerformanceDialog::readNumberFields(Performance& record)
{
    const NumberField fields[] = {
        {.field = m_temperature, .name = QStringLiteral("Temperature"), .minimum = -128, .maximum = 127},
        {.field = m_weight, .name = QStringLiteral("Weight"), .minimum = 0, .maximum = 255},
        {.field = m_heartRate, .name = QStringLiteral("Heart rate"), .minimum = 0, .maximum = 255},
    };
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const NumberField& f = fields[i];
        const std::optional<int> value = readWholeNumber(f.field->text(), f.minimum, f.maximum);
        if (!value) {
            Messages::whoa(this, QStringLiteral("%1 must be a whole number from %2 to %3.").arg(f.name).arg(f.minimum).arg(f.maximum));
            f.field->setFocus();
            f.field->selectAll();
            return false;
        }
        values[i] = *value;
    }
    record.temperature = static_cast<qint8>(values[0]);
    record.weight = static_cast<quint8>(values[1]);
    record.heartRate = static_cast<quint8>(values[2]);
    return true;
}

bool PerformanceDialog::editedRecordIsStillThere()
{
    if (m_index < 0)
        return true;
    // Nothing is stored: the index names a record of another log, or one nobody sees any more.
    const QString refusal = m_logChanged ? kOtherLog
        : m_store.performances()->read(static_cast<std::uint32_t>(m_index)).isDeleted() ? kPerformanceGone
                                                                                         : QString();
    if (refusal.isEmpty())
        return true;
    m_index = -1;
    Messages::whoa(this, refusal);
    return false;
}

bool PerformanceDialog::save()
{
    if (!m_route) {
        Messages::whoa(this, Strings::text(Strings::RouteMustBeEntered));
        return false;
    }
    const std::optional<Route> route = currentRoute();
    if (!route) {
        chooseRoute(std::nullopt);
        Messages::whoa(this, kRouteGone);
        return false;
    }
    Performance record = m_record;
    if (!readNumberFields(record))
        return false;
    record.date = recordDate(m_date->date());
    record.routeNumber = route->number;
    if (const QString notes = m_notes->toPlainText(); notes != m_shownNotes)
        record.setNotesText(notes);
    record.effort = static_cast<quint8>(m_effort->value());
    try {
        if (!editedRecordIsStillThere())
            return false;
        const std::uint32_t stored = m_store.savePerformance(record, m_index);
        // Stays while the form clears for the next workout, until the next save or another route.
        m_rank->setText(m_store.rankLine(stored));
    } catch (const CError& error) {
        Messages::whoa(this, error.text());
        return false;
    }
    m_index = -1;
    return true;
}
