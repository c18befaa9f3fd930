/*
 * Drives a ReportPreviewWindow with simulated mouse clicks and key presses and checks what it
 * shows, saves and prints. Pages come from testPages, and nothing goes to a printer: recordedPrint
 * supplies a callback that notes its arguments and answers with a chosen result. File names for
 * saving come from a scripted answer set with setPdfFileScript, which cleanup resets after each
 * test. Tests that end in closing or printing watch the finished signal, whose first argument
 * tells whether the report was printed. Page numbers passed to the window count from 0, while the
 * page entry shows them from 1.
 */
#include "core/report/pdffile.h"
#include "core/report/testpage.h"
#include "core/session/globals.h"
#include "support/pdftext.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/report/pagethumbnails.h"
#include "widgets/report/pdffilechooser.h"
#include "widgets/report/reportpreviewwindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Pages are printed into a queue and then taken out of it, so the window gets them as a plain
// vector. A failed print gives an empty vector, not an error, so callers notice it through their
// page counts.
std::vector<ReportPage> testPages(int count)
{
    PageQueue queue;
    if (!printTestPages(queue, count))
        return {};
    return queue.takePages();
}

// What the window last passed to the print callback. `calls` adds up, while `copies` and `pages`
// hold only the latest call's values.
struct PrintCall
{
    int calls = 0;
    int copies = 0;
    std::size_t pages = 0;
};

// A print that records what it was asked and answers `ok` (with `failure`).
PrintPages recordedPrint(PrintCall &call, bool ok, QString failure = {})
{
    // `call` is captured by reference and the rest by value, so the PrintCall has to outlive the
    // window holding this callback. The tests declare it before the window for that reason.
    return [&call, ok, failure](const std::vector<ReportPage> &pages, int copies, QString *why) {
        ++call.calls;
        call.copies = copies;
        call.pages = pages.size();
        // Only a refusal writes the reason, so `why` must point to a string whenever `ok` is
        // false.
        if (!ok)
            *why = failure;
        return ok;
    };
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function, and for a test with a _data
    // slot, around every row.
    void init();
    void cleanup();
    void navigationButtonsAndPageEntry();
    void keysMoveThroughThePages_data();
    void keysMoveThroughThePages();
    void zoomChangesTheDrawnSize();
    void thumbnailsFollowAndSetThePage();
    void thumbnailsDrawnOnlyInViewWithABoundedCache();
    void saveAsPdfWritesThePages();
    void saveAsPdfFailureIsShownAndLosesNothing();
    void closeReportsNotPrinted_data();
    void closeReportsNotPrinted();
    void printWithCopiesReportsPrinted();
    void failedPrintKeepsTheWindowOpen();

private:
    std::unique_ptr<ReportPreviewWindow> shownWindow(PrintPages print = {}, int pages = 2);
    // One directory serves all tests of the object, so files written by one test are still there
    // for the next. It is deleted with the object.
    QTemporaryDir m_dir;
};

void TestReportPreview::init()
{
    QVERIFY(m_dir.isValid());
    // Points the settings directory into the temporary one, so a test run doesn't use the user's
    // own. The slash is added because path() comes without one.
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_dir.path() + u"/"_s; });
}

void TestReportPreview::cleanup()
{
    // The scripts capture locals of the test by reference, so none may stay set once that test
    // returns. Doing it here also covers a test that a failed check leaves early.
    setPdfFileScript({});
}

std::unique_ptr<ReportPreviewWindow> TestReportPreview::shownWindow(PrintPages print, int pages)
{
    auto window =
        std::make_unique<ReportPreviewWindow>(testPages(pages), u"Report Preview"_s, std::move(print));
    window->show();
    // Key presses and focus depend on an active window. A timeout only warns, which leaves the
    // test's own checks to decide the result.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the previewer did not become active");
    return window;
}

void TestReportPreview::navigationButtonsAndPageEntry()
{
    const auto window = shownWindow();
    QCOMPARE(window->pageCount(), 2);
    QCOMPARE(window->windowTitle(), u"Report Preview"_s);
    QCOMPARE(window->pageCountLabel()->text(), u"of 2"_s);
    QCOMPARE(window->currentPage(), 0);
    QVERIFY(!window->previousButton()->isEnabled());

    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    QCOMPARE(window->pageEntry()->value(), 2);
    QVERIFY(!window->nextButton()->isEnabled());
    QVERIFY(!window->lastButton()->isEnabled());
    QTest::mouseClick(window->firstButton(), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 0);

    // A number typed in the entry goes to its page when Enter is pressed.
    QLineEdit *entry = window->pageEntry()->findChild<QLineEdit *>();
    QVERIFY(entry);
    // Selecting the old number first makes the typed 2 replace it, not add a digit to it.
    entry->selectAll();
    QTest::keyClicks(entry, u"2"_s);
    // Still on the first page: typing alone must not move the preview.
    QCOMPARE(window->currentPage(), 0);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(window->currentPage(), 1);
}

void TestReportPreview::keysMoveThroughThePages_data()
{
    // Start and expected pages count from 0 in a three-page report, so 2 is the last page and PgDn
    // there has to stay at 2.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("PgDn") << 0 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("PgDn on the last page") << 2 << int(Qt::Key_PageDown) << 2;
    QTest::newRow("PgUp") << 2 << int(Qt::Key_PageUp) << 1;
    QTest::newRow("Home") << 2 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 0 << int(Qt::Key_End) << 2;
}

void TestReportPreview::keysMoveThroughThePages()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    const auto window = shownWindow({}, 3);
    window->showPage(start);
    window->pageView()->setFocus();
    QTest::keyClick(window->pageView(), Qt::Key(key));
    QCOMPARE(window->currentPage(), expected);
    QCOMPARE(window->pageEntry()->value(), expected + 1);
}

void TestReportPreview::zoomChangesTheDrawnSize()
{
    const auto window = shownWindow();
    PageView *view = window->pageView();
    // Picks a zoom by its label and returns the sheet size that results. A label missing from the
    // list gives an invalid QSize, which the isValid checks below catch.
    const auto sizeAt = [&](const QString &choice) {
        const int index = window->zoomChoice()->findText(choice);
        if (index < 0)
            return QSize();
        window->zoomChoice()->setCurrentIndex(index);
        // setCurrentIndex doesn't emit activated, which Qt reserves for a choice made by the user,
        // so the signal is sent by hand.
        emit window->zoomChoice()->activated(index);
        return view->sheetSize();
    };
    const QSize at100 = sizeAt(u"100%"_s);
    const QSize at50 = sizeAt(u"50%"_s);
    const QSize at200 = sizeAt(u"200%"_s);
    QVERIFY(at100.isValid() && at50.isValid() && at200.isValid());
    // A letter page at 100% is 8.5 inches of this screen wide.
    QCOMPARE(at100.width(), qRound(8.5 * view->logicalDpiX()));
    // Each size is rounded to whole pixels by itself, so doubling may be off by one.
    QVERIFY(qAbs(at50.width() * 2 - at100.width()) <= 1);
    QVERIFY(qAbs(at200.width() - at100.width() * 2) <= 1);

    const QSize fitWidth = sizeAt(u"Fit width"_s);
    // The sheet must leave some margin in the viewport, from 1 to 59 pixels in total.
    const int room = view->viewport()->width() - fitWidth.width();
    QVERIFY2(room > 0 && room < 60, qPrintable(QString::number(room)));
    const QSize fitPage = sizeAt(u"Fit page"_s);
    QVERIFY(fitPage.height() < view->viewport()->height());
    QVERIFY(fitPage.height() > view->viewport()->height() - 60);
    QVERIFY(fitPage.width() < fitWidth.width());
    // The page keeps its proportions.
    QVERIFY(qAbs(fitPage.width() * 11000.0 / 8500.0 - fitPage.height()) <= 2);

    // A fit follows the window's size; a percentage does not.
    window->resize(window->width(), window->height() - 200);
    // Retried because the resize may reach the view later. Of the 200 pixels taken from the
    // window, the sheet must lose more than 150.
    QTRY_VERIFY(view->sheetSize().height() < fitPage.height() - 150);
    sizeAt(u"100%"_s);
    window->resize(window->width() - 300, window->height());
    // Lets the resize arrive first; otherwise an unchanged size would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(view->sheetSize(), at100);
}

void TestReportPreview::thumbnailsFollowAndSetThePage()
{
    const auto window = shownWindow({}, 3);
    QListView *strip = window->thumbnailView();
    QCOMPARE(strip->model()->rowCount(), 3);
    QCOMPARE(strip->currentIndex().row(), 0);

    const QRect third = strip->visualRect(strip->model()->index(2, 0));
    QVERIFY(third.isValid());
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(window->currentPage(), 2);
    QCOMPARE(window->pageEntry()->value(), 3);

    window->showPage(1);
    QCOMPARE(strip->currentIndex().row(), 1);
    // Current row and selection are separate in a Qt view, so both have to follow the page.
    QVERIFY(strip->selectionModel()->isRowSelected(1, {}));
}

void TestReportPreview::thumbnailsDrawnOnlyInViewWithABoundedCache()
{
    const std::vector<ReportPage> one = testPages(1);
    QVERIFY(!one.empty());
    // Copies of a single page make a long report cheaply, since only the number of thumbnails
    // matters here.
    const std::vector<ReportPage> pages(2000, one.front());
    ReportPreviewWindow window(pages, u"Report Preview"_s, {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PageThumbnails *thumbnails = window.thumbnails();
    const int atStart = thumbnails->drawnCount();
    QVERIFY2(atStart > 0 && atStart < 20, qPrintable(QString::number(atStart)));

    // Through the whole strip, a screen at a time: each page is drawn as it
    // comes into view, and no more than the cache holds is kept.
    QListView *strip = window.thumbnailView();
    QScrollBar *bar = strip->verticalScrollBar();
    // Each step moves by one page of the bar, and the bar limits the value to its maximum, so the
    // loop ends.
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        // repaint draws at once, whereas update could merge several steps into one paint and skip
        // rows.
        strip->viewport()->repaint();
    }
    QVERIFY(thumbnails->drawnCount() > 100);
    // For 2000 pages this leaves room for fewer than 100 repeated drawings, so scrolling must not
    // keep redrawing what is in view.
    QVERIFY(thumbnails->drawnCount() < 2100);
    QVERIFY(thumbnails->cachedCount() <= PageThumbnails::kCachedPictures);
    window.showPage(1999);
    QCOMPARE(window.pageEntry()->value(), 2000);
}

void TestReportPreview::saveAsPdfWritesThePages()
{
    // The same pages both ways: the test page's header shows the time it was made.
    const std::vector<ReportPage> pages = testPages(2);
    const QString direct = m_dir.filePath(u"direct.pdf"_s);
    {
        // The inner block destroys the PdfFile before its text is read for the comparison.
        PdfFile pdf(direct);
        QVERIFY(sendPages(pages, pdf));
    }
    // Built directly because shownWindow would make pages of its own, with another time in their
    // header.
    const auto window = std::make_unique<ReportPreviewWindow>(pages, u"Report Preview"_s, PrintPages());
    window->show();
    QString suggested;
    // Stands in for the file dialog: it notes the name offered and answers "saved", which has to
    // end up on disk as "saved.pdf".
    setPdfFileScript([&](const QString &offered) -> std::optional<QString> {
        suggested = offered;
        return m_dir.filePath(u"saved"_s); // without its suffix
    });
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QVERIFY(suggested.endsWith(u".pdf"_s));
    const QString saved = m_dir.filePath(u"saved.pdf"_s);
    QVERIFY(QFile::exists(saved));
    QCOMPARE(test::pdfPageCount(saved), 2);
    const QString text = test::popplerOutput(u"pdftotext"_s, {saved, u"-"_s});
    QVERIFY(text.contains(u"Test Page"_s));
    // Compares the extracted text only, so differences in lines or layout details may pass.
    QCOMPARE(text, test::popplerOutput(u"pdftotext"_s, {direct, u"-"_s}));
    QVERIFY(window->isVisible());
}

void TestReportPreview::saveAsPdfFailureIsShownAndLosesNothing()
{
    test::RecordingPresenter presenter;
    const auto window = shownWindow();
    // The folder doesn't exist, so the file can't be created there.
    setPdfFileScript([&](const QString &) -> std::optional<QString> {
        return m_dir.filePath(u"no such folder/report.pdf"_s);
    });
    QSignalSpy finished(window.get(), &ReportPreviewWindow::finished);
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY2(presenter.shown.front().text.contains(u"no such folder/report.pdf"_s),
             qPrintable(presenter.shown.front().text));
    QCOMPARE(presenter.shown.front().icon, MessageIcon::Warning);
    QVERIFY(window->isVisible());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(window->pageCount(), 2);

    // A cancelled dialog writes nothing and says nothing.
    setPdfFileScript([](const QString &) { return std::optional<QString>(); });
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    // Still the one message from the failed save above.
    QCOMPARE(presenter.shown.size(), 1);
}

void TestReportPreview::closeReportsNotPrinted_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Esc") << true;
}

void TestReportPreview::closeReportsNotPrinted()
{
    QFETCH(bool, escape);
    PrintCall call;
    const auto window = shownWindow(recordedPrint(call, true));
    QSignalSpy finished(window.get(), &ReportPreviewWindow::finished);
    if (escape)
        QTest::keyClick(window->pageView(), Qt::Key_Escape);
    else
        QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().toBool(), false);
    // The callback would have answered true, so a print started by closing would show up here.
    QCOMPARE(call.calls, 0);
}

void TestReportPreview::printWithCopiesReportsPrinted()
{
    PrintCall call;
    const auto window = shownWindow(recordedPrint(call, true));
    QSignalSpy finished(window.get(), &ReportPreviewWindow::finished);
    QCOMPARE(window->copiesEntry()->minimum(), 1);
    QCOMPARE(window->copiesEntry()->maximum(), 99);
    window->copiesEntry()->setValue(2);
    QTest::mouseClick(window->printButton(), Qt::LeftButton);
    QCOMPARE(call.calls, 1);
    QCOMPARE(call.copies, 2);
    // Two pages and two copies: the copies are passed as a number and the pages are not repeated.
    QCOMPARE(call.pages, std::size_t(2));
    QVERIFY(!window->isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().toBool(), true);
}

void TestReportPreview::failedPrintKeepsTheWindowOpen()
{
    test::RecordingPresenter presenter;
    PrintCall call;
    const auto window =
        shownWindow(recordedPrint(call, false, u"The printer \"Front desk\" is not ready."_s));
    QSignalSpy finished(window.get(), &ReportPreviewWindow::finished);
    // The shortcut is sent to the page view, and the untouched copies entry gives one copy.
    QTest::keyClick(window->pageView(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(call.calls, 1);
    QCOMPARE(call.copies, 1);
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown.front().text, u"The printer \"Front desk\" is not ready."_s);
    QVERIFY(window->isVisible());
    QCOMPARE(finished.size(), 0);

    // It can be closed afterwards, still not printed.
    window->close();
    // One signal in total, as the failed print sent none and closing sends the only one.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().toBool(), false);
}

T4E_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
