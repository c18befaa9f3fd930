/*
 * Checks how a list of record numbers is parsed, and how a selection made from it ends up in a
 * job's print sequence. Each test row gets a fresh store with one payer and three slips, and the
 * data rows name slips by their position in m_slips, not by record number. The selection tests
 * first make an earlier selection and then a second one through cli::selectPayers or
 * cli::selectRecipients. The exit code, the count and the sequence read back show whether the old
 * selection was replaced or kept.
 */
#include "cli/commands.h"
#include "cli/selectionoptions.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The command line's selections: what "--payers IDS" and "--recipients IDS"
// tag and confirm, as the selection windows would.
class TestSelectionOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void recipients_data();
    void recipients();
    void aTagTheStoreKeepsFailsTheSelection_data();
    void aTagTheStoreKeepsFailsTheSelection();

private:
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    qint64 m_acme = 0;     // the payer of the slips
    QList<qint64> m_slips; // Roy (printed), Aubé (not printed), Lee (printed)

    QList<qint64> printSequence(qint16 job);
    // The record number added; 0 when the store refused it.
    qint64 addPayer(const QString &name);
    qint64 addSlip(qint64 payer, const QString &name, bool printed);
};

void TestSelectionOptions::init()
{
    // The folders come first because the store is built on their provider.
    m_folders = std::make_unique<test::StoreFolders>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    m_presenter = std::make_unique<test::RecordingPresenter>();
    setTagUser(1);
    m_slips.clear();
    m_acme = addPayer(u"Acme"_s);
    QVERIFY(m_acme != 0);
    // The names are not entered in alphabetical order, so a sequence sorted by name differs from
    // the order of entry: Lee, at position 2, comes before Roy, at position 0.
    for (const auto &[name, printed] : {std::pair{u"Roy"_s, true}, {u"Aubé"_s, false}, {u"Lee"_s, true}})
        m_slips << addSlip(m_acme, name, printed);
    QVERIFY(!m_slips.contains(0));
}

// Inserts a payer with the starting values for 2008. The insert puts the new number into the
// record passed to it, so it is read from there, and only if the insert succeeded.
qint64 TestSelectionOptions::addPayer(const QString &name)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, name);
    const bool added = payers->insert(payer);
    m_store->close(FileLabel::Payer);
    return added ? payer.number(pyr::AUTOINC) : 0;
}

qint64 TestSelectionOptions::addSlip(qint64 payer, const QString &name, bool printed)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record slip(recipients->layout());
    // Starting values go in before the fields below, so that they cannot overwrite the payer, name
    // and print mark set here.
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::NAME_01, name);
    slip.setNumber(emp::PRINT_T4E, printed ? 1 : 0);
    const bool added = recipients->insert(slip);
    m_store->close(FileLabel::Employee);
    return added ? slip.number(emp::AUTOINC) : 0;
}

void TestSelectionOptions::cleanup()
{
    // The store goes before the folders it was built on, the reverse of init.
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// Reads back what the job would print: the slips' record numbers in the order forEachPrintRow
// visits them. The callback returns true so that the walk goes on to the next row.
QList<qint64> TestSelectionOptions::printSequence(qint16 job)
{
    QList<qint64> rows;
    forEachPrintRow(*m_store, 1, job, [&rows](const Record &, const Record &slip, const Record &) {
        rows << slip.number(emp::AUTOINC);
        return true;
    });
    return rows;
}

void TestSelectionOptions::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("all") << u"ALL"_s << true << true << QList<qint64>{};
    // Spaces are ignored, the order typed is kept and the second 3 is dropped, which leaves 3, 1.
    QTest::newRow("list, repeats once") << u"3, 1,3"_s << true << false << QList<qint64>{3, 1};
    QTest::newRow("empty") << QString() << false << false << QList<qint64>{};
    // One bad entry spoils the whole list; the valid 1 is not kept.
    QTest::newRow("not a number") << u"1,x"_s << false << false << QList<qint64>{};
    QTest::newRow("zero") << u"0"_s << false << false << QList<qint64>{};
}

void TestSelectionOptions::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, all);
    QFETCH(QList<qint64>, ids);
    const std::optional<cli::RecordChoice> choice = cli::parseRecordChoice(text);
    QCOMPARE(choice.has_value(), valid);
    // An invalid text gives no choice to look into, so the all and ids columns count only for
    // valid rows.
    if (choice) {
        QCOMPARE(choice->all, all);
        QCOMPARE(choice->ids, ids);
    }
}

void TestSelectionOptions::recipients_data()
{
    QTest::addColumn<qint16>("job");
    QTest::addColumn<QString>("picks");   // "all" or slip positions 0..2 (3: the other payer's)
    QTest::addColumn<bool>("otherPayer"); // a second payer with one printed slip
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QList<int>>("sequence"); // slip positions, in printing order
    // Aubé at position 1 is not printed and drops out; Lee sorts before Roy, hence 2, 0.
    QTest::newRow("slips: all are the printed ones, by name")
        << job::Slips << u"all"_s << false << int(cli::Done) << QList<int>{2, 0};
    QTest::newRow("slips: two printed")
        << job::Slips << u"0,2"_s << false << int(cli::Done) << QList<int>{2, 0};
    // The printed slip at position 0 is not selected on its own; the choice fails as a whole.
    QTest::newRow("slips: one not printed is refused")
        << job::Slips << u"0,1"_s << false << int(cli::Refused) << QList<int>{};
    QTest::newRow("labels list every recipient")
        << job::RecipientLabels << u"1"_s << false << int(cli::Done) << QList<int>{1};
    QTest::newRow("slips: recipients of two payers are refused")
        << job::Slips << u"0,3"_s << true << int(cli::Refused) << QList<int>{};
    QTest::newRow("labels: recipients of two payers are refused")
        << job::RecipientLabels << u"3,1"_s << true << int(cli::Refused) << QList<int>{};
    QTest::newRow("slips: all, with two payers on file, is refused")
        << job::Slips << u"all"_s << true << int(cli::Refused) << QList<int>{};
    // A second payer on file does no harm as long as the recipients picked belong to one payer.
    QTest::newRow("slips: the other payer's recipient alone")
        << job::Slips << u"3"_s << true << int(cli::Done) << QList<int>{3};
}

void TestSelectionOptions::recipients()
{
    QFETCH(qint16, job);
    QFETCH(QString, picks);
    QFETCH(bool, otherPayer);
    QFETCH(int, exitCode);
    QFETCH(QList<int>, sequence);
    if (otherPayer) {
        // Ng is appended after the three slips from init, which makes it position 3 in the data
        // rows.
        m_slips << addSlip(addPayer(u"Beta"_s), u"Ng"_s, true);
        QVERIFY(m_slips.back() != 0);
    }
    // An earlier selection of the job is replaced, never added to.
    {
        // Lee alone is tagged and confirmed directly through the store, so that both outcomes
        // below have something to replace or keep.
        TagStore tags(*m_store);
        tags.tagRecord(job, qint32(m_slips[2]), {});
        QCOMPARE(confirmRecipientSelection(*m_store, job), 1);
    }
    cli::RecordChoice choice;
    if (picks == u"all")
        choice.all = true;
    // Turns positions into record numbers. For "all" the list is empty, so the word itself is
    // never converted to a number.
    for (const QString &position : picks == u"all" ? QStringList() : picks.split(u','))
        choice.ids << m_slips[position.toInt()];

    qint64 chosen = -1;
    QCOMPARE(cli::selectRecipients(*m_store, job, choice, chosen), exitCode);
    if (exitCode != cli::Done) {
        // A refused choice leaves the earlier selection as it was.
        QCOMPARE(printSequence(job), QList<qint64>{m_slips[2]});
        return;
    }
    QList<qint64> expected;
    for (int position : sequence)
        expected << m_slips[position];
    // The count is of the slips selected, not of those on file: "all" for the slips job gives 2 of
    // 3.
    QCOMPARE(chosen, qint64(expected.size()));
    QCOMPARE(printSequence(job), expected);
}

void TestSelectionOptions::aTagTheStoreKeepsFailsTheSelection_data()
{
    QTest::addColumn<bool>("byPayers");
    QTest::newRow("payers") << true;
    QTest::newRow("recipients") << false;
}

// When the earlier picks of the job cannot all be removed (the user has
// been told), the job would cover them too: the selection fails instead.
void TestSelectionOptions::aTagTheStoreKeepsFailsTheSelection()
{
    QFETCH(bool, byPayers);
    const qint16 job = byPayers ? job::Filing : job::Slips;
    qint64 chosen = -1;
    if (byPayers) {
        // This first selection must succeed, as it leaves the tag that the second one will have to
        // remove.
        QCOMPARE(cli::selectPayers(*m_store, job, cli::RecordChoice{false, {m_acme}}, chosen),
                 int(cli::Done));
    } else {
        QCOMPARE(cli::selectRecipients(*m_store, job, cli::RecordChoice{false, {m_slips[2]}}, chosen),
                 int(cli::Done));
    }
    QCOMPARE(chosen, 1);

    RecordFile *tags = m_store->open(FileLabel::TagFile);
    // The trigger aborts each delete on the tag table but lets inserts through, so the new pick
    // can be stored while the old one cannot be taken away.
    QVERIFY(tags->database().exec(
        u"CREATE TRIGGER keep_tags BEFORE DELETE ON %1 "
        u"BEGIN SELECT RAISE(ABORT, 'kept'); END"_s.arg(schema::quotedTable(tags->layout()))));
    m_store->close(FileLabel::TagFile);
    // Cleared so that a message found later can only come from the second selection.
    m_presenter->shown.clear();

    int exitCode = cli::Done;
    if (byPayers) {
        // A different payer is picked, so that the tag on Acme has to go.
        const qint64 beta = addPayer(u"Beta"_s);
        exitCode = cli::selectPayers(*m_store, job, cli::RecordChoice{false, {beta}}, chosen);
    } else {
        exitCode = cli::selectRecipients(*m_store, job, cli::RecordChoice{false, {m_slips[0]}}, chosen);
    }
    // The choice itself is valid, so the result must be StoreError and not Refused.
    QCOMPARE(exitCode, int(cli::StoreError));
    QVERIFY(!m_presenter->shown.isEmpty()); // the failed removal was reported
    if (!byPayers)
        QCOMPARE(printSequence(job), QList<qint64>{m_slips[2]}); // the earlier sequence stays
}

T4E_TEST_GUILESS_MAIN(TestSelectionOptions)
#include "tst_selectionoptions.moc"
