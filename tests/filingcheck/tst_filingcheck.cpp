/*
 * Puts faults into fresh demo data, runs the filing check over it and compares the problems it
 * reports by payer, recipient, field, severity and source. For single faults it then runs the real
 * filing job on the same data, so that the check's verdict is held against what the job refuses
 * and what the schema rejects. init() prepares a program directory, a store and a confirmed
 * selection of one payer, and cleanup() takes them down again. apply() writes a fault through the
 * store, and check() and file() work on that same store afterwards.
 */
#include "core/filing/filingjob.h"
#include "core/filingcheck/filingcheck.h"
#include "core/records/demodata.h"
#include "core/records/sliprules.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "filing/filingfixture.h"
#include "support/demoprogram.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// One fault put into the demo data: the first payer, its first slip that
// prints, or the transmitter.
enum class Fault {
    // Each value has its case in apply() and its row in oneFaultOneProblem_data(); a new one needs
    // both.
    BusinessNumberEightDigits,
    SinCheckDigit,
    ZeroSin,
    PostalCodeOfFiveCharacters,
    NegativeAmount,
    BlankPayerName,
    BlankContactName,
    NoTransmitter,
    TransmitterWithoutTelephone,
};

} // namespace

// These types serve as test data columns and so must be known to QVariant. The macro specialises a
// template of the global namespace, which is why it stands after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(t4e::Language)
Q_DECLARE_METATYPE(t4e::ProblemSeverity)
Q_DECLARE_METATYPE(t4e::ProblemSource)

class TestFilingCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void demoDataIsClean();
    void oneFaultOneProblem_data();
    void oneFaultOneProblem();
    void everyProblemOfManySlipsIsListed();
    void schemaProblemsOfEveryPayerAreTheirOwn_data();
    void schemaProblemsOfEveryPayerAreTheirOwn();
    void valuesTheStoreCannotHold_data();
    void valuesTheStoreCannotHold();
    void totalPastItsDigits();

private:
    // The default is read from a default-made request, so tests that do not choose a document
    // length use the program's own.
    QList<FilingProblem> check(Language language = Language::English,
                               qint64 recordsPerDocument = FilingCheckRequest{}.recordsPerDocument);
    FilingJobResult file();
    void apply(Fault fault);

    // The store's files lie in this directory, so it has to outlive m_store.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    // The payer and the slip that single faults are put into; init() sets both again for each test
    // and data row.
    qint64 m_payer = 0;
    qint64 m_slip = 0;
};

void TestFilingCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_payer = test::startProgramWithDemoData(m_dir->path(), {1, 3, 5});
    QVERIFY(m_payer > 0);
    m_presenter = std::make_unique<test::RecordingPresenter>();
    // The store's locations come from the running session, so the store can be opened only after
    // the program has been started in the new directory.
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    // The walk keeps to this payer's slips; returning true goes on and false ends it, so m_slip
    // becomes the first slip in key order that prints.
    recipients->walk(*recipients->layout().key(u"KeyPayer"), {m_payer}, [&](const Record &slip) {
        if (slip.number(emp::PRINT_T4E) == 0)
            return true;
        m_slip = slip.number(emp::AUTOINC);
        return false;
    });
    m_store->close(FileLabel::Employee);
    QVERIFY(m_slip > 0);
    // The check and the job find their payers through the confirmed selection, not through
    // m_payer. The tag user is set before tagging, so that the tag is made for the user whom
    // check() names in its request.
    TagStore tags(*m_store);
    setTagUser(globals().user);
    tags.tagRecord(job::Filing, qint32(m_payer), QString::number(m_payer));
    QCOMPARE(confirmPayerSelection(*m_store, job::Filing), 1);
}

void TestFilingCheck::cleanup()
{
    // The order matters: the store goes before the directory that holds its files.
    m_store.reset();
    m_presenter.reset();
    // Windows does not remove a directory that is a process's current one, so the process steps
    // out of it first.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// The check hands over its problems one at a time through the callback, and they are kept in that
// order.
QList<FilingProblem> TestFilingCheck::check(Language language, qint64 recordsPerDocument)
{
    QList<FilingProblem> problems;
    test::QuietProgress progress;
    const FilingCheckRequest request{globals().user, language, 0, recordsPerDocument};
    const FilingCheckResult result =
        runFilingCheck(*m_store, request, progress, [&](const FilingProblem &p) { problems.append(p); });
    if (!result.ran)
        qWarning("the check did not run: %s", qPrintable(result.failure));
    // A check that did not run returns two blank problems instead of an empty list, so it can pass
    // neither for clean data nor for the single problem a test expects.
    return result.ran ? problems : QList<FilingProblem>{FilingProblem{}, FilingProblem{}};
}

// Runs the real filing job with its questions answered by functions: a fixed file name choice, one
// payer selected, and a progress object that lives only as long as the pass.
FilingJobResult TestFilingCheck::file()
{
    FilingJobSteps steps;
    steps.chooseFileName = [] { return std::optional(SubmissionChoice{48213377, 7}); };
    steps.selectPayers = [](RecordStore &) { return qint64(1); }; // tagged in init()
    steps.withProgress = [](const std::function<void(JobProgress &)> &pass) {
        test::QuietProgress progress;
        pass(progress);
    };
    return runFilingJob(*m_store, steps);
}

void TestFilingCheck::apply(Fault fault)
{
    // Fetches the stored payer, changes a copy and hands both to update(). The outcome must be
    // Written, because otherwise the fault never reaches the file and the check would be judged on
    // unchanged data.
    const auto changePayer = [&](const std::function<void(Record &)> &change) {
        RecordFile *payers = m_store->open(FileLabel::Payer);
        const std::optional<Record> payer = payers->fetchNumber(m_payer);
        Record changed = *payer;
        change(changed);
        QCOMPARE(int(payers->update(*payer, changed).outcome), int(UpdateOutcome::Written));
        m_store->close(FileLabel::Payer);
    };
    const auto changeSlip = [&](const std::function<void(Record &)> &change) {
        RecordFile *recipients = m_store->open(FileLabel::Employee);
        const std::optional<Record> slip = recipients->fetchNumber(m_slip);
        Record changed = *slip;
        change(changed);
        // Brings the fields derived from the changed one into line before storing; a stale one
        // could show up as a second problem.
        applySlipDerivations(changed);
        QCOMPARE(int(recipients->update(*slip, changed).outcome), int(UpdateOutcome::Written));
        m_store->close(FileLabel::Employee);
    };
    // Passes the file along with the record, because one of the faults removes the transmitter
    // instead of updating it.
    const auto changeTransmitter = [&](const std::function<void(RecordFile &, const Record &)> &change) {
        RecordFile *transmitters = m_store->open(FileLabel::Transmitter);
        const std::optional<Record> transmitter = transmitters->fetchNumber(1);
        change(*transmitters, *transmitter);
        m_store->close(FileLabel::Transmitter);
    };
    switch (fault) {
    case Fault::BusinessNumberEightDigits: // "12345678RP0001"
        // The last four digits are the part after RP, which leaves 12345678 before it, one digit
        // short of nine.
        changePayer([](Record &p) { p.setNumber(pyr::BUSNUMPD7A, 123456780001LL); });
        break;
    case Fault::SinCheckDigit:
        changeSlip([](Record &s) {
            // Starts from a number with a right check digit and moves that digit by one: a final 2
            // becomes 3. A final 9 goes down to 8, because adding one would carry into the digit
            // before it.
            const qint64 sin = withCheckDigit(12345678);
            s.setNumber(emp::SIN_1, sin % 10 == 9 ? sin - 1 : sin + 1);
        });
        break;
    case Fault::ZeroSin:
        changeSlip([](Record &s) { s.setNumber(emp::SIN_1, 0); });
        break;
    case Fault::PostalCodeOfFiveCharacters:
        changePayer([](Record &p) {
            // City and province are set with the code so that they agree with its first letter K;
            // the missing sixth character is then the only fault.
            p.setText(pyr::SLIPCITY, u"Ottawa"_s);
            p.setText(pyr::SLIPPROV, u"ON"_s);
            p.setText(pyr::SLIPPCODE, u"K1A0B"_s);
        });
        break;
    case Fault::NegativeAmount:
        // Minus one hundred cents, so box 22 holds -1.00.
        changeSlip([](Record &s) { s.setAmount(emp::T4E_22_INCOMETAX, Money::fromCents(-100)); });
        break;
    case Fault::BlankPayerName:
        changePayer([](Record &p) { p.setText(pyr::SLIPNAME_01, u""_s); });
        break;
    case Fault::BlankContactName:
        changePayer([](Record &p) {
            // Both fields change: with the flag at 0 the payer's own contact name counts, and that
            // name is now blank.
            p.setNumber(pyr::CONTACTDEFAULT, 0);
            p.setText(pyr::CONTACTNAME, u""_s);
        });
        break;
    case Fault::NoTransmitter:
        changeTransmitter([](RecordFile &file, const Record &t) { QVERIFY(file.remove(t)); });
        break;
    case Fault::TransmitterWithoutTelephone:
        changeTransmitter([](RecordFile &file, const Record &t) {
            Record changed = t;
            changed.setNumber(tra::TECHPHONE, 0);
            QCOMPARE(int(file.update(t, changed).outcome), int(UpdateOutcome::Written));
        });
        break;
    }
}

// The demo data: not one error, and its filing validates against the schema.
void TestFilingCheck::demoDataIsClean()
{
    const QList<FilingProblem> problems = check();
    // Warnings may pass here; oneFaultOneProblem() is stricter and wants no problem at all before
    // it puts its fault in.
    for (const FilingProblem &p : problems)
        QVERIFY2(p.severity != ProblemSeverity::Error, qPrintable(p.field + u": "_s + p.rule));
    const FilingJobResult result = file();
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());
}

void TestFilingCheck::oneFaultOneProblem_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("ofSlip"); // else the payer's, or the transmitter's when ofPayer is false
    QTest::addColumn<bool>("ofPayer");
    QTest::addColumn<QString>("field");
    QTest::addColumn<ProblemSeverity>("severity");
    QTest::addColumn<ProblemSource>("source");

    const auto E = ProblemSeverity::Error;
    const auto en = Language::English;
    // An error under an authority rule is one that neither the job nor the schema stops: the job
    // still finishes and its file validates, as the test confirms for each such row.
    QTest::newRow("business number 12345678RP0001")
        << Fault::BusinessNumberEightDigits << en << false << true << u"business number"_s << E
        << ProblemSource::AuthorityRule;
    QTest::newRow("SIN failing its check digit, in French")
        << Fault::SinCheckDigit << Language::French << true << true << u"NAS"_s << E
        << ProblemSource::AuthorityRule;
    // The one row that expects a warning: a zero SIN does not keep the job from finishing or the
    // file from validating.
    QTest::newRow("zero SIN") << Fault::ZeroSin << en << true << true << u"SIN"_s << ProblemSeverity::Warning
                              << ProblemSource::Advice;
    QTest::newRow("K1A0B for a payer in Ontario") << Fault::PostalCodeOfFiveCharacters << en << false << true
                                                  << u"SLIPPCODE"_s << E << ProblemSource::AuthorityRule;
    QTest::newRow("negative box 22") << Fault::NegativeAmount << en << true << true << u"box 22"_s << E
                                     << ProblemSource::FilingJob;
    QTest::newRow("blank payer name")
        << Fault::BlankPayerName << en << false << true << u"SLIPNAME_01"_s << E << ProblemSource::FilingJob;
    // The job does not refuse the blank name and writes the file, and it is the validation of that
    // file that fails.
    QTest::newRow("blank contact name, found by the schema")
        << Fault::BlankContactName << en << false << true << u"CONTACTNAME"_s << E << ProblemSource::Schema;
    QTest::newRow("no transmitter") << Fault::NoTransmitter << en << false << false << u"transmitter"_s << E
                                    << ProblemSource::FilingJob;
    QTest::newRow("transmitter without telephone")
        << Fault::TransmitterWithoutTelephone << en << false << false << u"technical contact's telephone"_s
        << E << ProblemSource::AuthorityRule;
}

// Each fault gives exactly one problem, on the right record and field; and
// the filing job agrees: it refuses exactly what the check calls the job's,
// and the file it makes fails the schema exactly when the check says so.
void TestFilingCheck::oneFaultOneProblem()
{
    QFETCH(Fault, fault);
    QFETCH(Language, language);
    QFETCH(bool, ofSlip);
    QFETCH(bool, ofPayer);
    QFETCH(QString, field);
    QFETCH(ProblemSeverity, severity);
    QFETCH(ProblemSource, source);

    QVERIFY(check(language).isEmpty()); // the demo data as it is: nothing
    apply(fault);
    const QList<FilingProblem> problems = check(language);
    QCOMPARE(problems.size(), 1);
    const FilingProblem &problem = problems.first();
    // A 0 stands for no payer or no recipient. A slip's problem names its payer as well, and the
    // transmitter's names neither.
    QCOMPARE(problem.payer, ofPayer ? m_payer : 0);
    QCOMPARE(problem.recipient, ofSlip ? m_slip : 0);
    QCOMPARE(problem.field, field);
    QCOMPARE(int(problem.severity), int(severity));
    QCOMPARE(int(problem.source), int(source));
    QVERIFY(!problem.rule.isEmpty());
    QVERIFY2(!problem.rule.contains(u"line"_s) && !problem.rule.contains(u"ligne"_s),
             qPrintable(problem.rule)); // never a bare line number

    // Clears what was shown so far, so that the count below covers the job alone.
    m_presenter->shown.clear();
    const FilingJobResult result = file();
    const bool refused = result.outcome != FilingOutcome::Done;
    QCOMPARE(refused, source == ProblemSource::FilingJob);
    // A refused job has no file to validate, so the row ends with its one message.
    if (refused) {
        QCOMPARE(m_presenter->shown.size(), 1); // the job's own refusal
        return;
    }
    const QString complaint = test::schemaComplaint(result.xmlPath);
    // Two truths are compared: the complaint must be empty for every source but the schema, and
    // must not be empty for that one.
    QVERIFY2(complaint.isEmpty() == (source != ProblemSource::Schema), qPrintable(complaint));
}

// Problems do not stop the pass: a fault on every slip gives one problem
// a slip, each naming its own recipient.
void TestFilingCheck::everyProblemOfManySlipsIsListed()
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    QSet<qint64> faulty;
    QList<Record> slips;
    // The slips are collected first and updated after the walk, so that no update happens while
    // the walk is under way.
    recipients->walk(*recipients->layout().key(u"KeyPayer"), {m_payer}, [&](const Record &slip) {
        if (slip.number(emp::PRINT_T4E) != 0)
            slips.append(slip);
        return true;
    });
    for (const Record &slip : slips) {
        Record changed = slip;
        // A digit as an initial can be stored, but the check reports it as something the filing
        // job refuses.
        changed.setText(emp::INITIAL_1, u"7"_s);
        QCOMPARE(int(recipients->update(slip, changed).outcome), int(UpdateOutcome::Written));
        faulty.insert(slip.number(emp::AUTOINC));
    }
    m_store->close(FileLabel::Employee);
    // With fewer than two faulty slips the test could not show that the pass goes on after a
    // problem.
    QVERIFY(faulty.size() >= 2);

    QSet<qint64> named;
    for (const FilingProblem &problem : check()) {
        QCOMPARE(problem.field, u"INITIAL_1"_s);
        QCOMPARE(int(problem.source), int(ProblemSource::FilingJob));
        named.insert(problem.recipient);
    }
    QCOMPARE(named, faulty);
}

void TestFilingCheck::schemaProblemsOfEveryPayerAreTheirOwn_data()
{
    QTest::addColumn<qint64>("recordsPerDocument");
    QTest::newRow("documents as long as they come") << FilingCheckRequest{}.recordsPerDocument;
    // With a limit of one record each return gets a document of its own, so the transmitter's
    // header is validated again for each of them.
    QTest::newRow("a document for each return") << qint64(1);
}

// The schema validates the returns in several documents at once, each with
// the transmitter's header, and a document ends after so many records for
// another to start: a fault the schema alone finds in every payer and in
// the transmitter gives one problem each, on its own payer, and the
// transmitter's once.
void TestFilingCheck::schemaProblemsOfEveryPayerAreTheirOwn()
{
    QFETCH(qint64, recordsPerDocument);
    // More demo data than init() made, so that several payers can be spread over the documents;
    // the count below expects five.
    QVERIFY(makeDemoData(*m_store, {4, 3, 9}, u"2008"_s).ok);
    TagStore tags(*m_store);
    // Payer 0 marks the transmitter's problem. It is expected once, however many documents repeat
    // its header.
    QSet<std::pair<qint64, QString>> expected{{0, u"TECHNAME"_s}};
    RecordFile *payers = m_store->open(FileLabel::Payer);
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    QList<Record> all;
    payers->walk(*payers->layout().key(u"KeyAutoInc"), {}, [&](const Record &payer) {
        all.append(payer);
        return true;
    });
    QCOMPARE(all.size(), 5);
    for (const Record &payer : all) {
        Record changed = payer;
        // The same change as BlankContactName makes, here for every payer.
        changed.setNumber(pyr::CONTACTDEFAULT, 0);
        changed.setText(pyr::CONTACTNAME, u""_s);
        QCOMPARE(int(payers->update(payer, changed).outcome), int(UpdateOutcome::Written));
        const qint64 number = payer.number(pyr::AUTOINC);
        tags.tagRecord(job::Filing, qint32(number), QString::number(number));
        // A payer without a slip that prints has no summary, only its warning.
        bool prints = false;
        // Looks through all slips of the payer and remembers whether at least one prints.
        recipients->walk(*recipients->layout().key(u"KeyPayer"), {number}, [&](const Record &slip) {
            prints = prints || slip.number(emp::PRINT_T4E) != 0;
            return true;
        });
        // A payer with a printing slip gets a summary and so the schema's problem on the contact
        // name; a payer without one gets only the warning on its slips.
        expected.insert({number, prints ? u"CONTACTNAME"_s : u"slips"_s});
    }
    m_store->close(FileLabel::Employee);
    m_store->close(FileLabel::Payer);
    // All payers must be in the confirmed selection, or some of the expected problems could not
    // turn up.
    QCOMPARE(confirmPayerSelection(*m_store, job::Filing), qint64(all.size()));
    RecordFile *transmitters = m_store->open(FileLabel::Transmitter);
    const Record transmitter = *transmitters->fetchNumber(1);
    Record changed = transmitter;
    changed.setText(tra::TECHNAME, u""_s);
    QCOMPARE(int(transmitters->update(transmitter, changed).outcome), int(UpdateOutcome::Written));
    m_store->close(FileLabel::Transmitter);

    QSet<std::pair<qint64, QString>> found;
    const QList<FilingProblem> problems = check(Language::English, recordsPerDocument);
    for (const FilingProblem &problem : problems) {
        // The warning on missing slips does not come from the schema, so its source is not
        // compared.
        if (problem.field != u"slips")
            QCOMPARE(int(problem.source), int(ProblemSource::Schema));
        QCOMPARE(problem.recipient, 0);
        found.insert({problem.payer, problem.field});
    }
    QCOMPARE(found, expected);
    // The set drops repeats, so only this comparison with the list shows that no problem came
    // twice, such as the transmitter's from a second document.
    QCOMPARE(problems.size(), expected.size());
}

void TestFilingCheck::valuesTheStoreCannotHold_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("name");

    // U+1EC5 has no byte in Windows-1252, while the rest of the name has.
    QTest::newRow("surname outside Windows-1252")
        << int(emp::SURNAME_1) << QVariant(u"Nguy\u1EC5n"_s) << u"SURNAME_1"_s;
    QTest::newRow("surname with a tab") << int(emp::SURNAME_1) << QVariant(u"Roy\tLee"_s) << u"SURNAME_1"_s;
}

// Values the store refuses to write, as a file made by another program may
// still hold them: the slip's check refuses each as the filing job's builder
// does, with one problem. (No amount of a slip can pass its digits: a record
// refuses it already; the summary's totals can, below.)
void TestFilingCheck::valuesTheStoreCannotHold()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QString, name);

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    // The fault goes only into this copy in memory, which is handed straight to the check; it is
    // not written back, because the store would refuse it.
    Record slip = *recipients->fetchNumber(m_slip);
    m_store->close(FileLabel::Employee);
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const Record payer = *payers->fetchNumber(m_payer);
    m_store->close(FileLabel::Payer);
    // A text value is set as it is; a value of another type is taken as an amount in cents.
    if (value.typeId() == QMetaType::QString)
        slip.setText(field, value.toString());
    else
        slip.setAmount(field, Money::fromCents(value.toLongLong()));

    QList<FilingProblem> problems;
    const FixedRecord record =
        checkSlip(slip, payer, Language::English, [&](const FilingProblem &p) { problems.append(p); });
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].field, name);
    QCOMPARE(problems[0].recipient, m_slip);
    QCOMPARE(int(problems[0].source), int(ProblemSource::FilingJob));
    // The job's own builder refuses the same value first.
    const FixedRecord built = slipRecord(slip, payer.number(pyr::BUSNUMPD7A), Language::English);
    QVERIFY(built.rejected());
    QCOMPARE(built.rejected()->field, name);
}

// The payer's total of box 14 past the thirteen digits of the summary
// (eleven thousand slips of 9,999,999.99): one error, the job's.
void TestFilingCheck::totalPastItsDigits()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const Record payer = *payers->fetchNumber(m_payer);
    m_store->close(FileLabel::Payer);
    SummaryTotals totals;
    // The totals are set by hand, which saves making the thousands of slips such a sum would need.
    totals.slips = 1;
    // Thirteen nines in cents are 99,999,999,999.99, the largest total that fits, and it must give
    // no problem.
    totals.box14 = Money::fromCents(9'999'999'999'999LL);
    QList<FilingProblem> problems;
    const auto sink = [&](const FilingProblem &p) { problems.append(p); };
    const OperatorContact contact{u"Anne Roy"_s, 6045550199LL};
    checkSummary(payer, contact, totals, Language::English, sink);
    QCOMPARE(problems.size(), 0);
    // One cent more makes 100,000,000,000.00, which needs fourteen digits.
    totals.box14 += Money::fromCents(1);
    checkSummary(payer, contact, totals, Language::English, sink);
    // The first call added nothing to the list, so this one problem belongs to the second call.
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].field, u"total of box 14"_s);
    QCOMPARE(problems[0].payer, m_payer);
    QCOMPARE(problems[0].recipient, 0);
    QCOMPARE(int(problems[0].source), int(ProblemSource::FilingJob));
    // The job's own summary builder has to reject the same totals, or the check would report what
    // the job accepts.
    QVERIFY(summaryRecord(payer, contact, totals, Language::English).rejected());
}

T4E_TEST_MAIN(TestFilingCheck)
#include "tst_filingcheck.moc"
