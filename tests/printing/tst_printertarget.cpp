/*
 * Checks how printing behaves when no printer can be reached, and how paper sources translate to
 * the program's bin codes and back. The setup points CUPS at a socket path inside an empty
 * temporary directory and makes that directory current, so the tests that follow see no printer
 * and would notice a stray output file. Refusals are tested twice: page by page through
 * PrinterTarget, and through printPages with pages collected beforehand. The message language
 * comes from shared globals, which are set back to English after each test.
 */
#include "core/report/testpage.h"
#include "core/session/globals.h"
#include "printing/paperbins.h"
#include "printing/printertarget.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

Q_DECLARE_METATYPE(QPrinter::PaperSource)

// The printer target without a print server: CUPS is pointed at a socket
// where none listens, so the system's own queues, if any, play no part.
class TestPrinterTarget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void paperBinCodes_data();
    void paperBinCodes();
    void refusesAPrinterThatIsNotInstalled_data();
    void refusesAPrinterThatIsNotInstalled();
    void printPagesReportsTheFailure();

private:
    QTemporaryDir m_noServer;
};

// Runs once before the tests, so both the environment variable and the current directory are in
// place when the first of them asks for a printer. The directory must stay empty, because a later
// test lists its files.
void TestPrinterTarget::initTestCase()
{
    QVERIFY(m_noServer.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(m_noServer.filePath(u"cups.sock"_s)));
    QVERIFY(QDir::setCurrent(m_noServer.path()));
}

void TestPrinterTarget::cleanup()
{
    // The language lives in a process-wide object, so a French row would otherwise leak into later
    // tests, which compare English messages.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
}

void TestPrinterTarget::paperBinCodes_data()
{
    QTest::addColumn<QPrinter::PaperSource>("source");
    QTest::addColumn<int>("code");
    // Qt numbers Upper as 0 while its code here is 1, so a plain cast between the two would fail
    // these rows.
    QTest::newRow("upper") << QPrinter::Upper << 1;
    QTest::newRow("lower") << QPrinter::Lower << 2;
    QTest::newRow("middle") << QPrinter::Middle << 3;
    QTest::newRow("manual") << QPrinter::Manual << 4;
    QTest::newRow("automatic") << QPrinter::Auto << 7;
    QTest::newRow("tractor") << QPrinter::Tractor << 8;
    QTest::newRow("large capacity") << QPrinter::LargeCapacity << 11;
    QTest::newRow("form source") << QPrinter::FormSource << 15;
}

void TestPrinterTarget::paperBinCodes()
{
    QFETCH(QPrinter::PaperSource, source);
    QFETCH(int, code);
    QCOMPARE(paperBinCode(source), code);
    QCOMPARE(paperSourceOf(code), source);
    // "Auto select" and codes of no source print from the automatic bin.
    QCOMPARE(paperBinCode(QPrinter::CustomSource), 265);
    // 265 does not survive a round trip: it becomes Auto, and Auto becomes 7.
    QCOMPARE(paperSourceOf(265), QPrinter::Auto);
    QCOMPARE(paperSourceOf(999), QPrinter::Auto);
}

void TestPrinterTarget::refusesAPrinterThatIsNotInstalled_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("message");
    QTest::newRow("named, English")
        << u"T4E-No-Such-Queue"_s << false
        << u"The printer \"T4E-No-Such-Queue\" does not exist, so nothing was printed."_s;
    QTest::newRow("named, French")
        << u"T4E-No-Such-Queue"_s << true
        << u"L'imprimante « T4E-No-Such-Queue » n'existe pas : rien n'a été imprimé."_s;
    // An empty name asks for the default printer, so the message has no name to quote.
    QTest::newRow("default, English")
        << QString() << false << u"No printer is installed, so nothing was printed."_s;
    QTest::newRow("default, French") << QString() << true
                                     << u"Aucune imprimante n'est installée : rien n'a été imprimé."_s;
}

void TestPrinterTarget::refusesAPrinterThatIsNotInstalled()
{
    QFETCH(QString, printer);
    QFETCH(bool, french);
    QFETCH(QString, message);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    // The rows for the default printer hold only if CUPS reports none, so this is checked first.
    QVERIFY(!anyPrinterInstalled());
    QCOMPARE(defaultPrinterName(), QString());

    PrinterTarget target({printer, 265, 1, u"refused"_s});
    QVERIFY(!printTestPages(target, 2));
    QCOMPARE(target.failure(), message);
    QCOMPARE(target.pageCount(), 0);
    // The run stays refused; finishing it does not turn it into a success.
    QVERIFY(!target.finish());
    QCOMPARE(target.failure(), message);
    // Qt's own fallback for a printer it does not know is a PDF file: none was written.
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList());
}

void TestPrinterTarget::printPagesReportsTheFailure()
{
    // The queue accepts pages without any printer, which lets the page drawing succeed while only
    // the sending fails.
    PageQueue queue;
    QVERIFY(printTestPages(queue, 1));
    QString failure;
    QVERIFY(!printPages(queue.pages(), {u"T4E-No-Such-Queue"_s, 2, 3, u"pages"_s}, &failure));
    QCOMPARE(failure, u"The printer \"T4E-No-Such-Queue\" does not exist, so nothing was printed."_s);

    failure.clear();
    // The printer is missing here too, yet the message is about the pages: an empty list is
    // reported ahead of the unknown name.
    QVERIFY(!printPages({}, {u"T4E-No-Such-Queue"_s, 265, 1, u"nothing"_s}, &failure));
    QCOMPARE(failure, u"No page was made, so nothing was printed."_s);
}

T4E_TEST_MAIN(TestPrinterTarget)
#include "tst_printertarget.moc"
