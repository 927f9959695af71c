// Text helpers (trimming, month names, the fixed-width text fields of records) and the
// program's string table.

#include "platform/text.h"
#include "resources/commands.h"
#include "resources/strings.h"

#include <QtTest>

// Checks text helpers and table lookups by comparing results with literal rows, without opening a
// window. A test method runs once per row of the table that its _data twin builds, so a new case
// is usually one more row. The field tests work on raw bytes of a given width, because a field may
// be full and then has no terminator to mark its end. Writing and reading are checked apart with
// toField() and fromField(), while storeField() is also read back through fromField(). The string
// and hint tests pin numbers to their exact texts.
class TestText final : public QObject {
    Q_OBJECT

private slots:
    void trim_data();
    void trim();
    void monthName_data();
    void monthName();
    void toField_data();
    void toField();
    void fromField_data();
    void fromField();
    void storeFieldKeepsUnchangedBytes_data();
    void storeFieldKeepsUnchangedBytes();
    void stringTable_data();
    void stringTable();
    void menuHints_data();
    void menuHints();
};

void TestText::trim_data()
{
    // QFETCH looks a column up at run time by the name of its variable, so the names given here
    // must match those in trim().
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("trailing blanks") << "Hill loop   " << "Hill loop";
    QTest::newRow("leading blanks") << "   Hill loop" << "Hill loop";
    // Blanks inside the text are content: the one at each end goes and the two between the words
    // stay.
    QTest::newRow("inner blanks stay") << " Hill  loop " << "Hill  loop";
    QTest::newRow("tabs") << "\tHill\t" << "Hill";
    QTest::newRow("blanks only") << "     " << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("nothing to trim") << "x" << "x";
}

void TestText::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(Text::trim(text), trimmed);
}

void TestText::monthName_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");

    const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // Months count from 1 and the list from 0, so month 1 takes names.at(0) and month 12 takes
    // names.at(11). The number also becomes the row's name.
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%d", m) << m << names.at(m - 1);
    // Numbers next to the range on both sides, and a negative one, give an empty text.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("13") << 13 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestText::monthName()
{
    QFETCH(int, month);
    QFETCH(QString, name);
    QCOMPARE(Text::monthName(month), name);
}

void TestText::toField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("field");

    // The explicit length is needed where the bytes hold zeros. Built from the literal alone, the
    // array would stop at the first zero and have 3 bytes instead of 5.
    QTest::newRow("shorter, zero-padded") << "abc" << 5 << QByteArray("abc\0\0", 5);
    QTest::newRow("full width, no terminator") << "abcde" << 5 << QByteArray("abcde");
    QTest::newRow("too long, cut") << "abcdefg" << 5 << QByteArray("abcde");
    QTest::newRow("empty") << "" << 3 << QByteArray(3, '\0');
    QTest::newRow("two-byte character fits exactly") << QString::fromUtf8("abc\xc3\xa9") << 5 << QByteArray("abc\xc3\xa9");
    // The four letters take 4 bytes and the last character needs 2, which makes 6 for a width of
    // 5. It is dropped whole and its place zeroed, as half of it would not be valid UTF-8.
    QTest::newRow("two-byte character cut whole") << QString::fromUtf8("abcd\xc3\xa9") << 5 << QByteArray("abcd\0", 5);
    QTest::newRow("three-byte character cut whole") << QString::fromUtf8("ab\xe2\x82\xac") << 4 << QByteArray("ab\0\0", 4);
    // This character is one code point but two QChars and four UTF-8 bytes. With the letter before
    // it that makes 5 bytes for a width of 4, so both halves of the surrogate pair must go
    // together.
    QTest::newRow("four-byte character cut whole") << QString::fromUtf8("a\xf0\x9f\x8f\x83") << 4 << QByteArray("a\0\0\0", 4);
    QTest::newRow("cut after a whole character") << QString::fromUtf8("\xc3\xa9\xc3\xa9\xc3\xa9") << 5 << QByteArray("\xc3\xa9\xc3\xa9\0", 5);
}

void TestText::toField()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, field);

    // The bytes around the field must stay untouched.
    QByteArray buffer(width + 2, '\x7f');
    // The field starts at the second byte, which leaves one guard byte on each side: a width of 5
    // gives 7 bytes, with the field at indexes 1 to 5. The guard value is neither zero nor part of
    // a row's text, so stray padding shows as well as stray text.
    Text::toField(text, buffer.data() + 1, width);
    QCOMPARE(buffer.mid(1, width), field);
    QCOMPARE(buffer.front(), '\x7f');
    QCOMPARE(buffer.back(), '\x7f');
    // fitted() must make the same cut but without the padding. Reading constData() as a C string
    // drops the zeros, so a field of "ab" and two zeros is compared as "ab".
    QCOMPARE(Text::fitted(text, width), QByteArray(field.constData()).left(width));
}

void TestText::fromField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    // The first zero ends the text even when other bytes follow it.
    QTest::newRow("up to the first zero") << QByteArray("ab\0cd", 5) << "ab";
    QTest::newRow("full width") << QByteArray("abcde") << "abcde";
    QTest::newRow("starts with zero") << QByteArray("\0bcde", 5) << "";
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa9t\xc3\xa9\0", 5) << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
    // Bytes of an older 8-bit program read as Windows-1252, never as U+FFFD.
    QTest::newRow("Windows-1252 letters") << QByteArray("Caf\xe9") << QString::fromUtf8("Caf\xc3\xa9");
    QTest::newRow("Windows-1252 0x80 to 0x9F") << QByteArray("\x80\x85\x96\x9f") << QString::fromUtf8("\xe2\x82\xac\xe2\x80\xa6\xe2\x80\x93\xc5\xb8");
    QTest::newRow("undefined Windows-1252 bytes keep their codes") << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    // A lead byte with no continuation makes the field invalid as UTF-8, so its bytes are read one
    // by one as Windows-1252 and 0xC3 becomes a letter of its own.
    QTest::newRow("a UTF-8 character cut by the field's end") << QByteArray("ab\xc3") << QString::fromUtf8("ab\xc3\x83");
    // These two bytes would spell a slash, which needs only one. UTF-8 forbids such long forms, so
    // they count as two Windows-1252 characters.
    QTest::newRow("overlong UTF-8") << QByteArray("\xc0\xaf") << QString::fromUtf8("\xc3\x80\xc2\xaf");
    // The three bytes would give U+D800, which is half of a surrogate pair and not allowed in
    // UTF-8.
    QTest::newRow("UTF-8 surrogate") << QByteArray("\xed\xa0\x80") << QString::fromUtf8("\xc3\xad\xc2\xa0\xe2\x82\xac");
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\x9f\x8f\x83") << QString::fromUtf8("\xf0\x9f\x8f\x83");
    // The bytes would give U+110000, one past the last code point. The row before shows that a
    // four-byte form within the range is accepted.
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf8("\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac");
}

void TestText::fromField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    // The byte after the field is not part of it.
    const QByteArray buffer = field + "Z";
    // The size passed leaves out the added Z, so a full field "abcde" must not come back as
    // "abcdeZ". A reader that looked only for a terminator would fail here.
    QCOMPARE(Text::fromField(buffer.constData(), static_cast<int>(field.size())), text);
}

void TestText::storeFieldKeepsUnchangedBytes_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    // The literal is split after \xf6 because a hex escape takes in every hex digit that follows,
    // and d and e are hex digits.
    QTest::newRow("unchanged Windows-1252 text keeps its bytes") << QByteArray("S\xf6""der\0\0\0", 8) << QString::fromUtf8("S\xc3\xb6""der")
                                                                 << QByteArray("S\xf6""der\0\0\0", 8);
    // The four letters take 4 bytes in Windows-1252 but 8 in UTF-8. Written anew, only two of them
    // would fit the width of 4.
    QTest::newRow("a full Windows-1252 field stays whole") << QByteArray("\xe9\xe9\xe9\xe9") << QString::fromUtf8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")
                                                         << QByteArray("\xe9\xe9\xe9\xe9");
    // Only the part before the zero is compared with the new text. As it is equal, the field is
    // not padded anew and the last two bytes survive.
    QTest::newRow("bytes after the terminator stay too") << QByteArray("ab\0XY", 5) << "ab" << QByteArray("ab\0XY", 5);
    // One changed letter is enough to convert the whole field: the two-byte letter brings the text
    // to 6 bytes, and two zeros fill up the 8.
    QTest::newRow("a changed text is stored as UTF-8") << QByteArray("S\xf6""der\0\0\0", 8) << QString::fromUtf8("S\xc3\xb6""dra")
                                                     << QByteArray("S\xc3\xb6""dra\0\0", 8);
}

void TestText::storeFieldKeepsUnchangedBytes()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QByteArray buffer = field;
    // The buffer must hold the old field at the time of the call, since storeField() compares the
    // new text with it before deciding whether to write.
    Text::storeField(text, buffer.data(), static_cast<int>(buffer.size()));
    QCOMPARE(buffer, stored);
    // Kept or rewritten, the bytes must read back as the text that was given.
    QCOMPARE(Text::fromField(buffer.constData(), static_cast<int>(buffer.size())), text);
}

void TestText::stringTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "Korvalo";
    QTest::newRow("3") << 3 << "Route must be entered.";
    QTest::newRow("4") << 4 << "Date";
    QTest::newRow("5") << 5 << "Time";
    QTest::newRow("6") << 6 << "Distance";
    QTest::newRow("7") << 7 << "Pace";
    QTest::newRow("8") << 8 << "Route Description";
    QTest::newRow("9") << 9 << "Month";
    QTest::newRow("11") << 11 << "Count";
    QTest::newRow("15") << 15 << "All years";
    QTest::newRow("16") << 16 << "Loading performances...";
    QTest::newRow("18") << 18 << "Performances";
    QTest::newRow("19") << 19 << "Summary";
    QTest::newRow("23") << 23 << "Whoa!";
    QTest::newRow("24") << 24 << "Untitled not saved. Are you sure you want to exit?";
    QTest::newRow("25") << 25 << "Could not save the file because of an error.";
    QTest::newRow("26") << 26 << "File could not be opened.";
    QTest::newRow("33") << 33 << "Untitled";
    // The blanks at both ends belong to the entry, so trimming it would change it.
    QTest::newRow("35") << 35 << " for ";
    QTest::newRow("36") << 36 << "Year";
    QTest::newRow("37") << 37 << "Average Distance";
    QTest::newRow("38") << 38 << "Version: 1.1";
    QTest::newRow("43") << 43 << "Click right mouse button for context menu";
    // Id 1 lies between ids that the table holds, so a gap has to give an empty text just as a
    // number outside the range does.
    QTest::newRow("an id the table does not hold") << 1 << "";
    QTest::newRow("a negative id") << -5 << "";
}

void TestText::stringTable()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(Strings::text(id), text);
}

void TestText::menuHints_data()
{
    QTest::addColumn<int>("command");
    // The name the windows use for the command: its number is the hint's key and the help panel.
    QTest::addColumn<int>("named");
    QTest::addColumn<QString>("hint");

    // The number stands here as a literal and by name, so a renumbered constant fails even if its
    // hint moved along with it. The cast gives the value the exact type of its column, which Qt
    // Test checks.
    QTest::newRow("2000") << 2000 << int(Commands::FileMenu) << "Show File menu";
    QTest::newRow("2001") << 2001 << int(Commands::New) << "Create a new untitled file";
    QTest::newRow("2002") << 2002 << int(Commands::Open) << "Open an existing performances file";
    QTest::newRow("2003") << 2003 << int(Commands::SaveAs) << "Save current file as another file";
    QTest::newRow("2010") << 2010 << int(Commands::Settings) << "Show settings dialog";
    QTest::newRow("2020") << 2020 << int(Commands::CreateMenu) << "Show Create menu";
    QTest::newRow("2021") << 2021 << int(Commands::CreateRoute) << "Create a new route";
    QTest::newRow("2022") << 2022 << int(Commands::CreatePerformance) << "Create a new performance";
    QTest::newRow("2030") << 2030 << int(Commands::OpenRoutes) << "Show routes";
    QTest::newRow("2040") << 2040 << int(Commands::HelpMenu) << "Show Help menu";
    QTest::newRow("2041") << 2041 << int(Commands::HelpIndex) << "Show Help Index";
    QTest::newRow("2042") << 2042 << int(Commands::GeneralHelp) << "Show General Help";
    QTest::newRow("2043") << 2043 << int(Commands::UsingHelp) << "Show Help on Using Help";
    QTest::newRow("2044") << 2044 << int(Commands::KeysHelp) << "Show shortcut keys";
    QTest::newRow("2046") << 2046 << int(Commands::ProductInformation) << "Show product information";
    QTest::newRow("2100") << 2100 << int(Commands::OpenPerformances) << "Open performances for selected year or month";
    QTest::newRow("2110") << 2110 << int(Commands::SummaryMenu) << "Show Summary menu";
    QTest::newRow("2111") << 2111 << int(Commands::RouteSummary) << "Summarize by route";
    QTest::newRow("2112") << 2112 << int(Commands::DateSummary) << "Summarize performances by year, month or week";
    QTest::newRow("2120") << 2120 << int(Commands::GraphMenu) << "Show Graph menu";
    QTest::newRow("2121") << 2121 << int(Commands::WeightGraph) << "Graph weight for selected year or month";
    QTest::newRow("2122") << 2122 << int(Commands::HeartRateGraph) << "Graph heart rate for selected year or month";
    QTest::newRow("2200") << 2200 << int(Commands::SortMenu) << "Show Sort menu";
    QTest::newRow("2201") << 2201 << int(Commands::SortByDate) << "Sort performances by date in ascending order";
    QTest::newRow("2202") << 2202 << int(Commands::SortByTime) << "Sort performances by time";
    QTest::newRow("2203") << 2203 << int(Commands::SortByRoute) << "Sort performances by route name";
    QTest::newRow("2204") << 2204 << int(Commands::SortByDateDescending) << "Sort performances by date in descending order";
    QTest::newRow("2300") << 2300 << int(Commands::RouteMenu) << "Show Route menu";
    QTest::newRow("2301") << 2301 << int(Commands::OpenRoute) << "Edit the selected route";
    QTest::newRow("2302") << 2302 << int(Commands::GraphRouteTimes) << "Graph the times for the selected route";
    QTest::newRow("2310") << 2310 << int(Commands::CreateAnother) << "Create another performance with same route as selected";
    QTest::newRow("2311") << 2311 << int(Commands::DeletePerformance) << "Delete the currently selected performance";
    QTest::newRow("2400") << 2400 << int(Commands::DeleteRoute) << "Delete the currently selected route";
    QTest::newRow("2500") << 2500 << int(Commands::GraphDistances) << "Graph the distances";
}

void TestText::menuHints()
{
    QFETCH(int, command);
    QFETCH(int, named);
    QFETCH(QString, hint);
    // Compared first, because a failed QCOMPARE leaves the method: a constant that moved is then
    // reported as such and not as a wrong hint.
    QCOMPARE(named, command);
    QCOMPARE(Strings::hint(command), hint);
}

// Starts a QCoreApplication only, so the test needs no display. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
