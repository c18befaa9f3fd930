/*
 * Checks how last year's payer and recipient files are brought into the current data directory for
 * 2008: the packing of the options, the rules for year and filing state, and whole imports
 * including cancelled and failed ones. The option and year rules are tested directly on values and
 * a single record. The other tests write or copy a folder of last year's files, import it with
 * importInto(), and read the outcome back through a new store. Each test gets its own folders, so
 * the counts it expects include nothing from another test.
 */
#include "core/records/payercounters.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/prioryearimport.h"
#include "core/transfer/transferfolders.h"
#include "support/datadirectorycheck.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"
#include "transfer/transferfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The folder of last year's files kept with the tests, made by
// makePriorYearFolder (T4E_UPDATE_FIXTURE=1 tst_prioryearimport keptFixture
// makes it again).
const QString kKeptFixture = QStringLiteral(T4E_TRANSFER_FIXTURES) + u"/2007"_s;

// What the tests compare of one imported payer. The three lists are filled together, one entry per
// recipient, so the same index means the same recipient in each.
struct Imported
{
    QString year, method, summary;
    Money remittance;
    // The counters start at -1, which no real count can be. Looking up a missing name in a const
    // QMap gives a default Imported, so a payer that was not imported fails even where 0 is
    // expected.
    qint64 onFile = -1, slips = -1;
    QStringList recipients; // surnames in order of entry
    QList<Money> box15;     // of the recipients, same order
    QList<qint64> printed;
};

// Every payer of the current data directory by name, with its recipients.
QMap<QString, Imported> importedPayers(RecordStore &store)
{
    // The map is keyed by payer name, so it relies on names being different: two payers of one
    // name would share an entry, with their recipients run together. If either file cannot be
    // opened the map stays empty.
    QMap<QString, Imported> result;
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *slips = store.open(FileLabel::Employee);
    if (!payers || !slips)
        return result;
    payers->walk(*payers->layout().key(u"KeyAutoInc"), {}, [&](const Record &payer) {
        // The reference stays good through the inner walk, because nothing is added to the map
        // until the next payer.
        Imported &entry = result[payer.clippedText(pyr::SLIPNAME_01)];
        entry.year = payer.clippedText(pyr::YEAR);
        entry.method = payer.clippedText(pyr::FILINGMETHOD);
        entry.summary = payer.clippedText(pyr::SUMMARYTYPE);
        entry.remittance = payer.amount(pyr::REMITTANCE_T4);
        entry.onFile = payer.number(pyr::NUMBERONFILE);
        entry.slips = payer.number(pyr::NUMBERSLIPST4E);
        // Walks just the recipients whose payer number matches, nested inside the walk over the
        // payers.
        slips->walk(*slips->layout().key(u"KeyPayer"), {payer.number(pyr::AUTOINC)}, [&](const Record &slip) {
            entry.recipients << slip.clippedText(emp::SURNAME_1);
            entry.box15 << slip.amount(emp::T4E_15_REGULARBENEFITS);
            entry.printed << slip.number(emp::PRINT_T4E);
            return true;
        });
        return true;
    });
    return result;
}

// Runs one import of the folder `lastYear` into the data directory of `folders`, with 2008 as the
// current year. Both stores end with this function, so a caller checks the result through a store
// opened afterwards.
TransferResult importInto(const test::StoreFolders &folders, const QString &lastYear,
                          const PriorYearOptions &options, qint64 cancelAfter = -1)
{
    // Only the source looks at the import folder; the destination keeps the unchanged locations,
    // so the two stores cannot be mixed up.
    StoreLocations from = folders.locations;
    from.importFolder = lastYear;
    RecordStore source([from] { return from; });
    RecordStore destination(folders.provider());
    test::QuietProgress progress(cancelAfter);
    return importPriorYear(source, destination, options, u"2008"_s, progress);
}

// Reads through a store made for this call, and so sees what the import left in the files rather
// than what its own store still held.
QMap<QString, Imported> importedPayers(const test::StoreFolders &folders)
{
    RecordStore store(folders.provider());
    return importedPayers(store);
}

} // namespace

class TestPriorYearImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void optionByte_data();
    void optionByte();
    void yearRules_data();
    void yearRules();
    void importOfEveryPayer_data();
    void importOfEveryPayer();
    void otherFieldsComeAcross();
    void keptFixture();
    void cancelKeepsWholePayers();
    void missingRecipientFileImportsNothing();

private:
    // Imports into this test's own folders; keptFixture() calls importInto() itself for its second
    // set.
    TransferResult runImport(const QString &folder, const PriorYearOptions &options, qint64 cancelAfter = -1)
    {
        return importInto(*m_folders, folder, options, cancelAfter);
    }
    std::unique_ptr<test::StoreFolders> m_folders;
};

// Runs before every test and every data row, so each import starts with a new data directory.
void TestPriorYearImport::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
}

void TestPriorYearImport::optionByte_data()
{
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("money");
    QTest::addColumn<bool>("empty");
    // Each option is one bit: year 1, money 2, empty slips 4. Money with empty slips is 2 + 4 = 6,
    // and all three give 7.
    QTest::addColumn<int>("packed");
    QTest::newRow("all on") << true << true << true << 7;
    QTest::newRow("all off") << false << false << false << 0;
    QTest::newRow("year only") << true << false << false << 1;
    QTest::newRow("money only") << false << true << false << 2;
    QTest::newRow("empty slips only") << false << false << true << 4;
    QTest::newRow("money and empty slips") << false << true << true << 6;
}

void TestPriorYearImport::optionByte()
{
    QFETCH(bool, year);
    QFETCH(bool, money);
    QFETCH(bool, empty);
    QFETCH(int, packed);
    const PriorYearOptions options{year, money, empty};
    QCOMPARE(int(packPriorYearOptions(options)), packed);
    // The way back is checked too, so that a packed choice gives the same three options when it is
    // unpacked.
    QCOMPARE(unpackPriorYearOptions(quint8(packed)), options);
}

void TestPriorYearImport::yearRules_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("yearToCurrent");
    QTest::addColumn<QString>("expected"); // year, method, summary

    // With the option on, an earlier year becomes 2008, the summary type goes back to "0" and a
    // filed method returns to its unfiled form: "2" to "1" and "4" to "3". Methods "1" and "3"
    // stay as they are.
    QTest::newRow("2007 paper filed, option on") << u"2007"_s << u"2"_s << u"1"_s << true << u"2008 1 0"_s;
    QTest::newRow("2007 paper, option on") << u"2007"_s << u"1"_s << u"1"_s << true << u"2008 1 0"_s;
    QTest::newRow("2007 disk, option on") << u"2007"_s << u"3"_s << u"1"_s << true << u"2008 3 0"_s;
    QTest::newRow("2007 disk filed, option on") << u"2007"_s << u"4"_s << u"1"_s << true << u"2008 3 0"_s;
    // With the option off, method and summary are kept and only a year before 2007 is changed:
    // 2005 becomes 2007, while 2007 stays.
    QTest::newRow("2007, option off") << u"2007"_s << u"2"_s << u"1"_s << false << u"2007 2 1"_s;
    QTest::newRow("2005, option off") << u"2005"_s << u"4"_s << u"1"_s << false << u"2007 4 1"_s;
    QTest::newRow("2005, option on") << u"2005"_s << u"4"_s << u"1"_s << true << u"2008 3 0"_s;
    // A payer already in 2008 or later is the same with the option on or off, so its filed state
    // is not lost.
    QTest::newRow("2008, option on") << u"2008"_s << u"2"_s << u"1"_s << true << u"2008 2 1"_s;
    QTest::newRow("2008, option off") << u"2008"_s << u"2"_s << u"1"_s << false << u"2008 2 1"_s;
    QTest::newRow("2009, option on") << u"2009"_s << u"4"_s << u"2"_s << true << u"2009 4 2"_s;
    QTest::newRow("2009, option off") << u"2009"_s << u"4"_s << u"2"_s << false << u"2009 4 2"_s;
}

void TestPriorYearImport::yearRules()
{
    QFETCH(QString, year);
    QFETCH(QString, method);
    QFETCH(QString, summary);
    QFETCH(bool, yearToCurrent);
    QFETCH(QString, expected);
    // A record in memory is enough here, since the rule changes the payer it is given and needs no
    // store.
    Record payer(layoutOf(FileLabel::Payer));
    payer.setText(pyr::YEAR, year);
    payer.setText(pyr::FILINGMETHOD, method);
    payer.setText(pyr::SUMMARYTYPE, summary);
    // The counters start above zero, so finding 0 afterwards proves that they were reset and not
    // just never set.
    payer.setNumber(pyr::NUMBERONFILE, 12);
    payer.setNumber(pyr::NUMBERSLIPST4E, 7);
    // The money and empty-slip options are off, so any difference between the rows comes from the
    // year option.
    carryPayerForward(payer, {yearToCurrent, false, false}, u"2008"_s);
    QCOMPARE(u"%1 %2 %3"_s.arg(payer.clippedText(pyr::YEAR), payer.clippedText(pyr::FILINGMETHOD),
                               payer.clippedText(pyr::SUMMARYTYPE)),
             expected);
    // Zero in every row, even for 2009 where the year rule changes nothing: the recount during an
    // import has to start from nothing.
    QCOMPARE(payer.number(pyr::NUMBERONFILE), 0);
    QCOMPARE(payer.number(pyr::NUMBERSLIPST4E), 0);
}

// The four payers of last year's folder imported with the options on and
// off: what each payer and recipient becomes, and counters that equal the
// recipients written.
void TestPriorYearImport::importOfEveryPayer_data()
{
    QTest::addColumn<bool>("money");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("filed2007");   // recipients of "Filed 2007"
    QTest::addColumn<QStringList>("current2008"); // recipients of "Current 2008"
    // Follows the money option alone: the one printed slip counts while its amounts are kept, and
    // no longer counts once they are zeroed.
    QTest::addColumn<qint64>("filed2007Printed"); // its count of slips to print

    // With money zeroed, last year's printed slip is no longer printed,
    // but it was printed last year, so it is kept.
    QTest::newRow("money to zero, empty slips left out")
        << true << true << QStringList{u"Printed"_s} << QStringList{u"Kept"_s} << qint64(0);
    // "Unprinted" is left out here although it holds 5.00 in box 24 and money is kept: what marks
    // a slip as empty is that it was not printed, not that all its boxes are zero.
    QTest::newRow("money kept, empty slips left out")
        << false << true << QStringList{u"Printed"_s} << QStringList{u"Kept"_s} << qint64(1);
    // Keeping empty slips brings back "Unprinted" and "Empty" but adds nothing to the count to
    // print, as neither was printed.
    QTest::newRow("money to zero, empty slips kept")
        << true << false << QStringList{u"Printed"_s, u"Unprinted"_s} << QStringList{u"Kept"_s, u"Empty"_s}
        << qint64(0);
    QTest::newRow("money kept, empty slips kept")
        << false << false << QStringList{u"Printed"_s, u"Unprinted"_s} << QStringList{u"Kept"_s, u"Empty"_s}
        << qint64(1);
}

void TestPriorYearImport::importOfEveryPayer()
{
    QFETCH(bool, money);
    QFETCH(bool, empty);
    QFETCH(QStringList, filed2007);
    QFETCH(QStringList, current2008);
    QFETCH(qint64, filed2007Printed);
    const QString folder = m_folders->dir.filePath(u"last-year/"_s);
    // makePriorYearFolder() needs the folder to exist already.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::makePriorYearFolder(folder, m_folders->locations.programDir));

    test::RecordingPresenter presenter;
    // The year option is on in every row, so the expected year, method and summary below are
    // fixed; the rows vary just money and empty slips.
    const TransferResult result = runImport(folder, {true, money, empty});
    QCOMPARE(result.end, JobEnd::Finished);
    QCOMPARE(result.payers, 4);
    QVERIFY(presenter.shown.isEmpty());

    const QMap<QString, Imported> payers = importedPayers(*m_folders);
    QCOMPARE(payers.size(), 4);
    const Imported &filed = payers[u"Filed 2007"_s];
    QCOMPARE(u"%1 %2 %3"_s.arg(filed.year, filed.method, filed.summary), u"2008 1 0"_s);
    QCOMPARE(filed.remittance, money ? Money() : Money::fromCents(12345));
    // Must come before the look at box15.first(): a failed comparison leaves the test, so first()
    // is not called on an empty list.
    QCOMPARE(filed.recipients, filed2007);
    QCOMPARE(filed.box15.first(), money ? Money() : Money::fromCents(10000));
    // The fixture stores 99 in both counters, so 1 or 2 here can only come from a recount of the
    // recipients written.
    QCOMPARE(filed.onFile, filed2007.size());
    QCOMPARE(filed.slips, filed2007Printed);

    // A payer of this year: its remittances follow the option, its
    // recipients' amounts are kept.
    const Imported &current = payers[u"Current 2008"_s];
    QCOMPARE(u"%1 %2 %3"_s.arg(current.year, current.method, current.summary), u"2008 2 1"_s);
    QCOMPARE(current.remittance, money ? Money() : Money::fromCents(5000));
    QCOMPARE(current.recipients, current2008);
    // Still 200.00 when the money option is on: zeroing the slips is for payers carried over from
    // an earlier year.
    QCOMPARE(current.box15.first(), Money::fromCents(20000));
    QCOMPARE(current.onFile, current2008.size());
    QCOMPARE(current.slips, 1);

    // This payer has no recipients, so its counter must be 0 and not the 99 it had in last year's
    // file.
    QCOMPARE(payers[u"Old 2005"_s].onFile, 0);
    QCOMPARE(payers[u"Next 2009"_s].recipients, QStringList{u"Ahead"_s});
    // The printed slip of a payer ahead of the current year still counts with the money option on,
    // as its amounts are not zeroed either.
    QCOMPARE(payers[u"Next 2009"_s].slips, 1);

    const test::DataDirectoryState state = test::checkDataDirectory(m_folders->dir.filePath(u"data"_s));
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    // The reported total must match the slips on file. With empty slips left out that is 1 + 1 + 0
    // + 1 = 3, and with them kept 2 + 2 + 0 + 1 = 5.
    QCOMPARE(result.recipients, state.slips);
}

// The folder kept with the tests reads as the folder made now: a change of
// the layout that would read last year's files differently shows here.
// With every option off, each payer and recipient arrives as it was last
// year but for its number, its payer's number, the counters (recounted)
// and a year before last year's (made last year's).
void TestPriorYearImport::otherFieldsComeAcross()
{
    const QString folder = m_folders->dir.filePath(u"last-year/"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::makePriorYearFolder(folder, m_folders->locations.programDir));
    QCOMPARE(runImport(folder, {false, false, false}).end, JobEnd::Finished);

    StoreLocations from = m_folders->locations;
    from.importFolder = folder;
    RecordStore old([from] { return from; });
    // The old files are read under their 2007 labels, as opposed to the current labels the fixture
    // wrote them with.
    RecordFile *oldPayers = old.open(FileLabel::Payer2007);
    RecordFile *oldSlips = old.open(FileLabel::Employee2007BC);
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *slips = store.open(FileLabel::Employee);
    QVERIFY(oldPayers && oldSlips && payers && slips);
    // Equal counts also make it right to use one index for both lists further down.
    QCOMPARE(payers->count(), oldPayers->count());
    QCOMPARE(slips->count(), oldSlips->count());
    // Collects the records of a walk in key order; an empty range takes the whole file, a payer
    // number just that payer's recipients.
    const auto all = [](RecordFile *file, QStringView key, const QVariantList &range = {}) {
        QList<Record> records;
        file->walk(*file->layout().key(key), range, [&](const Record &record) {
            records << record;
            return true;
        });
        return records;
    };
    // The fields of `now` other than `changed` hold the values of `before`.
    const auto sameBut = [](const Record &now, const Record &before, const QList<int> &changed) {
        // Returns the names of the differing fields instead of true or false, so that a failed
        // comparison shows which fields went wrong. Fields are matched by position, which needs
        // the old and current layouts to have the same order.
        QStringList differing;
        for (int field = 0; field < int(now.layout().fields.size()); ++field) {
            if (!changed.contains(field) && !(now.value(field) == before.value(field)))
                differing << now.layout().fields[std::size_t(field)].name.toString();
        }
        return differing.join(u", "_s);
    };
    // Both lists are in order of record number, so pairing them by index also requires that the
    // import adds payers in the order they had last year.
    const QList<Record> oldPayerList = all(oldPayers, u"KeyAutoInc");
    const QList<Record> newPayerList = all(payers, u"KeyAutoInc");
    for (qsizetype i = 0; i < oldPayerList.size(); ++i) {
        const Record &before = oldPayerList[i];
        const Record &now = newPayerList[i];
        const QList<Record> oldOnes = all(oldSlips, u"KeyPayer", {before.number(pyr::AUTOINC)});
        const QList<Record> newOnes = all(slips, u"KeyPayer", {now.number(pyr::AUTOINC)});
        QCOMPARE(newOnes.size(), oldOnes.size());
        QCOMPARE(sameBut(now, before, {pyr::AUTOINC, pyr::NUMBERONFILE, pyr::NUMBERSLIPST4E, pyr::YEAR}),
                 QString());
        // The years are compared as text, which gives the right order for four digits: "2005" is
        // raised to "2007", while "2008" and "2009" stay.
        QCOMPARE(now.clippedText(pyr::YEAR), std::max(before.clippedText(pyr::YEAR), u"2007"_s));
        // The print mark is 1 or 0, so its sum is the number of slips to print: for "Filed 2007"
        // it is 1 + 0 = 1, against 2 recipients on file.
        qint64 printed = 0;
        for (qsizetype j = 0; j < oldOnes.size(); ++j) {
            printed += oldOnes[j].number(emp::PRINT_T4E);
            QCOMPARE(sameBut(newOnes[j], oldOnes[j], {emp::AUTOINC, emp::PAYERAUTOINC}), QString());
            // The number is left out of the comparison above, so the link to the new payer is
            // checked by itself.
            QCOMPARE(newOnes[j].number(emp::PAYERAUTOINC), now.number(pyr::AUTOINC));
        }
        QCOMPARE(now.number(pyr::NUMBERONFILE), oldOnes.size());
        QCOMPARE(now.number(pyr::NUMBERSLIPST4E), printed);
    }
}

void TestPriorYearImport::keptFixture()
{
    // Only on request: this deletes the kept folder and writes it again, after which the rest of
    // the test compares the new files as usual.
    if (qEnvironmentVariableIntValue("T4E_UPDATE_FIXTURE") == 1) {
        QDir(kKeptFixture).removeRecursively();
        QVERIFY(QDir().mkpath(kKeptFixture));
        QVERIFY(test::makePriorYearFolder(kKeptFixture, m_folders->locations.programDir));
        // Just the two data files belong in the kept folder. The result is not checked, as there
        // may be no journal to remove.
        QFile::remove(kKeptFixture + u"/T4EP070.TPS-journal"_s);
    }
    // Read from a copy: the store may write to a file it opens.
    const QString copy = m_folders->dir.filePath(u"kept/"_s);
    QVERIFY(QDir().mkpath(copy));
    for (const QString &name : {u"T4EP070.TPS"_s, u"T4EC070.TPS"_s})
        QVERIFY2(QFile::copy(kKeptFixture + u'/' + name, copy + name), qPrintable(name));
    // Default options are enough here, because both imports use the same ones and only their
    // results are compared.
    QCOMPARE(runImport(copy, {}).end, JobEnd::Finished);
    const QMap<QString, Imported> fromKept = importedPayers(*m_folders);

    // The second import needs a data directory of its own. In the first one each payer would be
    // there twice, and importedPayers() would join the two under one name.
    const test::StoreFolders fresh;
    const QString made = fresh.dir.filePath(u"made/"_s);
    QVERIFY(QDir().mkpath(made));
    QVERIFY(test::makePriorYearFolder(made, fresh.locations.programDir));
    QCOMPARE(importInto(fresh, made, {}).end, JobEnd::Finished);
    const QMap<QString, Imported> fromMade = importedPayers(fresh);
    QCOMPARE(fromKept.keys(), fromMade.keys());
    // Two empty maps would also have equal keys, so the number of payers is checked as well.
    QCOMPARE(fromKept.keys().size(), 4);
    for (const QString &name : fromKept.keys()) {
        const Imported &a = fromKept[name];
        const Imported &b = fromMade[name];
        QCOMPARE(a.year + a.method + a.summary, b.year + b.method + b.summary);
        QCOMPARE(a.remittance, b.remittance);
        QCOMPARE(a.recipients, b.recipients);
        QCOMPARE(a.box15, b.box15);
        QCOMPARE(a.onFile, b.onFile);
        QCOMPARE(a.slips, b.slips);
    }
}

void TestPriorYearImport::cancelKeepsWholePayers()
{
    const QString folder = m_folders->dir.filePath(u"last-year/"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::makePriorYearFolder(folder, m_folders->locations.programDir));
    // Empty slips are kept and the stop is asked for after one payer, so "Filed 2007", the first
    // entered, should arrive with both of its recipients.
    const TransferResult result = runImport(folder, {true, false, false}, 1);
    QCOMPARE(result.end, JobEnd::Cancelled);
    QCOMPARE(result.payers, 1);
    QCOMPARE(result.recipients, 2);
    const QMap<QString, Imported> payers = importedPayers(*m_folders);
    QCOMPARE(payers.keys(), QStringList{u"Filed 2007"_s});
    // The recount is written for the finished payer even though the job was cancelled: 2, not the
    // 99 of last year's file.
    QCOMPARE(payers.first().onFile, 2);
}

void TestPriorYearImport::missingRecipientFileImportsNothing()
{
    const QString folder = m_folders->dir.filePath(u"last-year/"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(test::makePriorYearFolder(folder, m_folders->locations.programDir));
    // The payer file is left in place, so this shows that a readable payer file alone does not
    // lead to payers without their recipients.
    QVERIFY(QFile::remove(folder + u"T4EC070.TPS"_s));
    // Made before the import, as it has to be there when the store shows its message.
    test::RecordingPresenter presenter;
    const TransferResult result = runImport(folder, {});
    QCOMPARE(result.end, JobEnd::Failed);
    QCOMPARE(result.payers, 0);
    QVERIFY(!presenter.shown.isEmpty()); // the store names the missing file
    QVERIFY2(presenter.shown.first().text.contains(u"T4EC070.TPS"_s),
             qPrintable(presenter.shown.first().text));
    QVERIFY(importedPayers(*m_folders).isEmpty());
}

T4E_TEST_MAIN(TestPriorYearImport)
#include "tst_prioryearimport.moc"
