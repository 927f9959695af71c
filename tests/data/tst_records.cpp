// The performance and route records against fixture bytes: every field decoded, encoding byte
// for byte, little-endian fields, full-width texts and reserved bytes.

#include "data/performance.h"
#include "data/route.h"
#include "data/routerecord.h"

#include <QFile>
#include <QtTest>

#include <cstring>

namespace {

// Reads a whole fixture. A missing one ends the program through qFatal, because QVERIFY cannot be
// used in a function that returns a value, and going on with empty bytes would have decode() read
// past the end.
QByteArray fixture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

QByteArray encoded(const Performance& performance)
{
    // The buffer starts out as 0x55, not zero, so a byte that encode() forgets to write differs
    // from the expected one instead of passing as a zero.
    QByteArray bytes(PerformanceRecord::kSize, '\x55');
    performance.encode(bytes.data());
    return bytes;
}

QByteArray encoded(const RouteRecord& route)
{
    QByteArray bytes(RouteLayout::kSize, '\x55');
    route.encode(bytes.data());
    return bytes;
}

/** The performance that fixtures/performance.rec holds. */
Performance fixturePerformance()
{
    Performance p;
    p.date = Date{15, 3, 1997};
    // Two different bytes, so a swapped order is noticed: 0x0102 is 258, while the bytes read the
    // other way round give 513.
    p.routeNumber = 0x0102;
    p.time = ElapsedTime{1, 2, 3};
    p.setNotesText(QStringLiteral("Hill repeats, windy"));
    p.effort = 3;
    p.temperature = -10;
    p.weight = 72;
    p.heartRate = 151;
    return p;
}

/** The route that fixtures/route.rec holds. */
RouteRecord fixtureRoute()
{
    RouteRecord r;
    r.setNameText(QStringLiteral("Lakeside loop"));
    // 10.5 has an exact float value, so it can be compared with == after decoding.
    r.distance = 10.5f;
    r.rating = 'B';
    r.setDescriptionText(QStringLiteral("Flat, two bridges"));
    r.paceUnits = 2;
    return r;
}

} // namespace

// The tests fix the byte layout of both records by going each way separately, bytes to fields and
// fields to bytes, before relying on round trips. A round trip alone would also pass if decode and
// encode shared the same wrong offset.
class TestRecords final : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryPerformanceField();
    void encodesThePerformanceFixtureByteForByte();
    void roundTripsKeepEveryByte_data();
    void roundTripsKeepEveryByte();
    void multiByteFieldsAreLittleEndian_data();
    void multiByteFieldsAreLittleEndian();
    void temperatureIsSigned_data();
    void temperatureIsSigned();
    void fullWidthNoteHasNoTerminator();
    void newPerformanceIsZerosWithModerateEffort();
    void onlyStatusOneIsDeleted_data();
    void onlyStatusOneIsDeleted();
    void reservedBytesAreWrittenAsZero();
    void longTextIsCutAtACharacterBoundary();
    void effortNames_data();
    void effortNames();

    void decodesEveryRouteField();
    void encodesTheRouteFixtureByteForByte();
    void fullWidthRouteNameHasNoTerminator();
    void routeDistanceIsALittleEndianFloat();
    void routeFromRecordTrims_data();
    void routeFromRecordTrims();

    void olderProgramsTextsSurviveAnEdit();
};

void TestRecords::decodesEveryPerformanceField()
{
    const QByteArray bytes = fixture(QFINDTESTDATA("fixtures/performance.rec"));
    // decode() takes a bare pointer and no length, so the size has to be right before it is
    // called.
    QCOMPARE(bytes.size(), qsizetype(PerformanceRecord::kSize));
    const Performance p = Performance::decode(bytes.constData());
    QCOMPARE(p.status, quint8(0));
    QVERIFY(!p.isDeleted());
    QCOMPARE(p.date, (Date{15, 3, 1997}));
    QCOMPARE(p.routeNumber, quint16(258));
    QCOMPARE(p.time, (ElapsedTime{1, 2, 3}));
    QCOMPARE(p.notesText(), QStringLiteral("Hill repeats, windy"));
    QCOMPARE(p.effort, quint8(3));
    QCOMPARE(p.temperature, qint8(-10));
    QCOMPARE(p.weight, quint8(72));
    QCOMPARE(p.heartRate, quint8(151));
}

void TestRecords::encodesThePerformanceFixtureByteForByte()
{
    QCOMPARE(encoded(fixturePerformance()), fixture(QFINDTESTDATA("fixtures/performance.rec")));
}

void TestRecords::roundTripsKeepEveryByte_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("performance") << QFINDTESTDATA("fixtures/performance.rec");
    QTest::newRow("performance with a full note") << QFINDTESTDATA("fixtures/performance-fullnote.rec");
    QTest::newRow("route") << QFINDTESTDATA("fixtures/route.rec");
    QTest::newRow("route with a full name") << QFINDTESTDATA("fixtures/route-fullname.rec");
}

void TestRecords::roundTripsKeepEveryByte()
{
    QFETCH(QString, path);
    const QByteArray bytes = fixture(path);
    // The record type is chosen by size alone, which works because the two records differ in
    // length. A file that is not the size of a performance is taken for a route.
    if (bytes.size() == qsizetype(PerformanceRecord::kSize))
        QCOMPARE(encoded(Performance::decode(bytes.constData())), bytes);
    else
        QCOMPARE(encoded(RouteRecord::decode(bytes.constData())), bytes);
}

void TestRecords::multiByteFieldsAreLittleEndian_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("route");

    // Rows with different high and low bytes reveal a swap. The largest value would look the same
    // either way round and tests the range instead.
    QTest::newRow("small") << 1 << 2;
    QTest::newRow("distinct bytes") << 0x1234 << 0xABCD;
    QTest::newRow("largest") << 0xFFFF << 0xFFFF;
    QTest::newRow("high byte only") << 0x0700 << 0x0100;
}

void TestRecords::multiByteFieldsAreLittleEndian()
{
    QFETCH(int, year);
    QFETCH(int, route);

    Performance p;
    p.date.year = static_cast<quint16>(year);
    p.routeNumber = static_cast<quint16>(route);
    const QByteArray bytes = encoded(p);
    // The year sits in bytes 4 and 5 and the route number in bytes 6 and 7, low byte first: year
    // 0x1234 is stored as 0x34, 0x12. The casts are needed because char may be signed, and 0xCD
    // would then compare as a negative number.
    QCOMPARE(quint8(bytes[4]), quint8(year & 0xFF));
    QCOMPARE(quint8(bytes[5]), quint8(year >> 8));
    QCOMPARE(quint8(bytes[6]), quint8(route & 0xFF));
    QCOMPARE(quint8(bytes[7]), quint8(route >> 8));
    const Performance back = Performance::decode(bytes.constData());
    QCOMPARE(int(back.date.year), year);
    QCOMPARE(int(back.routeNumber), route);
}

void TestRecords::temperatureIsSigned_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("temperature");

    // The byte is read as two's complement: 0xF6 is 246, and 246 - 256 is -10. The rows take in
    // both ends of the range, -128 and 127.
    QTest::newRow("0xF6") << 0xF6 << -10;
    QTest::newRow("0xFF") << 0xFF << -1;
    QTest::newRow("0x80") << 0x80 << -128;
    QTest::newRow("0x7F") << 0x7F << 127;
    QTest::newRow("0x00") << 0x00 << 0;
}

void TestRecords::temperatureIsSigned()
{
    QFETCH(int, byte);
    QFETCH(int, temperature);

    QByteArray bytes = fixture(QFINDTESTDATA("fixtures/performance.rec"));
    // Byte 113 holds the temperature. The rest of the fixture stays, so the comparison after
    // encoding also shows that the sign is kept without touching a neighbour.
    bytes[113] = static_cast<char>(byte);
    const Performance p = Performance::decode(bytes.constData());
    QCOMPARE(int(p.temperature), temperature);
    QCOMPARE(encoded(p), bytes);
}

void TestRecords::fullWidthNoteHasNoTerminator()
{
    const QByteArray bytes = fixture(QFINDTESTDATA("fixtures/performance-fullnote.rec"));
    // 100 characters fill the note from byte 12 to byte 111 and leave no room for a zero. The
    // reader has to stop at the field's width, or it would run on into the effort in byte 112.
    const QString hundred = QStringLiteral("0123456789").repeated(10);
    const Performance p = Performance::decode(bytes.constData());
    QCOMPARE(p.notesText(), hundred);
    QCOMPARE(p.effort, quint8(4));
    QCOMPARE(p.date, (Date{31, 12, 2024}));
    QCOMPARE(p.routeNumber, quint16(65535));
    QCOMPARE(p.time, (ElapsedTime{9, 59, 59}));
    QCOMPARE(p.temperature, qint8(127));
    QCOMPARE(p.weight, quint8(255));
    QCOMPARE(p.heartRate, quint8(0));

    // The same limit in the other direction, starting from text instead of stored bytes.
    Performance typed;
    typed.setNotesText(hundred);
    typed.effort = 4;
    const QByteArray out = encoded(typed);
    QCOMPARE(out.mid(12, 100), hundred.toLatin1());
    // The effort directly follows the note. A terminator written after the hundredth character
    // would turn this 4 into 0.
    QCOMPARE(out[112], '\x04');
    QCOMPARE(Performance::decode(out.constData()).notesText(), hundred);
}

void TestRecords::newPerformanceIsZerosWithModerateEffort()
{
    QByteArray expected(PerformanceRecord::kSize, '\0');
    // Byte 112 is the effort, and 2 is "Moderate". It is the one non-zero byte in a new record,
    // since 0 would mean "Very Hard".
    expected[112] = 2;
    QCOMPARE(encoded(Performance()), expected);
}

void TestRecords::onlyStatusOneIsDeleted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");

    // Deleted means exactly 1, not merely non-zero, and the test holds both record types to that
    // rule. 0xFF also shows that the value is not treated as a set of bits.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("0xFF") << 0xFF << false;
}

void TestRecords::onlyStatusOneIsDeleted()
{
    QFETCH(int, status);
    QFETCH(bool, deleted);

    QByteArray performance = fixture(QFINDTESTDATA("fixtures/performance.rec"));
    performance[0] = static_cast<char>(status);
    QCOMPARE(Performance::decode(performance.constData()).isDeleted(), deleted);

    QByteArray route = fixture(QFINDTESTDATA("fixtures/route.rec"));
    route[0] = static_cast<char>(status);
    QCOMPARE(RouteRecord::decode(route.constData()).isDeleted(), deleted);
}

void TestRecords::reservedBytesAreWrittenAsZero()
{
    QByteArray performance = fixture(QFINDTESTDATA("fixtures/performance.rec"));
    const QByteArray clean = performance;
    // These four bytes belong to no field. Whatever they hold is dropped on decoding and written
    // as zero, so the result equals the untouched fixture, which already has zeros there.
    for (int i : {1, 11, 116, 117})
        performance[i] = '\xEE';
    QCOMPARE(encoded(Performance::decode(performance.constData())), clean);

    QByteArray route = fixture(QFINDTESTDATA("fixtures/route.rec"));
    const QByteArray cleanRoute = route;
    // Bytes 122 and 123 are the reserved ones in a route record and follow the same rule.
    route[122] = '\xEE';
    route[123] = '\xEE';
    QCOMPARE(encoded(RouteRecord::decode(route.constData())), cleanRoute);
}

void TestRecords::longTextIsCutAtACharacterBoundary()
{
    // 99 ASCII bytes and a two-byte character: the character does not fit and goes whole.
    const QString note = QString(99, QLatin1Char('a')) + QString::fromUtf8("\xc3\xa9xyz");
    Performance p;
    p.setNotesText(note);
    // The text ends at the first character that does not fit. The x after it would fit in the last
    // byte, but taking it would join text that was not adjacent.
    QCOMPARE(p.notesText(), QString(99, QLatin1Char('a')));
    const QByteArray bytes = encoded(p);
    // Byte 111, the last of the note, stays zero instead of holding half a character, and the
    // effort behind it keeps its default of 2.
    QCOMPARE(bytes[12 + 99], '\0');
    QCOMPARE(bytes[112], '\x02');

    RouteRecord r;
    // A name has 15 bytes and the euro sign takes three in UTF-8. After 13 letters it would need
    // 16 and is dropped; after 12 it fills the field exactly and is kept.
    r.setNameText(QString(13, QLatin1Char('n')) + QString::fromUtf8("\xe2\x82\xac"));
    QCOMPARE(r.nameText(), QString(13, QLatin1Char('n')));
    r.setNameText(QString(12, QLatin1Char('n')) + QString::fromUtf8("\xe2\x82\xac"));
    QCOMPARE(r.nameText(), QString(12, QLatin1Char('n')) + QString::fromUtf8("\xe2\x82\xac"));

    // 60 two-byte characters make 120 bytes, and the description holds 100, so 50 whole characters
    // remain. The limit counts bytes, not characters.
    r.setDescriptionText(QString::fromUtf8("\xc3\xa9").repeated(60));
    QCOMPARE(r.descriptionText(), QString::fromUtf8("\xc3\xa9").repeated(50));
}

void TestRecords::effortNames_data()
{
    QTest::addColumn<int>("effort");
    QTest::addColumn<QString>("name");

    QTest::newRow("0") << 0 << "Very Hard";
    QTest::newRow("1") << 1 << "Hard";
    QTest::newRow("2") << 2 << "Moderate";
    QTest::newRow("3") << 3 << "Easy";
    QTest::newRow("4") << 4 << "Very Easy";
    // Numbers outside 0 to 4 give an empty name on both sides of the range. An effort byte read
    // from a file can hold such a value, so the lookup must not run past its names.
    QTest::newRow("5") << 5 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestRecords::effortNames()
{
    QFETCH(int, effort);
    QFETCH(QString, name);
    QCOMPARE(effortName(effort), name);
}

void TestRecords::decodesEveryRouteField()
{
    const QByteArray bytes = fixture(QFINDTESTDATA("fixtures/route.rec"));
    QCOMPARE(bytes.size(), qsizetype(RouteLayout::kSize));
    const RouteRecord r = RouteRecord::decode(bytes.constData());
    QCOMPARE(r.status, quint8(0));
    QCOMPARE(r.nameText(), QStringLiteral("Lakeside loop"));
    QCOMPARE(r.distance, 10.5f);
    QCOMPARE(r.rating, 'B');
    QCOMPARE(r.descriptionText(), QStringLiteral("Flat, two bridges"));
    QCOMPARE(r.paceUnits, quint8(2));
}

void TestRecords::encodesTheRouteFixtureByteForByte()
{
    QCOMPARE(encoded(fixtureRoute()), fixture(QFINDTESTDATA("fixtures/route.rec")));
}

void TestRecords::fullWidthRouteNameHasNoTerminator()
{
    const QByteArray bytes = fixture(QFINDTESTDATA("fixtures/route-fullname.rec"));
    const RouteRecord r = RouteRecord::decode(bytes.constData());
    // All 15 bytes of the name are letters with no zero after them, so the reader must stop at the
    // width and not take in bytes of the next field.
    QCOMPARE(r.nameText(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QCOMPARE(r.distance, 3.25f);
    QCOMPARE(r.rating, '*');
    QCOMPARE(r.descriptionText(), QString(100, QLatin1Char('d')));
    QCOMPARE(r.paceUnits, quint8(1));
    QVERIFY(!r.isDeleted());

    // The conversion to a Route must respect the same widths and hand on the full name and
    // description uncut.
    const Route route = Route::fromRecord(r, 7);
    QCOMPARE(route.name, QStringLiteral("ABCDEFGHIJKLMNO"));
    QCOMPARE(route.description, QString(100, QLatin1Char('d')));
}

void TestRecords::routeDistanceIsALittleEndianFloat()
{
    RouteRecord r;
    r.distance = 10.5f; // 0x41280000
    const QByteArray bytes = encoded(r);
    // Bytes 16 to 19 hold the float, lowest byte first. The length 4 is given explicitly because
    // the literal begins with a zero byte, where a plain C string would end.
    QCOMPARE(bytes.mid(16, 4), QByteArray("\x00\x00\x28\x41", 4));
    r.distance = -0.1f; // 0xBDCCCCCD
    QCOMPARE(encoded(r).mid(16, 4), QByteArray("\xCD\xCC\xCC\xBD", 4));
    // -0.1 has no exact binary form, yet equality is right here: the same 32 bits go out and come
    // back, with no arithmetic in between.
    QCOMPARE(RouteRecord::decode(encoded(r).constData()).distance, -0.1f);
}

void TestRecords::routeFromRecordTrims_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<char>("rating");
    QTest::addColumn<QString>("trimmedName");
    QTest::addColumn<QString>("trimmedDescription");
    QTest::addColumn<QString>("ratingText");

    QTest::newRow("blanks around") << "  Hill  " << " up and down  " << 'A' << "Hill" << "up and down" << "A";
    // Text made only of blanks becomes empty, and any character is accepted as a rating.
    QTest::newRow("blanks only") << "     " << "   " << 'z' << "" << "" << "z";
    // A zero byte means that no rating was entered. It has to become an empty string, not a string
    // holding one NUL character.
    QTest::newRow("no rating typed") << "Park" << "" << '\0' << "Park" << "" << "";
}

void TestRecords::routeFromRecordTrims()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(char, rating);
    QFETCH(QString, trimmedName);
    QFETCH(QString, trimmedDescription);
    QFETCH(QString, ratingText);

    RouteRecord r;
    r.setNameText(name);
    r.setDescriptionText(description);
    r.rating = rating;
    r.distance = 4.5f;
    r.paceUnits = 1;
    // The number is passed in beside the record, which does not supply it. 300 needs more than one
    // byte, so a narrowed number would come out as 44.
    const Route route = Route::fromRecord(r, 300);
    QCOMPARE(route.name, trimmedName);
    QCOMPARE(route.description, trimmedDescription);
    QCOMPARE(route.rating, ratingText);
    QCOMPARE(route.number, quint16(300));
    QCOMPARE(route.distance, 4.5f);
    QCOMPARE(route.paceUnits, quint8(1));
}

void TestRecords::olderProgramsTextsSurviveAnEdit()
{
    // A performance and a route written by an older 8-bit program: Windows-1252 texts, a name
    // with blanks after it, a full-width note.
    QByteArray performanceBytes = fixture(QFINDTESTDATA("fixtures/performance.rec"));
    // Not valid UTF-8, since 0xE8 announces a three-byte character and an s follows. 0x96 tells
    // Windows-1252 from Latin-1: it is an en dash in the first and a control code in the second.
    QByteArray note = QByteArray("Tr\xe8s bien \x96 ");
    // The first part has 12 bytes, so 88 more fill the field to its 100 bytes without a
    // terminator.
    note += QByteArray(PerformanceRecord::kNotesSize - note.size(), '\xe9');
    performanceBytes.replace(PerformanceRecord::kNotes, PerformanceRecord::kNotesSize, note);
    QByteArray routeBytes = fixture(QFINDTESTDATA("fixtures/route.rec"));
    // The literal is split because d and e are hex digits and would be read as part of the escape.
    // It has 14 bytes of its own and the literal's closing zero makes the fifteenth.
    routeBytes.replace(RouteLayout::kName, RouteLayout::kNameSize, QByteArray("S\xf6""derbacke  \0\0", 15));
    // Only the first six bytes are replaced, so "two bridges" from the fixture still stands behind
    // the zero. It is not part of the text, but it is part of the bytes that must survive.
    routeBytes.replace(RouteLayout::kDescription, 6, QByteArray("H\xfcgel\0", 6));

    Performance performance = Performance::decode(performanceBytes.constData());
    QVERIFY(performance.notesText().startsWith(QString::fromUtf8("Tr\xc3\xa8s bien \xe2\x80\x93 \xc3\xa9")));
    // One character per byte: 100 bytes give 100 characters.
    QCOMPARE(performance.notesText().size(), 100);
    const Route route = Route::fromRecord(RouteRecord::decode(routeBytes.constData()), 4);
    QCOMPARE(route.name, QString::fromUtf8("S\xc3\xb6""derbacke"));
    QCOMPARE(route.description, QString::fromUtf8("H\xc3\xbcgel"));

    // Set again as a form shows them (the route's texts trimmed), the bytes stay as they were.
    performance.setNotesText(performance.notesText());
    // The note was just set to its own text. Stored anew as UTF-8 it would need 191 bytes, 15 for
    // the first part and 176 for the 88 accented letters, and would be cut at 100. An unchanged
    // text must therefore leave its bytes alone.
    performance.weight = 71;
    // The Route carries the record it came from with the original bytes, so an edit starts from
    // those and not from the trimmed texts.
    RouteRecord routeRecord = route.record;
    // The trimmed name lacks the two blanks stored after it. It still has to count as unchanged,
    // or the blanks and the old encoding would be lost.
    routeRecord.setNameText(route.name);
    routeRecord.setDescriptionText(route.description);
    QByteArray expected = performanceBytes;
    expected[PerformanceRecord::kWeight] = 71;
    QCOMPARE(encoded(performance), expected);
    QByteArray routeEncoded(RouteLayout::kSize, '\0');
    routeRecord.encode(routeEncoded.data());
    // Equality over the whole record also covers the blanks after the name and the leftover bytes
    // behind the description's zero.
    QCOMPARE(routeEncoded, routeBytes);

    // A changed text is stored anew, as UTF-8.
    routeRecord.setNameText(QString::fromUtf8("S\xc3\xb6""der"));
    // The o with its two dots now takes two bytes, 0xC3 0xB6, where the old text had the single
    // byte 0xF6. Five characters therefore fill six bytes.
    QCOMPARE(QByteArray(routeRecord.name.data(), 6), QByteArray("S\xc3\xb6""der"));
    QCOMPARE(routeRecord.nameText(), QString::fromUtf8("S\xc3\xb6""der"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
