#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// A snapshot reads each record once however often it is fetched, answers
// "none" alike for a record that is not there, and once it ends the file
// is read afresh: a change made after it is seen.
class TestReadSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void repeatedFetchesReadOnce();
};

void TestReadSnapshot::repeatedFetchesReadOnce()
{
    test::StoreFolders folders;
    test::RecordingPresenter presenter;
    RecordStore store(folders.provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Before");
    QVERIFY(payers->insert(payer));
    const qint64 number = payer.number(pyr::AUTOINC);
    const KeyDef &byNumber = *payers->layout().autoKey();

    const qint64 readBefore = payers->recordsRead();
    {
        RecordFile::ReadSnapshot snapshot(*payers);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(payers->fetchNumber(number)->clippedText(pyr::SLIPNAME_01), u"Before"_s);
            QVERIFY(payers->fetch(byNumber, {number}));
            QVERIFY(!payers->fetchNumber(number + 1));
        }
        QCOMPARE(payers->recordsRead() - readBefore, 2); // once by number, once by key
    }
    Record changed = *payers->fetchNumber(number);
    changed.setText(pyr::SLIPNAME_01, u"After");
    QCOMPARE(payers->update(*payers->fetchNumber(number), changed, ConflictReport::Plain).outcome,
             UpdateOutcome::Written);
    QCOMPARE(payers->fetchNumber(number)->clippedText(pyr::SLIPNAME_01), u"After"_s);
    QCOMPARE(payers->fetch(byNumber, {number})->clippedText(pyr::SLIPNAME_01), u"After"_s);
    QVERIFY(presenter.shown.isEmpty());
}

T4E_TEST_MAIN(TestReadSnapshot)
#include "tst_readsnapshot.moc"
