// The notes of a performance form saved as the user left them: texts of other programs, with
// line ends, separators, no-break spaces or Windows-1252 bytes that the notes field shows in
// its own way, written back byte for byte from the fixture log's record; a note the user
// changed is stored as typed.

#include "data/performancerecord.h"
#include "performancestestkit.h"
#include "platform/widgets/limitedtextedit.h"
#include "storedtexts.h"

#include <QFile>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

using namespace PerformancesTestKit;

namespace {

constexpr std::uint32_t kRecord = 0;
constexpr qsizetype kRecordSize = PerformanceRecord::kSize;
constexpr int kNotesSize = static_cast<int>(PerformanceRecord::kNotesSize);

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Writes `notes` into the notes field of record `index` of the log at `path`, as another program would. */
bool writeNotes(const QString& path, std::uint32_t index, const QByteArray& notes)
{
    QFile file(path);
    const qint64 at = qint64{index} * kRecordSize + qint64{PerformanceRecord::kNotes};
    return file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(StoredTexts::field(notes, kNotesSize)) == kNotesSize;
}

} // namespace

class TestPerformanceTexts final : public QObject, private PerformancesFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup()
    {
        deletePerformanceForms();
        tearDown();
    }

    void notesLeftAloneKeepTheirBytes_data() { StoredTexts::addTable(); }
    void notesLeftAloneKeepTheirBytes();
};

void TestPerformanceTexts::notesLeftAloneKeepTheirBytes()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);

    const QString log = m_store->performances()->path();
    QVERIFY(writeNotes(log, kRecord, stored));
    m_store->loadNamed(log);
    const QByteArray before = fileBytes(log);

    PerformanceDialog* form = showPerformanceForm(*m_store, kRecord);
    auto* notes = form->findChild<LimitedTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(notes);
    if (!typed.isEmpty()) {
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, typed);
    }
    form->newButton()->click();

    // The whole record is as it was but for a note the user changed.
    QByteArray after = before;
    after.replace(qsizetype{kRecord} * kRecordSize + qsizetype{PerformanceRecord::kNotes}, kNotesSize, StoredTexts::field(expected, kNotesSize));
    QCOMPARE(fileBytes(log), after);
    QCOMPARE(form->editedIndex(), qint64{-1});
}

QTEST_MAIN(TestPerformanceTexts)
#include "tst_performancetexts.moc"
