/*
 * Drives the form widgets and the dialog-like services the way a user or a calling window would,
 * and checks what they report back. Typed keys and mouse clicks go to real widgets that have been
 * shown first, while callbacks supplied by the test stand in for lookup tables, chooser windows
 * and the user's answers. The progress tests run a job that works apart from the window's thread,
 * so press and count must be kept in step. Folder and printer choices come from scripts that stay
 * installed until replaced, and those tests therefore remove them at the end.
 */
#include "support/testmain.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/folderchooser.h"
#include "widgets/services/lookupentry.h"
#include "widgets/services/printersetup.h"
#include "widgets/services/progresswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The two choices differ in id, code and description, so a check on any one field tells whether
// the entry kept the old choice or took the new one.
const LookupChoice kBritishColumbia{u"BC"_s, 183, u"British Columbia"_s};
const LookupChoice kOntario{u"ON"_s, 190, u"Ontario"_s};

} // namespace

class TestFormWidgets : public QObject
{
    Q_OBJECT

private slots:
    void dropDownChoiceNumbers();
    void dropDownReportsTheUsersPick();
    void lookupMatchesTypedCodeWithoutAsking();
    void lookupFillsOnlyWhenTheChooserEndsWithARow();
    void lookupButtonOpensTheChooser();
    void progressShowsTheSteps();
    void progressCancelStopsThePass();
    void progressCancelAsksFirst();
    void folderChooserAnswersFromItsScript();
    void printerSetUpAnswersFromItsScript();
};

void TestFormWidgets::dropDownChoiceNumbers()
{
    // Bars separate the choices, which are numbered from 1: "Amended" is choice 3. A new list
    // starts on choice 1, not on an empty selection.
    DropDownList list(u"Original|Additional|Amended");
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.choice(), 1);
    QVERIFY(list.setChoice(3));
    QCOMPARE(list.choice(), 3);
    QCOMPARE(list.currentText(), u"Amended"_s);
    // A number outside 1 to 3 is refused with false and leaves the present choice alone, so
    // choice() still gives 3 afterwards.
    QVERIFY(!list.setChoice(4));
    QVERIFY(!list.setChoice(0));
    QCOMPARE(list.choice(), 3);

    // New choices put the selection back to 1, here from 3, which the shorter list would not have.
    // With no choices at all, choice() gives 0.
    list.setChoices(u"English|French");
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.choice(), 1);
    list.setChoices({});
    QCOMPARE(list.choice(), 0);
}

void TestFormWidgets::dropDownReportsTheUsersPick()
{
    DropDownList list(u"English|French");
    list.show();
    // The window has to be active before setFocus, or the Down key may not reach the list as a
    // user's key would.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QSignalSpy picked(&list, &DropDownList::choiceAccepted);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.choice(), 2);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0][0].toInt(), 2);
    // Setting a choice from the program is no pick of the user.
    list.setChoice(1);
    QCOMPARE(picked.size(), 1);
}

void TestFormWidgets::lookupMatchesTypedCodeWithoutAsking()
{
    LookupEntry entry(2);
    entry.setChoice(kBritishColumbia);
    int asked = 0;
    // The matcher knows only the capital spelling. The keys typed below are "on", so the match
    // succeeds only if the entry turns them into capitals before it asks.
    entry.setMatcher([](const QString &typed) -> std::optional<LookupChoice> {
        if (typed == u"ON")
            return kOntario;
        return std::nullopt;
    });
    entry.setChooser([&asked](const QString &) -> std::optional<LookupChoice> {
        ++asked;
        return std::nullopt;
    });
    entry.show();
    QVERIFY(QTest::qWaitForWindowActive(&entry));
    entry.editor()->setFocus();
    // Selecting everything makes the typed letters replace "BC" instead of being added to it.
    entry.editor()->selectAll();
    QTest::keyClicks(entry.editor(), u"on"_s); // capitals as typed
    QTest::keyClick(entry.editor(), Qt::Key_Return);
    QCOMPARE(asked, 0);
    QCOMPARE(entry.choice()->id, kOntario.id);
    QCOMPARE(entry.descriptionLabel()->text(), u"Ontario"_s);
}

void TestFormWidgets::lookupFillsOnlyWhenTheChooserEndsWithARow()
{
    LookupEntry entry(2);
    entry.setChoice(kBritishColumbia);
    QStringList asked;
    // The chooser below captures this by reference, so assigning it later changes what the same
    // chooser returns: empty for the first round, Ontario for the second.
    std::optional<LookupChoice> answer; // the chooser cancelled
    entry.setMatcher([](const QString &) { return std::optional<LookupChoice>(); });
    entry.setChooser([&](const QString &typed) {
        asked << typed;
        return answer;
    });
    QSignalSpy chosen(&entry, &LookupEntry::chosen);
    entry.show();
    QVERIFY(QTest::qWaitForWindowActive(&entry));

    entry.editor()->setFocus();
    entry.editor()->selectAll();
    QTest::keyClicks(entry.editor(), u"QQ"_s);
    QTest::keyClick(entry.editor(), Qt::Key_Return);
    // The unmatched "QQ" reaches the chooser as typed. As the chooser comes back empty, no signal
    // is sent, and the entry drops "QQ" and shows the code of the choice it still holds.
    QCOMPARE(asked, QStringList{u"QQ"_s});
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(entry.choice()->id, kBritishColumbia.id);
    QCOMPARE(entry.editor()->text(), u"BC"_s);

    answer = kOntario; // now the chooser ends completed
    entry.editor()->selectAll();
    QTest::keyClicks(entry.editor(), u"QQ"_s);
    QTest::keyClick(entry.editor(), Qt::Key_Return);
    // The chooser has now been asked twice, but only the second time gave a row, hence two askings
    // against one signal. Code, id, text and description must all change together.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(entry.choice()->code, u"ON"_s);
    QCOMPARE(entry.choice()->id, kOntario.id);
    QCOMPARE(entry.editor()->text(), u"ON"_s);
    QCOMPARE(entry.descriptionLabel()->text(), u"Ontario"_s);
}

void TestFormWidgets::lookupButtonOpensTheChooser()
{
    LookupEntry entry(4);
    QStringList asked;
    entry.setChooser([&asked](const QString &typed) -> std::optional<LookupChoice> {
        asked << typed;
        return LookupChoice{u"FRA"_s, 77, u"France"_s};
    });
    // No matcher is set here: the button goes straight to the chooser and hands it the code now in
    // the entry, "CAN".
    entry.setChoice({u"CAN"_s, 4, u"Canada"_s});
    entry.show();
    QTest::mouseClick(entry.button(), Qt::LeftButton);
    QCOMPARE(asked, QStringList{u"CAN"_s});
    QCOMPARE(entry.choice()->id, 77);
    QCOMPARE(entry.editor()->text(), u"FRA"_s);
}

void TestFormWidgets::progressShowsTheSteps()
{
    ProgressWindow window(u"Reconciliation"_s);
    QCOMPARE(window.percentLabel()->text(), u"0% Completed"_s);
    QStringList texts;
    // run() returns what the job returns. The job sets the total before its first advance, as the
    // percentage depends on it: step 3 of 4 gives 75.
    const JobEnd end = window.run([](JobProgress &progress) {
        progress.setTotal(4);
        for (int i = 1; i <= 3; ++i)
            progress.advance(i, u"Payer %1"_s.arg(i));
        return JobEnd::Finished;
    });
    QCOMPARE(end, JobEnd::Finished);
    // The last step shown is the last one reported, once the window's queue is read.
    QCoreApplication::processEvents();
    QCOMPARE(window.windowTitle(), u"Reconciliation"_s);
    QCOMPARE(window.thermometer()->value(), 75);
    QCOMPARE(window.percentLabel()->text(), u"75% Completed"_s);
    QCOMPARE(window.textLabel()->text(), u"Payer 3"_s);
    QVERIFY(!window.isVisible());
}

void TestFormWidgets::progressCancelStopsThePass()
{
    ProgressWindow window(u"Audit"_s);
    QSemaphore cancelPressed;
    int calls = 0;
    const int records = 1000;
    // The job must run on another thread than the window. It waits on the semaphore while the
    // queued click is handled, and on one shared thread that wait would not end.
    const JobEnd end = window.run([&](JobProgress &progress) {
        progress.setTotal(records);
        for (int i = 0; i < records; ++i) {
            if (progress.cancelled())
                return JobEnd::Cancelled;
            ++calls; // the per-record hook
            progress.advance(i + 1, QString::number(i));
            // Traced through: records 0, 1 and 2 raise calls to 3, then the press is handled while
            // the job waits. On the next turn cancelled() is true and the job returns before
            // counting a fourth.
            if (calls == 3) {
                // The user presses Cancel while the pass runs; the pass
                // goes on only once the window has taken the press.
                QMetaObject::invokeMethod(
                    &window,
                    [&] {
                        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
                        cancelPressed.release();
                    },
                    Qt::QueuedConnection);
                cancelPressed.acquire();
            }
        }
        return JobEnd::Finished;
    });
    QCOMPARE(end, JobEnd::Cancelled);
    QCOMPARE(calls, 3);
    QVERIFY(!window.cancelButton()->isEnabled());
}

void TestFormWidgets::progressCancelAsksFirst()
{
    ProgressWindow window(u"Recipient list"_s);
    window.setPercentSuffix(u" percent done"_s);
    QCOMPARE(window.percentLabel()->text(), u"0 percent done"_s);
    // Atomic because the job counts it while the question callback reads it as the window handles
    // a press.
    std::atomic<int> records{0};
    QList<int> atQuestion; // records done when a question came up, and when it was answered
    window.setCancelConfirmation([&] {
        atQuestion << records;
        // The job spends about 1 ms on a record, so a job that did not wait would get through
        // dozens of records in these 60 ms. That makes the limit of 1 in the checks below telling.
        QThread::msleep(60); // the user reads the question
        atQuestion << records;
        // The first question leaves two entries in the list, which gives false; the second leaves
        // four, which gives true.
        return atQuestion.size() > 2; // No the first time, Yes the second
    });
    const auto pressCancel = [&window] {
        QMetaObject::invokeMethod(
            &window, [&window] { QTest::mouseClick(window.cancelButton(), Qt::LeftButton); },
            Qt::QueuedConnection);
    };
    const int total = 400;
    const JobEnd end = window.run([&](JobProgress &progress) {
        progress.setTotal(total);
        for (int i = 0; i < total; ++i) {
            if (progress.cancelled())
                return JobEnd::Cancelled;
            ++records;
            progress.advance(i + 1, {});
            if (i == 3 || i == 40)
                pressCancel();
            // The pause gives the window time to handle the queued press. After the second press
            // at record 41 there are still 359 records to go, so the cancel comes well before the
            // end.
            QThread::msleep(1);
        }
        return JobEnd::Finished;
    });
    QCOMPARE(end, JobEnd::Cancelled);
    QCOMPARE(atQuestion.size(), 4);
    // The pass waited at its next check while each question was up, and
    // went on after the first was answered No.
    QVERIFY2(atQuestion[1] - atQuestion[0] <= 1,
             qPrintable(u"%1 %2"_s.arg(atQuestion[0]).arg(atQuestion[1])));
    QVERIFY2(atQuestion[3] - atQuestion[2] <= 1,
             qPrintable(u"%1 %2"_s.arg(atQuestion[2]).arg(atQuestion[3])));
    // The second question found more records done than the first left, which shows that answering
    // No let the job go on.
    QVERIFY(atQuestion[2] > atQuestion[1]);
    QVERIFY(records < total);
    QCoreApplication::processEvents();
    QVERIFY(window.percentLabel()->text().endsWith(u" percent done"_s));
}

void TestFormWidgets::folderChooserAnswersFromItsScript()
{
    QStringList asked;
    setFolderScript([&asked](const QString &caption, const QString &start) -> std::optional<QString> {
        asked << caption << start;
        return u"/srv/clients/acme"_s;
    });
    // The script's folder comes back with a slash at its end, though the script gave none.
    QCOMPARE(chooseFolder(nullptr, u"Data directory"_s, u"/srv/"_s), u"/srv/clients/acme/"_s);
    QCOMPARE(asked, (QStringList{u"Data directory"_s, u"/srv/"_s}));

    setFolderScript([](const QString &, const QString &) { return std::optional<QString>(); });
    QCOMPARE(chooseFolder(nullptr, u"Data directory"_s, u"/srv/"_s), std::nullopt);
    // The script outlives this function, so it is taken out here. The first one also held a
    // reference to the local list of askings, which ends with this function.
    setFolderScript({});
}

void TestFormWidgets::printerSetUpAnswersFromItsScript()
{
    PrinterChoice seen;
    setPrinterScript([&seen](const PrinterChoice &current) -> std::optional<PrinterChoice> {
        seen = current;
        // The bin is given by its Qt name and turned into a code, which the check below expects to
        // be 2.
        return PrinterChoice{u"Laser-2"_s, paperBinCode(QPrinter::Lower)};
    });
    const auto chosen = setUpPrinter(nullptr, {u"Laser-1"_s, 265});
    // The script is handed the current choice unchanged, so a set-up window can start from the
    // printer and bin now in use.
    QCOMPARE(seen, (PrinterChoice{u"Laser-1"_s, 265}));
    QVERIFY(chosen);
    QCOMPARE(chosen->printerName, u"Laser-2"_s);
    QCOMPARE(chosen->paperBin, 2);

    setPrinterScript([](const PrinterChoice &) { return std::optional<PrinterChoice>(); });
    QCOMPARE(setUpPrinter(nullptr, {}), std::nullopt);
    setPrinterScript({});
}

// The moc output is included after this because the class with Q_OBJECT is declared in this source
// file and not in a header.
T4E_TEST_MAIN(TestFormWidgets)
#include "tst_formwidgets.moc"
