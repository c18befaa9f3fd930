/*
 * Runs the filing job through its real windows over demo data in a temporary folder and checks the
 * files, messages and print jobs it leaves. The job call returns only when the job has ended, so a
 * test first arms its answers: answerFileName and onSelection poll with timers that fire in the
 * event loops of the job's windows. What they see, such as the number drawn, is kept in members or
 * shared flags and compared after the call. init builds a new program state for each test, and
 * cleanup takes it away again.
 */
#include "core/forms/browsepager.h"
#include "core/records/demodata.h"
#include "core/report/reportpage.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "filingfixture.h"
#include "support/demoprogram.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/filing/filingdesktop.h"
#include "widgets/filing/submissionnamedialog.h"
#include "widgets/filingcheck/filingcheckwindow.h"
#include "widgets/frame/commandtable.h"
#include "widgets/selection/payerselectionwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;

// The menu's filing job with its windows: the file-name window answered as a
// user would, the selection, the progress windows and the notice.
class TestFilingDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void currentPayerFiledWithTheDrawnNumber();
    void selectionWindowChoosesThePayers();
    void cancelledFileNameEndsTheJob();
    void menuItemRunsTheJob();
    void reportsGoStraightToThePrinter();
    void checkErrorsOfferTheList_data();
    void checkErrorsOfferTheList();

private:
    // A print queue that takes every job and keeps its name and texts.
    ReportRequest::Printer recordingPrinter();
    struct PrintedJob
    {
        QString name;
        QStringList texts;
        int pages = 0;
    };
    // In the order the jobs were printed; the reports test reads it by index.
    std::vector<PrintedJob> m_printed;

    // Answers the file-name window once it shows: draws a number and presses
    // OK (or Cancel); the number drawn is kept.
    void answerFileName(bool ok);
    // Acts on the payer selection once it shows (the action must close it);
    // the answer tells whether it showed.
    std::shared_ptr<bool> onSelection(std::function<void(PayerSelectionWindow &)> act);
    // The bytes of the XML file named in the globals, or nothing when it cannot be opened.
    QByteArray xmlFile() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    qint64 m_firstPayer = 0;
    // Stays 0 until the file-name window has been answered, so a check for at least 10000000 also
    // proves that the window was shown.
    qint32 m_drawn = 0;
    // A member, because the watch must go on after onSelection returns, while the job runs.
    std::unique_ptr<QTimer> m_selectionWatch;
};

void TestFilingDesktop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_firstPayer = test::startProgramWithDemoData(m_dir->path(), {2, 3, 7});
    // A failure here makes Qt Test skip the test function, so no window is opened over a program
    // that did not start.
    QVERIFY(m_firstPayer > 0);
    // One object serves all the test functions, so the results of the previous one are cleared
    // here.
    m_drawn = 0;
    m_printed.clear();
}

void TestFilingDesktop::cleanup()
{
    // Ends a watch whose window never showed, before it can fire during the next test.
    m_selectionWatch.reset();
    m_presenter.reset();
    // Steps out of the temporary folder before it is deleted; Windows refuses to remove a
    // process's current folder.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

ReportRequest::Printer TestFilingDesktop::recordingPrinter()
{
    ReportRequest::Printer printer;
    printer.anyInstalled = [] { return true; };
    // Captures this, so the printer must not be used after the test object is gone.
    printer.print = [this](const std::vector<ReportPage> &pages, const PrintOrder &order, QString *) {
        PrintedJob job{order.documentName, {}, int(pages.size())};
        for (const ReportPage &page : pages)
            job.texts += pageTexts(page);
        m_printed.push_back(job);
        return true;
    };
    return printer;
}

void TestFilingDesktop::answerFileName(bool ok)
{
    // Runs inside the event loop of the modal window, while the test itself still waits in the job
    // call.
    QTimer::singleShot(20, this, [this, ok] {
        // Null both when no modal window is open and when the open one is of another type; either
        // way the next try comes 20 ms later.
        auto *window = qobject_cast<SubmissionNameDialog *>(QApplication::activeModalWidget());
        if (!window) {
            answerFileName(ok); // not shown yet
            return;
        }
        window->drawButton()->click();
        // Read before the closing click, after which the job goes on and the window may be gone.
        m_drawn = window->choice().randomNumber;
        (ok ? window->okButton() : window->cancelButton())->click();
    });
}

std::shared_ptr<bool> TestFilingDesktop::onSelection(std::function<void(PayerSelectionWindow &)> act)
{
    // Shared between the caller and the timer's lambda, so the flag can be read whichever of them
    // ends first.
    auto seen = std::make_shared<bool>(false);
    // Replaces an earlier watch, so there is one at a time. Destroying the timer also ends its
    // connection.
    m_selectionWatch = std::make_unique<QTimer>();
    m_selectionWatch->setInterval(20);
    QObject::connect(m_selectionWatch.get(), &QTimer::timeout, [this, seen, act = std::move(act)] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<PayerSelectionWindow *>(widget); window && window->isVisible()) {
                // Stopped before acting: an event loop run inside the action would otherwise let
                // the timer act a second time.
                m_selectionWatch->stop();
                *seen = true;
                act(*window);
                return;
            }
        }
    });
    m_selectionWatch->start();
    return seen;
}

QByteArray TestFilingDesktop::xmlFile() const
{
    QFile file(m_dir->filePath(u"work/"_s + globals().xmlFileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFilingDesktop::currentPayerFiledWithTheDrawnNumber()
{
    // Both answers are armed before the job starts, since nothing after the call runs until the
    // job has ended.
    answerFileName(true);
    const auto selected =
        onSelection([](PayerSelectionWindow &window) { window.act(SelectionAction::Continue); });
    runFilingJobOnDesktop(nullptr, recordingPrinter());
    QVERIFY(*selected);
    QVERIFY(m_drawn >= 10000000);
    // A drawn 48213377 would give T4E-2008-48213377-001.xml; the same number must stand inside the
    // file.
    QCOMPARE(globals().xmlFileName, u"T4E-2008-%1-001.xml"_s.arg(m_drawn));
    const QByteArray xml = xmlFile();
    QVERIFY(xml.contains("<sbmt_ref_id>" + QByteArray::number(m_drawn) + "</sbmt_ref_id>"));
    // Continue at once: the payer tagged in advance is filed.
    QCOMPARE(xml.count("<Return>"), 1);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().title, u"File on Disk Reports"_s);
}

void TestFilingDesktop::selectionWindowChoosesThePayers()
{
    bool preTagged = false;
    // Relies on the demo payers being numbered one after another.
    const qint64 second = m_firstPayer + 1;
    const auto selected = onSelection([&](PayerSelectionWindow &window) {
        // Kept in a flag and checked after the job, because a failing QVERIFY in here would leave
        // only this lambda.
        preTagged = window.isTagged(qint32(m_firstPayer)) && !window.isTagged(qint32(second));
        RecordStore store(currentStoreLocations());
        // Moves the list to the second payer, so that TagOne tags that one in addition to the
        // payer already tagged.
        window.pager().positionOn(*store.open(FileLabel::Payer)->fetchNumber(second));
        window.act(SelectionAction::TagOne);
        window.act(SelectionAction::Continue);
    });
    answerFileName(true);
    runFilingJobOnDesktop(nullptr);
    QVERIFY(*selected);
    QVERIFY(preTagged);
    // The count is padded to six digits: two payers give 000002.
    QVERIFY(xmlFile().contains("<summ_cnt>000002</summ_cnt>"));
}

void TestFilingDesktop::cancelledFileNameEndsTheJob()
{
    // This watch is expected never to fire; it acts only so that a window opened by mistake cannot
    // hang the test.
    const auto selectionOpened =
        onSelection([](PayerSelectionWindow &window) { window.act(SelectionAction::Continue); });
    answerFileName(false);
    runFilingJobOnDesktop(nullptr);
    // Gives the 20 ms watch several turns to notice a selection window that opens late.
    QTest::qWait(100);
    QVERIFY(!*selectionOpened);
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)));
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestFilingDesktop::menuItemRunsTheJob()
{
    answerFileName(true);
    onSelection([](PayerSelectionWindow &window) { window.act(SelectionAction::Continue); });
    const QWidget *window =
        defaultCommandTable().run({Command::MakeFilingFile, 0, u"Make RevCan T4E file"_s, nullptr});
    QCOMPARE(window, nullptr); // the job shows its own windows
    QVERIFY(m_drawn >= 10000000);
    QVERIFY(xmlFile().contains("<sbmt_ref_id>" + QByteArray::number(m_drawn) + "</sbmt_ref_id>"));
}

// The three reports print one after another, each a job of its own, with no
// preview and no question; the notice before them is the only message.
void TestFilingDesktop::reportsGoStraightToThePrinter()
{
    answerFileName(true);
    onSelection([](PayerSelectionWindow &window) { window.act(SelectionAction::Continue); });
    runFilingJobOnDesktop(nullptr, recordingPrinter());
    QCOMPARE(test::schemaComplaint(m_dir->filePath(u"work/"_s + globals().xmlFileName)), QString());
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().title, u"File on Disk Reports"_s);
    // A preview left open would be a visible top-level window.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
    QCOMPARE(m_printed.size(), std::size_t(3));
    QCOMPARE(m_printed[0].name, u"T4E Disk Filing Report"_s);
    // contains on a string list matches a whole text, not a part of one.
    QVERIFY(m_printed[0].texts.contains(u"Summary Details - Internal Use Only"_s));
    QCOMPARE(m_printed[1].name, u"Supporting Schedule - T4E Supplementaries"_s);
    QVERIFY(m_printed[1].texts.contains(u"RCTTAX.001"_s));
    QCOMPARE(m_printed[2].name, u"T619 Magnetic Media Transmittal"_s);
    QCOMPARE(m_printed[2].pages, 2);
    QVERIFY(m_printed[2].texts.contains(globals().xmlFileName));
}

void TestFilingDesktop::checkErrorsOfferTheList_data()
{
    QTest::addColumn<bool>("openTheList");
    QTest::newRow("the list") << true;
    QTest::newRow("the filing") << false;
}

// A payer's postal code the authority would refuse, which the filing job
// itself writes: the job says how many errors the check found and offers
// the list. Yes opens it and writes nothing; No files as before.
void TestFilingDesktop::checkErrorsOfferTheList()
{
    QFETCH(bool, openTheList);
    {
        // The store lives only in this block, so the change is written and the store closed before
        // the job runs.
        RecordStore store(currentStoreLocations());
        RecordFile *payers = store.open(FileLabel::Payer);
        const std::optional<Record> payer = payers->fetchNumber(m_firstPayer);
        Record changed = *payer;
        // One character short: a Canadian postal code has six, letters and digits in turn.
        changed.setText(pyr::SLIPPCODE, u"V8V1A"_s);
        QCOMPARE(int(payers->update(*payer, changed).outcome), int(UpdateOutcome::Written));
    }
    // Queued in advance, because the question comes up while the job call is still running.
    m_presenter->answers = {openTheList ? MessageButton::Yes : MessageButton::No};
    answerFileName(true);
    onSelection([](PayerSelectionWindow &window) { window.act(SelectionAction::Continue); });
    // The test owns the window returned, which lets it go even when a check below ends the test.
    std::unique_ptr<QWidget> list(runFilingJobOnDesktop(nullptr, recordingPrinter()));
    QVERIFY(!m_presenter->shown.isEmpty());
    QCOMPARE(m_presenter->shown.first().icon, MessageIcon::Question);
    QVERIFY2(m_presenter->shown.first().text.contains(u"found 1 error(s)"_s),
             qPrintable(m_presenter->shown.first().text));
    // The cast of a null pointer is null, so the No row passes when no window is returned.
    QCOMPARE(bool(qobject_cast<FilingCheckWindow *>(list.get())), openTheList);
    QCOMPARE(QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)), !openTheList);
    if (openTheList)
        QCOMPARE(qobject_cast<FilingCheckWindow *>(list.get())->table()->model()->rowCount(), 1);
}

T4E_TEST_MAIN(TestFilingDesktop)
#include "tst_filingdesktop.moc"
