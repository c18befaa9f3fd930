/*
 * Checks that a ThreadedSink passes pages to its target in order and on another thread, carries a
 * refusal back to the caller, and leaves the target unfinished when it is destroyed early. The
 * tests feed numbered pages through a sink into a target that records what reaches it, and which
 * can be told to refuse from a given page or to fail at the end. The target's plain fields are
 * read after finish() has returned or the sink is gone, because until then the other thread may
 * still be writing them.
 */
#include "core/report/threadedsink.h"
#include "support/testmain.h"

#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

ReportPage pageNumbered(int n)
{
    ReportPage page;
    PageItem item;
    item.text = QString::number(n);
    page.items.push_back(item);
    return page;
}

// Keeps the numbers of the pages it takes; refuses the page `refuse`
// (from 1) and every one after; notes the threads it was called on.
class NumberedTarget : public PageSink
{
public:
    // With refuse at 0 no page is refused; finishes set to false makes finish() fail and leave its
    // own reason.
    explicit NumberedTarget(int refuse = 0, bool finishes = true) : m_refuse(refuse), m_finishes(finishes) {}

    bool addPage(ReportPage page) override
    {
        note();
        // The size plus one is the number of the page now offered. With m_refuse 20 and 19 pages
        // kept, 20 >= 20 refuses it; as a refused page is not stored, later ones meet the same
        // answer.
        if (m_refuse > 0 && int(numbers.size()) + 1 >= m_refuse) {
            m_failure = u"the disk is full"_s;
            return false;
        }
        // Slower than the pages come, so that they wait.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        numbers.push_back(page.items.front().text.toInt());
        return true;
    }
    bool finish() override
    {
        note();
        ++finishes;
        if (!m_finishes)
            m_failure = u"no page"_s;
        return m_finishes;
    }
    QString failure() const override { return m_failure; }

    std::vector<int> numbers;
    int finishes = 0;
    std::atomic<bool> calledOnCaller = false;

private:
    void note()
    {
        if (std::this_thread::get_id() == m_caller)
            calledOnCaller = true;
    }

    // Taken when the target is built, on the test's own thread, so note() can tell a call made
    // there from one made elsewhere.
    const std::thread::id m_caller = std::this_thread::get_id();
    int m_refuse;
    bool m_finishes;
    QString m_failure;
};

} // namespace

class TestThreadedSink : public QObject
{
    Q_OBJECT

private slots:
    void everyPageInOrderOnAThreadOfItsOwn();
    void refusedPageStopsTheRun_data();
    void refusedPageStopsTheRun();
    void noPageAsksTheTargetItself();
    void destroyedBeforeFinishLeavesTheTargetUnfinished();
};

void TestThreadedSink::everyPageInOrderOnAThreadOfItsOwn()
{
    NumberedTarget target;
    {
        ThreadedSink sink(target, 4);
        for (int n = 1; n <= 200; ++n)
            QVERIFY(sink.addPage(pageNumbered(n)));
        QVERIFY(sink.finish());
        QCOMPARE(sink.failure(), QString());
    }
    QCOMPARE(int(target.numbers.size()), 200);
    for (int n = 1; n <= 200; ++n)
        QCOMPARE(target.numbers[std::size_t(n - 1)], n);
    // Counted after the sink's scope has closed, so a second finish() from its destructor would
    // show here.
    QCOMPARE(target.finishes, 1);
    QVERIFY(!target.calledOnCaller);
}

void TestThreadedSink::refusedPageStopsTheRun_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("offered");
    QTest::newRow("first page") << 1 << 50;
    QTest::newRow("a page in the middle") << 20 << 50;
    QTest::newRow("the last page") << 50 << 50;
}

// The refusal reaches the run at its next page or at finish(), never as a
// finished file: the target is not finished, and the reason is its own.
void TestThreadedSink::refusedPageStopsTheRun()
{
    QFETCH(int, refused);
    QFETCH(int, offered);
    NumberedTarget target(refused);
    ThreadedSink sink(target, 4);
    int taken = 0;
    for (int n = 1; n <= offered && sink.addPage(pageNumbered(n)); ++n)
        ++taken;
    // This is a lower bound, as pages may be accepted while earlier ones still wait for the
    // target. Refusing page 20 means at least 19 were taken, perhaps more.
    QVERIFY(taken >= refused - 1);
    QVERIFY(!sink.finish());
    QCOMPARE(sink.failure(), u"the disk is full"_s);
    QCOMPARE(int(target.numbers.size()), refused - 1);
    QCOMPARE(target.finishes, 0);
    QVERIFY(!sink.addPage(pageNumbered(offered + 1)));
}

void TestThreadedSink::noPageAsksTheTargetItself()
{
    NumberedTarget target(0, false);
    ThreadedSink sink(target);
    QVERIFY(!sink.finish());
    QCOMPARE(sink.failure(), u"no page"_s);
    QCOMPARE(target.finishes, 1);
}

void TestThreadedSink::destroyedBeforeFinishLeavesTheTargetUnfinished()
{
    NumberedTarget target;
    {
        ThreadedSink sink(target, 8);
        for (int n = 1; n <= 30; ++n)
            QVERIFY(sink.addPage(pageNumbered(n)));
    }
    QCOMPARE(target.finishes, 0);
    // How many pages got through before the destructor ran depends on timing, so the test asks for
    // an unbroken run from 1 of whatever length.
    QVERIFY(target.numbers.size() <= 30);
    for (std::size_t i = 0; i < target.numbers.size(); ++i)
        QCOMPARE(target.numbers[i], int(i) + 1);
}

T4E_TEST_APPLESS_MAIN(TestThreadedSink)
#include "tst_threadedsink.moc"
