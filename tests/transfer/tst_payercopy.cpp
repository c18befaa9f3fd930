/*
 * Checks that copying chosen payers carries their recipients and field values into the same or
 * another data directory, and that a cancelled copy leaves whole payers behind. Before each run
 * init() builds four payers in temporary folders; a test then tags some through choose() and
 * copies from one store to another. Results are read back through a further store and compared as
 * text by recordTexts(). Record numbers are left out of that text because a copy gets new ones, so
 * the link from recipient to payer is checked separately.
 */
#include "core/records/demodata.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/transfer/payercopy.h"
#include "core/transfer/transferfolders.h"
#include "support/datadirectorycheck.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Every record of a file as text, each field but the record numbers (and,
// for recipients, the payer's), in order of entry.
QStringList recordTexts(RecordStore &store, FileLabel label)
{
    // An empty key range walks the whole file, so the position in the list follows the record
    // number: index 0 is payer 1, index 3 is payer 4.
    QStringList texts;
    RecordFile *file = store.open(label);
    file->walk(*file->layout().key(u"KeyAutoInc"), {}, [&](const Record &record) {
        QStringList fields;
        for (int f = 0; f < int(record.layout().fields.size()); ++f) {
            const QStringView name = record.layout().fields[std::size_t(f)].name;
            if (name == u"AUTOINC" || name == u"PAYERAUTOINC")
                continue;
            const FieldDef &def = record.layout().fields[std::size_t(f)];
            // Each field is read by its declared kind, text first, then amount, then plain number,
            // so a difference in any kind of field shows up in the joined line.
            fields << (def.isText()     ? record.text(f)
                       : def.isAmount() ? record.amount(f).toPlainString()
                                        : QString::number(record.number(f)));
        }
        texts << fields.join(u'|');
        return true;
    });
    return texts;
}

} // namespace

class TestPayerCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copiesTheChosenPayers_data();
    void copiesTheChosenPayers();
    void cancelStopsAfterTheCurrentPayer();

private:
    // Tags exactly these payers for the copy job and returns the count that the selection
    // confirms.
    qint64 choose(RecordStore &source, const QList<qint32> &payers);
    std::unique_ptr<test::StoreFolders> m_folders;
};

void TestPayerCopy::init()
{
    // Qt Test calls init() before each test function and each data row, so every run starts with
    // payers 1 to 4 and an empty "other" folder, whatever the run before it copied.
    m_folders = std::make_unique<test::StoreFolders>();
    QVERIFY(QDir().mkpath(m_folders->dir.filePath(u"other"_s)));
    RecordStore store(m_folders->provider());
    // Twelve recipients in all, four for each of payers 1 to 3; the expected counts in the tests
    // rest on these numbers.
    QVERIFY(makeDemoData(store, {.payers = 3, .recipientsPerPayer = 4, .seed = 3}, u"2008"_s).ok);
    // A fourth payer without recipients.
    RecordFile *payers = store.open(FileLabel::Payer);
    Record alone(payers->layout());
    applyStartingValues(alone, u"2008"_s);
    alone.setText(pyr::SLIPNAME_01, u"Alone Ltd");
    QVERIFY(payers->insert(alone));
    QCOMPARE(alone.number(pyr::AUTOINC), 4);
    setTagUser(1);
}

qint64 TestPayerCopy::choose(RecordStore &source, const QList<qint32> &payers)
{
    TagStore tags(source);
    // Tags of an earlier choice are cleared first; otherwise they would be counted and copied
    // along with the new ones.
    tags.clearTags(job::CopyPayerData);
    for (qint32 payer : payers)
        tags.tagRecord(job::CopyPayerData, payer, QString::number(payer));
    return confirmPayerSelection(source, job::CopyPayerData);
}

void TestPayerCopy::copiesTheChosenPayers_data()
{
    QTest::addColumn<bool>("sameDirectory");
    QTest::newRow("into the same directory") << true;
    QTest::newRow("into another directory") << false;
}

// Payers 1 and 4 (the one without recipients) copied: each copy has a new
// number, all its recipients and every other field as it was; the program's
// own file names never change.
void TestPayerCopy::copiesTheChosenPayers()
{
    QFETCH(bool, sameDirectory);
    const QString data = m_folders->dir.filePath(u"data/"_s);
    // The shared file names are set to known values, so that the comparison after the copy can
    // tell whether the job changed them.
    SharedGlobals::instance().update([&](Globals &g) {
        g.fileParent = data + u"T4EP080.TPS"_s;
        g.fileChild = data + u"T4EC080.TPS"_s;
    });
    const Globals before = globals();
    const QString to = sameDirectory ? data : m_folders->dir.filePath(u"other/"_s);
    // Only this local copy gets the test's program folder; the shared globals stay equal to
    // `before`.
    Globals values = before;
    values.programDir = m_folders->locations.programDir;
    RecordStore source(dataDirectoryLocations(values, data));
    QCOMPARE(choose(source, {1, 4}), 2);
    // The source texts are taken before the copy, because in the same-directory case the copies
    // are added to the very files being read.
    const QStringList sourcePayers = recordTexts(source, FileLabel::Payer);
    const QStringList sourceSlips = recordTexts(source, FileLabel::Employee);
    // Both files are closed before the destination store is made, since in the same-directory case
    // the two stores work on the same files.
    source.close(FileLabel::Payer);
    source.close(FileLabel::Employee);

    RecordStore destination(dataDirectoryLocations(values, to));
    test::QuietProgress progress;
    test::RecordingPresenter presenter;
    const TransferResult result = copyChosenPayers(source, destination, 1, 2, progress);
    QCOMPARE(result.end, JobEnd::Finished);
    QCOMPARE(result.payers, 2);
    // Payer 1 brings four recipients and payer 4 none.
    QCOMPARE(result.recipients, 4);
    QVERIFY(presenter.shown.isEmpty());
    QCOMPARE(globals().fileParent, before.fileParent);
    QCOMPARE(globals().fileChild, before.fileChild);

    RecordStore check(dataDirectoryLocations(values, to));
    const QStringList payers = recordTexts(check, FileLabel::Payer);
    const QStringList slips = recordTexts(check, FileLabel::Employee);
    // Copies come in the order of the payer names: "Alone Ltd" first.
    const QStringList copiedPayers = {sourcePayers[3], sourcePayers[0]};
    // Payer 1's recipients were entered first, so they are the first four texts. In the same
    // directory the file then holds 12 + 4 = 16 recipients, in the other one just these 4.
    const QStringList copiedSlips = sourceSlips.mid(0, 4);
    QCOMPARE(payers, sameDirectory ? sourcePayers + copiedPayers : copiedPayers);
    QCOMPARE(slips, sameDirectory ? sourceSlips + copiedSlips : copiedSlips);

    // The copy of payer 1 has a new number and its recipients point to it.
    RecordFile *copiedFile = check.open(FileLabel::Payer);
    // "Alone Ltd" is copied first and takes the next free number, so payer 1's copy comes second:
    // 5 then 6 after the four existing payers, or 1 then 2 in an empty directory.
    const qint64 copyOfFirst = sameDirectory ? 6 : 2;
    QCOMPARE(copiedFile->fetchNumber(copyOfFirst)->clippedText(pyr::SLIPNAME_01),
             source.open(FileLabel::Payer)->fetchNumber(1)->clippedText(pyr::SLIPNAME_01));
    RecordFile *slipFile = check.open(FileLabel::Employee);
    qint64 pointing = 0;
    // recordTexts() leaves PAYERAUTOINC out, so this walk over the copied payer's key range is
    // what shows that its recipients hang on the new number.
    slipFile->walk(*slipFile->layout().key(u"KeyPayer"), {copyOfFirst}, [&](const Record &) {
        ++pointing;
        return true;
    });
    QCOMPARE(pointing, 4);
    const test::DataDirectoryState state = test::checkDataDirectory(QDir::cleanPath(to));
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
}

void TestPayerCopy::cancelStopsAfterTheCurrentPayer()
{
    Globals values = globals();
    values.programDir = m_folders->locations.programDir;
    const QString data = m_folders->dir.filePath(u"data/"_s);
    RecordStore source(dataDirectoryLocations(values, data));
    QCOMPARE(choose(source, {1, 2, 3}), 3);
    RecordStore destination(dataDirectoryLocations(values, m_folders->dir.filePath(u"other/"_s)));
    // Progress that asks to stop after one payer. Three are chosen, so a job that ignored the
    // request would report three payers and twelve recipients.
    test::QuietProgress progress(1);
    const TransferResult result = copyChosenPayers(source, destination, 1, 3, progress);
    QCOMPARE(result.end, JobEnd::Cancelled);
    QCOMPARE(result.payers, 1);
    QCOMPARE(result.recipients, 4);
    const test::DataDirectoryState state = test::checkDataDirectory(m_folders->dir.filePath(u"other"_s));
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    // The other directory was empty before, so its totals are exactly what the cancelled job
    // wrote: one payer with all four of its recipients, not a part of the next one.
    QCOMPARE(state.payers, 1);
    QCOMPARE(state.slips, 4);
}

T4E_TEST_MAIN(TestPayerCopy)
#include "tst_payercopy.moc"
