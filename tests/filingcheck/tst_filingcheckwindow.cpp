/*
 * Runs the filing check against a temporary copy of the demo data and drives its window with real
 * mouse events, once in English and once in French. Before each row, init() starts the program,
 * collects the slips of one payer and tags that payer for the filing; cleanup() undoes the
 * language and the folders. The test plants three known problems through changeSlip(), runs the
 * check on the store and hands the result to the window. It then reads the counts, the order of
 * the rows and the effect of a repaired slip from the window's own label and table model.
 */
#include "core/records/demodata.h"
#include "core/records/sliprules.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "support/demoprogram.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/filingcheck/filingcheckwindow.h"
#include "widgets/filingcheck/problemmodel.h"
#include "widgets/records/slipform.h"
#include "widgets/services/entryform.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Lets the language stand as a column type of the test data, which QtTest stores and fetches by
// metatype.
Q_DECLARE_METATYPE(t4e::Language)

// The check's window, offscreen: its counts, its sorting, and a double-click
// that opens the slip form, after which the row is checked again.
class TestFilingCheckWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsSortingAndTheForm_data();
    void countsSortingAndTheForm();

private:
    // Rewrites one slip directly in the store, past any form, so that a test can plant values for
    // the check to find.
    void changeSlip(qint64 number, const std::function<void(Record &)> &change);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    qint64 m_payer = 0;
    QList<qint64> m_slips; // the payer's slips that print
};

// Builds the state each data row starts from, so no row sees the slips another one changed. A
// failed check here makes QtTest skip the test function for that row.
void TestFilingCheckWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_payer = test::startProgramWithDemoData(m_dir->path(), {1, 4, 5});
    QVERIFY(m_payer > 0);
    m_presenter = std::make_unique<test::RecordingPresenter>();
    // The locations are asked for after the program has started, because they are the ones of the
    // demo data just set up.
    RecordStore store(currentStoreLocations());
    RecordFile *recipients = store.open(FileLabel::Employee);
    m_slips.clear();
    // The walk is keyed on the payer, so it gives this payer's slips alone. Returning true for a
    // slip keeps the walk going, also past those left out for not printing.
    recipients->walk(*recipients->layout().key(u"KeyPayer"), {m_payer}, [&](const Record &slip) {
        if (slip.number(emp::PRINT_T4E) != 0)
            m_slips.append(slip.number(emp::AUTOINC));
        return true;
    });
    store.close(FileLabel::Employee);
    // The test spoils the first, the second and the last slip. With fewer than three, two of these
    // would be the same slip and the expected counts would not come out.
    QVERIFY(m_slips.size() >= 3);
    setTagUser(globals().user);
    // The filing job has to find its payer already chosen: the payer is tagged under the current
    // user, and confirming the selection must then report exactly one payer.
    TagStore(store).tagRecord(job::Filing, qint32(m_payer), QString::number(m_payer));
    QCOMPARE(confirmPayerSelection(store, job::Filing), 1);
}

void TestFilingCheckWindow::cleanup()
{
    // switchLanguage() is a toggle, so it is called for French alone. The next row relies on
    // starting in English.
    if (globals().language() == Language::French)
        switchLanguage();
    m_presenter.reset();
    // Moves the working directory out of the temporary folder before that folder is deleted, since
    // some platforms refuse to remove a directory that is in use as the current one.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// Fetches the slip, changes a copy and writes it back. The untouched record goes to update() along
// with the changed one, and any outcome but Written fails the test.
void TestFilingCheckWindow::changeSlip(qint64 number, const std::function<void(Record &)> &change)
{
    RecordStore store(currentStoreLocations());
    RecordFile *recipients = store.open(FileLabel::Employee);
    const std::optional<Record> slip = recipients->fetchNumber(number);
    QVERIFY(slip);
    Record changed = *slip;
    change(changed);
    // Runs after the change, so that the values derived from the changed field are stored in step
    // with it.
    applySlipDerivations(changed);
    QCOMPARE(int(recipients->update(*slip, changed).outcome), int(UpdateOutcome::Written));
    store.close(FileLabel::Employee);
}

void TestFilingCheckWindow::countsSortingAndTheForm_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("countsBefore");
    QTest::addColumn<QString>("countsAfter");
    QTest::addColumn<QString>("firstSeverity");

    // The counts are matched to the letter, with four blanks between the two parts. Only the
    // errors drop from 2 to 1, because the test repairs the slip with the bad check digit and
    // leaves the warning alone.
    QTest::newRow("English") << Language::English << u"Check T4E filing"_s << u"Errors: 2    Warnings: 1"_s
                             << u"Errors: 1    Warnings: 1"_s << u"error"_s;
    QTest::newRow("French") << Language::French << u"Vérifier la déclaration T4E"_s
                            << u"Erreurs : 2    Avertissements : 1"_s
                            << u"Erreurs : 1    Avertissements : 1"_s << u"erreur"_s;
}

void TestFilingCheckWindow::countsSortingAndTheForm()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, countsBefore);
    QFETCH(QString, countsAfter);
    QFETCH(QString, firstSeverity);

    // Two errors (an initial that is not a letter on the last slip, a SIN
    // failing its check digit on the first) and a warning (a zero SIN).
    const qint64 badSin =
        withCheckDigit(12345678) % 10 == 9 ? withCheckDigit(12345678) - 1 : withCheckDigit(12345678) + 1;
    // The bad number differs from a valid one in its last digit alone: a valid number ending in 9
    // goes down by one, any other goes up by one, so nothing carries into the tens.
    changeSlip(m_slips.first(), [&](Record &s) { s.setNumber(emp::SIN_1, badSin); });
    changeSlip(m_slips.last(), [](Record &s) { s.setText(emp::INITIAL_1, u"7"_s); });
    // Each problem sits on a slip of its own, which lets the recipient number identify a row later
    // on.
    changeSlip(m_slips[1], [](Record &s) { s.setNumber(emp::SIN_1, 0); });
    // The language is switched before the check runs, and the request carries the same language,
    // so the problems and the window both come out in it.
    if (language == Language::French)
        switchLanguage();
    QCOMPARE(globals().language(), language);

    RecordStore store(currentStoreLocations());
    const FilingCheckRequest request{globals().user, language, 0};
    std::optional<QList<FilingProblem>> problems = FilingCheckWindow::runCheck(store, request, nullptr);
    QVERIFY(problems);
    FilingCheckWindow window(request, std::move(*problems));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), title);
    // Compares the beginning alone, which leaves room for more text after the counts.
    QVERIFY2(window.counts()->text().startsWith(countsBefore), qPrintable(window.counts()->text()));
    // Saves a picture of the window when the environment variable names a folder; an ordinary run
    // skips this.
    if (const QString shots = qEnvironmentVariable("T4E_SCREENSHOT_DIR"); !shots.isEmpty())
        window.grab().save(shots +
                           u"/filingcheck-%1.png"_s.arg(language == Language::French ? u"fr" : u"en"));

    QTableView *table = window.table();
    QAbstractItemModel *model = table->model();
    QCOMPARE(model->rowCount(), 3);
    // Errors first, as it opens.
    QCOMPARE(model->index(0, ProblemModel::Severity).data().toString(), firstSeverity);
    // The rows are two errors and a warning, so with errors first the last row must show another
    // severity than the first.
    QCOMPARE(model->index(2, ProblemModel::Severity).data().toString() == firstSeverity, false);

    // A click on the recipient column's header sorts by recipient number,
    // a second click the other way.
    QTest::mouseClick(
        table->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(table->horizontalHeader()->sectionViewportPosition(ProblemModel::Recipient) + 5, 5));
    // Reads the column afresh from the model at each call, so it shows the order after the latest
    // click.
    const auto recipients = [&] {
        QList<qint64> numbers;
        for (int row = 0; row < model->rowCount(); ++row)
            numbers.append(model->index(row, ProblemModel::Recipient).data().toLongLong());
        return numbers;
    };
    QList<qint64> ascending = recipients();
    QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
    QTest::mouseClick(
        table->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(table->horizontalHeader()->sectionViewportPosition(ProblemModel::Recipient) + 5, 5));
    QList<qint64> descending = recipients();
    QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
    // Of the three rows, the last slip of the walk has the highest number, so it leads the
    // descending order.
    QCOMPARE(descending.first(), m_slips.last());

    // A double-click on the SIN's row opens that slip's form; a valid SIN
    // saved there takes the row away.
    int sinRow = -1;
    // The row is looked up by recipient number, since the two sorts have moved it from where it
    // was when the window opened.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, ProblemModel::Recipient).data().toLongLong() == m_slips.first())
            sinRow = row;
    }
    QVERIFY(sinRow >= 0);
    const QRect cell = table->visualRect(model->index(sinRow, ProblemModel::Field));
    // A double-click is a press, a release, then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The cast gives null if no form is open or if it is of another kind, and the next check stops
    // the test before the form is used.
    auto *form = qobject_cast<SlipForm *>(window.openForm());
    QVERIFY(form);
    QCOMPARE(form->record().number(emp::AUTOINC), m_slips.first());
    QLineEdit *sin = form->editorFor(emp::SIN_1);
    QVERIFY(sin);
    sin->setText(QString::number(withCheckDigit(12345678)));
    QVERIFY(form->accept());
    // The form does not have to be gone when accept() returns; this keeps processing events until
    // it is, or until the wait times out. The counts are read after that, once the row has been
    // checked again.
    QTRY_VERIFY(!window.openForm());
    QVERIFY2(window.counts()->text().startsWith(countsAfter), qPrintable(window.counts()->text()));
    // Three rows less the repaired one. The loop that follows makes sure that it is the right one
    // that went.
    QCOMPARE(model->rowCount(), 2);
    for (int row = 0; row < model->rowCount(); ++row)
        QVERIFY(model->index(row, ProblemModel::Recipient).data().toLongLong() != m_slips.first());
}

T4E_TEST_MAIN(TestFilingCheckWindow)
#include "tst_filingcheckwindow.moc"
