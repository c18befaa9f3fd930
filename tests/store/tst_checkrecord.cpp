/*
 * Tests when FileCheckRecord asks for a full check of a payer file made by a real RecordStore. The
 * tests stamp the file, record it as sound, then change the file, the record's path, the edition
 * or the expected layout, and ask again. Each store lives in an inner block or branch, so it is
 * gone before the next stamp is taken or the file is overwritten. All tests share the folders and
 * presenter that init makes anew.
 */
#include "core/store/checkrecord.h"
#include "core/store/recordstore.h"
#include "core/store/schema.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// When a station runs the full check of a file's keys again: after any
// change of the file, never for a file unchanged since it was found sound.
class TestCheckRecord : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not just every function, so no row
    // sees the file or check record of another.
    void init();
    void cleanup();
    void whenTheCheckRunsAgain_data();
    void whenTheCheckRunsAgain();
    void olderLayoutIsAlwaysChecked();
    void damagedFileIsForgotten();

private:
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    // Usable only between init and cleanup, while m_folders exists.
    QString recordPath() const { return m_folders->dir.filePath(u"T4EChecks.dat"_s); }
};

void TestCheckRecord::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    // The same path that the tests give their own FileCheckRecord objects, so the store and the
    // test work on one record.
    m_folders->locations.checkRecord = recordPath();
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

void TestCheckRecord::cleanup()
{
    m_presenter.reset();
    m_folders.reset();
}

void TestCheckRecord::whenTheCheckRunsAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("checked");
    QTest::newRow("nothing") << u"nothing"_s << false;
    QTest::newRow("a record written") << u"write"_s << true;
    QTest::newRow("only its modification time") << u"touch"_s << true;
    QTest::newRow("a copy put in its place") << u"replace"_s << true;
    QTest::newRow("a rollback journal beside it") << u"journal"_s << true;
    QTest::newRow("the first open at another station") << u"station"_s << true;
    QTest::newRow("another edition of the program") << u"edition"_s << true;
}

void TestCheckRecord::whenTheCheckRunsAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, checked);
    const QString payers = m_folders->locations.fileParent;
    {
        RecordStore store(m_folders->provider());
        RecordFile *file = store.open(FileLabel::Payer); // made now
        QVERIFY(file);
        std::optional<Record> payer = file->primeForInsert(u"2008"_s);
        QVERIFY(payer);
    }
    // This station's check of the file as it stands.
    FileCheckRecord record(recordPath());
    // The answer must go from yes to no here. Otherwise a row expecting a check could pass merely
    // because the file had never been recorded as sound.
    QVERIFY(record.needsFullCheck(payers, stampOf(payers), schema::kLayoutVersion));
    record.recordSound(payers, stampOf(payers));
    QVERIFY(!record.needsFullCheck(payers, stampOf(payers), schema::kLayoutVersion));

    QString recordOfStation = recordPath();
    if (change == u"write") {
        RecordStore store(m_folders->provider());
        // Reserving a numbered record is the whole change; no update follows it.
        QVERIFY(store.open(FileLabel::Payer)->primeForInsert(u"2008"_s));
    } else if (change == u"touch") {
        QFile file(payers);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Qt sets file times only on an open file. A minute ahead makes the new time differ from
        // the recorded one even if the file was made just now.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    } else if (change == u"replace") {
        QVERIFY(QFile::copy(payers, payers + u".copy"_s));
        // QFile::rename does not overwrite, so the old file has to go before the copy, with the
        // same bytes, can take its name.
        QVERIFY(QFile::remove(payers));
        QVERIFY(QFile::rename(payers + u".copy"_s, payers));
    } else if (change == u"journal") {
        // SQLite names its rollback journal after the database file with "-journal" added. The
        // payer file itself stays untouched in this row.
        QFile journal(payers + u"-journal"_s);
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(512, '\0'));
    } else if (change == u"station") {
        // Nothing has been recorded at this path, so the unchanged file is unknown there.
        recordOfStation = m_folders->dir.filePath(u"other-station.dat"_s);
    }
    // A new object, so in the "nothing" row the sound result has to outlast the object that
    // recorded it. The edition row reads the same path under another edition name.
    const FileCheckRecord now = change == u"edition" ? FileCheckRecord(recordPath(), u"0.0.0-another"_s)
                                                     : FileCheckRecord(recordOfStation);
    QCOMPARE(now.needsFullCheck(payers, stampOf(payers), schema::kLayoutVersion), checked);
    // Matters only to the journal row; in the others there is nothing to remove and the result is
    // ignored.
    QFile::remove(payers + u"-journal"_s);
}

void TestCheckRecord::olderLayoutIsAlwaysChecked()
{
    const QString payers = m_folders->locations.fileParent;
    {
        RecordStore store(m_folders->provider());
        QVERIFY(store.open(FileLabel::Payer));
    }
    FileCheckRecord record(recordPath());
    const FileStamp stamp = stampOf(payers);
    QCOMPARE(stamp.layoutVersion, schema::kLayoutVersion);
    record.recordSound(payers, stamp);
    QVERIFY(!record.needsFullCheck(payers, stamp, schema::kLayoutVersion));
    // The same stamp was accepted one line earlier; only the layout version asked for is now one
    // higher than the file's.
    QVERIFY(record.needsFullCheck(payers, stamp, schema::kLayoutVersion + 1));
}

// The store keeps no record of a file its open found damaged.
void TestCheckRecord::damagedFileIsForgotten()
{
    const QString payers = m_folders->locations.fileParent;
    {
        RecordStore store(m_folders->provider());
        QVERIFY(store.open(FileLabel::Payer));
    }
    FileCheckRecord record(recordPath());
    // Kept from before the damage, so that the last check can ask about the file exactly as it was
    // recorded.
    const FileStamp sound = stampOf(payers);
    record.recordSound(payers, sound);
    QFile file(payers);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "not a record file at all, and longer than the header of one ..................................");
    // Closing writes out what QFile still buffers, so the store meets the whole text.
    file.close();
    {
        RecordStore store(m_folders->provider());
        // This open has to do two things: refuse the file, and drop the entry recorded above.
        QVERIFY(!store.open(FileLabel::Payer));
    }
    QVERIFY(!m_presenter->shown.isEmpty());
    // Even were it put back as it was when sound, it is checked again.
    QVERIFY(record.needsFullCheck(payers, sound, schema::kLayoutVersion));
}

T4E_TEST_APPLESS_MAIN(TestCheckRecord)
#include "tst_checkrecord.moc"
