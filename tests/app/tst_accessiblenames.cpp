// What a screen reader is told, read through the toolkit's accessibility interfaces as the
// desktop's accessibility bridge reads them: every control that takes the keyboard focus in every
// window and dialog has a name, every list names its columns, and a graph describes its range.

#include "app/helpviewer.h"
#include "app/preferencesdialog.h"
#include "app/productinformationdialog.h"
#include "frametestkit.h"
#include "graphs/graphplot.h"
#include "loggenerator.h"
#include "windowtestkit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QString();
}

/** A control the keyboard reaches: shown, and taking the focus itself rather than through another. */
bool isFocusable(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

QString describe(const QWidget* widget)
{
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    return widget->objectName().isEmpty() ? className : className + QLatin1Char(' ') + widget->objectName();
}

/** `window` and the widgets of its own, not those of the windows it owns. */
QList<QWidget*> widgetsOf(QWidget* window)
{
    QList<QWidget*> widgets{window};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() == window)
            widgets << widget;
    }
    return widgets;
}

/** The focusable controls of `window` without an accessible name, with the label before each. */
QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    for (QWidget* widget : widgetsOf(window)) {
        if (isFocusable(widget, window) && accessibleText(widget, QAccessible::Name).trimmed().isEmpty())
            unnamed << window->windowTitle() + QStringLiteral(": ") + describe(widget);
    }
    return unnamed;
}

/** The column headings that the lists of `window` give a screen reader, where they are missing or only numbered. */
QStringList unnamedHeadings(QWidget* window)
{
    QStringList unnamed;
    for (auto* view : window->findChildren<QAbstractItemView*>()) {
        // The headers are read through the list they head.
        if (view->window() != window || !view->model() || qobject_cast<QHeaderView*>(view))
            continue;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        int headings = 0;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child->role() != QAccessible::ColumnHeader)
                continue;
            const QString heading = child->text(QAccessible::Name);
            // A model without headings of its own numbers its columns from 1.
            if (heading.trimmed().isEmpty() || heading == QString::number(headings + 1))
                unnamed << QStringLiteral("%1: column %2 of %3 is \"%4\"").arg(window->windowTitle()).arg(headings).arg(describe(view), heading);
            ++headings;
        }
        if (headings != view->model()->columnCount())
            unnamed << QStringLiteral("%1: %2 tells %3 of %4 headings").arg(window->windowTitle(), describe(view)).arg(headings).arg(view->model()->columnCount());
    }
    return unnamed;
}

} // namespace

class TestAccessibleNames final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDirectory> m_env;
    std::unique_ptr<KorvaloFrame> m_frame;

    /** The windows that `open` shows, besides those already up. */
    static QList<QWidget*> windowsOpenedBy(const std::function<void()>& open)
    {
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        open();
        QList<QWidget*> opened;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !before.contains(window))
                opened << window;
        }
        return opened;
    }

    QList<QWidget*> windowsOfRequest(int kind, int route)
    {
        const WindowRequest request{.kind = WindowRequest::Kind(kind),
                                    .key = DateKeys::yearKey(2024),
                                    .route = route < 0 ? std::nullopt : std::optional<quint16>(quint16(route)),
                                    .owner = m_frame.get()};
        return windowsOpenedBy([&] { m_frame->openWindow(request); });
    }

private slots:
    void init()
    {
        m_env = std::make_unique<ScratchDirectory>(ScratchDirectory::Start::InStartDirectory);
        QVERIFY(m_env->isValid());
        m_frame = frameOn(LogGenerator{.records = 200, .routes = 4, .firstYear = 2024, .years = 2}.writeLog(m_env->root(), QStringLiteral("log.dat")));
        m_frame->show();
    }

    void cleanup()
    {
        m_frame.reset();
        m_env.reset();
    }

    void windowsNameTheirControlsAndHeadings_data()
    {
        using Kind = WindowRequest::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("route");
        QTest::newRow("performances window") << int(Kind::Performances) << -1;
        // Without a route chosen, the route box shows nothing that could stand for its name.
        QTest::newRow("performance form without a route, and its route form") << int(Kind::PerformanceDialog) << -1;
        QTest::newRow("performance form on a route") << int(Kind::PerformanceDialog) << 1;
        QTest::newRow("route form") << int(Kind::RouteDialog) << -1;
        QTest::newRow("routes window") << int(Kind::RoutesWindow) << -1;
        QTest::newRow("date summary") << int(Kind::DateSummary) << -1;
        QTest::newRow("route summary") << int(Kind::RouteSummary) << -1;
        QTest::newRow("weight graph") << int(Kind::WeightGraph) << -1;
        QTest::newRow("heart rate graph") << int(Kind::HeartRateGraph) << -1;
        QTest::newRow("route graph") << int(Kind::RouteGraph) << 1;
        QTest::newRow("distance graph") << int(Kind::DistanceGraph) << -1;
    }

    void windowsNameTheirControlsAndHeadings()
    {
        QFETCH(int, kind);
        QFETCH(int, route);
        const QList<QWidget*> windows = windowsOfRequest(kind, route);
        QVERIFY(!windows.isEmpty());
        QStringList unnamed;
        for (QWidget* window : windows)
            unnamed << unnamedControls(window) << unnamedHeadings(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    void mainWindowAndItsDialogsNameTheirControls()
    {
        PreferencesDialog preferences(m_frame.get(), &m_frame->log());
        preferences.show();
        ProductInformationDialog information(m_frame.get());
        information.show();
        auto* help = new HelpViewer(m_env->writeFile(QStringLiteral("korvalo.hlp"), "<p><a name=\"index\">Help</a></p>"), m_frame.get());
        help->show();
        QStringList unnamed;
        for (QWidget* window : std::initializer_list<QWidget*>{m_frame.get(), &preferences, &information, help})
            unnamed << unnamedControls(window) << unnamedHeadings(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    void graphDescribesItsRange()
    {
        const QList<QWidget*> windows = windowsOfRequest(int(WindowRequest::Kind::WeightGraph), -1);
        QCOMPARE(windows.size(), 1);
        auto* plot = windows.first()->findChild<GraphPlot*>();
        QVERIFY(plot);
        QCOMPARE(accessibleText(plot, QAccessible::Name), QStringLiteral("Weight by date"));
        const QString description = accessibleText(plot, QAccessible::Description);
        const QRegularExpression range(QStringLiteral("^(\\d+) points from \\d{1,2} \\w{3} 2024 to \\d{1,2} \\w{3} 2024, \\d+ to \\d+$"));
        const QRegularExpressionMatch match = range.match(description);
        QVERIFY2(match.hasMatch(), qPrintable(description));
        QCOMPARE(match.captured(1).toULongLong(), plot->points().size());
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
