#include "routes/routedialog.h"

#include "platform/widgets/textspinbox.h"
#include "data/formats.h"
#include "data/logstore.h"
#include "data/routesfile.h"
#include "data/units.h"
#include "platform/widgets/bytelimitvalidator.h"
#include "platform/cerror.h"
#include "platform/widgets/commandmenu.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/messages.h"
#include "platform/text.h"
#include "resources/helppanels.h"
#include "resources/strings.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kRouteGone = QStringLiteral("This route has been deleted. Saving again stores the form as a new route.");
const QString kOtherRoutes = QStringLiteral("This route belongs to the routes of another directory. Saving again stores the form as a new route here.");
const QString kNameTaken = QStringLiteral("You already have a route with that name.");

QStringList paceUnitNames()
{
    return {Units::paceUnitName(PaceUnit::Kph), Units::paceUnitName(PaceUnit::Mph), Units::paceUnitName(PaceUnit::MinPerMile)};
}

/** A field about `characters` average characters wide. */
int widthFor(const QWidget* widget, int characters)
{
    return widget->fontMetrics().averageCharWidth() * characters + 16;
}

} // namespace

RouteDialog::RouteDialog(LogStore& store, std::optional<quint16> route, bool standAlone, QWidget* owner)
    : EditDialog(HelpPanels::kRouteDialog, owner), m_store(store), m_standAlone(standAlone)
{
    setWindowTitle(QStringLiteral("Route"));
    buildForm();
    setHelpPanels();
    load(route);
}

void RouteDialog::buildForm()
{
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kNameBytes);
    m_name->setValidator(new ByteLimitValidator(kNameBytes, m_name));
    m_name->setFixedWidth(widthFor(m_name, kNameBytes + 2));

    m_distance = new QLineEdit(this);
    m_distance->setFixedWidth(widthFor(m_distance, 9));

    // The record keeps the rating in one byte: one character of Latin-1.
    m_rating = new QLineEdit(this);
    m_rating->setMaxLength(1);
    m_rating->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]?")), m_rating));
    m_rating->setFixedWidth(widthFor(m_rating, 2));

    m_paceUnits = new TextSpinBox(paceUnitNames(), this);
    m_paceUnits->setWrapping(true);
    m_paceUnits->setFixedWidth(widthFor(m_paceUnits, 14));

    m_description = new LimitedTextEdit(kDescriptionBytes, this);
    m_description->setFixedSize(widthFor(m_description, 30), m_description->fontMetrics().lineSpacing() * 4 + 12);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Route Name"), m_name);
    form->addRow(QStringLiteral("Distance"), m_distance);
    form->addRow(QStringLiteral("Rating"), m_rating);
    form->addRow(QStringLiteral("Pace units"), m_paceUnits);
    form->addRow(QStringLiteral("Description"), m_description);
    setFormLayout(form);

    if (!m_standAlone) {
        m_saveButton = new QPushButton(tr("&Save"), this);
        addButton(m_saveButton);
        connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    }
}

void RouteDialog::setHelpPanels()
{
    CommandMenu::setHelpPanel(m_name, HelpPanels::kRouteName);
    CommandMenu::setHelpPanel(m_distance, HelpPanels::kRouteDistance);
    CommandMenu::setHelpPanel(m_rating, HelpPanels::kRouteRating);
    CommandMenu::setHelpPanel(m_description, HelpPanels::kRouteDescription);
    CommandMenu::setHelpPanel(newButton(), HelpPanels::kRouteNew);
    if (m_saveButton)
        CommandMenu::setHelpPanel(m_saveButton, HelpPanels::kRouteSave);
    CommandMenu::setHelpPanel(m_paceUnits, HelpPanels::kRoutePaceUnits);
}

void RouteDialog::load(std::optional<quint16> number)
{
    const std::optional<Route> route = number ? m_store.findRouteByNumber(*number) : std::nullopt;
    if (!route) {
        clear();
        return;
    }
    showRoute(*route);
    m_route = route->number;
    m_routesPath = RoutesFile::currentPath();
    m_stored = route->record;
}

void RouteDialog::showRoute(const Route& route)
{
    // Shown whole: a name of an older 8-bit program may take more bytes as UTF-8 than its field.
    m_name->setText(route.name);
    m_distance->setText(Formats::distanceText(route.distance));
    m_rating->setText(route.rating.left(1));
    m_shownDistance = m_distance->text();
    m_shownRating = m_rating->text();
    m_description->setLimitedText(route.description);
    m_paceUnits->setValue(route.paceUnits);
}

void RouteDialog::clear()
{
    m_name->clear();
    m_name->setReadOnly(false);
    m_distance->clear();
    m_rating->clear();
    m_description->clear();
    m_paceUnits->setValue(0);
    m_route.reset();
    m_stored.reset();
}

float RouteDialog::readDistance(const QString& text)
{
    bool ok = false;
    const float distance = QLocale::c().toFloat(text.trimmed(), &ok);
    return ok ? distance : 0.0f;
}

RouteRecord RouteDialog::recordFromForm(const QString& name) const
{
    // An edit starts from the stored record, so that what the user left alone is written back
    // byte for byte: texts of an older 8-bit program, a distance "%g" would round.
    RouteRecord record = m_route && m_stored ? *m_stored : RouteRecord{};
    record.status = 0;
    record.setNameText(name);
    const bool edit = m_route && m_stored;
    if (!edit || m_distance->text() != m_shownDistance)
        record.distance = readDistance(m_distance->text());
    const QString rating = m_rating->text();
    if (!edit || rating != m_shownRating)
        record.rating = rating.isEmpty() ? 0 : static_cast<char>(rating.at(0).toLatin1());
    record.setDescriptionText(m_description->toPlainText());
    record.paceUnits = static_cast<quint8>(m_paceUnits->value());
    return record;
}

bool RouteDialog::save()
{
    const QString name = Text::trim(m_name->text());
    m_name->setText(name);
    if (name.isEmpty()) {
        Messages::whoa(this, Strings::text(Strings::RouteMustBeEntered));
        return false;
    }
    if (m_route && RoutesFile::currentPath() != m_routesPath) {
        // Nothing is stored: the number names another route, or none, in the routes now loaded.
        m_route.reset();
        Messages::whoa(this, kOtherRoutes);
        return false;
    }
    try {
        const LogStore::RouteSave saved = m_store.saveRoute(recordFromForm(name), m_route);
        switch (saved.outcome) {
        case LogStore::RouteSave::Outcome::Saved:
            return true;
        case LogStore::RouteSave::Outcome::NameTaken:
            Messages::whoa(this, kNameTaken);
            return false;
        case LogStore::RouteSave::Outcome::RouteGone:
            // Nothing was stored; the form is kept and now describes a new route.
            m_route.reset();
            Messages::whoa(this, kRouteGone);
            return false;
        }
    } catch (const CError& error) {
        Messages::whoa(this, error.text());
    }
    return false;
}
