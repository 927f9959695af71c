// The value axis and the two value formats: ticks are round (1, 2 or 5 times a power of ten for
// numbers, whole minutes for times), the axis holds every value, and a single value or equal
// values still get an axis around them.

#include "graphs/graphvalueformat.h"
#include "graphs/valueaxis.h"

#include <QtTest>

#include <cmath>

// Puts minimum, maximum and wanted tick count through ValueAxis::fit and checks the axis by its
// properties, not against a fixed list of ticks, so the exact choice of step stays free within the
// rules. Two further tests pin exact strings from GraphValues::text, one of them on the ticks of a
// fitted axis. The metatype declaration lets the format travel through the QTest data tables.
Q_DECLARE_METATYPE(GraphValueFormat)

namespace {

// Splits the step into a power of ten and a factor: 20 has log10 of about 1.3, so the power is 10
// and the factor 2, while 25 gives 2.5 and fails. A zero or negative step turns into NaN, which
// matches no factor, so it is refused too.
bool isRoundNumberStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = step / power;
    for (const double allowed : {1.0, 2.0, 5.0}) {
        if (std::abs(factor - allowed) < 1e-9)
            return true;
    }
    return false;
}

// The tolerance is on the ratio, a billionth of a step, so it suits steps of 0.1 and of 3600
// alike. In doubles 0.3 / 0.1 falls just short of 3; an exact remainder test would reject it.
bool isMultipleOf(double value, double step)
{
    const double ratio = value / step;
    return std::abs(ratio - std::round(ratio)) < 1e-9;
}

} // namespace

class TestGraphAxis final : public QObject {
    Q_OBJECT

private slots:
    void ticksAreRoundAndHoldEveryValue_data()
    {
        QTest::addColumn<GraphValueFormat>("format");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("wanted");
        QTest::newRow("weights") << GraphValueFormat::Number << 71.0 << 78.0 << 6;
        QTest::newRow("heart rates") << GraphValueFormat::Number << 120.0 << 179.0 << 6;
        QTest::newRow("whole byte range") << GraphValueFormat::Number << 1.0 << 255.0 << 6;
        QTest::newRow("small distances") << GraphValueFormat::Number << 0.3 << 2.7 << 5;
        QTest::newRow("large distances") << GraphValueFormat::Number << 1200.0 << 98000.0 << 8;
        // The wanted count guides the fit but does not bind it: with 2 wanted, up to 7 ticks pass.
        QTest::newRow("few ticks wanted") << GraphValueFormat::Number << 70.0 << 80.0 << 2;
        QTest::newRow("equal weights") << GraphValueFormat::Number << 72.0 << 72.0 << 6;
        QTest::newRow("one zero") << GraphValueFormat::Number << 0.0 << 0.0 << 6;
        QTest::newRow("a 10 km run") << GraphValueFormat::ElapsedTime << 2640.0 << 3723.0 << 6;
        // Only 12 seconds apart, yet the step must still be whole minutes, so the axis has to
        // reach at least 2760.
        QTest::newRow("times a few seconds apart") << GraphValueFormat::ElapsedTime << 2700.0 << 2712.0 << 6;
        QTest::newRow("equal times") << GraphValueFormat::ElapsedTime << 2710.0 << 2710.0 << 6;
        // The lower end must be under 1, not negative and a multiple of the step, which leaves
        // only 0.
        QTest::newRow("a one-second time") << GraphValueFormat::ElapsedTime << 1.0 << 1.0 << 6;
        QTest::newRow("ten hours and a sprint") << GraphValueFormat::ElapsedTime << 60.0 << 36000.0 << 6;
        QTest::newRow("ultra distances") << GraphValueFormat::ElapsedTime << 3600.0 << 360000.0 << 6;
    }

    void ticksAreRoundAndHoldEveryValue()
    {
        QFETCH(GraphValueFormat, format);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, wanted);
        const ValueAxis axis = ValueAxis::fit(minimum, maximum, format, wanted);
        QVERIFY2(axis.lower() <= minimum && axis.upper() >= maximum, "the axis holds every value");
        QVERIFY(axis.upper() > axis.lower());
        if (minimum == maximum)
            QVERIFY2(axis.lower() < minimum && axis.upper() > maximum, "a single value sits inside the axis, not on its edge");
        if (format == GraphValueFormat::ElapsedTime) {
            QVERIFY2(isMultipleOf(axis.step(), 60.0), qPrintable(QString::number(axis.step())));
            QVERIFY(axis.lower() >= 0.0);
        } else {
            QVERIFY2(isRoundNumberStep(axis.step()), qPrintable(QString::number(axis.step())));
        }
        const std::vector<double> ticks = axis.ticks();
        QVERIFY(ticks.size() >= 2);
        QVERIFY2(ticks.size() <= std::size_t(2 * wanted + 3), qPrintable(QString::number(ticks.size())));
        // QCOMPARE allows doubles a small relative difference, but none against zero: an axis
        // starting at 0 needs a first tick of exactly 0.
        QCOMPARE(ticks.front(), axis.lower());
        QCOMPARE(ticks.back(), axis.upper());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            QVERIFY2(isMultipleOf(ticks[i], axis.step()), qPrintable(QString::number(ticks[i])));
            // With both ends pinned above, even spacing shows that no tick is missing or doubled.
            if (i > 0)
                QVERIFY(std::abs(ticks[i] - ticks[i - 1] - axis.step()) < axis.step() * 1e-9);
        }
    }

    void tickTextsAreExact()
    {
        // Sums of 0.1 would print as 0.30000000000000004 without care.
        const ValueAxis axis = ValueAxis::fit(0.1, 0.9, GraphValueFormat::Number, 8);
        QStringList texts;
        for (const double tick : axis.ticks())
            texts << GraphValues::text(GraphValueFormat::Number, tick);
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(texts, (QStringList{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}));
    }

    void valueTexts_data()
    {
        QTest::addColumn<GraphValueFormat>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << GraphValueFormat::Number << 72.0 << "72";
        QTest::newRow("fraction") << GraphValueFormat::Number << 70.5 << "70.5";
        QTest::newRow("zero") << GraphValueFormat::Number << 0.0 << "0";
        QTest::newRow("large") << GraphValueFormat::Number << 98000.0 << "98000";
        // Plain number formatting would keep the sign and print "-0".
        QTest::newRow("negative zero") << GraphValueFormat::Number << -0.0 << "0";
        QTest::newRow("an hour, two minutes, three seconds") << GraphValueFormat::ElapsedTime << 3723.0 << "1:02:03";
        QTest::newRow("no time") << GraphValueFormat::ElapsedTime << 0.0 << "0:00:00";
        QTest::newRow("minutes and seconds") << GraphValueFormat::ElapsedTime << 2710.0 << "0:45:10";
        QTest::newRow("two-digit hours are not cut") << GraphValueFormat::ElapsedTime << 36000.0 << "10:00:00";
        // Rounding has to come before the split into minutes and seconds, or 59.6 would read
        // 0:00:60.
        QTest::newRow("rounded to the second") << GraphValueFormat::ElapsedTime << 59.6 << "0:01:00";
        QTest::newRow("an average between seconds") << GraphValueFormat::ElapsedTime << 2710.4 << "0:45:10";
        QTest::newRow("hundreds of hours") << GraphValueFormat::ElapsedTime << 360000.0 << "100:00:00";
    }

    void valueTexts()
    {
        QFETCH(GraphValueFormat, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GraphValues::text(format, value), text);
    }
};

// Runs on a QCoreApplication, so no display is needed; a test using widgets could not run under
// it.
QTEST_GUILESS_MAIN(TestGraphAxis)
#include "tst_graphaxis.moc"
