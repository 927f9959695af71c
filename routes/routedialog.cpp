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
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

const QString kRouteGone = QStringLiteral("This route has been deleted. Saving again stores the form as a new route.");
const QString kOtherRoutes = QStringLiteral("This route belongs to the routes of another directory. Saving again stores the form as a new route here.");
const QString kNameTaken = QStringLiteral("You already have a route with that name.");

QStringList paceUnitNames()
{
    return {Units::paceUnitName(PaceUnit::Kph), Units::paceUnitName(PaceUnit::Mph), Units::paceUnitName(PaceUnit::MinPerMile),
            Units::paceUnitName(PaceUnit::MinPerKilometre)};
}

/** A field about `characters` average characters wide. */
int widthFor(const QWidget* widget, int characters)
{
    return widget->fontMetrics().averageCharWidth() * characters + 16;
}

/** The largest distance a route record's single-precision field is said to take. */
constexpr double kLargestDistance = 3.4e38;

/**
 * A line edit wide enough to show `characters` of the widest Latin-1 character without
 * scrolling: the style's frame and the edit's margins around the text, and room for the cursor.
 */
int fullTextWidth(const QLineEdit* edit, int characters)
{
    const QFontMetrics metrics = edit->fontMetrics();
    int widest = 0;
    for (char16_t c = 0x20; c <= 0xFF; ++c) {
        if (c < 0x7F || c >= 0xA0)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    }
    // QLineEdit keeps two pixels on either side of the text, and one for the cursor after it.
    constexpr int kInnerMargins = 2 * 2 + 1;
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const QSize inner(widest * characters + kInnerMargins + text.left() + text.right() + contents.left() + contents.right(),
                      metrics.height());
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, edit).width() + 2;
}

/** What the distance field takes, for the box that refuses anything else. */
QString distanceRule()
{
    const QString separator = QLocale().decimalPoint();
    const QString examples = separator == QLatin1String(".") ? QStringLiteral("12.5") : QStringLiteral("12.5 or 12") + separator + QLatin1Char('5');
    return QStringLiteral("Distance must be a number from 0 to 3.4e+38, such as %1.").arg(examples);
}

} // namespace

RouteDialog::RouteDialog(LogStore& store, std::optional<quint16> route, bool standAlone, QWidget* owner)
    : EditDialog(HelpPanels::kRouteDialog, owner), m_store(store), m_standAlone(standAlone)
{
    setWindowTitle(QStringLiteral("Route"));
    buildForm();
    setHelpPanels();
    load(route);
    // A form of its own takes the keys in the name; beside a performance form, that form decides.
    if (m_standAlone)
        focusName();
    // After the edit dialog's own handling of "~New": a stored form starts again at the name.
    connect(newButton(), &QPushButton::clicked, this, [this] {
        if (m_lastSaveStored)
            focusName();
    });
}

void RouteDialog::focusName()
{
    m_name->setFocus(Qt::OtherFocusReason);
}

void RouteDialog::buildForm()
{
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kNameBytes);
    m_name->setValidator(new ByteLimitValidator(kNameBytes, m_name));
    m_name->setFixedWidth(fullTextWidth(m_name, kNameBytes));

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

    // The lists show a description on one line: Enter presses "~New" and a pasted line break
    // becomes a blank.
    m_description = new LimitedTextEdit(kDescriptionBytes, this);
    m_description->setSingleParagraph(true);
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
    m_description->setLimitedText(route.description);
    m_paceUnits->setValue(route.paceUnits);
    rememberShownTexts();
}

void RouteDialog::rememberShownTexts()
{
    m_shownName = m_name->text();
    m_shownDistance = m_distance->text();
    m_shownRating = m_rating->text();
    m_shownDescription = m_description->toPlainText();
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
    return parseDistance(text).value_or(0.0f);
}

std::optional<float> RouteDialog::parseDistance(const QString& text)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        return 0.0f;
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String("."))
        number.replace(separator, QLatin1String("."));
    // Digits with a decimal point and an exponent as "%g" writes them (2.5e+06); no sign, no
    // grouping, no unit.
    static const QRegularExpression kNumber(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!kNumber.match(number).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value) || value < 0.0 || value > kLargestDistance)
        return std::nullopt;
    return static_cast<float>(value);
}

bool RouteDialog::distanceIsValid()
{
    if (parseDistance(m_distance->text()))
        return true;
    Messages::whoa(this, distanceRule());
    m_distance->setFocus(Qt::OtherFocusReason);
    m_distance->selectAll();
    return false;
}

void RouteDialog::keepAsStored(const Route& route)
{
    // The form keeps its text; a field left alone from now on keeps the bytes just written.
    m_stored = route.record;
    rememberShownTexts();
}

RouteRecord RouteDialog::recordFromForm(const QString& name) const
{
    // An edit starts from the stored record, so that what the user left alone is written back
    // byte for byte: texts of an older 8-bit program, a distance "%g" would round.
    const bool edit = m_route && m_stored;
    RouteRecord record = edit ? *m_stored : RouteRecord{};
    const auto changed = [edit](const QString& text, const QString& shown) { return !edit || text != shown; };
    record.status = 0;
    if (changed(name, m_shownName))
        record.setNameText(name);
    if (changed(m_distance->text(), m_shownDistance))
        record.distance = readDistance(m_distance->text());
    const QString rating = m_rating->text();
    if (changed(rating, m_shownRating))
        record.rating = rating.isEmpty() ? 0 : static_cast<char>(rating.at(0).toLatin1());
    const QString description = m_description->toPlainText();
    if (changed(description, m_shownDescription))
        record.setDescriptionText(description);
    record.paceUnits = static_cast<quint8>(m_paceUnits->value());
    return record;
}

bool RouteDialog::save()
{
    m_lastSaveStored = false;
    const QString name = Text::trim(m_name->text());
    m_name->setText(name);
    if (name.isEmpty()) {
        Messages::whoa(this, Strings::text(Strings::RouteMustBeEntered));
        focusName();
        return false;
    }
    if (!distanceIsValid())
        return false;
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
            if (m_route)
                keepAsStored(saved.route);
            emit routeSaved(saved.route.number);
            m_lastSaveStored = true;
            return true;
        case LogStore::RouteSave::Outcome::NameTaken:
            Messages::whoa(this, kNameTaken);
            focusName();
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
