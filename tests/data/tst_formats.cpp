// Display formats (time, distance, pace, date key), the distance-unit setting in the profile,
// and the date keys of the tree.

#include "data/datekey.h"
#include "data/formats.h"
#include "data/units.h"
#include "numericlocale.h"
#include "scratchdirectory.h"

#include <QtTest>

#include <cstdio>

namespace {

// Formats one value with the C library's snprintf, as a reference that owes nothing to the code
// under test. The decimal separator comes from LC_NUMERIC, so callers need a locale that writes a
// point.
QString cText(const char* format, double value)
{
    // 64 bytes hold the longest text asked for here: "%g" stays short, and "%.1f" of 8388610 takes
    // nine characters. A longer text would be cut, not overflow, since snprintf is given the size.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// A route with just the fields the formats under test need; the others keep their defaults.
Route routeOf(float distance, int paceUnits)
{
    Route route;
    route.name = QStringLiteral("Test");
    route.distance = distance;
    // The unit is narrowed to a byte without a check, so 4 and 255, which name no pace unit, reach
    // the formats unchanged, while 256 would turn into 0.
    route.paceUnits = static_cast<quint8>(paceUnits);
    return route;
}

} // namespace

// Tests the formats with tables of rows: Qt Test runs each X_data() once, then X() for each of its
// rows, and QFETCH finds a column by the exact name and type given to addColumn. init() and
// cleanup() surround each row, so a unit written to the profile by one row is gone in the next.
// The _data functions run outside that pair and must not use m_env.
class TestFormats final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timeText_data();
    void timeText();
    void distanceText_data();
    void distanceText();
    void paceText_data();
    void paceText();
    void paceTextReadsTheSettingOnEveryCall();
    void halvesReadAsTheCLibraryWritesThem_data();
    void halvesReadAsTheCLibraryWritesThem();
    void numbersKeepTheirPointInEveryLocale_data();
    void numbersKeepTheirPointInEveryLocale();
    void dateSortKey_data();
    void dateSortKey();
    void dateSortKeysSortAsDates();
    void distanceUnitSetting();
    void unreadableProfileGivesKilometres_data();
    void unreadableProfileGivesKilometres();
    void unitNames();
    void matchesDateKey_data();
    void matchesDateKey();
    void dateKeyLabel_data();
    void dateKeyLabel();

private:
    // Holds the directory of the profile for the row that is running; null between cleanup() and
    // the next init().
    std::unique_ptr<ScratchDirectory> m_env;
};

// Qt Test calls this by its name before each row. If the check fails, the test function is not run
// for that row.
void TestFormats::init()
{
    m_env = std::make_unique<ScratchDirectory>();
    QVERIFY(m_env->isValid());
}

// Runs after a failed row too. Releasing the directory here means the old one is gone before
// init() constructs the next; assigning over it there would destroy it after the new one was made.
void TestFormats::cleanup()
{
    m_env.reset();
}

// Minutes and seconds are padded to two digits, hours are not. No value is carried over or
// clamped: 255 in each byte reads "255:255:255". A time of zero has a text here, whereas
// paceText() gives an empty one for it.
void TestFormats::timeText_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("0:25:30") << 0 << 25 << 30 << "0:25:30";
    QTest::newRow("1:02:03") << 1 << 2 << 3 << "1:02:03";
    QTest::newRow("9:59:59") << 9 << 59 << 59 << "9:59:59";
    QTest::newRow("0:05:07") << 0 << 5 << 7 << "0:05:07";
    QTest::newRow("no time") << 0 << 0 << 0 << "0:00:00";
    QTest::newRow("hours never padded") << 12 << 0 << 0 << "12:00:00";
    QTest::newRow("bytes out of the dialog's range") << 255 << 255 << 255 << "255:255:255";
}

void TestFormats::timeText()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    const ElapsedTime time{static_cast<quint8>(hours), static_cast<quint8>(minutes), static_cast<quint8>(seconds)};
    QCOMPARE(Formats::timeText(time), text);
}

// The rows follow printf's "%g": six significant digits, trailing zeros dropped, and an exponent
// where the decimal one is below -4 or at least 6. So 0.0001 and 999999 are written out, while
// 0.00001 and 1000000 become "1e-05" and "1e+06".
void TestFormats::distanceText_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<QString>("text");

    QTest::newRow("5") << 5.0f << "5";
    QTest::newRow("10.5") << 10.5f << "10.5";
    QTest::newRow("3.1") << 3.1f << "3.1";
    QTest::newRow("2500000") << 2500000.0f << "2.5e+06";
    QTest::newRow("0.00001") << 0.00001f << "1e-05";
    QTest::newRow("0.0001") << 0.0001f << "0.0001";
    QTest::newRow("0") << 0.0f << "0";
    QTest::newRow("six significant digits") << 123456.7f << "123457";
    QTest::newRow("999999") << 999999.0f << "999999";
    QTest::newRow("one million") << 1000000.0f << "1e+06";
    QTest::newRow("trailing zeros dropped") << 42.250f << "42.25";
}

void TestFormats::distanceText()
{
    QFETCH(float, distance);
    QFETCH(QString, text);
    QCOMPARE(Formats::distanceText(distance), text);
    // The overload that takes a route must give the same text as the one that takes its distance.
    QCOMPARE(Formats::distanceText(routeOf(distance, 0)), text);
}

// Pace units are 0 kph, 1 mph, 2 min/mile and 3 min/km; distance units are 0 kilometres and 1
// miles. Both are plain ints so that rows can also hold values outside these.
void TestFormats::paceText_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("paceUnit");
    QTest::addColumn<int>("distanceUnit");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    // The worked values.
    QTest::newRow("10 km, kph, 0:50:00") << 10.0f << 0 << 0 << 0 << 50 << 0 << "12.0";
    // 10 km are 6.214 miles; in 5/6 of an hour that is 7.46 mph, shown with one decimal.
    QTest::newRow("10 km, mph, 0:50:00") << 10.0f << 1 << 0 << 0 << 50 << 0 << "7.5";
    // 5 km are 3.107 miles, and 1530 s over them are 492.5 s per mile, which is 8:12.
    QTest::newRow("5 km, min/mile, 0:25:30") << 5.0f << 2 << 0 << 0 << 25 << 30 << "8:12";
    QTest::newRow("3 miles, min/mile, 0:24:00") << 3.0f << 2 << 1 << 0 << 24 << 0 << "8:00";
    // 3 miles are 4.828 km; in 0.4 h that is 12.07 kph.
    QTest::newRow("3 miles, kph, 0:24:00") << 3.0f << 0 << 1 << 0 << 24 << 0 << "12.1";

    // No time entered: nothing to show, in every unit.
    QTest::newRow("no time, kph") << 10.0f << 0 << 0 << 0 << 0 << 0 << "";
    QTest::newRow("no time, mph") << 10.0f << 1 << 1 << 0 << 0 << 0 << "";
    QTest::newRow("no time, min/mile") << 10.0f << 2 << 0 << 0 << 0 << 0 << "";
    // The missing time is decided before the distance: a route of distance 0 gives "0:00" once
    // there is a time, but nothing here.
    QTest::newRow("no time, distance 0") << 0.0f << 2 << 1 << 0 << 0 << 0 << "";

    // A route of distance 0.
    QTest::newRow("distance 0, kph") << 0.0f << 0 << 0 << 0 << 30 << 0 << "0.0";
    QTest::newRow("distance 0, mph") << 0.0f << 1 << 0 << 0 << 30 << 0 << "0.0";
    // Time per distance would divide by zero here; the expected text is a zero pace instead.
    QTest::newRow("distance 0, min/mile") << 0.0f << 2 << 0 << 0 << 30 << 0 << "0:00";
    QTest::newRow("distance 0, min/mile, miles") << 0.0f << 2 << 1 << 0 << 30 << 0 << "0:00";

    // Seconds are counted exactly: 0:00:09 is 9 s, and 1:00:01 over a mile is 60:01.
    QTest::newRow("0:00:09 over 1 mile") << 1.0f << 2 << 1 << 0 << 0 << 9 << "0:09";
    // 3601 s are 60 minutes and 1 second: the minutes run past 59, there is no hours field.
    QTest::newRow("1:00:01 over 1 mile") << 1.0f << 2 << 1 << 1 << 0 << 1 << "60:01";
    QTest::newRow("0:00:01 over 1 mile") << 1.0f << 2 << 1 << 0 << 0 << 1 << "0:01";

    // Conversions happen only where the unit differs from the route's pace unit.
    QTest::newRow("10 miles, mph, 0:50:00") << 10.0f << 1 << 1 << 0 << 50 << 0 << "12.0";
    QTest::newRow("10 km, kph, 9:59:59") << 10.0f << 0 << 0 << 9 << 59 << 59 << "1.0";

    // A setting other than kilometres or miles converts nothing.
    QTest::newRow("unit 2, kph") << 10.0f << 0 << 2 << 0 << 50 << 0 << "12.0";
    // The same route and time give 7.5 when the setting is kilometres; unconverted, 10 in 5/6 of
    // an hour is 12.0.
    QTest::newRow("unit 2, mph") << 10.0f << 1 << 2 << 0 << 50 << 0 << "12.0";
    QTest::newRow("unit 2, min/mile") << 5.0f << 2 << 2 << 0 << 25 << 30 << "5:06";
    QTest::newRow("unit -1, min/mile") << 5.0f << 2 << -1 << 0 << 25 << 30 << "5:06";

    // Minutes per kilometre: kilometres as they are, miles converted, any other setting as stored.
    QTest::newRow("10 km, min/km, 0:50:00") << 10.0f << 3 << 0 << 0 << 50 << 0 << "5:00";
    QTest::newRow("5 km, min/km, 0:25:30") << 5.0f << 3 << 0 << 0 << 25 << 30 << "5:06";
    // 899 s over 3 km are 299.67 s per kilometre. The fraction is dropped, not rounded, or this
    // would read 5:00.
    QTest::newRow("3 km, min/km, 0:14:59") << 3.0f << 3 << 0 << 0 << 14 << 59 << "4:59";
    // 10799 s over 42.195 km are 255.9 s, cut to 255, which is 4:15.
    QTest::newRow("42.195 km, min/km, 2:59:59") << 42.195f << 3 << 0 << 2 << 59 << 59 << "4:15";
    QTest::newRow("1 km, min/km, 1:00:01") << 1.0f << 3 << 0 << 1 << 0 << 1 << "60:01";
    QTest::newRow("0.5 km, min/km, 0:00:09") << 0.5f << 3 << 0 << 0 << 0 << 9 << "0:18";
    // 1440 s over 4.828 km are 298.3 s per kilometre, which is 4:58.
    QTest::newRow("3 miles, min/km, 0:24:00") << 3.0f << 3 << 1 << 0 << 24 << 0 << "4:58";
    QTest::newRow("10 miles, min/km, 1:20:00") << 10.0f << 3 << 1 << 1 << 20 << 0 << "4:58";
    QTest::newRow("unit 2, min/km") << 5.0f << 3 << 2 << 0 << 25 << 30 << "5:06";
    QTest::newRow("distance 0, min/km") << 0.0f << 3 << 1 << 0 << 30 << 0 << "0:00";
    QTest::newRow("no time, min/km") << 10.0f << 3 << 0 << 0 << 0 << 0 << "";

    // A pace unit the dialog never stores.
    QTest::newRow("pace unit 4") << 10.0f << 4 << 0 << 0 << 50 << 0 << "";
    // The largest value the byte can hold. An unknown pace unit gives an empty text even though a
    // time was entered.
    QTest::newRow("pace unit 255") << 10.0f << 255 << 1 << 0 << 50 << 0 << "";
}

// Checks each row twice: with the distance unit passed in, then with the unit stored in the
// profile and read back by the shorter overload.
void TestFormats::paceText()
{
    QFETCH(float, distance);
    QFETCH(int, paceUnit);
    QFETCH(int, distanceUnit);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);

    const ElapsedTime time{static_cast<quint8>(hours), static_cast<quint8>(minutes), static_cast<quint8>(seconds)};
    QCOMPARE(Formats::paceText(routeOf(distance, paceUnit), time, DistanceUnit{distanceUnit}), text);

    // The same through the profile, for the units the profile can hold.
    QVERIFY(writeDistanceUnit(DistanceUnit{distanceUnit}));
    // Rows with unit 2 or -1 need the stored number to come back as it was: read back as
    // kilometres, "unit 2, min/mile" would give 8:12 instead of 5:06.
    QCOMPARE(Formats::paceText(routeOf(distance, paceUnit), time), text);
}

// One route and one time are formatted under changing settings. Going back to kilometres at the
// end shows that the text follows the profile both ways and no earlier unit is kept.
void TestFormats::paceTextReadsTheSettingOnEveryCall()
{
    const Route route = routeOf(3.0f, 0);
    const ElapsedTime time{0, 24, 0};
    QVERIFY(!QFile::exists(m_env->profilePath()));
    // With no profile yet the unit is kilometres: 3 km in 0.4 h are 7.5 kph. Read as miles, the
    // same 3 are 4.83 km and give 12.1.
    QCOMPARE(Formats::paceText(route, time), QStringLiteral("7.5"));
    QVERIFY(writeDistanceUnit(DistanceUnit::Miles));
    QCOMPARE(Formats::paceText(route, time), QStringLiteral("12.1"));
    QVERIFY(writeDistanceUnit(DistanceUnit::Kilometres));
    QCOMPARE(Formats::paceText(route, time), QStringLiteral("7.5"));
}

// The key is year, month and day padded to 4, 2 and 2 digits, always eight here: 5 June 987
// becomes 0987, 06, 05. A date of zeros still gets a key.
void TestFormats::dateSortKey_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("key");

    QTest::newRow("15 March 1998") << 15 << 3 << 1998 << "19980315";
    QTest::newRow("1 March 1998") << 1 << 3 << 1998 << "19980301";
    QTest::newRow("31 December 2024") << 31 << 12 << 2024 << "20241231";
    QTest::newRow("a three-digit year is padded") << 5 << 6 << 987 << "09870605";
    QTest::newRow("all zero") << 0 << 0 << 0 << "00000000";
}

void TestFormats::dateSortKey()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, key);
    QCOMPARE(Formats::dateSortKey(Date{static_cast<quint8>(day), static_cast<quint8>(month), static_cast<quint16>(year)}), key);
}

// Compares the keys as bytes, with no collation rules of a locale. October against March shows why
// the month is padded: "1998101" would sort before "199831", but "19981001" sorts after
// "19980301".
void TestFormats::dateSortKeysSortAsDates()
{
    const QString march = Formats::dateSortKey(Date{1, 3, 1998});
    const QString february = Formats::dateSortKey(Date{28, 2, 1998});
    const QString october = Formats::dateSortKey(Date{1, 10, 1998});
    const QString nextYear = Formats::dateSortKey(Date{1, 1, 1999});
    QVERIFY(february.toLatin1() < march.toLatin1());
    QVERIFY(march.toLatin1() < october.toLatin1());
    QVERIFY(october.toLatin1() < nextYear.toLatin1());
    QCOMPARE(march, Formats::dateSortKey(Date{1, 3, 1998}));
}

void TestFormats::distanceUnitSetting()
{
    QCOMPARE(readDistanceUnit(), DistanceUnit::Kilometres);
    // Reading the default must not create the profile.
    QVERIFY(!QFile::exists(m_env->profilePath()));

    QVERIFY(writeDistanceUnit(DistanceUnit::Miles));
    QCOMPARE(readDistanceUnit(), DistanceUnit::Miles);
    const QByteArray ini = ScratchDirectory::readFile(m_env->profilePath());
    // Compares the whole file, so the section, the key, the number for miles and the line ends are
    // all fixed by this test.
    QCOMPARE(ini, QByteArray("[Settings]\nUnits=1\n"));

    QVERIFY(writeDistanceUnit(DistanceUnit::Kilometres));
    QCOMPARE(readDistanceUnit(), DistanceUnit::Kilometres);
}

// Profiles that exist but yield no unit. In the first row contents is not used, because the test
// makes a directory instead of a file.
void TestFormats::unreadableProfileGivesKilometres_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("directory");

    QTest::newRow("a directory in its place") << QByteArray() << true;
    // The length is passed because the data holds a zero byte, where a constructor given just the
    // pointer would stop.
    QTest::newRow("random bytes") << QByteArray("\xff\xfe\x00[Settings\x01\nUnits\x02\x03", 20) << false;
    QTest::newRow("not a number") << QByteArray("[Settings]\nUnits=miles\n") << false;
    QTest::newRow("no key") << QByteArray("[Settings]\nOther=1\n") << false;
}

void TestFormats::unreadableProfileGivesKilometres()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, directory);
    // The name has to be that of the profile. Under another name the profile would simply be
    // missing, which gives kilometres as well, and the rows would pass without testing an
    // unreadable one.
    if (directory)
        m_env->makeDirectory(QStringLiteral("korvalo.ini"));
    else
        m_env->writeFile(QStringLiteral("korvalo.ini"), contents);
    QCOMPARE(readDistanceUnit(), DistanceUnit::Kilometres);
}

void TestFormats::unitNames()
{
    QCOMPARE(Units::paceUnitName(PaceUnit::Kph), QStringLiteral("kph"));
    QCOMPARE(Units::paceUnitName(PaceUnit::Mph), QStringLiteral("mph"));
    QCOMPARE(Units::paceUnitName(PaceUnit::MinPerMile), QStringLiteral("min/mile"));
    QCOMPARE(Units::paceUnitName(PaceUnit::MinPerKilometre), QStringLiteral("min/km"));
    // A value without a name gives an empty string, in step with the empty pace text for pace unit
    // 4.
    QCOMPARE(Units::paceUnitName(PaceUnit{4}), QString());
    QCOMPARE(Units::distanceUnitName(DistanceUnit::Kilometres), QStringLiteral("kilometres"));
    QCOMPARE(Units::distanceUnitName(DistanceUnit::Miles), QStringLiteral("miles"));
}

// In a key, year 0 stands for all years and month 0 for the whole year. With both zero even a
// record without a date matches.
void TestFormats::matchesDateKey_data()
{
    QTest::addColumn<int>("keyMonth");
    QTest::addColumn<int>("keyYear");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("matches");

    QTest::newRow("all years, any date") << 0 << 0 << 7 << 1850 << true;
    QTest::newRow("all years, a dateless record") << 0 << 0 << 0 << 0 << true;
    QTest::newRow("1997, March 1997") << 0 << 1997 << 3 << 1997 << true;
    QTest::newRow("1997, December 1997") << 0 << 1997 << 12 << 1997 << true;
    QTest::newRow("1997, March 1996") << 0 << 1997 << 3 << 1996 << false;
    QTest::newRow("March 1997, March 1997") << 3 << 1997 << 3 << 1997 << true;
    QTest::newRow("March 1997, April 1997") << 3 << 1997 << 4 << 1997 << false;
    QTest::newRow("March 1997, March 1998") << 3 << 1997 << 3 << 1998 << false;
}

void TestFormats::matchesDateKey()
{
    QFETCH(int, keyMonth);
    QFETCH(int, keyYear);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, matches);

    // The day is never compared, on either side.
    for (quint8 keyDay : {quint8(0), quint8(4)}) {
        const DateKey key{keyDay, static_cast<quint8>(keyMonth), static_cast<quint16>(keyYear)};
        // Day 17 differs from both key days, so comparing days would fail the rows that expect a
        // match.
        const Date date{17, static_cast<quint8>(month), static_cast<quint16>(year)};
        QCOMPARE(DateKeys::matchesDateKey(key, date), matches);
    }
}

void TestFormats::dateKeyLabel_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("label");

    QTest::newRow("all years") << 0 << 0 << "All years";
    QTest::newRow("a year") << 0 << 1997 << "1997";
    QTest::newRow("a month") << 3 << 1997 << "March 1997";
    QTest::newRow("December") << 12 << 2024 << "December 2024";
    // The year is decided first: when it is 0 the month is ignored, not shown alone.
    QTest::newRow("a month without a year is all years") << 5 << 0 << "All years";
}

void TestFormats::dateKeyLabel()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, label);
    QCOMPARE(DateKeys::dateKeyLabel(DateKey{0, static_cast<quint8>(month), static_cast<quint16>(year)}), label);
    // A day in the key must not change the label, so day 9 reads as day 0 does.
    QCOMPARE(DateKeys::dateKeyLabel(DateKey{9, static_cast<quint8>(month), static_cast<quint16>(year)}), label);
}


void TestFormats::halvesReadAsTheCLibraryWritesThem_data()
{
    // Every value is exact in single precision and lies halfway between two texts of the format,
    // where printf rounds to even on the exact binary value.
    QTest::addColumn<float>("value");
    // A value added here must be exact as a float. The last one also crosses a change of form:
    // 999999.5 rounds to a million, so "%g" writes "1e+06".
    for (const float value : {0.25f, 0.75f, 2.25f, 2.75f, 10.25f, 0.125f, 100000.5f, 100001.5f, 1234565.0f, 1234575.0f,
                              8388610.0f, 0.0000152587890625f, 99999.5f, 999999.5f})
        QTest::addRow("%.10g", static_cast<double>(value)) << value;
}

void TestFormats::halvesReadAsTheCLibraryWritesThem()
{
    QFETCH(float, value);
    // Ties go to the even digit: 100000.5 gives "100000" and 100001.5 gives "100002", where
    // rounding halves up would make the first "100001".
    QCOMPARE(Formats::distanceText(value), cText("%g", static_cast<double>(value)));
    // Over one hour exactly the speed is the distance itself, printed with "%.1f".
    const ElapsedTime oneHour{.hours = 1, .minutes = 0, .seconds = 0};
    // Here the tie falls at the first decimal: 0.25 gives "0.2" and 0.75 gives "0.8".
    QCOMPARE(Formats::paceText(routeOf(value, 0), oneHour, DistanceUnit::Kilometres),
             cText("%.1f", static_cast<double>(value)));
}

void TestFormats::numbersKeepTheirPointInEveryLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("decimalPoint");
    QTest::newRow("C") << QByteArray("C") << QByteArray(".");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray(".");
    QTest::newRow("German") << QByteArray(NumericLocale::kGerman) << QByteArray(",");
}

// Formats the same values under each locale and expects identical texts. Checking the separator
// first matters: if the locale had not taken effect, the German row would pass just as the C row
// does.
void TestFormats::numbersKeepTheirPointInEveryLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, decimalPoint);
    const NumericLocale numbers(locale.constData());
    // A system may not have the locale installed; the row is then skipped, not failed.
    if (!numbers.isSet())
        QSKIP(NumericLocale::kMissing);
    // The locale is in force: printf itself would write its separator.
    QCOMPARE(NumericLocale::decimalPoint(), decimalPoint);

    const ElapsedTime oneHour{.hours = 1, .minutes = 0, .seconds = 0};
    const ElapsedTime fiftyFiveThirty{.hours = 0, .minutes = 55, .seconds = 30};
    // Covers plain, exponent and general numbers, speeds with and without a tie, and a pace in
    // minutes, which has no decimal point. 10 km in 55:30, or 0.925 h, are 10.81 kph.
    const QStringList shown{
        Formats::distanceText(42.5f),
        Formats::distanceText(2500000.0f),
        Formats::distanceText(0.00001f),
        Formats::numberText(10.0 / 3.0),
        Formats::paceText(routeOf(10.0f, 0), fiftyFiveThirty, DistanceUnit::Kilometres),
        Formats::paceText(routeOf(6.4f, 1), oneHour, DistanceUnit::Miles),
        Formats::paceText(routeOf(0.25f, 0), oneHour, DistanceUnit::Kilometres),
        Formats::paceText(routeOf(5.0f, 2), ElapsedTime{.hours = 0, .minutes = 25, .seconds = 30}, DistanceUnit::Kilometres),
    };
    // The parentheses around the list keep the macro from taking its commas as separators between
    // arguments.
    QCOMPARE(shown, (QStringList{"42.5", "2.5e+06", "1e-05", "3.33333", "10.8", "6.4", "0.2", "8:12"}));
}

// Makes a main() with a QCoreApplication, so the tests need no display. The moc file is included
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
