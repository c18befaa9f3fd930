/*
 * Runs the filing job without windows: stepsFor turns plain values into the steps the job calls
 * for the file name, the payers, the progress and the reports, and file runs them over the store
 * of the test. A test adds payers and slips, runs the job, then compares the outcome, the bytes in
 * the work folder and the messages kept by the presenter. Some tests look at the contents of the
 * fixed-format file and the XML; others at the lock on the work folder, which must be held while
 * the files are written and free while the user is asked.
 */
#include "core/filing/filingjob.h"
#include "core/filing/fixedlayouts.h"
#include "core/records/sliprules.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "filingfixture.h"
#include "support/demoprogram.h"
#include "support/recordingpresenter.h"
#include "support/samplerecords.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;
using namespace t4e;

// The whole filing job over a store: selection, both files, the notice.
class TestFilingJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void goldenFiling();
    void fiveRecords();
    void richFilingValidates();
    void negativeAmountStopsBeforeAnyFile();
    void secondJobIsRefused();
    void secondProcessIsRefused();
    void cancelBetweenPayers();
    void cancelledFileNameWritesNothing();
    void noticeInTheInterfaceLanguage();
    void unwritableFileIsAFileError();
    void reportsGetThisFilingWithTheFolderFree();
    void folderIsFreeWhileTheUserIsAsked();

private:
    qint64 addPayer(const QString &name, const std::function<void(Record &)> &fill = {});
    qint64 addSlip(qint64 payer, const QString &surname, const QString &given,
                   const std::function<void(Record &)> &fill = {});
    void addTransmitterAndOperator();
    // The job's steps with the payers tagged for the filing.
    FilingJobSteps stepsFor(const QList<qint64> &payers, qint64 cancelAfter = -1,
                            SubmissionChoice choice = {48213377, 7});
    // A cancelAfter of -1 is for runs that are not cancelled. The default choice gives a file name
    // ending in 48213377-007.xml.
    FilingJobResult file(const QList<qint64> &payers, qint64 cancelAfter = -1,
                         SubmissionChoice choice = {48213377, 7});
    bool folderIsFree() const;
    // An empty name gives the work folder itself, with a slash at its end.
    QString work(const QString &name) const { return m_dir->filePath(u"work/"_s + name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    // Reset before m_dir in cleanup, as its files lie in that folder.
    std::unique_ptr<RecordStore> m_store;
    std::function<void(const FilingJobResult &)> m_printReports; // the job's reports step
    std::function<void()> m_duringFirstPass;                     // runs once, as the first pass starts
};

void TestFilingJob::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(test::startProgramBelow(m_dir->path()));
    m_presenter = std::make_unique<test::RecordingPresenter>();
    // Opened only after the program has started, since the start settles where the store lies.
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
    // Cleared for each test, because stepsFor takes whatever step is set here.
    m_printReports = {};
    m_duringFirstPass = {};
    // Needs the store, and the presenter for its failure text, so it comes last.
    addTransmitterAndOperator();
}

void TestFilingJob::cleanup()
{
    // Closes the store's files before the folder that holds them is deleted.
    m_store.reset();
    m_presenter.reset();
    // The temporary folder must not be the current one when it is removed.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestFilingJob::addTransmitterAndOperator()
{
    RecordFile *transmitters = m_store->open(FileLabel::Transmitter);
    Record t(transmitters->layout());
    // Starting values first, then the sample, then single fields: each step may overwrite the one
    // before.
    applyStartingValues(t, u"2008"_s);
    test::fillSampleTransmitter(t, u"Services de paie Écho & Cie"_s);
    t.setNumber(tra::PDL_PROV, 183);  // British Columbia
    t.setNumber(tra::PDL_COUNTRY, 4); // Canada
    // This field, not the interface language, decides the language code in the XML;
    // noticeInTheInterfaceLanguage counts on it being 0.
    t.setText(tra::LANGUAGEISFRENCH, u"0"_s);
    // On failure the first message shown explains why; value(0) gives an empty message when there
    // was none.
    QVERIFY2(transmitters->insert(t), qPrintable(m_presenter->shown.value(0).text));
    m_store->close(FileLabel::Transmitter);

    RecordFile *users = m_store->open(FileLabel::Users);
    Record user(users->layout());
    applyStartingValues(user, u"2008"_s);
    user.setText(usr::USERNAME, u"Anne"_s);
    user.setText(usr::CONTACTGIVENNAME, u"Anne"_s);
    user.setText(usr::CONTACTSURNAME, u"Lévesque"_s);
    // The LL suffix is there because ten digits do not fit a 32-bit number.
    user.setNumber(usr::CONTACTPHONE, 6045550199LL);
    QVERIFY(users->insert(user));
    m_store->close(FileLabel::Users);
    // Makes the new user the current operator, whose contact goes into the file for payers with
    // CONTACTDEFAULT 1. The number is known only after the insert.
    SharedGlobals::instance().update([&](Globals &g) { g.user = qint32(user.number(usr::AUTOINC)); });
}

qint64 TestFilingJob::addPayer(const QString &name, const std::function<void(Record &)> &fill)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    // Acme & Fils Ltée becomes ACME, which goldenFiling finds again in the summaries' work file.
    payer.setText(pyr::USER_ID, name.left(4).toUpper());
    test::fillSamplePayer(payer, name);
    payer.setNumber(pyr::CONTACTDEFAULT, 0);
    // Runs after the sample values, so a test can replace any of them.
    if (fill)
        fill(payer);
    payers->insert(payer);
    m_store->close(FileLabel::Payer);
    // Read after the insert, which gives the record its number.
    return payer.number(pyr::AUTOINC);
}

qint64 TestFilingJob::addSlip(qint64 payer, const QString &surname, const QString &given,
                              const std::function<void(Record &)> &fill)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record slip(recipients->layout());
    applyStartingValues(slip, {});
    // Ties the slip to its payer; this is the number addPayer returned.
    slip.setNumber(emp::PAYERAUTOINC, payer);
    test::fillSampleRecipient(slip, surname, given);
    // Amounts are in cents: 12345.00 in box 15 and 1234.00 in box 22, so a slip is worth filing
    // unless a test clears both.
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(1234500));
    slip.setAmount(emp::T4E_22_INCOMETAX, Money::fromCents(123400));
    if (fill)
        fill(slip);
    // Done after fill, so that the derived values follow the amounts the test has set. A nonzero
    // result means a total is too large for its box; that fails the test, though the slip is still
    // inserted.
    if (applySlipDerivations(slip))
        QTest::qFail("a total of the sample slip does not fit its box", __FILE__, __LINE__);
    recipients->insert(slip);
    m_store->close(FileLabel::Employee);
    return slip.number(emp::AUTOINC);
}

FilingJobSteps TestFilingJob::stepsFor(const QList<qint64> &payers, qint64 cancelAfter,
                                       SubmissionChoice choice)
{
    FilingJobSteps steps;
    steps.chooseFileName = [choice] { return std::optional(choice); };
    // Tags the payers as the selection window would and then confirms. An empty list tags nobody,
    // which ends the job with NothingSelected.
    steps.selectPayers = [payers](RecordStore &store) {
        TagStore tags(store);
        for (qint64 payer : payers)
            tags.tagRecord(job::Filing, qint32(payer), QString::number(payer));
        return confirmPayerSelection(store, job::Filing);
    };
    // The cancel is pressed in the first pass, the fixed-format file's.
    steps.withProgress = [this, cancelAfter,
                          passes = 0](const std::function<void(JobProgress &)> &pass) mutable {
        // The member is emptied before the hook is called. A hook that starts another job gets new
        // steps with a pass count of 0, and would otherwise call itself again.
        if (passes == 0 && m_duringFirstPass)
            std::exchange(m_duringFirstPass, {})();
        // With a cancelAfter of 1 the first pass gets 1 and the later ones -1. The count lives in
        // the lambda, so each set of steps starts again at 0.
        test::QuietProgress progress(passes++ == 0 ? cancelAfter : -1);
        pass(progress);
    };
    // Copied here, so a test must set m_printReports before it calls file.
    steps.printReports = m_printReports;
    return steps;
}

FilingJobResult TestFilingJob::file(const QList<qint64> &payers, qint64 cancelAfter, SubmissionChoice choice)
{
    return runFilingJob(*m_store, stepsFor(payers, cancelAfter, choice));
}

bool TestFilingJob::folderIsFree() const
{
    // A second lock object on the same path is refused while the job holds the lock, even within
    // one process. Its destructor releases the lock at once when it was obtained.
    QLockFile other(filingLockPath(work({})));
    // A timeout of 0 answers at once instead of waiting for the holder.
    return other.tryLock(0);
}

// Two payers and a handful of recipients, kept as the expected bytes of both
// files. T4E_UPDATE_GOLDEN=1 writes the files made instead (then read them
// before committing them).
void TestFilingJob::goldenFiling()
{
    // The accents, ampersand, angle brackets and quotes put both the encoding and the XML escaping
    // into the expected bytes.
    const qint64 acme = addPayer(u"Acme & Fils Ltée"_s, [](Record &p) {
        p.setText(pyr::SLIPNAME_02, u"Division <Est>"_s);
        p.setText(pyr::FILERNAME_03, u"c/o \"Gestion\" O'Hara"_s);
    });
    const qint64 birch = addPayer(u"Birch Consulting"_s, [](Record &p) {
        p.setNumber(pyr::CONTACTDEFAULT, 1); // the operator's contact
        p.setText(pyr::SLIPCITY, u"Seattle"_s);
        p.setText(pyr::SLIPPROV, u"WA"_s);
        p.setText(pyr::SLIPCOUNTRY_CODE, u"USA"_s);
        p.setText(pyr::SLIPPCODE, u"981 01"_s);
        p.setNumber(pyr::BUSNUMPD7A, 0);
    });
    addSlip(acme, u"Côté-Villeneuve-Beauchamp"_s, u"François-Xavier"_s, [](Record &s) {
        s.setNumber(emp::T4E_07_REPAYMENTRATE, 30);
        s.setAmount(emp::T4E_18_TAXEXEMPTBENEFITS, Money::fromCents(50));
        s.setAmount(emp::T4E_36_QUEPARENTAL, Money::fromCents(250000));
    });
    addSlip(acme, u"O'Brien"_s, u"Kate"_s, [](Record &s) {
        s.setText(emp::CITY, u"Portland"_s);
        s.setText(emp::PROV, u"OR"_s);
        s.setText(emp::COUNTRY_CODE, u"USA"_s);
        s.setText(emp::PCODE, u"972 01"_s);
        s.setAmount(emp::T4E_24_NONRESIDENTTAX, Money::fromCents(7500));
    });
    addSlip(acme, u"Nobody"_s, u"Zero"_s, [](Record &s) { // print flag clear: no trace
        // Clears the two amounts addSlip sets, which leaves the slip with nothing to report.
        s.setAmount(emp::T4E_15_REGULARBENEFITS, Money());
        s.setAmount(emp::T4E_22_INCOMETAX, Money());
    });
    addSlip(birch, u"Müller"_s, u"Jürgen"_s, [](Record &s) {
        s.setText(emp::CITY, u"Berlin"_s);
        s.setText(emp::PROV, u"ZZ"_s);
        s.setText(emp::COUNTRY_CODE, u"DEU"_s);
        s.setText(emp::PCODE, u"10115"_s);
        s.setAmount(emp::T4E_20_TUITIONTAXABLE, Money::fromCents(9999999));
        s.setAmount(emp::T4E_21_TUITIONNONTAXABLE, Money::fromCents(1));
    });

    const FilingJobResult result = file({acme, birch});
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(QFileInfo(result.xmlPath).fileName(), u"T4E-2008-48213377-007.xml"_s);
    QCOMPARE(globals().xmlFileName, u"T4E-2008-48213377-007.xml"_s);
    QCOMPARE(result.file.summaries, 2);
    // Four slips were added; the one without amounts is not counted.
    QCOMPARE(result.file.slips, 3);
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());

    const QByteArray fixed = test::fileBytes(work(u"TERCTTAX.001"_s));
    const QByteArray xml = test::fileBytes(result.xmlPath);
    const QString golden = QStringLiteral(T4E_GOLDEN_DIR);
    // Skips after writing, so a run that only renewed the expected files is not counted as a pass.
    if (qEnvironmentVariableIntValue("T4E_UPDATE_GOLDEN") == 1) {
        for (const auto &[name, bytes] : {std::pair{u"TERCTTAX.001"_s, fixed}, {u"filing.xml"_s, xml}}) {
            QFile out(golden + u'/' + name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        QSKIP("golden files written");
    }
    QCOMPARE(fixed, test::fileBytes(golden + u"/TERCTTAX.001"_s));
    QCOMPARE(xml, test::fileBytes(golden + u"/filing.xml"_s));
    // The work files: the summaries with their bookkeeping, the slip buffer empty.
    const QByteArray sums = test::fileBytes(work(u"RCSumsT4E"_s));
    // A work record is a filing record with bookkeeping added at its end, one for each of the two
    // payers.
    QCOMPARE(sums.size(), 2 * kSummaryWorkRecordSize);
    // Acme's summary is the fourth record of the filing file: the transmitter's record and Acme's
    // two slips come before it, hence the offset of three records.
    QCOMPARE(sums.left(kFilingRecordSize), fixed.mid(3 * kFilingRecordSize, kFilingRecordSize));
    // The last 11 bytes of the first work record: the payer's USER_ID padded to eight characters,
    // then three digits.
    QCOMPARE(sums.mid(kSummaryWorkRecordSize - 11, 11), QByteArray("ACME    001"));
    QCOMPARE(test::fileBytes(work(u"RCSlipT4E"_s)), QByteArray());
    // The notice comes last, in the interface language.
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.last().title, u"File on Disk Reports"_s);
}

void TestFilingJob::fiveRecords()
{
    const qint64 one = addPayer(u"One"_s);
    const qint64 two = addPayer(u"Two"_s);
    // Its only slip has no amounts, so this payer must leave no record at all.
    const qint64 none = addPayer(u"Three"_s);
    addSlip(one, u"Roy"_s, u"Ann"_s);
    addSlip(two, u"Lee"_s, u"Bo"_s);
    addSlip(none, u"Nil"_s, u"No"_s, [](Record &s) {
        s.setAmount(emp::T4E_15_REGULARBENEFITS, Money());
        s.setAmount(emp::T4E_22_INCOMETAX, Money());
    });
    // Earlier files of every number go; the new one is number 1.
    for (const QString &old : {u"TERCTTAX.001"_s, u"TERCTTAX.002"_s, u"TERCTTAX.010"_s}) {
        // Left open to the end of each turn; closing on destruction writes the text out.
        QFile f(work(old));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const FilingJobResult result = file({one, two, none});
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    const QByteArray fixed = test::fileBytes(work(u"TERCTTAX.001"_s));
    // One transmitter record, then a slip and a summary for each of two payers: 1 + 2 * 2 = 5.
    QCOMPARE(fixed.size(), 5 * kFilingRecordSize);
    QByteArray types;
    for (int i = 0; i < 5; ++i)
        types += fixed.mid(i * kFilingRecordSize, 3) + ' ';
    // 915 opens the file, 190 is a slip and 391 the summary that follows its payer's slips.
    QCOMPARE(types, QByteArray("915 190 391 190 391 "));
    // The count in the first record covers the payers filed, not those selected: 2 of 3.
    QCOMPARE(fixed.mid(13, 6), QByteArray("000002"));
    QVERIFY(!QFile::exists(work(u"TERCTTAX.002"_s)));
    QVERIFY(!QFile::exists(work(u"TERCTTAX.010"_s)));
    QCOMPARE(test::fileBytes(result.xmlPath).count("<Return>"), 2);
}

// Many payers and recipients: every box, French and accented names, escaped
// characters, foreign addresses, a zero business number and the largest
// amounts the fields hold, checked against the tax authority's schema.
void TestFilingJob::richFilingValidates()
{
    QList<qint64> payers;
    const QStringList names{u"Ébénisterie Lafrance & Fils"_s, u"<Northern> \"Lights\" Inc."_s,
                            u"O'Connor's Pub"_s, u"Zéro Numéro Ltée"_s, u"Ferme Saint-Jérôme"_s};
    for (int p = 0; p < names.size(); ++p) {
        payers << addPayer(names[p], [p](Record &payer) {
            if (p == 3)
                payer.setNumber(pyr::BUSNUMPD7A, 0);
            // The Irish address belongs to the third name, the zero business number to the fourth.
            if (p == 2) {
                payer.setText(pyr::SLIPPROV, u"ZZ"_s);
                payer.setText(pyr::SLIPCOUNTRY_CODE, u"IRL"_s);
                payer.setText(pyr::SLIPPCODE, u"D02 X285"_s);
            }
            // Gives the second and fourth payers a second name line and leaves it empty for the
            // others.
            payer.setText(pyr::SLIPNAME_02, p % 2 ? u"Bureau & Co."_s : QString());
        });
        // Eight slips for each of five payers make the 40 checked below.
        for (int r = 0; r < 8; ++r) {
            addSlip(payers.last(), u"Bélanger-%1 & <Fils>"_s.arg(r), u"Hélène"_s, [r](Record &s) {
                // The rate runs from 0 to 70 over the eight slips.
                s.setNumber(emp::T4E_07_REPAYMENTRATE, r * 10);
                s.setText(emp::INITIAL_1, r % 2 ? u"É"_s : QString());
                if (r == 1) {
                    s.setText(emp::PROV, u"ZZ"_s);
                    s.setText(emp::COUNTRY_CODE, u"FRA"_s);
                    s.setText(emp::PCODE, u"75001"_s);
                }
                // In cents: the last slip gets 9999999.99, the others small amounts that differ by
                // slip, such as 10.01 for r = 1.
                const qint64 big = r == 7 ? 999999999 : 1000 + r;
                // The second group of boxes is held to 99999.99 on the last slip.
                const qint64 small = r == 7 ? 9999999 : 500 + r;
                for (emp::Field f :
                     {emp::T4E_22_INCOMETAX, emp::T4E_26_OVERPAYMENTREPAID, emp::T4E_27_REVERSAL_INCOMETAX,
                      emp::T4E_33_CONSOLIDATEDREVENUE, emp::T4E_36_QUEPARENTAL})
                    s.setAmount(f, Money::fromCents(big));
                for (emp::Field f :
                     {emp::T4E_15_REGULARBENEFITS, emp::T4E_17_EMPLOYMENTBENEFITS,
                      emp::T4E_18_TAXEXEMPTBENEFITS, emp::T4E_20_TUITIONTAXABLE,
                      emp::T4E_21_TUITIONNONTAXABLE, emp::T4E_23_INCOMETAXQUE, emp::T4E_24_NONRESIDENTTAX})
                    s.setAmount(f, Money::fromCents(small));
                // Needed because addSlip derives the totals after this function: with 9999999.99
                // in every large box they would not fit, and the test would fail.
                if (r == 7) {
                    // The largest amounts that still leave box 14 and box 30,
                    // the sums of their terms, within their own fields.
                    s.setAmount(emp::T4E_26_OVERPAYMENTREPAID, Money::fromCents(999900000));
                    // Together with box 26 this makes 999900000 + 99999 = 999999999 cents, the
                    // largest amount of nine digits.
                    s.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, Money::fromCents(99999));
                    // With the 2 cents of box 36 this leaves room for exactly three boxes of
                    // 9999999 cents: 970000000 + 2 + 29999997 = 999999999.
                    s.setAmount(emp::T4E_33_CONSOLIDATEDREVENUE, Money::fromCents(970000000));
                    s.setAmount(emp::T4E_36_QUEPARENTAL, Money::fromCents(2));
                }
            });
        }
    }
    const FilingJobResult result = file(payers);
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(result.file.slips, 40);
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());
    const QByteArray xml = test::fileBytes(result.xmlPath);
    // A business number of 0 is written out as nine zeros, not left out.
    QVERIFY(xml.contains("<bn>000000000RP0000</bn>"));
    // The byte e9 is é in Latin-1, so the file holds one byte for it where UTF-8 would have two.
    QVERIFY(xml.contains("<snm>B\xe9langer-1 &amp; &lt;Fils&gt;</snm>"));
    QVERIFY(xml.contains("<ben_pay_amt>"));
    QVERIFY(xml.contains("<cntry_cd>FRA</cntry_cd>"));
    QVERIFY(xml.contains("<l1_nm>&lt;Northern&gt; &quot;Lights&quot; Inc.</l1_nm>"));
    // Box 22 of the last slip, which keeps the 999999999 cents set in the loop.
    QVERIFY(xml.contains("<itx_ddct_amt>9999999.99</itx_ddct_amt>"));
    // All five payers were filed.
    QVERIFY(xml.contains("<summ_cnt>000005</summ_cnt>"));
}

void TestFilingJob::negativeAmountStopsBeforeAnyFile()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    // The number is kept because the message must name this very recipient.
    const qint64 bad = addSlip(payer, u"Lee"_s, u"Bo"_s, [](Record &s) {
        s.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, Money::fromCents(-1999));
    });
    // Files of an earlier filing are put there first, so that the checks can tell untouched files
    // from files never written.
    for (const QString &old : {u"TERCTTAX.001"_s, u"RCSumsT4E"_s}) {
        QFile f(work(old));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier filing");
    }
    const FilingJobResult result = file({payer});
    QCOMPARE(int(result.outcome), int(FilingOutcome::FileNotMade));
    // The earlier filing's files stay as they were, and no XML is made.
    QCOMPARE(test::fileBytes(work(u"TERCTTAX.001"_s)), QByteArray("earlier filing"));
    QCOMPARE(test::fileBytes(work(u"RCSumsT4E"_s)), QByteArray("earlier filing"));
    QVERIFY(!QFile::exists(result.xmlPath));
    QCOMPARE(m_presenter->shown.size(), 1);
    const QString text = m_presenter->shown.first().text;
    // The message leads the user to the slip by number and name, and to the box with its amount:
    // -1999 cents reads -19.99.
    QVERIFY2(text.contains(u"recipient %1 (Lee, Bo)"_s.arg(bad)), qPrintable(text));
    QVERIFY2(text.contains(u"box 27 (-19.99) is negative"_s), qPrintable(text));
    // No partly written file under a longer name may stay behind either.
    QCOMPARE(QDir(work({})).entryList({u"TERCTTAX.001.*"_s}), QStringList());
}

void TestFilingJob::secondJobIsRefused()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    // Set before the jobs run, so that the refusal itself is shown in French.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    // A second job reaches its files while the first is writing them.
    FilingJobResult inner;
    // Runs inside the outer job's first pass, while that job holds the folder. The inner job gets
    // steps of its own but shares the store.
    m_duringFirstPass = [&] { inner = file({payer}); };
    const FilingJobResult outer = file({payer});
    QCOMPARE(int(inner.outcome), int(FilingOutcome::Busy));
    QCOMPARE(int(outer.outcome), int(FilingOutcome::Done));
    QCOMPARE(test::schemaComplaint(outer.xmlPath), QString());
    // The refusal, then the first job's own notice.
    QCOMPARE(m_presenter->shown.size(), 2);
    QVERIFY(m_presenter->shown.first().text.startsWith(u"Un fichier de production est déjà en cours"_s));
    // Once the first has ended, the next one runs.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
    // Shows that the first job gave the lock back and that the refused one left nothing behind.
    QCOMPARE(int(file({payer}).outcome), int(FilingOutcome::Done));
}

void TestFilingJob::secondProcessIsRefused()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    // Another process holds the lock: a shell that stays a while. Its lock
    // file names its process, so the lock is not stale.
    QProcess holder;
    // Any process that lives long enough would do; its name must match the one written into the
    // lock file below.
    holder.start(u"sleep"_s, {u"30"_s});
    QVERIFY(holder.waitForStarted());
    QFile lock(filingLockPath(work({})));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // QLockFile keeps the process number, the program name and the host name on lines of their
    // own. From these it sees that the holder still runs on this machine, and respects the lock.
    lock.write(QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    // Closed before the job starts, so that the job reads the complete lock file.
    lock.close();
    QCOMPARE(int(file({payer}).outcome), int(FilingOutcome::Busy));
    holder.kill();
    // Waits until the process is really gone; on Unix an ended child that has not been waited for
    // still counts as running.
    holder.waitForFinished();
    // A lock left by a process that has ended is taken over.
    QCOMPARE(int(file({payer}).outcome), int(FilingOutcome::Done));
}

void TestFilingJob::cancelBetweenPayers()
{
    const qint64 one = addPayer(u"One"_s);
    const qint64 two = addPayer(u"Two"_s);
    addSlip(one, u"Roy"_s, u"Ann"_s);
    addSlip(one, u"Lee"_s, u"Bo"_s);
    addSlip(two, u"Kim"_s, u"Jo"_s);
    // The cancel comes in the first pass; the second pass, for the XML, is not cancelled and must
    // still keep to the payers already filed.
    const FilingJobResult result = file({one, two}, 1);
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QVERIFY(result.file.cancelled);
    // The first payer whole, with its two slips; the count patched to 1.
    const QByteArray fixed = test::fileBytes(work(u"TERCTTAX.001"_s));
    // The transmitter, Roy, Lee and the first payer's summary; uncancelled, the second payer would
    // add two more records.
    QCOMPARE(fixed.size(), 4 * kFilingRecordSize);
    QCOMPARE(fixed.mid(13, 6), QByteArray("000001"));
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());
    // Roy and Lee only; Kim belongs to the payer the cancel left out.
    QCOMPARE(test::fileBytes(result.xmlPath).count("<T4ESlip>"), 2);
}

void TestFilingJob::cancelledFileNameWritesNothing()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    // The placeholder in place of a number means that none was drawn, so the job ends before the
    // selection.
    QCOMPARE(int(file({payer}, -1, {kRandomPlaceholder, 1}).outcome), int(FilingOutcome::NoFileName));
    // Here the file name is good, but no payer is tagged.
    QCOMPARE(int(file({}, -1).outcome), int(FilingOutcome::NothingSelected));
    QVERIFY(!QFile::exists(work(u"TERCTTAX.001"_s)));
    // Neither ending is an error, so the user is told nothing.
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestFilingJob::noticeInTheInterfaceLanguage()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    const FilingJobResult result = file({payer});
    // Set back before the checks, since a failing check leaves the function at once.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().title, u"Rapports de production de données sur disquette"_s);
    // Only the beginning is compared, as in the refusal test.
    QVERIFY(m_presenter->shown.first().text.startsWith(u"Il faut d'abord créer le fichier de données de|"_s));
    // The transmitter's language, not the interface's, goes into the file.
    QVERIFY(test::fileBytes(result.xmlPath).contains("<lang_cd>E</lang_cd>"));
}

void TestFilingJob::unwritableFileIsAFileError()
{
    const qint64 payer = addPayer(u"Acme"_s);
    addSlip(payer, u"Roy"_s, u"Ann"_s);
    // A folder where the filing file goes: it cannot take the file's place.
    QVERIFY(QDir(work({})).mkdir(u"TERCTTAX.001"_s));
    // A second file of an earlier filing, to show that a failure on one file leaves the other
    // unchanged too.
    QFile sums(work(u"RCSumsT4E"_s));
    QVERIFY(sums.open(QIODevice::WriteOnly));
    sums.write("earlier filing");
    sums.close();
    const FilingJobResult result = file({payer});
    QCOMPARE(int(result.outcome), int(FilingOutcome::FileNotMade));
    // Tells a failure to write apart from a refusal over the data, which ends in the same outcome.
    QVERIFY(result.file.storeError);
    QCOMPARE(m_presenter->shown.size(), 1);
    QVERIFY2(m_presenter->shown.first().text.contains(u"could not be written"_s),
             qPrintable(m_presenter->shown.first().text));
    // The XML is made from a finished first pass, so there must be none here.
    QVERIFY(!QFile::exists(result.xmlPath));
    QCOMPARE(test::fileBytes(work(u"RCSumsT4E"_s)), QByteArray("earlier filing"));
}

// The reports step gets the summaries this job wrote, with the working
// folder free again: their questions keep no other filing waiting, and a
// filing started meanwhile does not change what they print.
void TestFilingJob::reportsGetThisFilingWithTheFolderFree()
{
    const qint64 acme = addPayer(u"Acme"_s);
    addSlip(acme, u"Roy"_s, u"Ann"_s);
    const qint64 beta = addPayer(u"Beta"_s);
    addSlip(beta, u"Roy"_s, u"Luc"_s);
    int calls = 0;
    bool folderFree = false;
    QByteArray given;
    // Set before file is called, because stepsFor copies it. The findings go into locals and are
    // checked after the job.
    m_printReports = [&](const FilingJobResult &made) {
        ++calls;
        // Released at the end of this function, so the probe does not itself hold the folder.
        QLockFile other(filingLockPath(work({})));
        folderFree = other.tryLock(0);
        given = made.summaryRecords;
        // The notice comes first.
        QCOMPARE(m_presenter->shown.size(), 1);
    };
    const FilingJobResult result = file({acme, beta});
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());
    QCOMPARE(calls, 1);
    QVERIFY(folderFree);
    QCOMPARE(given.size(), 2 * kSummaryWorkRecordSize);
    // The records are handed over in memory and equal the work file as this job left it; a later
    // filing may replace the file without touching them.
    QCOMPARE(given, test::fileBytes(work(u"RCSumsT4E"_s)));
}

void TestFilingJob::folderIsFreeWhileTheUserIsAsked()
{
    const qint64 payer = addPayer(u"Acme"_s);
    // The negative amount makes the job show a message from within a pass, the case where the
    // folder could still be locked.
    addSlip(payer, u"Lee"_s, u"Bo"_s,
            [](Record &s) { s.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, Money::fromCents(-1999)); });
    // Every question and every message of the job finds the working folder
    // free, also the notice of a pass that ran on another thread.
    struct LockProbe : test::RecordingPresenter
    {
        // Filled in after construction and before the job runs, since present calls it for each
        // message.
        std::function<bool()> probe;
        QList<bool> freeWhenShown;
        MessageButton present(const MessageRequest &request) override
        {
            // Probed before the message is recorded, at the moment the user would see it.
            freeWhenShown << probe();
            return RecordingPresenter::present(request);
        }
    } presenter;
    // This presenter is made after m_presenter and receives the messages of the job in its place.
    presenter.probe = [this] { return folderIsFree(); };
    QList<bool> freeWhenAsked;
    // The usual steps are wrapped: each probe notes the state of the folder and then hands on to
    // the step it replaced.
    FilingJobSteps steps = stepsFor({payer});
    const auto choose = steps.chooseFileName;
    steps.chooseFileName = [&] {
        freeWhenAsked << folderIsFree();
        return choose();
    };
    const auto select = steps.selectPayers;
    steps.selectPayers = [&](RecordStore &store) {
        freeWhenAsked << folderIsFree();
        return select(store);
    };
    // Returning true lets the job go on to write.
    steps.afterSelection = [&](RecordStore &) {
        freeWhenAsked << folderIsFree();
        return true;
    };
    bool heldWhileWriting = false;
    steps.withProgress = [&](const std::function<void(JobProgress &)> &pass) {
        // The one place where the probe must find the folder taken.
        heldWhileWriting = !folderIsFree();
        // The pass runs on another thread, so its message cannot simply be shown from where it
        // arises.
        std::thread worker([&] {
            test::QuietProgress progress(-1);
            pass(progress);
        });
        // Joined before returning, because the pass uses objects of the job that must outlive it.
        worker.join();
    };
    const FilingJobResult result = runFilingJob(*m_store, steps);
    QCOMPARE(int(result.outcome), int(FilingOutcome::FileNotMade));
    QVERIFY(heldWhileWriting);
    // One entry each for the file name, the selection and the step after it.
    QCOMPARE(freeWhenAsked, QList<bool>({true, true, true}));
    // The pass's refusal of the negative amount, shown once the folder is free.
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY(presenter.shown.first().text.contains(u"box 27 (-19.99) is negative"_s));
    // A single message, shown only after the lock was released.
    QCOMPARE(presenter.freeWhenShown, QList<bool>({true}));
}

T4E_TEST_GUILESS_MAIN(TestFilingJob)
#include "tst_filingjob.moc"
