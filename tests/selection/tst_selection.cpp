/*
 * Checks, without any window, what confirming a selection leaves for a job and how the job reads
 * it back. A test writes payers and slips to a store in temporary folders, tags some through a
 * TagStore and confirms; the confirmation returns a count, and for slips and recipient labels it
 * also makes the print rows that printed() reads. Tags and rows belong to one operator and one
 * job, and setTagUser() decides for whom the following calls work. The TagStore objects stand in
 * inner blocks, so they are gone before the confirmation starts.
 */
#include "core/records/sliprules.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/store/recordrules.h"
#include "selectionfixture.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// What a confirmed selection leaves for the jobs, and how they read it.
class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void payersListed_data();
    void payersListed();
    void payerJobsReadByPayerName();
    void aPayerOfAnotherYearTaggedBeforehandIsCounted();
    void slipsByPayerMakeAPrintSequence_data();
    void slipsByPayerMakeAPrintSequence();
    void slipsByRecipient();
    void printSequenceInAnyWorkingFolder_data();
    void printSequenceInAnyWorkingFolder();
    void operatorsDoNotSeeEachOthersSelection();

private:
    qint64 addPayer(const QString &name, const QString &year = u"2008"_s);
    qint64 addSlip(qint64 payer, const QString &surname, bool printed);
    QStringList printed(qint32 user, qint16 job);

    // Declared in the order in which they depend on each other: members are destroyed in reverse,
    // so the store goes before its folders in any case.
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
};

void TestSelection::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    // The store gets the provider, not a fixed set of paths. printSequenceInAnyWorkingFolder()
    // changes the locations after this point and counts on the store following them.
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    // The operator is a process-wide setting, and operatorsDoNotSeeEachOthersSelection() ends with
    // 2, so it is set anew for each test.
    setTagUser(1);
}

// Reverse of init(), so that the store is gone before the folders that hold its files.
void TestSelection::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

qint64 TestSelection::addPayer(const QString &name, const QString &year)
{
    return test::addSelectablePayer(*m_store, name, year);
}

qint64 TestSelection::addSlip(qint64 payer, const QString &surname, bool printed)
{
    return test::addSelectableSlip(*m_store, payer, surname, printed);
}

// Reads the print rows of one operator and job in their stored sequence as "payer/recipient", so
// one list comparison covers content, order and number of rows.
QStringList TestSelection::printed(qint32 user, qint16 job)
{
    QStringList names;
    forEachPrintRow(*m_store, user, job,
                    [&names](const Record &row, const Record &slip, const Record &payer) {
                        names << payer.clippedText(pyr::SLIPNAME_01) + u'/' + row.clippedText(one::NAME);
                        // Ties the slip handed over to the row: the result is true just when the
                        // slip's number is the one the row points to.
                        return slip.number(emp::AUTOINC) == row.number(one::RCPTAUTOINC);
                    });
    return names;
}

void TestSelection::payersListed_data()
{
    QTest::addColumn<qint16>("job");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("slips");
    QTest::addColumn<bool>("listed");
    // Each job has its own rule: the audit looks at the slip count, filing at the tax year and
    // payer labels at neither. The filing row with 3 slips shows that slips do not make up for the
    // wrong year.
    QTest::newRow("audit, no slips") << job::AuditReport << u"2008"_s << 0 << false;
    QTest::newRow("audit, slips") << job::AuditReport << u"2008"_s << 1 << true;
    QTest::newRow("filing, this year") << job::Filing << u"2008"_s << 0 << true;
    QTest::newRow("filing, last year") << job::Filing << u"2007"_s << 3 << false;
    QTest::newRow("labels, any payer") << job::PayerLabels << u"2007"_s << 0 << true;
}

void TestSelection::payersListed()
{
    QFETCH(qint16, job);
    QFETCH(QString, year);
    QFETCH(int, slips);
    QFETCH(bool, listed);
    // A record in memory is enough, as the rule depends only on the record, the job and the tax
    // year passed in.
    Record payer(layoutOf(FileLabel::Payer));
    applyStartingValues(payer, year);
    payer.setNumber(pyr::NUMBERSLIPST4E, slips);
    QCOMPARE(payerListedForJob(payer, job, u"2008"_s), listed);
}

// The lower-case "acme" shows that the order ignores case: by character code "a" (97) comes after
// "Z" (90) and the payer would be last. The payers are added and tagged in another order than the
// one expected.
void TestSelection::payerJobsReadByPayerName()
{
    const qint64 zeta = addPayer(u"Zeta Corp"_s);
    const qint64 acme = addPayer(u"acme"_s);
    const qint64 beta = addPayer(u"Beta"_s);
    {
        TagStore tags(*m_store);
        for (qint64 id : {zeta, acme, beta})
            tags.tagRecord(job::Filing, qint32(id), QString::number(id));
    }
    QCOMPARE(confirmPayerSelection(*m_store, job::Filing), 3);
    QStringList order;
    // tagRecord() was given only numbers, yet the tag read here also holds the payer's name, which
    // the callback compares with the payer record.
    QVERIFY(forEachSelectedPayer(*m_store, 1, job::Filing, [&order](const Record &tag, const Record &payer) {
        order << payer.clippedText(pyr::SLIPNAME_01);
        return tag.clippedText(tf::SUMNAME) == payer.clippedText(pyr::SLIPNAME_01);
    }));
    QCOMPARE(order, (QStringList{u"acme"_s, u"Beta"_s, u"Zeta Corp"_s}));
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestSelection::aPayerOfAnotherYearTaggedBeforehandIsCounted()
{
    const qint64 old = addPayer(u"Old"_s, u"2007"_s);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Filing, qint32(old), QString::number(old));
    }
    // Filing would not list a payer of 2007, but the confirmation counts what is tagged, not what
    // is listed.
    QCOMPARE(confirmPayerSelection(*m_store, job::Filing), 1);
}

void TestSelection::slipsByPayerMakeAPrintSequence_data()
{
    QTest::addColumn<qint16>("job");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("slips: printed ones only")
        << job::Slips << QStringList{u"First/Adams, Ann"_s, u"First/Young, Ann"_s, u"Second/Brown, Ann"_s};
    QTest::newRow("labels: every recipient") << job::RecipientLabels
                                             << QStringList{u"First/Adams, Ann"_s, u"First/Moore, Ann"_s,
                                                            u"First/Young, Ann"_s, u"Second/Brown, Ann"_s};
}

void TestSelection::slipsByPayerMakeAPrintSequence()
{
    QFETCH(qint16, job);
    QFETCH(QStringList, rows);
    const qint64 first = addPayer(u"First"_s);
    const qint64 second = addPayer(u"Second"_s);
    // This payer is not tagged, though its slip is printable; a row "Other/Zed, Ann" would mean
    // that the tags were ignored.
    const qint64 untagged = addPayer(u"Other"_s);
    addSlip(first, u"Young"_s, true);
    addSlip(first, u"Moore"_s, false);
    addSlip(first, u"Adams"_s, true);
    addSlip(second, u"Brown"_s, true);
    addSlip(untagged, u"Zed"_s, true);
    {
        TagStore tags(*m_store);
        // The second payer is tagged first, so the expected rows can only come from sorting by
        // payer and then by recipient, not from the order of tagging.
        tags.tagRecord(job, qint32(second), QString::number(second));
        tags.tagRecord(job, qint32(first), QString::number(first));
    }
    // The count is of recipients, not of payers: two tagged payers give 3 for slips, where Moore
    // has nothing to print, and 4 for labels.
    QCOMPARE(confirmPayerSelection(*m_store, job), rows.size());
    QCOMPARE(printed(1, job), rows);

    // A second confirmation replaces the sequence, it does not add to it.
    QCOMPARE(confirmPayerSelection(*m_store, job), rows.size());
    QCOMPARE(printed(1, job), rows);
}

// Here the tags hold slip numbers and no value. Two slips are tagged, but the one without a print
// flag drops out of the confirmation, leaving a count of 1.
void TestSelection::slipsByRecipient()
{
    const qint64 payer = addPayer(u"P"_s);
    const qint64 shown = addSlip(payer, u"Shown"_s, true);
    const qint64 blank = addSlip(payer, u"Blank"_s, false);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Slips, qint32(shown), {});
        tags.tagRecord(job::Slips, qint32(blank), {});
    }
    QCOMPARE(confirmRecipientSelection(*m_store, job::Slips), 1);
    QCOMPARE(printed(1, job::Slips), QStringList{u"P/Shown, Ann"_s});
}

void TestSelection::printSequenceInAnyWorkingFolder_data()
{
    // "#", "?" and "%" have a meaning in a URI: taken as one without escaping, "work?mode=rw"
    // would name "work" with a query, and "100%25" would name "100%".
    QTest::addColumn<QString>("folder");
    QTest::newRow("blank") << u"my work"_s;
    QTest::newRow("hash") << u"work#2"_s;
    QTest::newRow("question mark") << u"work?mode=rw"_s;
    QTest::newRow("percent") << u"100%25"_s;
}

// The print sequence is made inside the store from the tag and recipient
// files as the sequence file's connection sees them: whatever the folder's
// name, the files read are the files of the store, and another operator's
// or another job's rows stay.
void TestSelection::printSequenceInAnyWorkingFolder()
{
    QFETCH(QString, folder);
    QVERIFY(QDir(m_folders->dir.path()).mkpath(folder));
    // Set before the first record is written, so that the store never opens a file in the earlier
    // folder.
    m_folders->locations.programDir = m_folders->dir.filePath(folder) + u'/';
    const qint64 payer = addPayer(u"P"_s);
    addSlip(payer, u"Kept"_s, true);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Slips, qint32(payer), QString::number(payer));
        tags.tagRecord(job::RecipientLabels, qint32(payer), QString::number(payer));
    }
    QCOMPARE(confirmPayerSelection(*m_store, job::RecipientLabels), 1);
    setTagUser(2);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Slips, qint32(payer), QString::number(payer));
    }
    QCOMPARE(confirmPayerSelection(*m_store, job::Slips), 1);
    // Operator 1 confirms slips last, after its own labels and operator 2's slips. A confirmation
    // that removed too much would lose one of those two, which the reads below would show.
    setTagUser(1);
    QCOMPARE(confirmPayerSelection(*m_store, job::Slips), 1);
    QCOMPARE(printed(1, job::Slips), QStringList{u"P/Kept, Ann"_s});
    QCOMPARE(printed(1, job::RecipientLabels), QStringList{u"P/Kept, Ann"_s});
    QCOMPARE(printed(2, job::Slips), QStringList{u"P/Kept, Ann"_s});
    QVERIFY(m_presenter->shown.isEmpty());
    // Nothing was made beside the files of the store.
    const QStringList made = QDir(m_folders->locations.programDir).entryList(QDir::Files);
    // Only the print sequence and the tag file belong in this folder. A name cut off or decoded
    // wrongly would leave a stray file here or miss one of the two.
    QStringList expected;
    for (FileLabel label : {FileLabel::PrintOne45, FileLabel::TagFile})
        expected << QFileInfo(externalName(label, m_folders->locations)).fileName();
    expected.sort();
    QCOMPARE(made, expected);
}

void TestSelection::operatorsDoNotSeeEachOthersSelection()
{
    const qint64 payer = addPayer(u"P"_s);
    addSlip(payer, u"A"_s, true);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Slips, qint32(payer), QString::number(payer));
        tags.tagRecord(job::Filing, qint32(payer), QString::number(payer));
    }
    QCOMPARE(confirmPayerSelection(*m_store, job::Slips), 1);
    setTagUser(2);
    // Operator 2 has tagged nothing and gets 0. This empty confirmation must also leave the row
    // that operator 1 made just before, as the checks below show.
    QCOMPARE(confirmPayerSelection(*m_store, job::Slips), 0);
    QCOMPARE(printed(2, job::Slips), QStringList{});
    QCOMPARE(printed(1, job::Slips).size(), 1);
    // Job 7's tags are not job 2's selection.
    int audited = 0;
    forEachSelectedPayer(*m_store, 1, job::AuditReport, [&audited](const Record &, const Record &) {
        ++audited;
        return true;
    });
    QCOMPARE(audited, 0);
}

T4E_TEST_GUILESS_MAIN(TestSelection)
#include "tst_selection.moc"
