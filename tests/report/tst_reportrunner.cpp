/*
 * Drives runReportOnDesktop() through its outcomes: complete and cancelled runs, runs without a
 * page, and missing or failing printers. Each test supplies a body that adds pages and reports
 * progress, while a recording presenter answers the questions and, except where the system's own
 * printers are wanted, a recording printer takes the pages. The body runs outside the GUI thread,
 * so the helpers that read or click the progress window pass that work to qApp. Each test starts
 * with a cleared outcome and no WIN.INI, and ends with its previewers closed.
 */
#include "core/session/globals.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/report/reportrunner.h"
#include "widgets/services/progresswindow.h"
#include "widgets/services/windowpositions.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

const QStringList kYesNo{u"&Yes"_s, u"&No"_s};

// Returns the first visible top-level window of the given type, or null. A closed window can exist
// until its deletion is carried out, so visibility decides. It walks widgets and so belongs on the
// GUI thread.
template <typename Window> Window *openWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// What the progress window showed, read on its own thread.
struct ProgressSeen
{
    QString title, percent, line;
};

// For use from a report body. The blocking call holds the body until the GUI thread has filled
// `seen`, which makes the reference to a local valid; called on the GUI thread itself it would
// deadlock. Without a progress window the strings stay empty.
ProgressSeen progressSeen()
{
    ProgressSeen seen;
    QMetaObject::invokeMethod(
        qApp,
        [&seen] {
            if (ProgressWindow *window = openWindow<ProgressWindow>())
                seen = {window->windowTitle(), window->percentLabel()->text(), window->textLabel()->text()};
        },
        Qt::BlockingQueuedConnection);
    return seen;
}

// The user presses Cancel on the progress window; returns once the window
// has taken the press (and its question has been answered).
void pressCancel()
{
    QSemaphore pressed;
    QMetaObject::invokeMethod(
        qApp,
        [&pressed] {
            if (ProgressWindow *window = openWindow<ProgressWindow>())
                QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
            // Comes after mouseClick() has returned, and also when no window was found; otherwise
            // the body would wait in acquire() for good.
            pressed.release();
        },
        Qt::QueuedConnection);
    pressed.acquire();
}

ReportPage pageOf(int record)
{
    ReportPage page;
    PageItem text;
    text.rect = {1000, 1000, 3000, 200};
    // The number in the text lets a test tell which record a page was made from.
    text.text = u"record %1"_s.arg(record);
    page.items.push_back(text);
    return page;
}

// A body that makes a page per record and calls `atRecord` after each.
ReportBody pagesBody(int records, std::function<void(int record)> atRecord = {})
{
    // Captured by value, because the body is called after pagesBody() has returned.
    return [records, atRecord](PageSink &sink, JobProgress &progress) {
        progress.setTotal(records);
        for (int i = 1; i <= records; ++i) {
            // Asked before each page: a cancel confirmed during record 2 is seen at the start of
            // record 3, leaving two pages. It returns true because a cancel is not a failure, and
            // the pages made so far still count.
            if (progress.cancelled())
                return true;
            // A sink that refuses a page ends the body at once as failed.
            if (!sink.addPage(pageOf(i)))
                return false;
            // Reported before `atRecord`, so that a test looking at the window during record 2 of
            // 4 finds 50%. The text passed here must not show up in the window; the tests expect
            // the record count or another text in its place.
            progress.advance(i, u"ignored"_s);
            // The default is an empty function, and calling that would throw.
            if (atRecord)
                atRecord(i);
        }
        return true;
    };
}

// The outcome of a run: whether done() was called and with what.
struct Outcome
{
    int calls = 0;
    bool printed = false;
    // The callback keeps a pointer to this object, so the object must outlive whatever may still
    // call it, such as an open previewer.
    ReportDone done()
    {
        return [this](bool p) {
            ++calls;
            printed = p;
        };
    }
};

struct PrintSeen
{
    int calls = 0;
    PrintOrder order;
    std::size_t pages = 0;
};

// A printer that is always installed and writes down what it was given instead of printing. It
// keeps a reference to `seen`, which must live as long as the printer is used. With `ok` false it
// refuses the job and hands `failure` back as the reason.
ReportRequest::Printer recordingPrinter(PrintSeen &seen, bool ok = true, QString failure = {})
{
    ReportRequest::Printer printer;
    printer.anyInstalled = [] { return true; };
    printer.print = [&seen, ok, failure](const std::vector<ReportPage> &pages, const PrintOrder &order,
                                         QString *why) {
        ++seen.calls;
        seen.order = order;
        seen.pages = pages.size();
        // The caller may pass no place for the reason, so the pointer is checked first.
        if (!ok && why)
            *why = failure;
        return ok;
    };
    return printer;
}

} // namespace

class TestReportRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void progressTextsFromTheSettingsFile_data();
    void progressTextsFromTheSettingsFile();
    void cancelAnsweredNoGoesOn();
    void cancelConfirmedThenPartialPreview_data();
    void cancelConfirmedThenPartialPreview();
    void nothingMade_data();
    void nothingMade();
    void noPrinterWarning_data();
    void noPrinterWarning();
    void straightToThePrinter_data();
    void straightToThePrinter();
    void printFromThePreviewerWithCopies();

private:
    void writeWinIni(const QString &lines);
    QTemporaryDir m_settings;
    QTemporaryDir m_noPrintServer;
    Outcome m_outcome; // outlives a previewer the test leaves open
};

void TestReportRunner::initTestCase()
{
    // No print server: the system's own queues, if any, play no part.
    QVERIFY(m_noPrintServer.isValid());
    // Points the CUPS client at a socket in an empty directory, where nothing listens. Set once,
    // before any test asks for printers.
    qputenv("CUPS_SERVER", QFile::encodeName(m_noPrintServer.filePath(u"cups.sock"_s)));
}

void TestReportRunner::init()
{
    QVERIFY(m_settings.isValid());
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_settings.path() + u"/"_s; });
    // The directory is shared by all tests and data rows, so overrides written for one would
    // otherwise reach the next, such as a row that expects the defaults.
    QFile::remove(m_settings.filePath(u"WIN.INI"_s));
    // Cleared in place: the object keeps its address, which the callbacks from done() point to.
    m_outcome = {};
}

void TestReportRunner::cleanup()
{
    // A closed window is no longer visible, so each pass finds another one until none is left.
    // Closing can call the report's done callback, which writes to m_outcome.
    while (QWidget *previewer = openWindow<ReportPreviewWindow>())
        previewer->close();
    // Carries out pending deleteLater() calls now, so that no old window is left over for the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Puts the given lines into the display strings section, after an unrelated one. Each line needs
// its own line break. The file is closed when `ini` goes out of scope, so the text is on disk when
// this returns.
void TestReportRunner::writeWinIni(const QString &lines)
{
    QFile ini(m_settings.filePath(u"WIN.INI"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write((u"[windows]\nload=\n\n[DISPLAY STRINGS 2.0]\n"_s + lines).toUtf8());
}

void TestReportRunner::progressTextsFromTheSettingsFile_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("ownText");
    QTest::addColumn<bool>("straightToPrint");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("line");
    QTest::newRow("defaults") << QString() << QString() << false << u"Generating Report"_s
                              << u"50% Completed"_s << u"2 Records Read"_s;
    // The percent text follows the number directly, "50" and "% done", while the record text gets
    // a space before it, as "2 slips read" in the next row shows.
    QTest::newRow("two keys overridden")
        << u"ProgWinTitlePrvw=Building the Pages\nProgWinPctText=% done\n"_s << QString() << false
        << u"Building the Pages"_s << u"50% done"_s << u"2 Records Read"_s;
    QTest::newRow("straight to print") << u"ProgWinRecText=slips read\n"_s << QString() << true
                                       << u"Printing Report"_s << u"50% Completed"_s << u"2 slips read"_s;
    QTest::newRow("the report's own text")
        << QString() << u"Payer 7"_s << false << u"Generating Report"_s << u"50% Completed"_s << u"Payer 7"_s;
    // The order of precedence for the line: ProgWinUsrText from the file, then the request's own
    // text, then the count of records read.
    QTest::newRow("ProgWinUsrText over the report's text")
        << u"ProgWinUsrText=Reading the slips\n"_s << u"Payer 7"_s << false << u"Generating Report"_s
        << u"50% Completed"_s << u"Reading the slips"_s;
}

void TestReportRunner::progressTextsFromTheSettingsFile()
{
    QFETCH(QString, ini);
    QFETCH(QString, ownText);
    QFETCH(bool, straightToPrint);
    // Without overrides no file is written at all, so the defaults are tested with WIN.INI
    // missing.
    if (!ini.isEmpty())
        writeWinIni(ini);
    test::RecordingPresenter presenter;
    PrintSeen printed;
    ProgressSeen seen;
    ReportRequest request;
    request.progressText = ownText;
    request.destination =
        straightToPrint ? ReportRequest::Destination::Printer : ReportRequest::Destination::Preview;
    request.printer = recordingPrinter(printed);
    // The window is read in the middle of the run, at record 2 of 4, because its texts can only be
    // seen while the body is at work.
    request.body = pagesBody(4, [&seen](int record) {
        if (record == 2)
            seen = progressSeen();
    });
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());
    QTEST(seen.title, "title");
    QTEST(seen.percent, "percent");
    QTEST(seen.line, "line");
    QCOMPARE(presenter.shown.size(), 0);
}

void TestReportRunner::cancelAnsweredNoGoesOn()
{
    test::RecordingPresenter presenter;
    // One answer for the one question expected: No to cancelling.
    presenter.answers = {MessageButton::No};
    PrintSeen printed;
    ReportRequest request;
    request.printer = recordingPrinter(printed);
    request.body = pagesBody(5, [](int record) {
        // The body waits here until the question has been answered, so the answer is in place
        // before record 3 is begun.
        if (record == 2)
            pressCancel();
    });
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());

    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown[0].title, u"Question"_s);
    QCOMPARE(presenter.shown[0].text, u"Are you sure you want to CANCEL this Report?"_s);
    QCOMPARE(presenter.shown[0].buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(presenter.shown[0].buttonCaptions, kYesNo);
    // The run went on to its end, and the previewer holds every page.
    ReportPreviewWindow *previewer = openWindow<ReportPreviewWindow>();
    QVERIFY(previewer);
    QCOMPARE(previewer->pageCount(), 5);
    QCOMPARE(previewer->windowTitle(), u"Report Preview"_s);
    // While the previewer is open the request is not done. Closing it without printing ends it,
    // with one call that says false.
    QCOMPARE(outcome.calls, 0);
    // A size set by the test, so that the geometry read back below can only come from this
    // window's closing.
    previewer->resize(960, 640);
    previewer->close();
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.printed, false);
    // The next report's previewer opens at the size this one had.
    QWidget next;
    QVERIFY(restoreWindowGeometry(&next, u"ReportPreview"));
    QCOMPARE(next.size(), QSize(960, 640));
}

void TestReportRunner::cancelConfirmedThenPartialPreview_data()
{
    QTest::addColumn<bool>("forms");
    QTest::addColumn<MessageButton>("partial");
    QTest::newRow("report, preview what was made") << false << MessageButton::Yes;
    QTest::newRow("forms, preview what was made") << true << MessageButton::Yes;
    QTest::newRow("report, nothing previewed") << false << MessageButton::No;
}

void TestReportRunner::cancelConfirmedThenPartialPreview()
{
    QFETCH(bool, forms);
    QFETCH(MessageButton, partial);
    writeWinIni(u"CancelPrvwPartialText=Stopped.|Show what was made?\nButtonYesNo=&Ja|&Nein\n"_s);
    test::RecordingPresenter presenter;
    // Taken in order: Yes confirms the cancel, and `partial` answers whether to preview the pages
    // made so far.
    presenter.answers = {MessageButton::Yes, partial};
    PrintSeen printed;
    ReportRequest request;
    request.kind = forms ? ReportRequest::Kind::Forms : ReportRequest::Kind::Report;
    request.printer = recordingPrinter(printed);
    int records = 0;
    request.body = pagesBody(6, [&records](int record) {
        // Stored before the press, so it holds the last record the body completed.
        records = record;
        if (record == 2)
            pressCancel();
    });
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());

    QCOMPARE(records, 2); // the run stopped at its next check
    QCOMPARE(presenter.shown.size(), 2);
    QCOMPARE(presenter.shown[1].title, u"Question"_s);
    // The "|" of the settings file reaches the presenter as it was written.
    QCOMPARE(presenter.shown[1].text, u"Stopped.|Show what was made?"_s);
    QCOMPARE(presenter.shown[1].buttonCaptions, (QStringList{u"&Ja"_s, u"&Nein"_s}));
    ReportPreviewWindow *previewer = openWindow<ReportPreviewWindow>();
    // With the partial pages declined there is no window to wait for, so done() has already been
    // called with false.
    if (partial == MessageButton::No) {
        QVERIFY(!previewer);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.printed, false);
        return;
    }
    QVERIFY(previewer);
    QCOMPARE(previewer->pageCount(), 2);
    // The page of the record during which Cancel was pressed is kept, as it was added before the
    // press.
    QCOMPARE(pageTexts(previewer->pages().back()), QStringList{u"record 2"_s});
    QCOMPARE(previewer->windowTitle(), forms ? u"Forms Preview"_s : u"Report Preview"_s);
    QCOMPARE(outcome.calls, 0);
}

void TestReportRunner::nothingMade_data()
{
    QTest::addColumn<bool>("straightToPrint");
    QTest::addColumn<QString>("text");
    QTest::newRow("preview") << false << u"Nothing to Preview."_s;
    QTest::newRow("print") << true << u"Nothing to Print."_s;
}

void TestReportRunner::nothingMade()
{
    QFETCH(bool, straightToPrint);
    QFETCH(QString, text);
    test::RecordingPresenter presenter;
    PrintSeen printed;
    ReportRequest request;
    request.destination =
        straightToPrint ? ReportRequest::Destination::Printer : ReportRequest::Destination::Preview;
    request.printer = recordingPrinter(printed);
    // No records: the body succeeds without adding a page, so this is an empty report and not a
    // failed one.
    request.body = pagesBody(0);
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown[0].title, u"NOTE..."_s);
    QCOMPARE(presenter.shown[0].text, text);
    QCOMPARE(presenter.shown[0].buttonCaptions, QStringList{u"&Ok"_s});
    QVERIFY(!openWindow<ReportPreviewWindow>());
    // Even a job sent straight to the printer stops at the note; the printer is not called with an
    // empty list of pages.
    QCOMPARE(printed.calls, 0);
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.printed, false);
}

void TestReportRunner::noPrinterWarning_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("No ends the job") << MessageButton::No;
    QTest::newRow("Yes goes on") << MessageButton::Yes;
}

void TestReportRunner::noPrinterWarning()
{
    QFETCH(MessageButton, answer);
    test::RecordingPresenter presenter;
    presenter.answers = {answer};
    ReportRequest request; // the system's printers: none, with no print server
    bool bodyRan = false;
    // Wraps the usual body to note whether it was started at all. The inner body is moved into the
    // lambda, so nothing depends on a temporary.
    request.body = [&bodyRan, body = pagesBody(1)](PageSink &sink, JobProgress &progress) {
        bodyRan = true;
        return body(sink, progress);
    };
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());
    // Only the first message is checked in detail; the test does not fix how many there are.
    QVERIFY(!presenter.shown.isEmpty());
    QCOMPARE(presenter.shown[0].title, u"WARNING!"_s);
    QVERIFY(presenter.shown[0].text.startsWith(u"Warning:  No DEFAULT Printer Driver Found!||"_s));
    QCOMPARE(presenter.shown[0].buttonCaptions, kYesNo);
    // The warning comes before any page is made, so No ends the job without starting the body.
    QCOMPARE(bodyRan, answer == MessageButton::Yes);
    if (answer == MessageButton::No) {
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.printed, false);
        QVERIFY(!openWindow<ReportPreviewWindow>());
        return;
    }
    // The previewer can still save the pages as a PDF.
    ReportPreviewWindow *previewer = openWindow<ReportPreviewWindow>();
    QVERIFY(previewer);
    QCOMPARE(previewer->pageCount(), 1);
    QCOMPARE(outcome.calls, 0);
}

void TestReportRunner::straightToThePrinter_data()
{
    QTest::addColumn<bool>("printerOk");
    QTest::newRow("printed") << true;
    QTest::newRow("the printer failed") << false;
}

void TestReportRunner::straightToThePrinter()
{
    QFETCH(bool, printerOk);
    test::RecordingPresenter presenter;
    PrintSeen printed;
    ReportRequest request;
    request.destination = ReportRequest::Destination::Printer;
    request.order.printerName = u"Front desk"_s;
    request.order.paperBin = 2;
    // The reason is given for both rows but is passed on only when `printerOk` is false.
    request.printer = recordingPrinter(printed, printerOk, u"The printer \"Front desk\" is out of paper."_s);
    request.body = pagesBody(3);
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());
    QCOMPARE(printed.calls, 1);
    QCOMPARE(printed.pages, std::size_t(3));
    QCOMPARE(printed.order.printerName, u"Front desk"_s);
    QCOMPARE(printed.order.paperBin, 2);
    // The request leaves the copies alone, so this is the default of an order.
    QCOMPARE(printed.order.copies, 1);
    QVERIFY(!openWindow<ReportPreviewWindow>());
    QCOMPARE(outcome.calls, 1);
    // A refused job still calls done() once, with false, and the printer's own reason is shown as
    // a warning.
    QCOMPARE(outcome.printed, printerOk);
    if (printerOk) {
        QCOMPARE(presenter.shown.size(), 0);
    } else {
        QCOMPARE(presenter.shown.size(), 1);
        QCOMPARE(presenter.shown[0].text, u"The printer \"Front desk\" is out of paper."_s);
        QCOMPARE(presenter.shown[0].icon, MessageIcon::Warning);
    }
}

void TestReportRunner::printFromThePreviewerWithCopies()
{
    test::RecordingPresenter presenter;
    PrintSeen printed;
    ReportRequest request;
    request.order.printerName = u"Front desk"_s;
    request.printer = recordingPrinter(printed);
    request.body = pagesBody(2);
    Outcome &outcome = m_outcome;
    runReportOnDesktop(request, outcome.done());
    ReportPreviewWindow *previewer = openWindow<ReportPreviewWindow>();
    QVERIFY(previewer);
    // Opening the previewer prints nothing; the printer is first called by the click below.
    QCOMPARE(printed.calls, 0);
    previewer->copiesEntry()->setValue(2);
    QTest::mouseClick(previewer->printButton(), Qt::LeftButton);
    QCOMPARE(printed.calls, 1);
    // The number in the previewer replaces the order's copies, while the printer name still comes
    // from the request.
    QCOMPARE(printed.order.copies, 2);
    QCOMPARE(printed.order.printerName, u"Front desk"_s);
    // Printing from the previewer completes the request by itself, with the window not yet closed
    // by the test.
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.printed, true);
}

T4E_TEST_MAIN(TestReportRunner)
#include "tst_reportrunner.moc"
